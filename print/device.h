#pragma once
// The one drawing surface of every report: a printer job in millimetres,
// measured from the top-left corner of the printable area, x to the right
// and y downwards. A text is placed with the top of its line at y. The real
// printer (with its preview) lives with the windows; tests record the calls.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pultavo::print {

struct FontState {
    QString name;      // empty: the device's own default face
    double size = 10;  // points
    bool bold = false;

    bool operator==(const FontState&) const = default;
};

class ReportDevice {
public:
    virtual ~ReportDevice() = default;

    // The system's installed printers by name, in the system's order.
    virtual QStringList printers() const = 0;
    // Starts a document on the named printer (empty: the system's default).
    // False when there is no such printer or it cannot be reached.
    virtual bool begin(const QString& printer) = 0;

    virtual void setFont(const FontState& font) = 0;
    // Metrics of the current font, in millimetres.
    virtual double averageCharWidth() const = 0;
    virtual double lineHeight() const = 0;
    virtual double textWidth(const QString& text) const = 0;
    // The line height of any font, the current one left as it is.
    virtual double lineHeightOf(const FontState& font) const = 0;
    // Size of the printable area.
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;

    // Each drawing call is false when the device failed; the job is then
    // to be cancelled.
    virtual bool text(double x, double y, const QString& text) = 0;
    virtual bool line(double x1, double y1, double x2, double y2) = 0;
    // A drawing the windows made (a chart), as their painter recorded it:
    // this layer passes it on unread. It is drawn as large as fits the box
    // of width × height at (x, y), its shape kept.
    virtual bool picture(double x, double y, double width, double height, const QByteArray& drawing) = 0;
    virtual bool newPage() = 0;
    // Ends the document and sends it to the printer.
    virtual bool end() = 0;
    // Drops the document: nothing of it is printed.
    virtual void cancel() = 0;

    // The system's description of the last failure.
    virtual QString errorText() const = 0;
};

} // namespace pultavo::print
