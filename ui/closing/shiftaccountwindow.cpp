/*
 * Shows one year's closings as four lists and a page of charts, cut by month and worker. A new
 * year goes through readYear(), which loads year_, refills the worker and product boxes, calls
 * refresh() and then sizes the columns. A new month or worker calls refresh() alone, which counts
 * again from year_ without reading the disk. The lists, the charts, printing and export all draw
 * on year_ and filter(), so they speak of the same period. A row chosen in a list fills the lower
 * table with its closings.
 */
#include "shiftaccountwindow.h"

#include "shiftcharts.h"
#include "shifttablemodel.h"

#include "closing/archivelist.h"
#include "closing/handedin.h"
#include "closing/shifttext.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "print/shiftreport.h"
#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/common/listexport.h"
#include "ui/common/widgets.h"
#include "ui/print/printjob.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <numeric>

namespace pultavo::ui {

namespace {

// A twip is 1/1440 inch, which makes 15 to a pixel at 96 dpi: 17500 by 10500 is about 1167 by 700
// pixels.
constexpr int WidthTwips = 17500;
constexpr int HeightTwips = 10500;


QTableView* newTable(const char* name, QAbstractItemModel* model)
{
    // Made without a parent: the tab widget or layout that takes the view in becomes its owner.
    auto* view = named(new QTableView, name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

ShiftAccountWindow::ShiftAccountWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShiftAccountWindow"));
    setWindowTitle(QStringLiteral("Elszámolás"));
    buildControls();
    addHelpKey(this, QStringLiteral("elszamolas.htm"));
    addExportKey(this, [this] { exportCurrentList(); });
    paintColour(this, colourFromBgr(closing::windowColours().window));
    rememberSize(this, QStringLiteral("Elszamolas"), WidthTwips, HeightTwips);
    {
        // Setting the year would otherwise run readYear() through valueChanged, and the call at
        // the end of the constructor would read the same year a second time.
        const QSignalBlocker quiet(yearBox);
        yearBox->setValue(pultavo::clock().today().year());
    }
    {
        // Without the blocker, ticking the box would run optionToggled() and write back the
        // setting just read. An unreadable setting leaves the box unticked.
        const QSignalBlocker quiet(askCash);
        const FileResult<bool> asked = closing::askHandedInCash(dataRoot());
        if (!asked) showError(QStringLiteral("A beállítás nem olvasható:") + Crlf + asked.error().text());
        askCash->setChecked(asked.value_or(false));
    }
    readYear();
}

ShiftAccountWindow::~ShiftAccountWindow() = default;

closing::ShiftFilter ShiftAccountWindow::filter() const
{
    closing::ShiftFilter f;
    // Entry 0 is the whole year, so the index is the month's own number: entry 3 is month 3. At
    // entry 0 the month stays unset, and the worker likewise.
    if (monthBox->currentIndex() > 0) f.month = monthBox->currentIndex();
    if (workerBox->currentIndex() > 0) f.worker = workerBox->currentText();
    return f;
}

void ShiftAccountWindow::buildControls()
{
    tabs = named(new QTabWidget, "tabs");
    addList("workerTable", QStringLiteral("&Dolgozók"), workers_);
    addList("shortageTable", QStringLiteral("&Hiányok"), shortages_);
    addList("breakTable", QStringLiteral("&Folytonosság"), breaks_);
    addList("problemTable", QStringLiteral("&Olvashatatlan"), problems_);
    // The charts must stay behind the lists. printList() and exportCurrentList() use the tab's
    // index as the index into lists_: 0 to 3 are the lists, and 4, past the end of lists_, means
    // the charts.
    tabs->addTab(buildChartsTab(), QStringLiteral("&Grafikonok"));
    // Connected only now because the first tab added already emits currentChanged, and
    // redrawChart() needs chartView_, which buildChartsTab() creates.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { redrawChart(); });

    closings_ = new ShiftTableModel(this);
    closingTable = newTable("closingTable", closings_);
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(new QLabel(QStringLiteral("A kijelölt sor zárásai:")));
    lowerLayout->addWidget(closingTable);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(tabs);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    // Has to come before the bottom row is laid out, since it also creates askCash, which is
    // placed there.
    QWidget* filters = buildFilterRow();
    summary = named(new QLabel, "summary");
    // The option stands beside the summary, so that the filter row fits a
    // small screen (or one at a large scale).
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary, 1);
    bottom->addWidget(askCash);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);
    layout->addWidget(new MessageLine(this));
}

QWidget* ShiftAccountWindow::buildFilterRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    yearBox = named(new QSpinBox, "yearBox");
    yearBox->setRange(1, 9999);
    monthBox = named(new QComboBox, "monthBox");
    monthBox->addItem(QStringLiteral("Egész év"));
    for (int m = 1; m <= 12; ++m) monthBox->addItem(closing::monthName(m));
    workerBox = named(new QComboBox, "workerBox");
    workerBox->addItem(QStringLiteral("Minden dolgozó"));
    workerBox->setMinimumContentsLength(16);
    askCash = named(new QCheckBox(QStringLiteral("Átadott készpénz bekérése zárás után")), "askCash");
    printButton = named(new QPushButton(QStringLiteral("&Nyomtatás")), "printButton");
    exportButton = named(new QPushButton(ExportLabel), "exportButton");
    layout->addWidget(new QLabel(QStringLiteral("Év:")));
    layout->addWidget(yearBox);
    layout->addWidget(new QLabel(QStringLiteral("Hónap:")));
    layout->addWidget(monthBox);
    layout->addWidget(new QLabel(QStringLiteral("Dolgozó:")));
    layout->addWidget(workerBox);
    layout->addStretch(1);
    layout->addWidget(printButton);
    layout->addWidget(exportButton);
    // The signals are connected after the boxes got their first entries. The first item added
    // moves a combo box from -1 to 0, which would run refresh() while the summary label does not
    // exist yet.
    connect(yearBox, &QSpinBox::valueChanged, this, [this] { readYear(); });
    connect(monthBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(workerBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(askCash, &QCheckBox::toggled, this, &ShiftAccountWindow::optionToggled);
    connect(printButton, &QPushButton::clicked, this, &ShiftAccountWindow::printList);
    connect(exportButton, &QPushButton::clicked, this, &ShiftAccountWindow::exportCurrentList);
    return row;
}

// Sets the caller's model pointer and puts a sorting proxy between that model and the view. Row
// numbers of the view are therefore the proxy's, and rowClicked() has to map them back.
QTableView* ShiftAccountWindow::addList(const char* name, const QString& caption, ShiftTableModel*& model)
{
    model = new ShiftTableModel(this);
    auto* sorted = new ShiftSortModel(this);
    sorted->setSourceModel(model);
    QTableView* view = newTable(name, sorted);
    view->setSortingEnabled(true);
    // Enabling sorting sorts at once by the heading's current column. Column -1 takes that back,
    // so the list starts in its table's own order until a heading is clicked.
    view->sortByColumn(-1, Qt::AscendingOrder);
    // Both signals are needed: currentRowChanged follows the keyboard, while clicked also comes
    // for the row that is already current. A click on another row brings both, and the second just
    // builds the same closings again. The selection model may be asked for only after setModel(),
    // which gives the view a new one.
    connect(view, &QTableView::clicked, this, [this, view](const QModelIndex& index) { rowClicked(view, index); });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, view](const QModelIndex& index) { rowClicked(view, index); });
    tabs->addTab(view, caption);
    lists_.append(view);
    return view;
}

