// Start: building the controls, the menus, the settings' look and the
// layout that follows the window's height.

#include "start.h"

#include "salespanel.h"
#include "sheetmodel.h"
#include "sheetview.h"

#include "core/settings.h"
#include "stock/sheet.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>

namespace pultavo::ui {

namespace {

// The window's designed size, in twips.
constexpr int ReferenceHeight = 10095;
constexpr int ListTop = 1200;
constexpr int ListHeight = 7455;
constexpr int SideMargin = 120;
// Below this height the layout stays as it is.
constexpr int SmallestLaidOutHeight = 5000;
constexpr int WidestWidth = 17910;

QLabel* caption(QWidget* area, const QString& text)
{
    auto* label = new QLabel(text, area);
    return label;
}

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

QFont boxFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(9.75);
    return f;
}

QFont amountFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(12);
    return f;
}

// Text stays readable on whatever background the settings choose.
QColor textOn(const QColor& background)
{
    return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// Check boxes fill their background with the button colour and draw their
// caption in the window-text colour, so both roles follow the setting.
void paint(QWidget* widget, QPalette::ColorRole background, QPalette::ColorRole text, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(background, colour);
    p.setColor(text, textOn(colour));
    if (qobject_cast<QAbstractButton*>(widget)) {
        p.setColor(QPalette::Button, colour);
        p.setColor(QPalette::ButtonText, textOn(colour));
    }
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace

void Start::place(QWidget* widget, int x, int y, int width, int height, bool bottomBand)
{
    placements_.append(Placement{widget, QRect(x, y, width, height), bottomBand});
}

void Start::buildControls()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("StartArea"));
    setCentralWidget(area);
    buildTopBand(area);
    buildEntryRow(area);
    buildList(area);
    buildBottomBand(area);
    buildMenus();
    connectControls();
}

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

