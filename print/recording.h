#pragma once
// A report device that keeps every call with its page and millimetre
// coordinates. Tests read the calls back as a listing; the print preview
// keeps a report this way and replays it onto the printer, so the preview
// and the paper come from the very same calls.

#include "device.h"

#include <QList>

namespace pultavo::print {

struct DrawCall {
    enum Kind { Begin, Font, Text, Line, Picture, NewPage, End, Cancel };
    Kind kind = Text;
    int page = 1;
    FontState font;       // Font
    QString text;         // Text; the printer of Begin
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Line; the box of a Picture
    QByteArray drawing;   // Picture
};

// One line per call: "1 text 178.00 0.00 "1. Oldal    2026.03.05""; a
// picture by its box: "1 picture 10.00 25.00 185.00 162.50".
QString listing(const QList<DrawCall>& calls);

// Replays the drawing calls (fonts, texts, lines, pictures, new pages) of a recorded
// report onto a device on which a document has been begun.
bool replay(const QList<DrawCall>& calls, ReportDevice& device);

class RecordingDevice : public ReportDevice {
public:
    // Plain metrics: a character is 0.16, a line 0.4 of the size in points,
    // in millimetres; the printable area is 200 × 287 mm.
    RecordingDevice();

    QStringList installed;       // the printers of the "system"
    bool unreachable = false;    // begin() fails
    int failAt = 0;              // the n-th drawing call fails (texts, lines, pictures, pages, end); 0 never

    const QList<DrawCall>& calls() const { return calls_; }
    QString listing() const { return print::listing(calls_); }
    int pages() const { return page_; }
    bool ended() const { return ended_; }
    bool cancelled() const { return cancelled_; }
    void clear();

    QStringList printers() const override { return installed; }
    bool begin(const QString& printer) override;
    void setFont(const FontState& font) override;
    double averageCharWidth() const override;
    double lineHeight() const override;
    double lineHeightOf(const FontState& font) const override;
    double textWidth(const QString& text) const override;
    double pageWidth() const override;
    double pageHeight() const override;
    bool text(double x, double y, const QString& text) override;
    bool line(double x1, double y1, double x2, double y2) override;
    bool picture(double x, double y, double width, double height, const QByteArray& drawing) override;
    bool newPage() override;
    bool end() override;
    void cancel() override;
    QString errorText() const override { return error_; }

protected:
    const FontState& font() const { return font_; }
    bool fails();
    void add(DrawCall call);

private:

    QList<DrawCall> calls_;
    FontState font_;
    int page_ = 1;
    int drawn_ = 0;
    bool ended_ = false;
    bool cancelled_ = false;
    QString error_;
};

} // namespace pultavo::print
