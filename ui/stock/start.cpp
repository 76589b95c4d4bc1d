// Start: start-up, activation, the sheet load, the window's keys and
// commands, the daily closing and the ways out.

#include "start.h"

#include "shell.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "access/access.h"
#include "closing/dailyclosing.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/settings.h"
#include "stock/minstock.h"
#include "stock/sheet.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/products/frmujaru.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace pultavo::ui {

namespace {

constexpr int DesignedWidth = 12750;
constexpr int DesignedHeight = 10095;
// A stored height at or below this is not a height the window was left with.
constexpr int SmallestStoredHeight = 2000;

} // namespace

Start::Start(QWidget* parent) : QMainWindow(parent), sortColumn_(sheet::ColRec)
{
    buildControls();
    qApp->installEventFilter(this);
    startUp();
}

Start::~Start() = default;

void Start::startUp()
{
    resize(twipsToPixels(DesignedWidth), twipsToPixels(DesignedHeight));
    applySettingsLook();
    const std::int16_t storedHeight = readSettings().AblakMagassag;
    if (storedHeight > SmallestStoredHeight) resize(width(), twipsToPixels(storedHeight));
    layoutForHeight();
    centreOnScreen(this);
    askAboutMinimumStock();
    DTP1->setDate(pultavo::clock().today());
    activated();
}

void Start::askAboutMinimumStock()
{
    if (readSettings().MinFigyel != 1) return;
    const int shortProducts = minstock::shortCount();
    if (shortProducts <= 0) return;
    const QString text = QStringLiteral("Az árukészletből ") + QString::number(shortProducts)
                       + QStringLiteral(" áru a minimum készlet alatt van!") + Crlf
                       + QStringLiteral("Megtekinted a listát?");
    if (dialogs().message(text, QStringLiteral("Figyelem!"), Buttons::YesNo, Icon::Information) == Answer::Yes)
        openMinimumStock();
}

// The window is active again: it shows who is logged in and reloads the sheet.
void Start::activated()
{
    lbBelepett->setText(loginState().BelepettDolgozo);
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
    sheet::Sheet loaded = sheet::load();
    if (sortColumn_ != sheet::ColRec) sheet::sortRows(loaded.rows, sortColumn_);
    model_->setRows(std::move(loaded.rows));
    const sheet::Labels& l = loaded.labels;
    lbTetelNo->setText(l.tetelNo);
    lbVetelezesDb->setText(l.vetelezesDb);
    lbErtek->setText(l.ertek);
    lbKeszletertek->setText(l.keszletertek);
    lbKiadas->setText(l.kiadas);
    lbLeadott->setText(l.leadott);
}

void Start::sortChanged()
{
    sortColumn_ = ChkRendezes->isChecked() ? sheet::ColMegnevezes : sheet::ColRec;
    QList<sheet::Row> rows = model_->rows();
    sheet::sortRows(rows, sortColumn_);
    model_->setRows(std::move(rows));
}

void Start::headerClicked(int column)
{
    if (!ChkRendezes->isChecked()) return;
    sortColumn_ = column;
    QList<sheet::Row> rows = model_->rows();
    sheet::sortRows(rows, sortColumn_);
    model_->setRows(std::move(rows));
}

// The window sees F1, F2 and F3 before the control that has the focus, and
// the keys and focus changes of its entry boxes.
bool Start::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::FocusIn) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) return false;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (type == QEvent::FocusIn) {
        if (edit) selectAllOnFocus(edit);
        return false;
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F1:
        openHelp();
        if (widget == txFogyott) directConsumption(); // the consumption box's own F1 follows
        return true;
    case Qt::Key_F2:
        txMaradvany->setFocus();
        return true;
    case Qt::Key_F3:
        mezoDel1();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A main window has no default button: a button reached with Tab
        // takes Enter as it takes Space.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->click();
            return true;
        }
        [[fallthrough]];
    default:
        return edit && entryKey(edit, static_cast<QKeyEvent*>(event)->key());
    }
}