void Start::buildEntryRow(QWidget* area)
{
    constexpr int LabelY = 480;
    constexpr int BoxY = 750;
    constexpr int BoxH = 360;
    txMegnevezes = box(area, "txMegnevezes");
    place(txMegnevezes, SideMargin, BoxY, 3000, BoxH);
    txEgyseg = box(area, "txEgyseg");
    place(txEgyseg, 3180, BoxY, 900, BoxH);
    txNyitoKeszlet = box(area, "txNyitoKeszlet");
    place(txNyitoKeszlet, 4140, BoxY, 1200, BoxH);
    txVetelezes = box(area, "txVetelezes");
    place(txVetelezes, 4140, BoxY, 1200, BoxH);
    chkVetelezes = new QCheckBox(QStringLiteral("Vételezés"), area);
    chkVetelezes->setObjectName(QStringLiteral("chkVetelezes"));
    chkVetelezes->setToolTip(QStringLiteral("Vételezéshez kipipálni."));
    chkVetelezes->setEnabled(false);
    place(chkVetelezes, 5400, BoxY, 1300, BoxH);
    place(caption(area, QStringLiteral("Maradvány")), 6750, LabelY, 1300, 270);
    txMaradvany = box(area, "txMaradvany");
    place(txMaradvany, 6750, BoxY, 1300, BoxH);
    place(caption(area, QStringLiteral("Fogyás")), 8110, LabelY, 1300, 270);
    txFogyott = box(area, "txFogyott");
    txFogyott->setToolTip(QStringLiteral("ENTER: maradványból levon,   F1: csak egységárral szoroz!"));
    place(txFogyott, 8110, BoxY, 1300, BoxH);
    txEgysar = box(area, "txEgysar");
    txEgysar->setAlignment(Qt::AlignRight);
    place(txEgysar, 9470, BoxY, 1300, BoxH);
    txMinimum = box(area, "txMinimum");
    txMinimum->setToolTip(QStringLiteral("Minimum készlet"));
    place(txMinimum, 10830, BoxY, 1300, BoxH);

    for (QLineEdit* b : {txNyitoKeszlet, txVetelezes, txMaradvany, txFogyott, txEgysar, txMinimum})
        b->setFont(boxFont(b->font()));

    // Holders the user never sees.
    txKeszlet = box(area, "txKeszlet");
    txEladottErtek = box(area, "txEladottErtek");
    DTP1 = new QDateEdit(area);
    DTP1->setObjectName(QStringLiteral("DTP1"));
    cmdVetelezes = new QPushButton(QStringLiteral("&Vételezés"), area);
    cmdVetelezes->setObjectName(QStringLiteral("cmdVetelezes"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{txNyitoKeszlet, txVetelezes, txEgysar, txMinimum,
                                                           txKeszlet, txEladottErtek, DTP1, cmdVetelezes})
        hidden->hide();
}

void Start::buildList(QWidget* area)
{
    model_ = new SheetModel(this);
    ListView1 = new SheetView(area);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(model_);
    static constexpr int ColumnTwips[sheet::ColumnCount] = {2200, 600, 850, 950, 1250, 950,
                                                            850, 850, 1000, 1150, 900, 500};
    for (int c = 0; c < sheet::ColumnCount; ++c) ListView1->setColumnWidth(c, twipsToPixels(ColumnTwips[c]));
}

void Start::buildBottomBand(QWidget* area)
{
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

    place(caption(area, QStringLiteral("Kiadás:")), 4300, Row1, 800, H, bottom);
    lbKiadas = namedLabel(area, "lbKiadas");
    place(lbKiadas, 5100, Row1, 1900, H, bottom);
    place(caption(area, QStringLiteral("Eladási érték összesen:")), 7100, Row1, 2500, H, bottom);
    lbErtek = namedLabel(area, "lbErtek");
    place(lbErtek, 9600, Row1, 2900, H, bottom);

    place(caption(area, QStringLiteral("Tétel:")), SideMargin, Row2, 580, H, bottom);
    lbTetelNo = namedLabel(area, "lbTetelNo");
    place(lbTetelNo, 700, Row2, 500, H, bottom);
    place(caption(area, QStringLiteral("Vételezés:")), 1250, Row2, 1000, H, bottom);
    lbVetelezesDb = namedLabel(area, "lbVetelezesDb");
    place(lbVetelezesDb, 2250, Row2, 450, H, bottom);
    // chkEladasKeret takes 2750 to 3950 of this row.
    place(caption(area, QStringLiteral("Leadott összeg:")), 3950, Row2, 1500, H, bottom);
    lbLeadott = namedLabel(area, "lbLeadott");
    place(lbLeadott, 5450, Row2, 1550, H, bottom);
    place(caption(area, QStringLiteral("Jelenlegi készletérték:")), 7100, Row2, 2500, H, bottom);
    lbKeszletertek = namedLabel(area, "lbKészletérték");
    place(lbKeszletertek, 9600, Row2, 2900, H, bottom);

    Keret1 = new SalesPanel(area, ListView1);
    place(Keret1->checkBox(), 2750, Row2, 1200, H, bottom);
    place(Keret1, 6400, 4200, 6000, 4400, bottom);

    for (QLabel* amount : {lbErtek, lbKeszletertek, lbKiadas, lbLeadott}) {
        amount->setFont(amountFont(amount->font()));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // The bands keep their places when the window narrows, so it may not
    // narrow past the widest of them: the totals stay in sight.
    int rightmost = 0;
    for (const Placement& p : placements_) rightmost = qMax(rightmost, p.twips.right());
    setMinimumWidth(twipsToPixels(rightmost + SideMargin));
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
    connect(zarasok, &QAction::triggered, this, &Start::openClosings);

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

    QAction* zaras = bar->addAction(QStringLiteral("&Zárás"));
    zaras->setObjectName(QStringLiteral("mnuZaras"));
    connect(zaras, &QAction::triggered, this, [this] { dailyClosing(); });

    QAction* setup = bar->addAction(QStringLiteral("&Beállítások"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    connect(setup, &QAction::triggered, this, &Start::openSettings);
    QAction* about = bar->addAction(QStringLiteral("Névjegy"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &Start::openAbout);
}

void Start::applySettingsLook()
{
    const BeallitasRekord settings = readSettings();
    const QColor window = colourFromBgr(settings.FoAblakHatter);
    paint(this, QPalette::Window, QPalette::WindowText, window);
    paint(chkVetelezes, QPalette::Window, QPalette::WindowText, window);
    paint(ChkRendezes, QPalette::Window, QPalette::WindowText, window);
    paint(Keret1->checkBox(), QPalette::Window, QPalette::WindowText, window);
    paint(Keret1, QPalette::Window, QPalette::WindowText, window);
    paint(ListView1, QPalette::Base, QPalette::Text, colourFromBgr(settings.ArulistaSzin));
    // The menu bar keeps the desktop's colours: the window colour is the
    // venue's choice and may leave the menu captions unreadable.
    menuBar()->setPalette(QApplication::palette(menuBar()));
    setWindowTitle(QStringLiteral("Pultavo program - ") + settings.BoltNeve.trimmed());
}

void Start::layoutForHeight()
{
    const int heightTwips = pixelsToTwips(height());
    if (heightTwips < SmallestLaidOutHeight) return;
    const int delta = heightTwips - ReferenceHeight;
    for (const Placement& p : placements_) {
        const QRect r = p.twips.translated(0, p.bottomBand ? delta : 0);
        p.widget->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                              twipsToPixels(r.height()));
    }
    const int margin = twipsToPixels(SideMargin);
    const int listWidth = qMax(0, centralWidget()->width() - 2 * margin);
    ListView1->setGeometry(margin, twipsToPixels(ListTop), listWidth, twipsToPixels(ListHeight + delta));
    if (pixelsToTwips(width()) > WidestWidth) resize(twipsToPixels(WidestWidth), height());
}

} // namespace pultavo::ui
