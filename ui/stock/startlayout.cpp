// Start: building the controls, the menus, the settings' look and the
// layout that follows the window's height.

#include "start.h"

#include "entryrow.h"
#include "salespanel.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "app/menucommands.h"
#include "app/restore.h"
#include "stock/sheet.h"
#include "stock/startwindow.h"
#include "ui/common/dialoglook.h"
#include "ui/common/listexport.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <cmath>

namespace pultavo::ui {

namespace {

// The window's designed size, in twips.
constexpr int ReferenceHeight = 10095;
// The list starts 90 twips below the entry row (480 + 630 = 1110) and ends at 1200 + 7455 = 8655,
// which is 75 above the first bottom row at 8730. Change one of these and the others must follow.
constexpr int ListTop = 1200;
constexpr int ListHeight = 7455;
constexpr int SideMargin = 120;
// Below this height the layout stays as it is.
constexpr int SmallestLaidOutHeight = 5000;
constexpr int WidestWidth = 17910;
// The right edge from which buildBottomBand() counts the columns of totals leftwards.
constexpr int DesignedWidth = 12750;
constexpr int Gap = 60;

QLabel* caption(QWidget* area, const QString& text)
{
    auto* label = new QLabel(text, area);
    return label;
}

// The width in twips that a label needs to show a text whole (its own caption
// when none is given) in its font.
int textTwips(const QLabel* label, const QString& text = QString())
{
    const QString shown = text.isEmpty() ? label->text() : text;
    // QLabel's margin lies on both sides of the text, so it counts twice; two more pixels are left
    // as slack.
    return pixelsToTwips(label->fontMetrics().horizontalAdvance(shown) + 2 * label->margin() + 2);
}

// The name is read as UTF-8 because one of them, lbKészletérték, holds accented letters.
QLabel* namedLabel(QWidget* area, const char* name)
{
    auto* label = new QLabel(area);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

QLineEdit* box(QWidget* area, const char* name)
{
    auto* edit = new QLineEdit(area);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QFont boldFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

} // namespace

// Turns designed twips into twips at the window's font scale. It needs scale_, which
// buildControls() sets before it builds anything.
int Start::scaled(int twips) const { return scaledTwips(twips, scale_); }

// Only records where the widget belongs, in designed twips within the central area;
// layoutForHeight() sets the geometry later. For a bottomBand widget, y is its place at
// ReferenceHeight. A widget that is neither recorded here nor set by layoutForHeight() itself gets
// no place.
void Start::place(QWidget* widget, int x, int y, int width, int height, bool bottomBand)
{
    placements_.append(Placement{widget, QRect(x, y, width, height), bottomBand});
}

// The order matters. The bottom band hands ListView1 to the sales panel and to the tab order, and
// the menus hand it to the export, so the list is built before both. The signals are connected
// last, when the controls they join exist.
void Start::buildControls()
{
    // Set before the bands, since buildBottomBand() divides measured widths by it and a scale set
    // later would leave the totals' columns wrong.
    scale_ = fontScale(font());
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("StartArea"));
    setCentralWidget(area);
    buildTopBand(area);
    buildEntryRow(area);
    buildList(area);
    buildBottomBand(area);
    buildMenus();
    buildKeys();
    connectControls();
}

// The boxes are taller than the captions and start higher, so that their middles nearly meet: 45 +
// 180 and 60 + 165 both give 225, beside 90 + 150 = 240 for a caption.
void Start::buildTopBand(QWidget* area)
{
    place(caption(area, QStringLiteral("F3= Mezők törlése")), SideMargin, 90, 1700, 300);
    place(caption(area, QStringLiteral("Belépett dolgozó:")), 2000, 90, 1700, 300);
    lbBelepett = namedLabel(area, "lbBelepett");
    place(lbBelepett, 3750, 90, 2300, 300);
    place(caption(area, QStringLiteral("Lezárt napok száma")), 6150, 90, 2200, 300);
    txNapok = box(area, "txNapok");
    txNapok->setToolTip(QStringLiteral("ENTER -> Zárás"));
    place(txNapok, 8400, 45, 700, 360);
    ChkRendezes = new QCheckBox(QStringLiteral("Rendezés"), area);
    ChkRendezes->setObjectName(QStringLiteral("ChkRendezes"));
    place(ChkRendezes, 9300, 60, 1400, 330);
}

// The entry row lays out its own boxes; the hidden date and button that the
// entry uses lie beside it.
void Start::buildEntryRow(QWidget* area)
{
    entryRow_ = new EntryRow(area);
    place(entryRow_, 0, 480, 12300, 630);
    // entryRequest() takes the date of each entry command from here, so the control must exist
    // although it is hidden and has no placement.
    DTP1 = new QDateEdit(area);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    DTP1->hide();
    cmdVetelezes = new QPushButton(QStringLiteral("&Vételezés"), area);
    cmdVetelezes->setObjectName(QStringLiteral("cmdVetelezes"));
    cmdVetelezes->hide();
}

// The list is not recorded with place(): its width follows the window as well as its height, so
// layoutForHeight() sizes it separately.
void Start::buildList(QWidget* area)
{
    // The view does not take ownership of a model, so the window is made its parent. setModel()
    // also creates the selection model that releaseProduct() clears.
    model_ = new SheetModel(this);
    ListView1 = new SheetView(area);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
}

void Start::buildBottomBand(QWidget* area)
{
    // Row1 ends at 8730 + 390 = 9120, 60 twips above Row2, and Row2 ends at 9570. The rest up to
    // ReferenceHeight leaves room for the menu bar, which counts in the window's height but lies
    // outside the central area.
    constexpr int Row1 = 8730;
    constexpr int Row2 = 9180;
    constexpr int H = 390;
    const bool bottom = true;
    cmdFelvitel = new QPushButton(QStringLiteral("Új Ár&u"), area);
    cmdFelvitel->setObjectName(QStringLiteral("cmdFelvitel"));
    place(cmdFelvitel, SideMargin, Row1, 1300, H, bottom);
    Command1 = new QPushButton(QStringLiteral("&Módosítás"), area);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 1500, Row1, 1300, H, bottom);
    cmdDel = new QPushButton(QStringLiteral("Sor &Törlés"), area);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    place(cmdDel, 2880, Row1, 1300, H, bottom);