QWidget* ShiftAccountWindow::buildChartsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* controls = new QHBoxLayout;
    chartKind = named(new QComboBox, "chartKind");
    chartKind->addItems(shiftChartNames());
    productBox = named(new QComboBox, "productBox");
    productBox->setMinimumContentsLength(20);
    auto* png = named(new QPushButton(QStringLiteral("&Mentés PNG-be")), "savePng");
    auto* pdf = named(new QPushButton(QStringLiteral("Mentés &PDF-be")), "savePdf");
    auto* print = named(new QPushButton(QStringLiteral("Grafikon nyomtatá&sa")), "printChart");
    controls->addWidget(chartKind);
    controls->addWidget(new QLabel(QStringLiteral("Áru:")));
    controls->addWidget(productBox);
    controls->addStretch(1);
    controls->addWidget(png);
    controls->addWidget(pdf);
    controls->addWidget(print);
    chartView_ = named(new QChartView, "chartView");
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(240);
    layout->addLayout(controls);
    layout->addWidget(chartView_, 1);
    connect(chartKind, &QComboBox::currentIndexChanged, this, [this] { redrawChart(); });
    connect(productBox, &QComboBox::currentIndexChanged, this, [this] { redrawChart(); });
    connect(png, &QPushButton::clicked, this, [this] { saveChart(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { saveChart(true); });
    connect(print, &QPushButton::clicked, this, &ShiftAccountWindow::printChart);
    return page;
}

void ShiftAccountWindow::readYear()
{
    // The order matters: the boxes are refilled from the new year before refresh(), because
    // filter() reads the worker from its box, and the columns are sized after it, because
    // sizeColumns() may reuse the tables it has just set.
    year_ = closing::loadShiftYear(dataRoot(), yearBox->value());
    fillWorkers();
    {
        // Emptying and refilling the box would redraw the chart at each change of index; refresh()
        // draws it once instead.
        const QSignalBlocker quiet(productBox);
        const QString product = productBox->currentText();
        productBox->clear();
        productBox->addItems(closing::productNames(year_));
        // The product chosen before is looked for by name. If the new year lacks it, findText()
        // gives -1, and the larger of 0 and -1 chooses the first product; an empty box stays
        // without a choice.
        productBox->setCurrentIndex(std::max(0, int(productBox->findText(product))));
    }
    refresh();
    sizeColumns();
}

// The columns are sized once a year read, for every cut of the year: a
// month's or a worker's lists hold rows of the whole year's lists, but for
// the workers' totals, which are each month's or the year's.
void ShiftAccountWindow::sizeColumns()
{
    const closing::ShiftFilter shown = filter();
    const bool wholeYear = !shown.month && shown.worker.isEmpty();
    // With no month and no worker chosen, the models already hold the whole year's tables and
    // ofYear() takes them from there. Otherwise the year is counted once here and the tables are
    // built from that account, without touching what is shown.
    const closing::ShiftAccount account = wholeYear ? closing::ShiftAccount() : closing::shiftAccount(year_, {});
    const auto ofYear = [&](const ShiftTableModel* model, auto build) {
        return wholeYear ? model->table() : build(year_, account);
    };
    const closing::ShiftTable shortages = ofYear(shortages_, closing::shortageTable);
    const closing::ShiftTable breaks = ofYear(breaks_, closing::breakTable);
    const closing::ShiftTable problems = ofYear(problems_, closing::problemTable);
    // A month's figure can be longer than the year's, as when 12000 and -12000 from two months add
    // up to 0. The widths are therefore measured over 13 tables: the year's and one for each
    // month.
    QList<closing::ShiftTable> workers{ofYear(workers_, closing::workerTable)};
    for (int month = 1; month <= 12; ++month)
        workers.append(closing::workerTable(year_, closing::shiftAccount(year_, {month, QString()})));
    // The pointers are taken only when the list is complete, since append() may move its elements.
    QList<const closing::ShiftTable*> workerTables;
    for (const closing::ShiftTable& table : workers) workerTables.append(&table);
    for (QTableView* view : lists_) {
        const ShiftTableModel* model = shiftModelOf(*view);
        if (model == workers_) sizeColumnsFor(*view, workerTables);
        else if (model == shortages_) sizeColumnsFor(*view, {&shortages});
        else if (model == breaks_) sizeColumnsFor(*view, {&breaks});
        else if (model == problems_) sizeColumnsFor(*view, {&problems});
    }
    // closingTable() takes positions in year_.closings, so the full list is 0 to size - 1: three
    // closings give 0, 1, 2. Measured over all of them, the widths suit whichever row is chosen
    // later.
    QList<int> every(year_.closings.size());
    std::iota(every.begin(), every.end(), 0);
    const closing::ShiftTable closings = closing::closingTable(year_, every);
    sizeColumnsFor(*closingTable, {&closings});
}

void ShiftAccountWindow::fillWorkers()
{
    // The signals are held back so that refresh() does not run on a half-filled box; readYear()
    // calls it when all is in place.
    const QSignalBlocker quiet(workerBox);
    // Entry 0 means every worker and is no name, so it is remembered as an empty text. It also
    // stays in the box when the names behind it are removed.
    const QString chosen = workerBox->currentIndex() > 0 ? workerBox->currentText() : QString();
    while (workerBox->count() > 1) workerBox->removeItem(1);
    workerBox->addItems(year_.workers);
    const int again = chosen.isEmpty() ? -1 : workerBox->findText(chosen);
    // A worker missing from the new year gives -1, and the choice falls back to entry 0, every
    // worker. A match at 0 is not taken for a name either.
    workerBox->setCurrentIndex(again > 0 ? again : 0);
}

void ShiftAccountWindow::refresh()
{
    // One account feeds the four lists and the summary, so their figures come from the same cut of
    // the year.
    const closing::ShiftAccount account = closing::shiftAccount(year_, filter());
    workers_->setTable(closing::workerTable(year_, account));
    shortages_->setTable(closing::shortageTable(year_, account));
    breaks_->setTable(closing::breakTable(year_, account));
    problems_->setTable(closing::problemTable(year_, account));
    // Empties the lower table: its closings belonged to a row of the lists just replaced.
    closings_->setTable(closing::closingTable(year_, {}));
    summary->setText(closing::summaryLine(account));
    redrawChart();
}

void ShiftAccountWindow::rowClicked(QTableView* view, const QModelIndex& index)
{
    const ShiftTableModel* model = shiftModelOf(*view);
    // currentRowChanged can also report that no row is current, and its index is then invalid.
    if (!model || !index.isValid()) return;
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(view->model());
    // The closings are kept in the order of the source table, not of the sorted view. If sorting
    // has brought source row 7 to the top, view row 0 must give closings 7. A row outside the list
    // gives no closings through value().
    const int row = proxy ? proxy->mapToSource(index).row() : index.row();
    closings_->setTable(closing::closingTable(year_, model->table().closings.value(row)));
}

void ShiftAccountWindow::redrawChart()
{
    // While a list is shown no chart is built, however often the filter changes. The tab's
    // currentChanged calls this again when the charts come up, so they are drawn from the filter
    // of that moment.
    if (tabs->currentWidget() != chartView_->parentWidget()) return;
    // The index is cast straight to the enum, so shiftChartNames() must list the names in the
    // order of ShiftChartKind.
    const auto kind = ShiftChartKind(chartKind->currentIndex());
    productBox->setEnabled(kind == ShiftChartKind::Product);
    // setChart() hands the former chart back to the caller, so it is fetched before the change and
    // deleted after it; otherwise each redraw would leave one behind.
    QChart* old = chartView_->chart();
    chartView_->setChart(buildShiftChart(kind, year_, filter().worker, productBox->currentText(),
                                            colourFromBgr(closing::windowColours().window)));
    delete old;
}

void ShiftAccountWindow::optionToggled(bool on)
{
    if (closing::setAskHandedInCash(dataRoot(), on)) return;
    // When the setting could not be written, the tick goes back to its former state. Unblocked,
    // that would count as another toggle and try to write again.
    const QSignalBlocker quiet(askCash);
    askCash->setChecked(!on);
    showError(QStringLiteral("A beállítás nem menthető ide:") + Crlf
              + QDir::toNativeSeparators(dataRoot().inProgramDir(QString::fromLatin1(PultavoIni))) + Crlf);
}

void ShiftAccountWindow::printList()
{
    const int tab = tabs->currentIndex();
    // An index past the lists is the charts' tab, where the same button prints the chart.
    if (tab >= lists_.size()) {
        printChart();
        return;
    }
    const QTableView& view = *lists_.at(tab);
    // The tab's caption serves as the list's title without its shortcut mark: "&Dolgozók" becomes
    // "Dolgozók".
    const print::ShiftReportInput in{closing::periodTitle(year_.year, filter()), tabs->tabText(tab).remove(u'&'),
                                     shownTable(view)};
    ReportTarget target(this);
    print::printShiftReport(in, target.device());
}

// The list of the shown tab as it is sorted; on the charts' tab the
// figures of the chart shown.
void ShiftAccountWindow::exportCurrentList()
{
    const int tab = tabs->currentIndex();
    // QTabWidget gives -1 when it has no current tab, and that is no index for lists_.
    if (tab < 0) return;
    if (tab >= lists_.size()) {
        exportChart();
        return;
    }
    exportView(*lists_.at(tab), tabs->tabText(tab).remove(u'&') + QStringLiteral(" – ")
                                    + closing::periodTitle(year_.year, filter()));
}

void ShiftAccountWindow::exportChart()
{
    const auto kind = ShiftChartKind(chartKind->currentIndex());
    // The box keeps its product even while disabled, so the name is passed on only for the product
    // chart.
    const QString product = kind == ShiftChartKind::Product ? productBox->currentText() : QString();
    const exporting::Table table = shiftChartTable(kind, year_, filter().worker, product);
    // Fewer than two headings count as no figures. The message tells two causes apart: a product
    // chart without a product chosen, and a period without closings.
    if (table.headings.size() < 2) {
        const QString why = kind == ShiftChartKind::Product && product.isEmpty()
                                ? QStringLiteral("Nincs kiválasztott áru, így a grafikonnak nincsenek adatai.")
                                : QStringLiteral("Az időszakban nincs zárás, így a grafikonnak nincsenek adatai.");
        dialogs().message(why + Crlf, QStringLiteral("Exportálás"), Buttons::Ok, Icon::Information);
        return;
    }
    exportTable(table, this);
}

void ShiftAccountWindow::saveChart(bool pdf)
{
    // What is saved is the chart in chartView_, so it is built afresh first. The buttons stand on
    // the charts' page, where redrawChart() does not return early.
    redrawChart();
    const QString suffix = pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    const SaveFileRequest request{pdf ? QStringLiteral("Grafikon mentése PDF-be") : QStringLiteral("Grafikon mentése képként"),
                                  QDir::home().filePath(QStringLiteral("elszamolas") + suffix),
                                  {pdf ? QStringLiteral("PDF-dokumentum (*.pdf)") : QStringLiteral("PNG-kép (*.png)")}};
    const std::optional<SaveFileAnswer> answer = dialogs().saveFile(request);
    if (!answer) return;
    QString path = answer->path;
    // The ending is added unless it is there in any case: for a picture, "nyar" becomes
    // "nyar.png", "nyar.PNG" stays, and "nyar.jpg" becomes "nyar.jpg.png".
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    const bool saved = pdf ? saveChartPdf(*chartView_, path) : saveChartPng(*chartView_, path);
    if (!saved) showError(QStringLiteral("A grafikon nem menthető ide:") + Crlf + QDir::toNativeSeparators(path) + Crlf);
}

// The chart goes to the printer as every report does: drawn for paper
// (black on white, at a size of its own, not the window's) and recorded
// by the print job, which shows it in the preview and sends it on.
void ShiftAccountWindow::printChart()
{
    const auto kind = ShiftChartKind(chartKind->currentIndex());
    const QString product = kind == ShiftChartKind::Product ? productBox->currentText() : QString();
    // The drawing is made from year_ and the filter, not from chartView_, so no redraw is needed
    // first, unlike in saveChart(). The caption is the chart's name, followed for a product chart
    // by a colon and the product.
    const print::ShiftChartInput in{
        closing::periodTitle(year_.year, filter()),
        chartKind->currentText() + (product.isEmpty() ? QString() : QStringLiteral(": ") + product),
        shiftChartDrawing(kind, year_, filter().worker, product), QSizeF(ShiftChartPaperSize)};
    ReportTarget target(this);
    print::printShiftChart(in, target.device());
}

} // namespace pultavo::ui
