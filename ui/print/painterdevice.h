#pragma once
// The report device that draws on a Qt printer: millimetres of the
// printable area turned into the printer's own dots by its resolution. The
// printer is given (a system printer, the preview's page, or a PDF file).

#include "print/device.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <list>
#include <optional>

class QPrinter;

namespace pultavo::ui {

// The metrics of the report fonts on a printer, in millimetres. A report
// switches fonts from cell to cell and measures the same texts on every
// page: each font is resolved once and each text measured once a font.
class PrinterMetrics {
public:
    explicit PrinterMetrics(QPrinter& printer) : printer_(printer) {}
    void setFont(const print::FontState& font);
    const QFont& font() const { return current().font; }
    double averageCharWidth() const;
    double lineHeight() const;
    double lineHeightOf(const print::FontState& font) const;
    double textWidth(const QString& text) const;
    double ascent() const;
    double pageWidth() const;
    double pageHeight() const;
    double toDots(double mm) const;
    double toMm(double dots) const;

private:
    struct Measured {
        QFont font;
        QFontMetricsF metrics;
        mutable QHash<QString, double> widths; // in the printer's dots
    };
    QPrinter& printer_;
    QHash<QString, Measured*> byKey_; // owned by fonts_
    std::list<Measured> fonts_;
    Measured* current_ = nullptr;
    // Before any font is set, the default font state's.
    mutable std::optional<Measured> default_;
    const Measured& current() const;
};

// The font a report's font state names; an empty name is Arial (or the face
// the system puts in its place), the usual face of a printer.
QFont reportFont(const print::FontState& font);

// Plays a drawing of the windows (a QPicture's data) into a box given in
// the painter's present units, its bounding box fitted in, its shape kept.
void drawPicture(QPainter& painter, const QByteArray& drawing, const QRectF& box);

class PainterDevice : public print::ReportDevice {
public:
    // Draws on `printer`, whatever printer name begin() is given.
    explicit PainterDevice(QPrinter& printer);
    ~PainterDevice() override;

    QStringList printers() const override;
    bool begin(const QString& printer) override;
    void setFont(const print::FontState& font) override;
    double averageCharWidth() const override { return metrics_.averageCharWidth(); }
    double lineHeight() const override { return metrics_.lineHeight(); }
    double lineHeightOf(const print::FontState& font) const override { return metrics_.lineHeightOf(font); }
    double textWidth(const QString& text) const override { return metrics_.textWidth(text); }
    double pageWidth() const override { return metrics_.pageWidth(); }
    double pageHeight() const override { return metrics_.pageHeight(); }
    bool text(double x, double y, const QString& text) override;
    bool line(double x1, double y1, double x2, double y2) override;
    // The drawing is a QPicture's data; its bounding box is fitted into the box.
    bool picture(double x, double y, double width, double height, const QByteArray& drawing) override;
    bool newPage() override;
    bool end() override;
    // Aborts the job; a PDF file begun for it is removed.
    void cancel() override;
    QString errorText() const override { return error_; }

private:
    QPrinter& printer_;
    PrinterMetrics metrics_;
    QPainter painter_;
    QString error_;
};

} // namespace pultavo::ui
