#include "previewdialog.h"

#include "ui/common/helpwindow.h"
#include "ui/common/windowlook.h"
#include "painterdevice.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72;
constexpr double RuleWidthMm = 0.2;
constexpr int PageGap = 12; // pixels between two pages and around them

} // namespace

// A sheet of paper in the preview; it draws its page's calls when painted.
class PageView : public QWidget {
public:
    PageView(PreviewDialog& preview, int page) : preview_(preview), page_(page)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        preview_.paintPage(page_, painter, width() / preview_.layout_.fullRect(QPageLayout::Millimeter).width());
    }

private:
    PreviewDialog& preview_;
    int page_;
};

PreviewDialog::PreviewDialog(const QList<print::DrawCall>& calls, const QPageLayout& layout, int resolution,
                             QWidget* parent)
    : QDialog(parent), calls_(calls), layout_(layout), resolution_(resolution)
{
    setObjectName(QStringLiteral("frmNyomtatasiKep"));
    setWindowTitle(QStringLiteral("Nyomtatási kép"));
    addHelpKey(this, QStringLiteral("nyomtatas.htm"));
    indexPages();

    auto* bar = new QToolBar(this);
    QAction* print = bar->addAction(QStringLiteral("Nyomtatás"));
    print->setObjectName(QStringLiteral("mnuNyomtatas"));
    connect(print, &QAction::triggered, this, &PreviewDialog::printRequested);
    QAction* pdf = bar->addAction(QStringLiteral("PDF mentése"));
    pdf->setObjectName(QStringLiteral("mnuPdfMentes"));
    connect(pdf, &QAction::triggered, this, &PreviewDialog::pdfRequested);
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("%1 oldal").arg(pages_.size()), bar));
    QAction* close = bar->addAction(QStringLiteral("Bezár"));
    close->setObjectName(QStringLiteral("mnuBezar"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto* sheets = new QWidget;
    sheets->setBackgroundRole(QPalette::Dark);
    sheets->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(sheets);
    column->setSpacing(PageGap);
    column->setContentsMargins(PageGap, PageGap, PageGap, PageGap);
    for (int p = 0; p < pages_.size(); ++p) {
        auto* view = new PageView(*this, p);
        column->addWidget(view, 0, Qt::AlignHCenter);
        views_.append(view);
    }
    area_ = new QScrollArea(this);
    area_->setWidget(sheets);
    area_->setWidgetResizable(true);
    area_->setBackgroundRole(QPalette::Dark);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->addWidget(bar);
    layoutBox->addWidget(area_);
    resize(820, 900);
    centreOnScreen(this);
}

// The calls of each page, found in one pass; a page begins with the font
// last set before it. A page that holds nothing (a report that ends with a
// break) is still a page.
void PreviewDialog::indexPages()
{
    int count = 1;
    for (const print::DrawCall& c : calls_) count = qMax(count, c.page);
    pages_.resize(count);
    drawn_.fill(false, count);
    print::FontState font;
    int started = 0;
    for (qsizetype i = 0; i < calls_.size(); ++i) {
        const print::DrawCall& c = calls_.at(i);
        while (started < c.page) pages_[started++] = Page{i, i, font};
        if (c.kind == print::DrawCall::Font) font = c.font;
        const bool draws = c.kind == print::DrawCall::Font || c.kind == print::DrawCall::Text
                           || c.kind == print::DrawCall::Line || c.kind == print::DrawCall::Picture;
        if (draws && c.page >= 1) pages_[c.page - 1].end = i + 1;
    }
}

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitPages();
}

// Every page as wide as the area allows, in the paper's proportions.
void PreviewDialog::fitPages()
{
    if (!area_) return;
    const QRectF paper = layout_.fullRect(QPageLayout::Millimeter);
    // From the dialog's own width: the scroll area is laid out after this.
    const int room = width() - 2 * PageGap - 2 * area_->frameWidth()
                     - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int pageWidth = qMax(100, room);
    const int pageHeight = qRound(pageWidth * paper.height() / paper.width());
    for (QWidget* view : views_) view->setFixedSize(pageWidth, pageHeight);
}

// Draws a page in millimetres of the printable area, `scale` pixels to the
// millimetre of paper; fonts are sized in the printer's dots, so texts take
// the room they will take on paper.
void PreviewDialog::paintPage(int page, QPainter& painter, double scale)
{
    if (page < 0 || page >= pages_.size()) return;
    drawn_[page] = true;
    const QRectF printable = layout_.paintRect(QPageLayout::Millimeter);
    const double dotsPerMm = resolution_ / MmPerInch;
    painter.scale(scale / dotsPerMm, scale / dotsPerMm);
    painter.translate(printable.left() * dotsPerMm, printable.top() * dotsPerMm);
    painter.setPen(QPen(Qt::black, RuleWidthMm * dotsPerMm));
    double ascent = 0;
    auto useFont = [&](const print::FontState& state) {
        QFont font = reportFont(state);
        font.setPixelSize(qMax(1, qRound(state.size * resolution_ / PointsPerInch)));
        painter.setFont(font);
        ascent = QFontMetricsF(font).ascent();
    };
    const Page& p = pages_.at(page);
    useFont(p.font);
    for (qsizetype i = p.first; i < p.end; ++i) {
        const print::DrawCall& c = calls_.at(i);
        switch (c.kind) {
        case print::DrawCall::Font: useFont(c.font); break;
        case print::DrawCall::Text:
            painter.drawText(QPointF(c.x1 * dotsPerMm, c.y1 * dotsPerMm + ascent), c.text);
            break;
        case print::DrawCall::Line:
            painter.drawLine(QPointF(c.x1 * dotsPerMm, c.y1 * dotsPerMm), QPointF(c.x2 * dotsPerMm, c.y2 * dotsPerMm));
            break;
        case print::DrawCall::Picture:
            drawPicture(painter, c.drawing,
                        QRectF(QPointF(c.x1 * dotsPerMm, c.y1 * dotsPerMm), QPointF(c.x2 * dotsPerMm, c.y2 * dotsPerMm)));
            break;
        default: break;
        }
    }
}

} // namespace pultavo::ui
