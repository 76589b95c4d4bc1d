/*
 * Loads a report for the chosen year and month on a pool thread and shows it as four sortable
 * tables with a line of totals. Every reload takes a new request number, and showReport accepts
 * only the answer whose number is in waitingFor_. Stopping, or asking again, therefore abandons
 * the older query without interrupting it. The widgets and counters are touched on the window's
 * own thread alone; the worker gets copies and posts its result back. Printing and exporting take
 * the table on the open tab.
 */
#include "centralreportwindow.h"

#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "chain/reporttext.h"
#include "closing/archivelist.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "print/shiftreport.h"
#include "ui/closing/shifttablemodel.h"
#include "ui/common/listexport.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/common/widgets.h"
#include "ui/print/printjob.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

// In twips, 1440 to the inch: about 1000 by 667 pixels at 96 dpi.
constexpr int WidthTwips = 15000;
constexpr int HeightTwips = 10000;
const QString Heading = QStringLiteral("KÖZPONTI KIMUTATÁS");
// How long the window's query waits for the server to answer the connection.
constexpr int ConnectSeconds = 5;

} // namespace

CentralReportWindow::CentralReportWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CentralReportWindow"));
    setWindowTitle(QStringLiteral("Központi kimutatás"));
    addHelpKey(this, QStringLiteral("kozpont.htm"));
    // The tab widget must exist before addList, which adds a page to it.
    tabs = named(new QTabWidget, "tabs");
    addList("turnoverTable", QStringLiteral("&Forgalom"));
    addList("venueTable", QStringLiteral("&Egységek"));
    addList("productTable", QStringLiteral("&Legjobb termékek"));
    addList("shortageTable", QStringLiteral("&Hiányok"));
    summary = named(new QLabel, "summary");
    summary->setWordWrap(true);
    waitBar = named(new QProgressBar, "waitBar");
    waitBar->setRange(0, 0); // busy, for as long as it takes
    waitBar->setTextVisible(false);
    stopButton = named(new QPushButton(QStringLiteral("Leállí&tás")), "stopButton");
    stopButton->setAutoDefault(false);
    connect(stopButton, &QPushButton::clicked, this, &CentralReportWindow::stopWaiting);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary, 1);
    bottom->addWidget(waitBar);
    bottom->addWidget(stopButton);
    // Needs the bar and the button made above. Hiding them explicitly keeps them hidden when the
    // window itself is shown.
    showWait(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilterRow());
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    layout->addWidget(new MessageLine(this));
    paintColour(this, colourFromBgr(closing::windowColours().window));
    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    centreOnScreen(this);
    {
        // yearBox is already connected to reload, so setting the year would start a query of its
        // own. Blocking its signals leaves just the one reload at the end of the constructor.
        const QSignalBlocker quiet(yearBox);
        yearBox->setValue(pultavo::clock().today().year());
    }
    reload();
}

// Does not wait for running queries: their answers find the window pointer null and are dropped.
CentralReportWindow::~CentralReportWindow() = default;

chain::ReportFilter CentralReportWindow::filter() const
{
    chain::ReportFilter f;
    f.year = yearBox->value();
    // The list index is the month number itself, because the whole-year item takes index 0: March
    // is 3, and 0 means the whole year.
    f.month = monthBox->currentIndex();
    return f;
}

QWidget* CentralReportWindow::buildFilterRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    yearBox = named(new QSpinBox, "yearBox");
    yearBox->setRange(1, 9999);
    yearBox->setKeyboardTracking(false); // a year typed is read once, not digit by digit
    monthBox = named(new QComboBox, "monthBox");
    monthBox->addItem(QStringLiteral("Egész év"));
    for (int m = 1; m <= 12; ++m) monthBox->addItem(closing::monthName(m));
    refreshButton = named(new QPushButton(QStringLiteral("F&rissítés")), "refreshButton");
    printButton = named(new QPushButton(QStringLiteral("&Nyomtatás")), "printButton");
    exportButton = named(new QPushButton(ExportLabel), "exportButton");
    for (QPushButton* b : {refreshButton, printButton, exportButton}) b->setAutoDefault(false);
    layout->addWidget(new QLabel(QStringLiteral("Év:")));
    layout->addWidget(yearBox);
    layout->addWidget(new QLabel(QStringLiteral("Hónap:")));
    layout->addWidget(monthBox);
    layout->addWidget(refreshButton);
    layout->addStretch(1);
    layout->addWidget(printButton);
    layout->addWidget(exportButton);
    // Connected last on purpose: setRange and the first addItem already change the values, and
    // would otherwise call reload before the rest of the window exists.
    connect(yearBox, &QSpinBox::valueChanged, this, &CentralReportWindow::reload);
    connect(monthBox, &QComboBox::currentIndexChanged, this, &CentralReportWindow::reload);
    connect(refreshButton, &QPushButton::clicked, this, &CentralReportWindow::reload);
    connect(printButton, &QPushButton::clicked, this, &CentralReportWindow::printList);
    connect(exportButton, &QPushButton::clicked, this, &CentralReportWindow::exportList);
    addExportKey(this, [this] { exportList(); });
    return row;
}

// The view reads the sorting model, which reads the table model. Page, model and view are appended
// together, so a tab's number is also its index in models_ and lists_; printList and exportList
// rely on that.
void CentralReportWindow::addList(const char* name, const QString& caption)
{
    auto* model = new ShiftTableModel(this);
    auto* sorted = new ShiftSortModel(this);
    sorted->setSourceModel(model);
    auto* view = named(new QTableView, name);
    view->setModel(sorted);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSortingEnabled(true);
    // Switching sorting on sorts at once by the header's current column. Column -1 undoes that, so
    // the rows keep the report's own order until a header is clicked.
    view->sortByColumn(-1, Qt::AscendingOrder);
    tabs->addTab(view, caption);
    models_.append(model);
    lists_.append(view);
}