    // The amounts are right-aligned against the window's right edge, each
    // column of labels as wide as the largest total it shows; the captions
    // stand just before them.
    lbKiadas = namedLabel(area, "lbKiadas");
    lbLeadott = namedLabel(area, "lbLeadott");
    lbErtek = namedLabel(area, "lbErtek");
    // The object name is accented while the member's is not; a search by object name needs the
    // accented form.
    lbKeszletertek = namedLabel(area, "lbKészletérték");
    for (QLabel* amount : {lbErtek, lbKeszletertek, lbKiadas, lbLeadott}) {
        // Bold text is wider, so the font is set before textTwips() measures the columns with it.
        amount->setFont(boldFont(amount->font()));
        showFitted(amount, QString(), AmountPointSize);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Widths measured in the window's font, in the twips of the designed
    // layout (which grows by the scale as a whole).
    auto designed = [this](int measuredTwips) { return int(std::ceil(measuredTwips / scale_)); };
    // One width serves both labels of a column. Rounding up keeps the largest total whole: at a
    // scale of 1.25 a text of 1201 twips becomes 961 designed twips (960.8 rounded up), which
    // grows back to 1201.25.
    const int valueWidth = designed(textTwips(lbErtek, stock::widestTotal(stock::SheetTotal::Ertek)));
    const int cashWidth = designed(textTwips(lbKiadas, stock::widestTotal(stock::SheetTotal::Kiadas)));
    const int valueX = DesignedWidth - SideMargin - valueWidth;
    QLabel* ertekCaption = caption(area, QStringLiteral("Eladási érték összesen:"));
    QLabel* keszletCaption = caption(area, QStringLiteral("Jelenlegi készletérték:"));
    // The wider of the two captions sets the width for both, so they start at the same x.
    const int valueCaptionWidth = designed(qMax(textTwips(ertekCaption), textTwips(keszletCaption)));
    // The columns are counted from right to left. With widths of 1500 for the values, 1800 for
    // their captions and 1200 for the cash, valueX is 12750 - 120 - 1500 = 11130 and cashX is
    // 11130 - 60 - 1800 - 60 - 1200 = 8010.
    const int cashX = valueX - Gap - valueCaptionWidth - Gap - cashWidth;
    QLabel* kiadasCaption = caption(area, QStringLiteral("Kiadás:"));
    QLabel* leadottCaption = caption(area, QStringLiteral("Leadott összeg:"));

    // Each cash caption keeps its own width, so both end one Gap before cashX though they start at
    // different places.
    const int kiadasWidth = designed(textTwips(kiadasCaption));
    const int leadottWidth = designed(textTwips(leadottCaption));
    place(kiadasCaption, cashX - Gap - kiadasWidth, Row1, kiadasWidth, H, bottom);
    place(lbKiadas, cashX, Row1, cashWidth, H, bottom);
    place(ertekCaption, valueX - Gap - valueCaptionWidth, Row1, valueCaptionWidth, H, bottom);
    place(lbErtek, valueX, Row1, valueWidth, H, bottom);

    place(caption(area, QStringLiteral("Tétel:")), SideMargin, Row2, 580, H, bottom);
    lbTetelNo = namedLabel(area, "lbTetelNo");
    place(lbTetelNo, 700, Row2, 500, H, bottom);
    place(caption(area, QStringLiteral("Vételezés:")), 1250, Row2, 1000, H, bottom);
    lbVetelezesDb = namedLabel(area, "lbVetelezesDb");
    place(lbVetelezesDb, 2250, Row2, 450, H, bottom);
    place(leadottCaption, cashX - Gap - leadottWidth, Row2, leadottWidth, H, bottom);
    place(lbLeadott, cashX, Row2, cashWidth, H, bottom);
    place(keszletCaption, valueX - Gap - valueCaptionWidth, Row2, valueCaptionWidth, H, bottom);
    place(lbKeszletertek, valueX, Row2, valueWidth, H, bottom);

    // The sales summary: its check box after the intake count, its panel
    // over the right part of the list.
    Keret1 = new SalesPanel(area, ListView1, session_);
    place(Keret1->checkBox(), 2750, Row2, 1200, H, bottom);
    // The panel ends at 4200 + 4400 = 8600, just inside the list's lower edge at 8655. As part of
    // the bottom band it moves with that edge and keeps its size.
    place(Keret1, 6400, 4200, 6000, 4400, bottom);

    // A main window has no default button: a button reached with Tab takes
    // Enter as it takes Space.
    for (QPushButton* button : {cmdFelvitel, Command1, cmdDel}) pressWithEnter(button);
    // Tab leaves the list for the bottom band, as the bands lie.
    setTabOrder(ListView1, cmdFelvitel);

    // The bands keep their places when the window narrows, so it may not
    // narrow past the widest of them: the totals stay in sight.
    int rightmost = 0;
    // QRect::right() is x + width - 1. The totals end at 12750 - 120 = 12630, so right() gives
    // 12629, and with the margin the minimum is 12749 designed twips. The loop must come after the
    // last place() call, or a wider widget would be missed.
    for (const Placement& p : placements_) rightmost = qMax(rightmost, p.twips.right());
    setMinimumWidth(twipsToPixels(scaled(rightmost + SideMargin)));
}

void Start::buildMenus()
{
    QMenuBar* bar = menuBar();
    QAction* kilepes = bar->addAction(QStringLiteral("&Kilépés"));
    kilepes->setObjectName(QStringLiteral("mnuKilepes"));
    connect(kilepes, &QAction::triggered, this, &Start::exitCommand);

    QMenu* egyebek = bar->addMenu(QStringLiteral("&Egyebek"));
    egyebek->setObjectName(QStringLiteral("mnuEgyebek"));
    QAction* calc = egyebek->addAction(QStringLiteral("&Számológép"));
    calc->setObjectName(QStringLiteral("mnuCalc"));
    connect(calc, &QAction::triggered, this, &Start::startCalculator);
    QAction* minimum = egyebek->addAction(QStringLiteral("&Minimum készletek"));
    minimum->setObjectName(QStringLiteral("mnuMinKeszletek"));
    connect(minimum, &QAction::triggered, this, &Start::openMinimumStock);

    QAction* zarasok = egyebek->addAction(QStringLiteral("&Zárások "));
    zarasok->setObjectName(QStringLiteral("mnuZarasok"));
    // The right is asked inside openClosings(), as in the other guarded openers, so the entry
    // itself stays enabled for everyone.
    connect(zarasok, &QAction::triggered, this, &Start::openClosings);
    QAction* elszamolas = egyebek->addAction(QStringLiteral("&Elszámolás"));
    elszamolas->setObjectName(QStringLiteral("mnuElszamolas"));
    connect(elszamolas, &QAction::triggered, this, &Start::openShiftAccount);
    // This also creates sender_, which startChain() uses, so the menus must be built before
    // startChain() is called.
    buildChainMenu(egyebek);
    // Likewise creates phone_, which startPhone() needs.
    buildPhoneMenu(egyebek);
    addExportAction(egyebek, ListView1, QStringLiteral("Készlet"));

    egyebek->addSeparator();
    QAction* vonalkodok = egyebek->addAction(QStringLiteral("&Vonalkódok"));
    vonalkodok->setObjectName(QStringLiteral("mnuVonalkodok"));
    // The lambda drops the bool that triggered() carries and opens the window with no scanned
    // code. The invoice import below does the same to start with no files.
    connect(vonalkodok, &QAction::triggered, this, [this] { openBarcodes(); });
    QAction* szintek = egyebek->addAction(QStringLiteral("&Rendelési szintek"));
    szintek->setObjectName(QStringLiteral("mnuRendelesiSzintek"));
    connect(szintek, &QAction::triggered, this, &Start::openParLevels);
    QAction* rendelolap = egyebek->addAction(QStringLiteral("Re&ndelőlap"));
    rendelolap->setObjectName(QStringLiteral("mnuRendelolap"));
    connect(rendelolap, &QAction::triggered, this, &Start::openOrderSheet);
    QAction* szamlak = egyebek->addAction(QStringLiteral("&Beolvasott számlák"));
    szamlak->setObjectName(QStringLiteral("mnuBeolvasottSzamlak"));
    connect(szamlak, &QAction::triggered, this, &Start::openImportedInvoices);

    QMenu* print = bar->addMenu(QStringLiteral("&Nyomtatás"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    buildPrintMenu(print);

    QAction* elvitel = bar->addAction(QStringLiteral("&Számlák"));
    elvitel->setObjectName(QStringLiteral("mnuElvitel"));
    connect(elvitel, &QAction::triggered, this, &Start::openInvoices);
    QAction* kiadasok = bar->addAction(QStringLiteral("Ki&adások"));
    kiadasok->setObjectName(QStringLiteral("mnuKiadasok"));
    connect(kiadasok, &QAction::triggered, this, &Start::openExpenses);
    QAction* vetelezes = bar->addAction(QStringLiteral("&Vételezések"));
    vetelezes->setObjectName(QStringLiteral("mnuVetelezes"));
    connect(vetelezes, &QAction::triggered, this, &Start::openIntakeLog);
    QAction* szamla = bar->addAction(QStringLiteral("Számla beo&lvasása…"));
    szamla->setObjectName(QStringLiteral("mnuSzamlaBeolvasas"));
    connect(szamla, &QAction::triggered, this, [this] { openInvoiceImport(); });

    QAction* zaras = bar->addAction(QStringLiteral("&Zárás"));
    zaras->setObjectName(QStringLiteral("mnuZaras"));
    connect(zaras, &QAction::triggered, this, [this] { dailyClosing(); });

    buildBackupMenu(bar->addMenu(QStringLiteral("A&datmentés")));

    QAction* setup = bar->addAction(QStringLiteral("&Beállítások"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    connect(setup, &QAction::triggered, this, &Start::openSettings);
    QAction* about = bar->addAction(QStringLiteral("Névjegy"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &Start::openAbout);
}

void Start::buildBackupMenu(QMenu* menu)
{
    menu->setObjectName(QStringLiteral("mnuAdatmentes"));
    QAction* most = menu->addAction(QStringLiteral("Mentés &most"));
    most->setObjectName(QStringLiteral("mnuMentesMost"));
    connect(most, &QAction::triggered, this, [this] {
        // All three commands of this menu call waitForBackup() before they touch the backups, so
        // the wait must stay first in each.
        waitForBackup();
        app::backUpNow(session_);
    });
    QAction* vissza = menu->addAction(QStringLiteral("&Visszaállítás…"));
    vissza->setObjectName(QStringLiteral("mnuVisszaallitas"));
    connect(vissza, &QAction::triggered, this, [this] {
        waitForBackup();
        // When nothing was replaced, the boxes and the sheet are still right and stay as they are.
        if (!app::restoreFromArchive(session_).replaced) return;
        // The boxes may hold a product from before the restore, whose record number can now name
        // another; it is let go before the window is brought up to date.
        releaseProduct();
        activated();
        startChain(); // the closings restored are what the central store must hold
    });
    QAction* mappa = menu->addAction(QStringLiteral("Mentési ma&ppa…"));
    mappa->setObjectName(QStringLiteral("mnuMentesiMappa"));
    connect(mappa, &QAction::triggered, this, [this] {
        waitForBackup();
        app::chooseBackupFolder(session_);
    });
}

// F1, F2 and F3 reach the window wherever the focus is in it.
void Start::buildKeys()
{
    QAction* help = new QAction(QStringLiteral("Segítség F1"), this);
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, &Start::helpKey);
    QAction* toRemainder = new QAction(this);
    toRemainder->setShortcut(Qt::Key_F2);
    connect(toRemainder, &QAction::triggered, this, [this] { entryRow_->focusBox(stock::EntryBox::Maradvany); });
    QAction* clearBoxes = new QAction(this);
    clearBoxes->setShortcut(Qt::Key_F3);
    // Clears the boxes and held_ only: the row stays selected and kijeloltTetel_ keeps its number.
    connect(clearBoxes, &QAction::triggered, this, &Start::mezoDel1);
    // Not in the menu bar: added to the window, whose keys they are.
    addActions({help, toRemainder, clearBoxes});
}

void Start::applySettingsLook()
{
    const stock::StartLook look = stock::startLook();
    const QColor window = colourFromBgr(look.foAblakHatter);
    paintColour(this, window);
    paintColour(entryRow_->intakeCheck(), window);
    paintColour(ChkRendezes, window);
    paintColour(Keret1->checkBox(), window);
    paintColour(Keret1, window);
    // The menu bar draws its captions with the button roles; painted like
    // the window, they read on any colour the venue chooses.
    paintColour(menuBar(), window);
    // An item view fills its background with the Base role, so the list's colour goes there and
    // not to the window role.
    paintColour(ListView1, colourFromBgr(look.arulistaSzin), QPalette::Base);
    setWindowTitle(look.caption);
    // A size missing from the settings keeps the current one, so a stored height alone changes
    // only the height. The minimum width set in buildBottomBand() still holds.
    resize(look.widthTwips ? twipsToPixels(*look.widthTwips) : width(),
           look.heightTwips ? twipsToPixels(*look.heightTwips) : height());
}

void Start::layoutForHeight()
{
    // The status line takes its height from the bands, so the bottom band moves up above it.
    // Whoever shows or hides that line must have this run again.
    const int heightTwips = pixelsToTwips(height() - statusLineHeight());
    if (heightTwips < scaled(SmallestLaidOutHeight)) return;
    // How much taller or shorter the window is than designed. At scale 1 a height of 11095 gives
    // 1000: Row1 moves from 8730 to 9730 and the list grows from 7455 to 8455, still ending 75
    // twips above it. At the smallest height of 5000 it is -5095, which leaves the list 2360 high.
    const int delta = heightTwips - scaled(ReferenceHeight);
    for (const Placement& p : placements_) {
        // The difference is already in the window's real twips, so it is added after scaling;
        // scaled again, it would move the band too far or too little.
        const QRect r(scaled(p.twips.x()), scaled(p.twips.y()) + (p.bottomBand ? delta : 0), scaled(p.twips.width()),
                      scaled(p.twips.height()));
        p.widget->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                              twipsToPixels(r.height()));
    }
    const int margin = twipsToPixels(scaled(SideMargin));
    // An area narrower than its two margins gives a width of 0, not a negative one.
    const int listWidth = qMax(0, centralWidget()->width() - 2 * margin);
    ListView1->setGeometry(margin, twipsToPixels(scaled(ListTop)), listWidth,
                           twipsToPixels(scaled(ListHeight) + delta));
    // A window wider than the limit is set back to it. Its height is kept, so the difference
    // worked out above still holds.
    if (pixelsToTwips(width()) > scaled(WidestWidth)) resize(twipsToPixels(scaled(WidestWidth)), height());
}

} // namespace pultavo::ui
