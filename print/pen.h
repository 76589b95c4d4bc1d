#pragma once
// The print position over a report device: a current x and y, the font
// state, the page number. A text that ends the line moves to the start of
// the next line (down by the line height of the current font); a text that
// stays on the line moves x to its end. A device failure throws Aborted, so
// a report reads top-down and its runner cancels the job in one place.

#include "device.h"
#include "failure.h"

#include <initializer_list>

namespace pultavo::print {

struct Aborted {
    PrintFailure failure;
};

class Pen {
public:
    explicit Pen(ReportDevice& device) : device_(device) {}

    // Starts the document on the session's printer with the session's font.
    void begin();
    // Ends the document (sent to the printer); the font state carries over.
    void end();
    // Drops the document; the font state carries over all the same.
    void cancel();

    int page() const { return page_; }
    void newPage();

    void setBold(bool on) { font_.bold = on; }
    void setSize(double points) { font_.size = points; }
    void setFontName(const QString& name) { font_.name = name; }
    const FontState& font() const { return font_; }

    double x() const { return x_; }
    double y() const { return y_; }
    void moveTo(double x, double y) { x_ = x; y_ = y; }
    // The column tab: column n starts n - 1 average character widths from the left edge.
    void tab(int column);
    double lineHeight();
    // The line height of another face at the current size and weight, as it
    // will be printed, without changing the font.
    double lineHeightOf(const QString& face) const;
    // The width of a text in the current font, as it will be printed.
    double textWidth(const QString& text);

    // Prints at the print position and stays on the line. A text that would
    // run past the right edge of the page (and fits on it) is moved left to
    // end at the edge: the columns are counted in the current font's
    // characters, and a wide face must not push the page line off the paper.
    void print(const QString& text);
    // Prints (or prints nothing) and ends the line.
    void printLine(const QString& text = {});
    void line(double x1, double y1, double x2, double y2);
    // A drawing of the windows fitted into a box (ReportDevice::picture).
    void picture(double x, double y, double width, double height, const QByteArray& drawing);

    // Line reports count their lines per page, while the height of a line
    // is the printer's: on a real printer a line of 12 points takes nearly
    // 6 mm, so a full page of such lines would not fit. A report tells what
    // one page must hold, `lines` at `points` each (several groups for mixed
    // sizes, the current font's face and weight) in `height` millimetres;
    // every font of the report is then printed smaller by one common factor
    // (never larger) so that they fit without overlapping. Several calls:
    // the smallest factor holds. Reset by begin().
    struct Lines {
        int count;
        double points;
    };
    void fitLines(std::initializer_list<Lines> groups, double height);
    // Prints every font of the report smaller by `factor` (below 1) from
    // here on, on top of what fitLines chose: a report whose columns,
    // measured at full size, are wider than the page. Reset by begin().
    void shrinkFonts(double factor);
    double pageHeight() const { return device_.pageHeight(); }
    double pageWidth() const { return device_.pageWidth(); }

    // Line reports: a line that would pass the bottom of the page goes on a
    // new page first, as the printer itself would do.
    void setPageOverflow(bool on) { overflow_ = on; }
    // With overflow on: begins a new page when a line of the current font
    // no longer fits under the print position.
    void keepLineOnPage();

private:
    void sync();
    [[noreturn]] void fail() const;

    ReportDevice& device_;
    FontState font_;
    FontState applied_;
    bool hasApplied_ = false;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    bool overflow_ = false;
    double scale_ = 1; // of every font size sent to the device (fitLines)
};

// The page line: "3. Oldal    2026.03.05".
QString pageLine(int page);

} // namespace pultavo::print
