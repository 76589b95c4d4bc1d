/*
 * Draws a report on a QPrinter through one QPainter, after measuring its fonts on that same
 * printer. The painter's font and the ascent that text adds to its y both come from the metrics'
 * current font, so setFont updates the metrics first. begin opens the painter, drawing calls and
 * newPage follow, and end or cancel closes it. When begin, newPage or end fails, a message is left
 * for errorText.
 */
#include "painterdevice.h"

#include "printers.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPicture>
#include <QPrinter>

namespace pultavo::ui {

namespace {
constexpr double MmPerInch = 25.4;
constexpr double RuleWidthMm = 0.2;
} // namespace

QFont reportFont(const print::FontState& state)
{
    QFont font(state.name.isEmpty() ? QStringLiteral("Arial") : state.name);
    font.setPointSizeF(state.size);
    font.setBold(state.bold);
    return font;
}

void PrinterMetrics::setFont(const print::FontState& state)
{
    // The line break keeps the name apart from the size: Arial at 10 points in bold gives "Arial",
    // a break, then "10b".
    const QString key = state.name + u'\n' + QString::number(state.size) + (state.bold ? u'b' : u'n');
    if (Measured* known = byKey_.value(key)) {
        current_ = known;
        return;
    }
    const QFont font = reportFont(state);
    // A std::list doesn't move its elements as it grows, so the pointers kept in byKey_ and
    // current_ stay valid.
    current_ = &fonts_.emplace_back(Measured{font, QFontMetricsF(font, &printer_), {}});
    byKey_.insert(key, current_);
}

const PrinterMetrics::Measured& PrinterMetrics::current() const
{
    if (current_) return *current_;
    if (!default_) {
        const QFont font = reportFont(print::FontState{});
        default_.emplace(Measured{font, QFontMetricsF(font, &printer_), {}});
    }
    return *default_;
}

// At 600 dots per inch, 25.4 mm becomes 600 dots.
double PrinterMetrics::toDots(double mm) const { return mm * printer_.resolution() / MmPerInch; }
double PrinterMetrics::toMm(double dots) const { return dots * MmPerInch / printer_.resolution(); }

double PrinterMetrics::averageCharWidth() const { return toMm(current().metrics.averageCharWidth()); }

double PrinterMetrics::lineHeight() const { return toMm(current().metrics.height()); }

double PrinterMetrics::lineHeightOf(const print::FontState& font) const
{
    // Measured anew on each call and without touching the current font.
    return toMm(QFontMetricsF(reportFont(font), &printer_).height());
}

double PrinterMetrics::textWidth(const QString& text) const
{
    const Measured& m = current();
    auto known = m.widths.constFind(text);
    // The cache holds dots and belongs to one font, so a font change can't return another font's
    // width.
    if (known == m.widths.constEnd())
        known = m.widths.insert(text, m.metrics.horizontalAdvance(text));
    return toMm(*known);
}

// In dots, unlike the other measures here, because text adds it to a position already turned into
// dots.
double PrinterMetrics::ascent() const { return current().metrics.ascent(); }

double PrinterMetrics::pageWidth() const
{
    return printer_.pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double PrinterMetrics::pageHeight() const
{
    return printer_.pageLayout().paintRect(QPageLayout::Millimeter).height();
}

PainterDevice::PainterDevice(QPrinter& printer) : printer_(printer), metrics_(printer) {}

PainterDevice::~PainterDevice()
{
    // A job still open at this point was never ended, so it is dropped rather than printed in
    // part. The printer is only referenced and must outlive the device.
    if (painter_.isActive()) cancel();
}

QStringList PainterDevice::printers() const { return installedPrinters(); }

bool PainterDevice::begin(const QString&)
{
    if (!painter_.begin(&printer_)) {
        error_ = QStringLiteral("A nyomtatás nem indítható: %1").arg(
            printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName());
        return false;
    }
    return true;
}

void PainterDevice::setFont(const print::FontState& font)
{
    metrics_.setFont(font);
    painter_.setFont(metrics_.font());
}

bool PainterDevice::text(double x, double y, const QString& text)
{
    // drawText places the baseline, while y is the top of the line, hence the added ascent: y = 10
    // mm at 254 dots per inch is 100 dots, and with an ascent of 20 the baseline falls at 120.
    painter_.drawText(QPointF(metrics_.toDots(x), metrics_.toDots(y) + metrics_.ascent()), text);
    return painter_.isActive();
}

bool PainterDevice::line(double x1, double y1, double x2, double y2)
{
    painter_.setPen(QPen(Qt::black, metrics_.toDots(RuleWidthMm)));
    painter_.drawLine(QPointF(metrics_.toDots(x1), metrics_.toDots(y1)),
                      QPointF(metrics_.toDots(x2), metrics_.toDots(y2)));
    return painter_.isActive();
}

void drawPicture(QPainter& painter, const QByteArray& drawing, const QRectF& box)
{
    QPicture picture;
    picture.setData(drawing.constData(), uint(drawing.size()));
    const QRect frame = picture.boundingRect();
    // An empty frame would divide by zero below, and a painter without a device has no resolution
    // to compare with.
    if (frame.isEmpty() || !painter.device()) return;
    // A picture plays in its own units (pixels of its resolution), which the
    // painter itself first widens by the device's resolution against it.
    const double widened = double(painter.device()->logicalDpiX()) / picture.logicalDpiX();
    // The smaller ratio keeps the whole drawing inside the box: a 100 by 50 frame widened by 2 is
    // 200 by 100, so a 400 by 100 box gives min(2, 1) = 1. The spare room stays at the right or
    // the bottom.
    const double scale =
        std::min(box.width() / (frame.width() * widened), box.height() / (frame.height() * widened));
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    // The bounding box needn't start at 0,0, so its corner is moved onto the box's corner.
    painter.translate(-frame.left() * widened, -frame.top() * widened);
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

bool PainterDevice::picture(double x, double y, double width, double height, const QByteArray& drawing)
{
    drawPicture(painter_, drawing,
                QRectF(metrics_.toDots(x), metrics_.toDots(y), metrics_.toDots(width), metrics_.toDots(height)));
    return painter_.isActive();
}

bool PainterDevice::newPage()
{
    if (printer_.newPage()) return true;
    error_ = QStringLiteral("A nyomtató nem kezdett új oldalt.");
    return false;
}

bool PainterDevice::end()
{
    if (painter_.end()) return true;
    error_ = QStringLiteral("A nyomtatás nem fejeződött be.");
    return false;
}

void PainterDevice::cancel()
{
    // Aborting comes while the job is still open; ending the painter first would finish the job.
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
        QFile::remove(printer_.outputFileName());
}

} // namespace pultavo::ui
