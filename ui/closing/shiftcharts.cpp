#include "shiftcharts.h"

#include "closing/shifttext.h"
#include "ui/common/windowlook.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPen>
#include <QLineSeries>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPixmap>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QWidget>
#include <iterator>

namespace pultavo::ui {

namespace {

// Round figures on the value axis; a chart of nothing but zeros gets 0 to 1,
// where rounding would have nothing to work on.
void fitValues(QValueAxis* axis)
{
    // The test catches a flat range at another height too: 5 to 5 becomes 5 to 6.
    if (axis->max() <= axis->min()) axis->setRange(axis->min(), axis->min() + 1);
    axis->applyNiceNumbers();
}

// The title and legend take an ink that reads on this background. addAxes works out its ink the
// same way, so both must be given the same background.
QChart* newChart(const QString& title, const QColor& background)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Without this the axis labels ignore the locale set above.
    chart->setLocalizeNumbers(true);
    chart->setBackgroundBrush(background);
    const QColor ink = readableOn(background);
    chart->setTitleBrush(ink);
    chart->legend()->setLabelColor(ink);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The chart stands in its final state at once, so it can be painted right after it is built.
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// The month axis below and a value axis on the left, in the ink of the background.
void addAxes(QChart* chart, QAbstractSeries* series, const QString& unit, const QColor& background)
{
    const QColor ink = readableOn(background);
    auto* months = new QBarCategoryAxis;
    months->append(chartMonthCaptions());
    months->setLabelsColor(ink);
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setTitleText(unit);
    values->setTitleBrush(ink);
    values->setLabelsColor(ink);
    // The order matters: attachAxis works only when both the series and the axis already belong to
    // the chart. addAxis also makes the chart the owner of the axis.
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(months);
    series->attachAxis(values);
    // Fitting comes last, because the axis takes its range from the series when it is attached.
    fitValues(values);
}

// A chart must stay readable on a black-and-white printer, or on a queue
// that prints everything grey: each worker's bars get a colour whose grey
// differs from its neighbours' and a fill pattern of their own, outlined in
// black, so no two workers share a look once the colours are gone.
const QColor BarColours[] = {QColor(0x1b, 0x3f, 0x8b), QColor(0xe6, 0x9f, 0x00), QColor(0x00, 0x9e, 0x73),
                             QColor(0xf0, 0xe4, 0x42), QColor(0x7a, 0x1f, 0x5c), QColor(0x56, 0xb4, 0xe9)};
const Qt::BrushStyle BarPatterns[] = {Qt::SolidPattern, Qt::BDiagPattern, Qt::Dense4Pattern, Qt::CrossPattern,
                                      Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::HorPattern, Qt::VerPattern};

void addBars(QAbstractBarSeries* series, const QList<closing::WorkerMonths>& workers)
{
    for (qsizetype i = 0; i < workers.size(); ++i) {
        auto* set = new QBarSet(workers[i].worker);
        for (const Currency& value : workers[i].values) set->append(double(value.roundedUnits()));
        set->setBrush(QBrush(BarColours[i % std::size(BarColours)], BarPatterns[i % std::size(BarPatterns)]));
        set->setBorderColor(Qt::black);
        series->append(set);
    }
}

// The two lines of a product apart in grey too: consumption solid and dark
// with round markers, shortage dashed and lighter with larger ones.
void styleLine(QLineSeries* series, const QColor& colour, Qt::PenStyle style, double markerSize)
{
    QPen pen(colour, 2.5, style);
    series->setPen(pen);
    series->setPointsVisible(true);
    series->setMarkerSize(markerSize);
}

// A chart of forints a month, a bar set a worker.
QChart* barChart(const QString& title, QAbstractBarSeries* series, const QList<closing::WorkerMonths>& workers,
                 const QColor& background)
{
    QChart* chart = newChart(title, background);
    // The bars go in before the axes are made, since addAxes fits the value axis to what the
    // series holds by then.
    addBars(series, workers);
    chart->addSeries(series);
    addAxes(chart, series, QStringLiteral("Ft"), background);
    return chart;
}

QString forWhom(const QString& worker) { return worker.isEmpty() ? QStringLiteral("minden dolgozó") : worker; }

QString chartTitle(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker, const QString& product)
{
    const QString period = QString::number(year.year) + QStringLiteral(". – ") + forWhom(worker);
    switch (kind) {
    case ShiftChartKind::Turnover: return QStringLiteral("Forgalom havonta, ") + period;
    case ShiftChartKind::Shortage: return QStringLiteral("Hiány értéke havonta (többlet: negatív), ") + period;
    case ShiftChartKind::Product: return product + QStringLiteral(" fogyása és hiánya, ") + period;
    }
    return QString();
}

// A column of twelve figures beside the month names.
void addColumn(exporting::Table& table, const QString& heading, const closing::MonthAmounts& values, bool money)
{
    table.headings.append(heading);
    for (int m = 0; m < 12; ++m)
        table.rows[m].append(money ? exporting::Cell::ofMoney(values[m], 0) : exporting::Cell::ofNumber(values[m], 2));
}

} // namespace

// A new kind needs its caption at the same place here and its own case in buildShiftChart.
QStringList shiftChartNames()
{
    return {QStringLiteral("Forgalom havonta dolgozónként"), QStringLiteral("Hiány értéke havonta dolgozónként"),
            QStringLiteral("Egy áru fogyása és hiánya az évben")};
}

QStringList chartMonthCaptions()
{
    return {QStringLiteral("jan."), QStringLiteral("febr."), QStringLiteral("márc."), QStringLiteral("ápr."),
            QStringLiteral("máj."), QStringLiteral("jún."),  QStringLiteral("júl."),  QStringLiteral("aug."),
            QStringLiteral("szept."), QStringLiteral("okt."), QStringLiteral("nov."), QStringLiteral("dec.")};
}

QChart* buildShiftChart(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker, const QString& product,
              const QColor& background)
{
    const QString title = chartTitle(kind, year, worker, product);
    switch (kind) {
    case ShiftChartKind::Turnover:
        return barChart(title, new QStackedBarSeries, closing::turnoverByMonth(year, worker), background);
    case ShiftChartKind::Shortage:
        return barChart(title, new QBarSeries, closing::shortageByMonth(year, worker), background);
    case ShiftChartKind::Product: {
        QChart* chart = newChart(title, background);
        const closing::ProductMonths months = closing::productByMonth(year, product, worker);
        auto* consumption = new QLineSeries;
        consumption->setName(QStringLiteral("Fogyás"));
        auto* shortage = new QLineSeries;
        shortage->setName(QStringLiteral("Hiány"));
        styleLine(consumption, BarColours[0], Qt::SolidLine, 7);
        styleLine(shortage, BarColours[1], Qt::DashLine, 11);
        for (int m = 0; m < 12; ++m) {
            consumption->append(m, months.consumption[m].toDouble());
            shortage->append(m, months.shortage[m].toDouble());
        }
        chart->addSeries(consumption);
        chart->addSeries(shortage);
        addAxes(chart, consumption, QStringLiteral("mennyiség"), background);
        for (QAbstractAxis* axis : chart->axes()) shortage->attachAxis(axis);
        // Both lines on one scale: the axis was fitted to the first one only.
        double low = 0, high = 0;
        for (const auto* s : {consumption, shortage})
            for (const QPointF& p : s->points()) {
                low = std::min(low, p.y());
                high = std::max(high, p.y());
            }
        for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
            axis->setRange(low, high);
            fitValues(static_cast<QValueAxis*>(axis));
        }
        return chart;
    }
    }
    return newChart(QString(), background);
}