void Start::openHelp()
{
    shell().openFile(programDir() + QStringLiteral("/Help/Pultavo.htm"));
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
    if (!jogEllenorzes(UjAru, QStringLiteral("Jelszó kérés új áruhoz"))) return;
    // The sheet behind the window shows each product as soon as it is stored.
    frmUjAru window(kijeloltTetel_, [this] { reloadAndRelease(); }, this);
    runModal(window);
}

void Start::deleteRow()
{
    if (!held_) return;
    if (!jogEllenorzes(TetelTorles, QStringLiteral("Jelszó kérés törléshez"))) return;
    const QString question = QStringLiteral("Biztos hogy Törölhető ") + Crlf + txMegnevezes->text().trimmed()
                           + QStringLiteral(" tétel?") + Crlf;
    if (dialogs().message(question, QStringLiteral(" TÖRLÉS "), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    if (!productfile::remove(kijeloltTetel_)) {
        dialogs().message(QStringLiteral("A tétel törlése nem sikerült!") + Crlf
                              + QStringLiteral("A készlet változatlan maradt."),
                          QStringLiteral("! HIBA !"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // KijeloltTetel keeps its number, which now names the product that followed.
    reloadAndRelease();
}

// The daily closing. A closing that rolled the sheet (completed, or recorded
// and to be finished later) leaves every product rolled forward on disk, so a
// product still held in the boxes would write its old figures back over the
// rolled record: the boxes are emptied. True when the program may end: the
// closing completed, or it is recorded and the next start finishes it.
bool Start::dailyClosing()
{
    const closing::DailyClosingResult result =
        closing::dailyClosing({lbBelepett->text(), txNapok->text(), DTP1->date()});
    zarasKesz_ = result.zarasKesz;
    if (result.focusNapok) txNapok->setFocus();
    if (result.zarasKesz || result.sheetChanged) releaseProduct();
    beolvas();
    return zarasKesz_ || result.mayLeave;
}

void Start::exitCommand()
{
    if (lazaSzam(lbErtek->text()) != 0 && !dailyClosing()) return;
    exitApproved_ = true;
    close();
}

void Start::closeEvent(QCloseEvent* event)
{
    storeHeight();
    if (!exitApproved_ && lazaSzam(lbErtek->text()) != 0 && !dailyClosing()) {
        event->ignore();
        return;
    }
    event->accept();
}

// The field holds at most 32767 twips; a taller window is stored as that.
void Start::storeHeight()
{
    const int twips = qMin(pixelsToTwips(height()), int(std::numeric_limits<std::int16_t>::max()));
    updateSettings([twips](BeallitasRekord& r) { r.AblakMagassag = std::int16_t(twips); });
}

void Start::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutForHeight();
}

void Start::connectControls()
{
    connect(ListView1, &SheetView::rowChosen, this, &Start::rowChosen);
    connect(ListView1, &SheetView::enterPressed, this, [this] { txMaradvany->setFocus(); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Start::headerClicked);
    connect(ChkRendezes, &QCheckBox::toggled, this, &Start::sortChanged);
    connect(chkVetelezes, &QCheckBox::toggled, this, &Start::intakeModeChanged);
    connect(txNapok, &QLineEdit::returnPressed, this, [this] { dailyClosing(); });
    connect(txMaradvany, &QLineEdit::returnPressed, this, &Start::countEntry);
    connect(txFogyott, &QLineEdit::returnPressed, this, &Start::consumptionEntry);
    connect(txVetelezes, &QLineEdit::returnPressed, this, &Start::intakeEntry);
    connect(txEgysar, &QLineEdit::textChanged, this, &Start::priceChanged);
    connect(txEgysar, &QLineEdit::returnPressed, this, [this] { txMaradvany->setFocus(); });
    connect(txMegnevezes, &QLineEdit::returnPressed, this, [this] { txFogyott->setFocus(); });
    connect(Command1, &QPushButton::clicked, this, &Start::rowSave);
    connect(cmdVetelezes, &QPushButton::clicked, this, &Start::intakeSave);
    connect(cmdFelvitel, &QPushButton::clicked, this, &Start::newProduct);
    connect(cmdDel, &QPushButton::clicked, this, &Start::deleteRow);
}

} // namespace pultavo::ui
