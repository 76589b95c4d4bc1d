// Start: start-up, activation, the sheet load, the window's keys and
// commands, the daily closing and the ways out.

#include "start.h"

#include "ui/phone/phonelink.h"

#include "entryrow.h"
#include "scanlistener.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "app/menucommands.h"
#include "core/clock.h"
#include "core/paths.h"
#include "stock/sheet.h"
#include "stock/startwindow.h"
#include "ui/chain/centralsender.h"
#include "ui/common/focus.h"
#include "ui/common/helpwindow.h"
#include "ui/common/messageline.h"
#include "ui/common/shell.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/products/frmujaru.h"

#include <QCheckBox>
#include <QtConcurrent/QtConcurrentRun>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pultavo::ui {

namespace {

constexpr int DesignedWidth = 12750;
constexpr int DesignedHeight = 10095;

} // namespace

Start::Start(app::Session session, QWidget* parent)
    : QMainWindow(parent), session_(std::move(session)), sortColumn_(stock::ColRec)
{
    buildControls();
    buildStatusLine();
    startUp();
}

// A window closed without its close event (as tests do) still lets the
// archive's thread end before the files it writes may go away.
Start::~Start()
{
    if (backupJob_) backupJob_->waitForFinished();
}

void Start::startUp()
{
    resize(twipsToPixels(scaled(DesignedWidth)), twipsToPixels(scaled(DesignedHeight)));
    applySettingsLook();
    layoutForHeight();
    centreOnScreen(this);
    if (stock::askAboutMinimumStock()) openMinimumStock();
    DTP1->setDate(pultavo::clock().today());
    activated();
    startChain();
    startPhone();
}

void Start::activated()
{
    lbBelepett->setText(session_.workerName());
    beolvas();
}

// Every window opened from here is modal; when it closes the main window is
// active again and shows the files as they are now.
void Start::runModal(QDialog& window)
{
    window.exec();
    activated();
}

void Start::beolvas()
{
    stock::Sheet loaded = stock::loadSheet(expenses_);
    model_->show(std::move(loaded.products), sortColumn_);
    // The load leaves no row selected, as a list filled afresh would.
    ListView1->selectionModel()->clear();
    ListView1->fitColumns();
    closingDue_ = loaded.closingDue;
    const stock::SheetLabels& l = loaded.labels;
    lbTetelNo->setText(l.tetelNo);
    lbVetelezesDb->setText(l.vetelezesDb);
    // The amounts are 12-point bold; a total beyond what the band was sized
    // for is shown smaller rather than cut.
    showFitted(lbErtek, l.ertek, AmountPointSize);
    showFitted(lbKeszletertek, l.keszletertek, AmountPointSize);
    showFitted(lbKiadas, l.kiadas, AmountPointSize);
    showFitted(lbLeadott, l.leadott, AmountPointSize);
    lbKiadas->setToolTip(l.kiadasFailure);
    lbLeadott->setToolTip(l.kiadasFailure);
}

void Start::sortChanged()
{
    sortColumn_ = ChkRendezes->isChecked() ? stock::ColMegnevezes : stock::ColRec;
    model_->sortBy(sortColumn_);
}

void Start::headerClicked(int column)
{
    if (!ChkRendezes->isChecked()) return;
    sortColumn_ = column;
    model_->sortBy(sortColumn_);
}

// F1 opens the help page wherever the focus is; in the consumption box its
// own F1 follows, the direct consumption.
void Start::helpKey()
{
    openHelp();
    if (focusWidget() == entryRow_->box(stock::EntryBox::Fogyott)) run(app::EntryCommand::DirectConsumption);
}

void Start::openHelp()
{
    openHelpPage(helpPagePath(QStringLiteral("Pultavo.htm")), this);
}

void Start::startCalculator()
{
    shell().startCalculator(); // a missing calculator is not reported
}

void Start::openMinimumStock()
{
    frmMinKeszlet window(this);
    runModal(window);
}

void Start::newProduct()
{
    if (!app::mayOpen(session_, access::GuardedWindow::NewProduct)) return;
    frmUjAru window(kijeloltTetel_, this);
    // The sheet behind the window shows each product as soon as it is stored.
    connect(&window, &frmUjAru::productStored, this, &Start::productStored);
    runModal(window);
}

