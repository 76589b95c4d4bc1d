/*
 * Keeps a print position, font and page number over a report device and turns a failed drawing
 * call into an Aborted exception. Setters only alter font_; sync() sends it, its size multiplied
 * by scale_, before text is measured or drawn. begin() comes first, as it resets position, page
 * and scale.
 */
#include "pen.h"

#include "session.h"

#include "core/clock.h"
#include "core/numtext.h"

namespace pultavo::print {

void Pen::begin()
{
    if (!device_.begin(session().printer)) {
        const QString why = device_.errorText();
        throw Aborted{{DeviceUnavailableCode,
                       why.isEmpty() ? QStringLiteral("A nyomtató nem érhető el.") : why}};
    }
    font_ = session().font;
    scale_ = 1;
    hasApplied_ = false;
    x_ = y_ = 0;
    page_ = 1;
}

void Pen::end()
{
    // Stored ahead of the device call, so the font carries over even if that fails; its size is
    // the unscaled one.
    session().font = font_;
    if (!device_.end()) fail();
}

void Pen::cancel()
{
    session().font = font_;
    device_.cancel();
}

void Pen::newPage()
{
    if (!device_.newPage()) fail();
    ++page_;
    x_ = y_ = 0;
}

void Pen::tab(int column)
{
    sync();
    x_ = (column - 1) * device_.averageCharWidth();
}

double Pen::lineHeight()
{
    sync();
    return device_.lineHeight();
}

double Pen::lineHeightOf(const QString& face) const
{
    return device_.lineHeightOf({face, font_.size * scale_, font_.bold});
}

double Pen::textWidth(const QString& text)
{
    sync();
    return device_.textWidth(text);
}

void Pen::print(const QString& text)
{
    keepLineOnPage();
    if (text.isEmpty()) return;
    const double width = device_.textWidth(text);
    // A text 30 mm wide at x 180 on a 200 mm page starts at 170 instead; one wider than the page
    // keeps its x.
    if (x_ + width > device_.pageWidth() && width <= device_.pageWidth()) x_ = device_.pageWidth() - width;
    if (!device_.text(x_, y_, text)) fail();
    x_ += width;
}

void Pen::keepLineOnPage()
{
    sync();
    // At the top of a page even a line too tall stays, since a new page would give it no more
    // room.
    if (!overflow_ || y_ <= 0 || y_ + device_.lineHeight() <= device_.pageHeight()) return;
    const double x = x_;
    newPage();
    x_ = x;
}

void Pen::printLine(const QString& text)
{
    // Even an empty text passes through sync() here, so the step down uses the current font's
    // height.
    print(text);
    y_ += device_.lineHeight();
    x_ = 0;
}

void Pen::line(double x1, double y1, double x2, double y2)
{
    if (!device_.line(x1, y1, x2, y2)) fail();
}

void Pen::picture(double x, double y, double width, double height, const QByteArray& drawing)
{
    if (!device_.picture(x, y, width, height, drawing)) fail();
}

void Pen::fitLines(std::initializer_list<Lines> groups, double height)
{
    const auto needed = [&](double scale) {
        double total = 0;
        for (const Lines& g : groups)
            total += g.count * device_.lineHeightOf({font_.name, g.points * scale, font_.bold});
        return total;
    };
    const double before = scale_;
    // Line heights grow nearly in proportion to the size; a second step
    // takes up what the rounding of the smaller font leaves.
    for (int step = 0; step < 2; ++step) {
        const double total = needed(scale_);
        if (total <= height || total <= 0) break;
        // When 300 mm must fit in 287, a scale of 1 becomes 287 / 300 × 0.999, about 0.956.
        scale_ *= height / total * 0.999;
    }
    // sync() compares unscaled fonts, so without this it would miss the new scale and keep the old
    // size.
    if (scale_ != before) hasApplied_ = false;
}

void Pen::shrinkFonts(double factor)
{
    if (factor >= 1 || factor <= 0) return;
    scale_ *= factor;
    hasApplied_ = false;
}

void Pen::sync()
{
    if (hasApplied_ && applied_ == font_) return;
    FontState scaled = font_;
    scaled.size *= scale_;
    device_.setFont(scaled);
    applied_ = font_;
    hasApplied_ = true;
}

void Pen::fail() const
{
    const QString why = device_.errorText();
    throw Aborted{{PrinterFaultCode,
                   why.isEmpty() ? QStringLiteral("A nyomtató nem fogadta az oldalt.") : why}};
}

QString pageLine(int page)
{
    return QString::number(page) + QStringLiteral(". Oldal    ") + shortDate(clock().today());
}

} // namespace pultavo::print
