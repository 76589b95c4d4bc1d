#include "pen.h"

#include "session.h"

#include "core/clock.h"
#include "core/numtext.h"

namespace pultavo::print {

void Pen::begin()
{
    if (!device_.begin(session().printer)) {
        const QString why = device_.errorText();
        throw Aborted{{errorcode::DeviceUnavailable,
                       why.isEmpty() ? QStringLiteral("A nyomtató nem érhető el.") : why}};
    }
    font_ = session().font;
    hasApplied_ = false;
    x_ = y_ = 0;
    page_ = 1;
}

void Pen::end()
{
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

void Pen::print(const QString& text)
{
    keepLineOnPage();
    if (text.isEmpty()) return;
    const double width = device_.textWidth(text);
    if (x_ + width > device_.pageWidth() && width <= device_.pageWidth()) x_ = device_.pageWidth() - width;
    if (!device_.text(x_, y_, text)) fail();
    x_ += width;
}

void Pen::keepLineOnPage()
{
    sync();
    if (!overflow_ || y_ <= 0 || y_ + device_.lineHeight() <= device_.pageHeight()) return;
    const double x = x_;
    newPage();
    x_ = x;
}

void Pen::printLine(const QString& text)
{
    print(text);
    y_ += device_.lineHeight();
    x_ = 0;
}

void Pen::line(double x1, double y1, double x2, double y2)
{
    if (!device_.line(x1, y1, x2, y2)) fail();
}

void Pen::sync()
{
    if (hasApplied_ && applied_ == font_) return;
    device_.setFont(font_);
    applied_ = font_;
    hasApplied_ = true;
}

void Pen::fail() const
{
    const QString why = device_.errorText();
    throw Aborted{{errorcode::PrinterFault,
                   why.isEmpty() ? QStringLiteral("A nyomtató nem fogadta az oldalt.") : why}};
}

QString pageLine(int page)
{
    return QString::number(page) + QStringLiteral(". Oldal    ") + shortDate(clock().today());
}

} // namespace pultavo::print