// The daily closing. A closing that rolled the sheet (completed, or recorded
// and to be finished later) leaves every product rolled forward on disk, so a
// product still held in the boxes would write its old figures back over the
// rolled record: the boxes are emptied. True when the program may end: the
// closing completed, or it is recorded and the next start finishes it.
bool Start::dailyClosing()
{
    waitForBackup();
    app::DailyClosingOutcome outcome = app::dailyClosing(session_, {txNapok->text(), DTP1->date()});
    const closing::DailyClosingResult result = outcome.closing;
    zarasKesz_ = result.zarasKesz;
    if (zarasKesz_) tellDone(this, outcome.statusText());
    if (zarasKesz_) phone_->endSessions(); // the phones log in to the new day's sheet
    if (outcome.sendWanted) sender_->send(false);
    if (outcome.backupPending()) writeBackupBeside(std::move(outcome));
    if (result.focusNapok) focusSelected(txNapok);
    if (result.zarasKesz || result.sheetChanged) releaseProduct();
    beolvas();
    return zarasKesz_ || result.mayLeave;
}

void Start::writeBackupBeside(app::DailyClosingOutcome outcome)
{
    if (!backupJob_) {
        backupJob_ = new QFutureWatcher<app::DailyClosingOutcome>(this);
        connect(backupJob_, &QFutureWatcherBase::finished, this, &Start::backupWritten);
    }
    backupOpen_ = true;
    backupJob_->setFuture(QtConcurrent::run([outcome]() mutable {
        app::writeClosingBackup(outcome);
        return outcome;
    }));
}

void Start::backupWritten()
{
    if (!backupOpen_) return; // told already, by waitForBackup()
    backupOpen_ = false;
    const app::DailyClosingOutcome outcome = backupJob_->result();
    app::tellClosingBackup(session_, outcome);
    tellDone(this, outcome.statusText());
}

void Start::waitForBackup()
{
    if (!backupOpen_) return;
    backupJob_->waitForFinished();
    backupWritten();
}

void Start::exitCommand()
{
    if (closingDue_ && !dailyClosing()) return;
    exitApproved_ = true;
    close();
}

void Start::closeEvent(QCloseEvent* event)
{
    storeSize();
    if (!exitApproved_ && closingDue_ && !dailyClosing()) {
        event->ignore();
        return;
    }
    waitForBackup();
    event->accept();
}

void Start::storeSize()
{
    stock::storeStartSize(pixelsToTwips(width()), pixelsToTwips(height()));
}

void Start::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutForHeight();
}

void Start::connectControls()
{
    connect(ListView1, &SheetView::rowChosen, this, &Start::rowChosen);
    connect(ListView1, &SheetView::enterPressed, this, [this] { entryRow_->focusBox(stock::EntryBox::Maradvany); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Start::headerClicked);
    connect(ChkRendezes, &QCheckBox::toggled, this, &Start::sortChanged);
    connect(txNapok, &QLineEdit::returnPressed, this, [this] { dailyClosing(); });
    connect(entryRow_, &EntryRow::countEntered, this, [this] { run(app::EntryCommand::Count); });
    connect(entryRow_, &EntryRow::consumptionEntered, this, [this] { run(app::EntryCommand::Consumption); });
    connect(entryRow_, &EntryRow::intakeEntered, this, [this] { run(app::EntryCommand::Intake); });
    connect(entryRow_, &EntryRow::downFromRemainder, this, [this] {
        // The row whose position is KijeloltTetel, selected without loading it.
        ListView1->selectRowQuietly(kijeloltTetel_ - 1);
        ListView1->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { run(app::EntryCommand::RowSave); });
    connect(cmdVetelezes, &QPushButton::clicked, this, [this] { run(app::EntryCommand::IntakeSave); });
    connect(cmdFelvitel, &QPushButton::clicked, this, &Start::newProduct);
    connect(cmdDel, &QPushButton::clicked, this, &Start::deleteRow);
    scanListener_ = new ScanListener(this);
    connect(scanListener_, &ScanListener::scanned, this, &Start::scanned);
}

} // namespace pultavo::ui
