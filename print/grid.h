#pragma once
// The page engine of the grid reports (the stock lists and the turnover
// reports): the page header, the ruled table, the rows at 4 mm steps from
// 39 mm, the page break after every 57th row, the number cells, the item
// count, and the printer error box. All positions in millimetres.

#include "pen.h"
#include "session.h"

#include "core/currency.h"
#include "core/numtext.h"

#include <QList>
#include <functional>

namespace pultavo::print {

inline constexpr int RowsPerPage = 57;
inline constexpr double GridRight = 185;
inline constexpr double GridTop = 25;
inline constexpr double HeadingY = 28;
inline constexpr double HeadingRuleY = 38;
inline constexpr double LastBottom = 267;

struct Heading {
    QString text;
    double x;
    // Above 0: the heading is broken at its blanks into lines no wider than
    // this (a longer word stays whole), one under the other from HeadingY,
    // raised as far as needed to end above the heading rule.
    double width = 0;
};

// What a page of the table shows that may differ between the first page and
// the pages after it.
struct GridPage {
    QString title;
    QList<Heading> headings;
    bool headingRule = true;
};

struct GridLayout {
    double left = 5;           // xL
    QList<double> rules;       // the vertical rules, left to right
    int firstBottomExtra = 40; // the first page's bottom is 4 × n + this
    QString second;            // the second title line, on every page
    // The largest size of a row's text cells (the numbers are 9 points): a
    // row must fit in its 4 mm on the real printer.
    double textPoints = 10;
    GridPage first;
    GridPage next;
};

// Grid bottoms: of the first page for n rows, and of a continuation page
// with `remaining` rows still to print.
double firstBottom(int rows, int extra);
double nextBottom(int remaining);
// The y of the k-th row of a page (k from 1).
double rowY(int k);

// SzamCella: the value in the pattern, blanks in front up to `width`
// characters (a longer text is unchanged).
QString szamCella(Currency value, Pattern pattern, int width = 8);

// OldalFejlec and Racs.
void oldalFejlec(Pen& pen, const ReportFonts& fonts, const QString& title, const QString& second);
void racs(Pen& pen, const ReportFonts& fonts, const GridLayout& layout, const GridPage& page,
          double bottom);

// Lays the rows out: the first page on start(), then for every row a
// beginRow() (bold off, the row's y), the report's cells, and endRow()
// (the rule at the print position, the page break after every 57th row).
class GridPrinter {
public:
    GridPrinter(Pen& pen, const ReportFonts& fonts, GridLayout layout, int rows);

    void start();
    double beginRow();
    void endRow();
    // The y of the last row rule drawn (0 before the first).
    double lastRuleY() const { return lastRuleY_; }

    // A cell: the text at x on the row's line, in a font and size; `endsLine`
    // for the row's last cell when it ends the line.
    void cell(double x, const QString& text, const QString& font, double size, bool endsLine = false);

private:
    void header(const GridPage& page, double bottom);

    Pen& pen_;
    ReportFonts fonts_;
    GridLayout layout_;
    int rows_;
    int printed_ = 0;
    int onPage_ = 0;
    double rowY_ = 0;
    double rowBottom_ = 0; // the lowest line end of the row's cells
    double lastRuleY_ = 0;
};

// TetelSzam: after an empty line, bold, number font at the size last used,
// at (150, 20) mm: "Tételek száma: " with the count and two blanks.
void tetelSzam(Pen& pen, const ReportFonts& fonts, int rows);
// The item count of the closing-stock list, which has its own form.
void tetelSzamZaro(Pen& pen, const ReportFonts& fonts, int rows);

// NyomtatoHiba: the printer error box, through the dialogs.
void nyomtatoHiba(const PrintFailure& failure);

struct PrintResult {
    bool printed = false;  // the document was ended and sent
    std::optional<PrintFailure> failure;
};

// A grid report as one command: NyomtatoValasztas, the document on the
// current printer, the body, the end. Any failure cancels the job and shows
// NyomtatoHiba; nothing of a failed report is sent.
PrintResult runGridReport(ReportDevice& device,
                          const std::function<void(Pen&, const ReportFonts&)>& body);

// A line report: no printer choice of its own (unless `choosePrinter`), the
// session's printer and font. A failure cancels the job and shows the
// run-time error message (HibaUzenet). Every report's failure is told here,
// so no window reports one again.
PrintResult runLineReport(ReportDevice& device, bool choosePrinter,
                          const std::function<void(Pen&, const ReportFonts&)>& body);

} // namespace pultavo::print