// The settings are read only after narrowPasswordFile has succeeded. If either step fails, the
// problem is shown through showReport and no query starts. A query still under way from an earlier
// call is overtaken by the new number.
void CentralReportWindow::reload()
{
    const quint64 request = ++lastRequest_;
    if (const FileStatus narrowed = chain::narrowPasswordFile(dataRoot()); !narrowed) {
        // Must be set before showReport, which ignores any request other than the awaited one.
        waitingFor_ = request;
        showReport(request, {std::nullopt, chain::exposedPasswordText(dataRoot(), narrowed.error())});
        return;
    }
    waitingFor_ = request;
    const FileResult<chain::CentralSettings> read = chain::readCentralSettings(dataRoot());
    if (!read) {
        showReport(request, {std::nullopt, QStringLiteral("A beállítás nem olvasható:") + Crlf + read.error().text()});
        return;
    }
    // Counts the queries whose answer has not come back yet, abandoned ones included. It goes up
    // and down on the window's thread, so it needs no lock.
    ++running_;
    showWait(true);
    summary->setText(QStringLiteral("A kimutatás készül…"));
    // The window may be gone when the answer comes: it is then dropped.
    QPointer<CentralReportWindow> window(this);
    // Copied here because the worker may not read widgets, and the boxes can change while it runs.
    const chain::CentralSettings settings = *read;
    const chain::ReportFilter asked = filter();
    QThreadPool::globalInstance()->start([window, request, settings, asked] {
        const chain::ReportResult result = chain::loadReport(settings, asked, ConnectSeconds);
        // Posted to the application object because the window may be deleted by then. The pointer
        // is tested on the thread that deletes windows, so it cannot vanish between the test and
        // the use.
        QMetaObject::invokeMethod(qApp, [window, request, result] {
            if (!window) return;
            // Done for a stale answer too, before showReport decides whether to use it; otherwise
            // waitForQueries would never end.
            --window->running_;
            window->showReport(request, result);
        }, Qt::QueuedConnection);
    });
}

// The query itself runs on. Request 0 matches no answer, so the late result is ignored, and the
// tables keep what they showed.
void CentralReportWindow::stopWaiting()
{
    if (!loading()) return;
    waitingFor_ = 0;
    showWait(false);
    summary->setText(QStringLiteral("A lekérdezés leállítva."));
}

void CentralReportWindow::showWait(bool on)
{
    waitBar->setVisible(on);
    stopButton->setVisible(on);
    stopButton->setEnabled(on);
}

// Has to keep processing events: the answers arrive as queued calls on this very thread, and a
// plain blocking wait would never see running_ fall. Queries that were stopped are waited for as
// well.
void CentralReportWindow::waitForQueries()
{
    while (running_ > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void CentralReportWindow::showReport(quint64 request, const chain::ReportResult& result)
{
    // An answer stopped waiting for, or overtaken by a newer request.
    if (request != waitingFor_) return;
    waitingFor_ = 0;
    showWait(false);
    // A failed query gives an empty report, which clears all four tables so that old figures do
    // not stand under a new period.
    const chain::CentralReport report = result.report.value_or(chain::CentralReport{filter(), {}, {}, {}, {}});
    turnoverModel()->setTable(chain::turnoverTable(report));
    venueModel()->setTable(chain::venueTable(report));
    productModel()->setTable(chain::productTable(report));
    shortageModel()->setTable(chain::shortageTable(report));
    // Only after the tables are filled, since the widths are taken from their contents.
    for (QTableView* view : lists_) view->resizeColumnsToContents();
    if (!result.report) {
        summary->setText(QStringLiteral("A kimutatás nem készült el."));
        showError(result.problem);
        return;
    }
    // The totals are added up from the venues: two venues with 2 and 3 closings give "Egységek: 2"
    // and "Zárások: 5".
    Currency sales;
    int closings = 0;
    for (const chain::VenueTotals& v : report.venues) {
        sales = sales + v.sales;
        closings += v.closings;
    }
    summary->setText(QStringLiteral("%1   Egységek: %2   Zárások: %3   Forgalom: %4")
                         .arg(chain::periodTitle(report.filter))
                         .arg(report.venues.size())
                         .arg(closings)
                         .arg(closing::forintText(sales)));
}

// Prints the open tab's table as taken from its view. The tab text serves as the title without its
// shortcut mark, so "&Hiányok" becomes "Hiányok". With no tab open it does nothing.
void CentralReportWindow::printList()
{
    const int tab = tabs->currentIndex();
    if (tab < 0 || tab >= lists_.size()) return;
    print::ShiftReportInput in{chain::periodTitle(filter()), tabs->tabText(tab).remove(u'&'), shownTable(*lists_.at(tab))};
    in.heading = Heading;
    ReportTarget target(this);
    print::printShiftReport(in, target.device());
}

// Serves both the button and the export key. The title joins the window's name, the tab and the
// period with dashes, as in "Központi kimutatás – Hiányok – " followed by the period.
void CentralReportWindow::exportList()
{
    const int tab = tabs->currentIndex();
    if (tab < 0 || tab >= lists_.size()) return;
    exportView(*lists_.at(tab), QStringLiteral("Központi kimutatás – ") + tabs->tabText(tab).remove(u'&')
                                    + QStringLiteral(" – ") + chain::periodTitle(filter()));
}

} // namespace pultavo::ui