exporting::Table shiftChartTable(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker,
                                 const QString& product)
{
    exporting::Table table;
    table.title = chartTitle(kind, year, worker, product);
    table.headings.append(QStringLiteral("Hónap"));
    for (const QString& month : chartMonthCaptions()) table.rows.append({exporting::Cell::ofText(month)});
    if (kind == ShiftChartKind::Product) {
        if (product.isEmpty()) return table;
        const closing::ProductMonths months = closing::productByMonth(year, product, worker);
        addColumn(table, QStringLiteral("Fogyás"), months.consumption, false);
        addColumn(table, QStringLiteral("Hiány"), months.shortage, false);
        return table;
    }
    const QList<closing::WorkerMonths> workers =
        kind == ShiftChartKind::Turnover ? closing::turnoverByMonth(year, worker) : closing::shortageByMonth(year, worker);
    for (const closing::WorkerMonths& w : workers) addColumn(table, w.worker, w.values, true);
    return table;
}

QByteArray shiftChartDrawing(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker, const QString& product, QSize size)
{
    QGraphicsScene scene;
    QChart* chart = buildShiftChart(kind, year, worker, product, Qt::white);
    // The scene owns the chart from here and deletes it on return.
    scene.addItem(chart);
    const QRectF frame(QPointF(0, 0), size);
    chart->setGeometry(frame);
    // No event loop runs before the painting, so the layout is brought up to date by hand.
    chart->layout()->activate();
    QPicture picture;
    QPainter painter(&picture);
    // The white frame gives the picture its bounds: the chart's own
    // background stands inside its margins.
    painter.fillRect(frame, Qt::white);
    scene.render(&painter, frame, frame);
    // The recording is complete only after end(), so the data is read after it. The bytes are
    // copied, as the picture is local.
    painter.end();
    return QByteArray(picture.data(), picture.size());
}

bool renderChart(QWidget& view, QPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QSize size = view.size();
    // The smaller ratio wins, so the whole view fits: a view of 800 x 600 on a device of 1600 x
    // 900 gives 2 and 1.5, and is drawn 1200 x 900 from the top left corner.
    const double scale = std::min(double(device.width()) / size.width(), double(device.height()) / size.height());
    painter.scale(scale, scale);
    view.render(&painter);
    return painter.end();
}

// The format is PNG whatever the path ends in.
bool saveChartPng(QWidget& view, const QString& path) { return view.grab().save(path, "PNG"); }

bool saveChartPdf(QWidget& view, const QString& path)
{
    // The page is set up before renderChart begins to paint, because the device size it scales by
    // follows from the page and the resolution.
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    // At the screen's resolution the chart's fonts measure as they do in the
    // window, so its legend and labels keep their places (the page stays vector).
    pdf.setResolution(view.logicalDpiX());
    pdf.setTitle(QStringLiteral("Elszámolás"));
    return renderChart(view, pdf);
}

} // namespace pultavo::ui
