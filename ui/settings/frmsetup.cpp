// frmSetup: the controls of the four tabs and the opening.

#include "frmsetup.h"

#include "ui/phone/phonetab.h"

#include "ui/common/helpwindow.h"
#include "ui/chain/centraltab.h"
#include "ui/common/messageline.h"
#include "ui/common/numericbox.h"
#include "ui/common/windowlook.h"
#include "ui/common/widgets.h"
#include "ui/print/printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

// The index is the number of the right: buildRightsFrame() gives chkJog[i] the caption at i. A
// right added to the record needs its caption at the same place, as a shorter list would compile
// and leave null pointers at the end.
const char* const RightCaptions[FelhasznaloRekord::JogokSzama] = {
    "Új áru felvétele",     "Tétel módosítása",      "Tétel törlése",          "Napi zárás",
    "Zárások megtekintése", "Kiadások megtekintése", "Belépés a beállításokba",
};


// The settings' buttons leave Enter to the boxes.
QPushButton* noDefaultButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = button(caption, name, parent);
    b->setAutoDefault(false);
    return b;
}

// named() returns the widget it was given with its own type, so that creating and naming fit into
// one expression.
QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent)
{
    return named(new QCheckBox(caption, parent), name);
}

// The dark red bold notes of the tabs.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    label->setPalette(palette);
    return label;
}

// A maxLength of 0 leaves Qt's own limit in force, as for the name of the premises.
QLineEdit* lineBox(const char* name, int maxLength, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

// A caption with its box on one row of a grid; the caption's "&" reaches the box.
void addRow(QGridLayout* grid, const QString& caption, QWidget* box)
{
    // The label takes the box's parent, because the grid need not belong to a widget yet when the
    // row is added.
    auto* label = new QLabel(caption, box->parentWidget());
    label->setBuddy(box);
    // An empty QGridLayout already counts one row, so the first caption lands in row 1, the next
    // in row 2, and row 0 stays empty without taking up space.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
}

void paintSample(QLabel* sample, std::int32_t bgr)
{
    paintColour(sample, colourFromBgr(bgr));
}

// The password boxes keep only numeric text; the users tab's repeat box
// only hides its characters.
QLineEdit* passwordBox(const char* name, QWidget* parent, bool numericOnly = true)
{
    QLineEdit* box = lineBox(name, 10, parent);
    if (numericOnly) {
        makePasswordBox(box);
    } else {
        box->setEchoMode(QLineEdit::Password);
        QFont font = box->font();
        font.setPointSize(12);
        font.setBold(true);
        box->setFont(font);
    }
    return box;
}

} // namespace

QStringList printingFonts() { return QFontDatabase::families(); }

// The form for normal use: it asks the system for the printers and fonts and passes them to the
// other constructor, which does all the work and can also be given fixed lists.
frmSetup::frmSetup(MainWindowHooks main, QWidget* parent)
    : frmSetup(std::move(main), installedPrinters(), printingFonts(), parent)
{
}

frmSetup::frmSetup(MainWindowHooks main, QStringList printers, QStringList fonts, QWidget* parent)
    : QDialog(parent), main_(std::move(main)), printers_(std::move(printers)), fonts_(std::move(fonts))
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Beállítások"));
    addHelpKey(this, QStringLiteral("beallitasok.htm"));
    // Takes the "?" button off the title bar. Changing the flags of a visible window would hide
    // it, so this belongs in the constructor, before the window is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    SSTab1 = named(new QTabWidget(this), "SSTab1");
    // The build methods create their pages without a parent, and addTab() makes the tab widget
    // their owner. They also fill the member pointers that load() writes through.
    SSTab1->addTab(buildOptionsTab(), QStringLiteral("Beállítások"));
    SSTab1->addTab(buildUsersTab(), QStringLiteral("Jelszavak"));
    SSTab1->addTab(buildMasterTab(), QStringLiteral("Mester jelszó"));
    SSTab1->addTab(buildPrinterTab(), QStringLiteral("Nyomtató"));
    // The last two tabs look after themselves: they are given nothing from this window, and load()
    // does not touch them.
    SSTab1->addTab(new CentralTab, QStringLiteral("Központ"));
    SSTab1->addTab(new PhoneTab, QStringLiteral("Telefon"));

    auto* vissza = noDefaultButton(QStringLiteral("&Vissza"), "cmdVissza", this);
    connect(vissza, &QPushButton::clicked, this, &frmSetup::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new MessageLine(this), 1);
    bottom->addWidget(vissza);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(bottom);
    // Has to be the last step, as it sets controls on the tabs built above and uses the stored
    // printer and font lists.
    load();
}

void frmSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done on showing, when the layout has settled the window's size.
    centreOnScreen(this);
}

// Adds a button that opens the choice of one colour, with a sample beside it.
void frmSetup::addColourRow(QGroupBox* frame, const QString& caption, const char* buttonName,
                            const char* sampleName, access::SetupColour which)
{
    // The cast is unchecked, so the frame must already have a QGridLayout; buildColourFrame() sets
    // it before the first row.
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    auto* pick = noDefaultButton(caption, buttonName, frame);
    auto* sample = named(new QLabel(frame), sampleName);
    sample->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label does not paint its background by itself, and a background colour in its palette
    // would not be seen without this.
    sample->setAutoFillBackground(true);
    sample->setMinimumSize(60, 20);
    // The sample is kept under the number of its colour, where load() looks it up. A colour
    // without a row here would leave load() with an unset pointer.
    samples_[int(which)] = sample;
    const int row = grid->rowCount();
    grid->addWidget(pick, row, 0);
    grid->addWidget(sample, row, 1);
    // The colour is captured by value, so each button goes on asking for its own after this method
    // has returned.
    connect(pick, &QPushButton::clicked, this, [this, which] { pickColour(which); });
}

QGroupBox* frmSetup::buildColourFrame()
{
    // Made without a parent; the options tab's layout gives it one when the frame is added.
    auto* frame = new QGroupBox(QStringLiteral("Színbeállítások"));
    frame->setLayout(new QGridLayout);
    addColourRow(frame, QStringLiteral("Főablak háttér színe"), "cmdFoAblakHatter", "lbFoAblakHatter",
                 access::SetupColour::FoAblakHatter);
    addColourRow(frame, QStringLiteral("Árulista háttér színe"), "cmdArulistaSzin", "lbArulistaSzin",
                 access::SetupColour::ArulistaSzin);
    addColourRow(frame, QStringLiteral("Zárások ablak háttér"), "cmdZarasokAblakSzin", "lbZarasokAblakSzin",
                 access::SetupColour::ZarasokAblakSzin);
    return frame;
}

QWidget* frmSetup::buildOptionsTab()
{
    auto* tab = new QWidget;
    chkMinFigyel = checkBox(QStringLiteral("Induláskor minimum készlet figyelése."), "chkMinFigyel", tab);
    chkArJel = checkBox(QStringLiteral("Egységár nyomtatása üres árulistára."), "chkArJel", tab);
    chkArJel->setToolTip(QStringLiteral("Üres lista nyomtatásnál egységár nyomtatása."));
    chkKave = checkBox(QStringLiteral("Kávé esetében a fogyás növeli a maradványt! (számlálós kávégép esetében) "
                                      "Ennek feltétele, hogy a megnevezés ''Kávé'' legyen !!!"),
                       "chkKave", tab);
    chkKiadasDel = checkBox(QStringLiteral("Zárás alkalmával kiadások törlése"), "chkKiadasDel", tab);
    txtBoltNeve = lineBox("txtBoltNeve", 0, tab);
    // textEdited is sent for the user's typing only, not for setText(), so filling the box in
    // load() does not count as an edit.
    connect(txtBoltNeve, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
    auto* save = noDefaultButton(QStringLiteral("&Módosít"), "cmdModosit", tab);
    connect(save, &QPushButton::clicked, this, &frmSetup::saveOptions);

    auto* name = new QGridLayout;
    addRow(name, QStringLiteral("Vendéglátóegység neve:"), txtBoltNeve);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(buildColourFrame());
    // chkKiadasDel is missing from this loop because it is placed below the name of the premises.
    for (QCheckBox* box : {chkMinFigyel, chkArJel, chkKave}) layout->addWidget(box);
    layout->addLayout(name);
    layout->addWidget(chkKiadasDel);
    layout->addStretch();
    layout->addWidget(save, 0, Qt::AlignRight);
    return tab;
}

QGroupBox* frmSetup::buildRightsFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Felhasználói jogok"));
    auto* layout = new QVBoxLayout(frame);
    for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) {
        // Gives "chkJog0", "chkJog1" and so on. The array is kept in a variable because
        // constData() points into it during the call below.
        const QByteArray name = "chkJog" + QByteArray::number(i);
        chkJog[i] = checkBox(QString::fromUtf8(RightCaptions[i]), name.constData(), frame);
        layout->addWidget(chkJog[i]);
    }
    return frame;
}

QWidget* frmSetup::buildUsersTab()
{
    auto* tab = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Felhasználói jelszavak"), tab);
    txtUser2 = lineBox("txtUser2", 20, frame);
    txJelszo = passwordBox("txJelszo", frame);
    // The false makes this the one password box that does not filter for numeric text; it is only
    // masked.
    txJelszo2 = passwordBox("txJelszo2", frame, false);
    auto* store = noDefaultButton(QStringLiteral("Új jelszó &Rögzítése"), "cmdFelhasznaloRogzit", frame);
    ListView1 = named(new QTreeWidget(frame), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Felhasználó név"), QStringLiteral("rec")});
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // By default the last column would take the spare width too; with that off, only the name
    // column grows and "rec" stays narrow.
    ListView1->header()->setStretchLastSection(false);
    // This button and the next are members, unlike the store button, because load() switches them
    // off while no user is chosen.
    cmdJogModositas = noDefaultButton(QStringLiteral("Kijelölt felhasználó jogainak &Módosítása"), "cmdJogModositas", frame);
    cmdFelhasznaloTorles = noDefaultButton(QStringLiteral("Kijelölt felhasználó &Törlése"), "cmdFelhasznaloTorles", frame);

    auto* grid = new QGridLayout;
    addRow(grid, QStringLiteral("&Felhasználó név:"), txtUser2);
    addRow(grid, QStringLiteral("&Jelszó  (csak szám lehet):"), txJelszo);
    addRow(grid, QStringLiteral("&Jelszó mégegyszer:"), txJelszo2);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(grid);
    frameLayout->addWidget(store, 0, Qt::AlignRight);
    frameLayout->addWidget(ListView1);
    frameLayout->addWidget(cmdJogModositas);
    frameLayout->addWidget(cmdFelhasznaloTorles);

    auto* columns = new QHBoxLayout;
    // The stretch factors share the width 3 to 2: of 500 pixels the users get about 300 and the
    // rights about 200.
    columns->addWidget(frame, 3);
    columns->addWidget(buildRightsFrame(), 2);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(columns);
    layout->addWidget(note(QStringLiteral("Minden felhasználónak külön beállítható a hozzáférési jogosultsága!"), tab));

    connect(store, &QPushButton::clicked, this, &frmSetup::addUser);
    connect(ListView1, &QTreeWidget::itemClicked, this, &frmSetup::userChosen);
    connect(cmdJogModositas, &QPushButton::clicked, this, &frmSetup::changeRights);
    connect(cmdFelhasznaloTorles, &QPushButton::clicked, this, &frmSetup::deleteUser);
    return tab;
}

// The two buttons exclude each other: load() enables storing only while no master password is set
// and deleting only while one is, which enforces the note under the frame.
QWidget* frmSetup::buildMasterTab()
{
    auto* tab = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Mester jelszó"), tab);
    txtUser = lineBox("txtUser", 20, frame);
    txtJelszo = passwordBox("txtJelszo", frame);
    txtJelszo2 = passwordBox("txtJelszo2", frame);
    cmdMesterRogzit = noDefaultButton(QStringLiteral("Új jelszó &Rögzítése"), "cmdMesterRogzit", frame);
    cmdMesterTorles = noDefaultButton(QStringLiteral("Jelszó &Törlése"), "cmdMesterTorles", frame);

    auto* grid = new QGridLayout;
    addRow(grid, QStringLiteral("&Felhasználó név:"), txtUser);
    addRow(grid, QStringLiteral("&Jelszó  (csak szám lehet):"), txtJelszo);
    addRow(grid, QStringLiteral("&Jelszó mégegyszer:"), txtJelszo2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdMesterRogzit);
    buttons->addWidget(cmdMesterTorles);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addWidget(note(QStringLiteral("Új jelszó rögzítése előtt a régi jelszót törölni kell!"), tab));
    layout->addStretch();

    connect(cmdMesterRogzit, &QPushButton::clicked, this, &frmSetup::storeMaster);
    connect(cmdMesterTorles, &QPushButton::clicked, this, &frmSetup::resetMaster);
    return tab;
}

QWidget* frmSetup::buildPrinterTab()
{
    auto* tab = new QWidget;
    // Radio buttons with the same parent exclude each other, so giving both the tab as parent is
    // enough and no button group is needed.
    opAlapNyomtato = named(new QRadioButton(QStringLiteral("Windows alapértelmezett nyomtató használata"), tab),
                           "opAlapNyomtato");
    opKijeloltNyomtato = named(new QRadioButton(QStringLiteral("Kijelölt nyomtató használata"), tab),
                               "opKijeloltNyomtato");
    cmbNyomtatok = named(new QComboBox(tab), "cmbNyomtatok");
    lbPrintNum = named(new QLabel(tab), "lbPrintNum");
    lbPrintNum->setMinimumWidth(30);

    auto* printer = new QHBoxLayout;
    printer->addWidget(new QLabel(QStringLiteral("Telepített nyomtatók:"), tab));
    printer->addWidget(cmbNyomtatok, 1);
    printer->addWidget(lbPrintNum);
    auto* fontGrid = new QGridLayout;
    const QString fontCaptions[2] = {QStringLiteral("Betűtípus a listák nyomtatásban... (szöveges)"),
                                     QStringLiteral("Betűtípus a listák nyomtatásban... (Számok)")};
    // Index 0 is the font of the texts, index 1 that of the numbers, here and in load(). Each
    // takes two grid rows: for 1 the caption is in row 2, across both columns, and the box and its
    // sample are in row 3.
    for (int i = 0; i < 2; ++i) {
        const QByteArray index = QByteArray::number(i);
        ComboBetuTipus[i] = named(new QComboBox(tab), ("ComboBetuTipus" + index).constData());
        // An editable box can show a stored font name that is not among the installed ones; a
        // fixed list would ignore it in setCurrentText().
        ComboBetuTipus[i]->setEditable(true);
        lbMinta[i] = named(new QLabel(QStringLiteral("Minta 0123"), tab), ("lbMinta" + index).constData());
        fontGrid->addWidget(new QLabel(fontCaptions[i], tab), 2 * i, 0, 1, 2);
        fontGrid->addWidget(ComboBetuTipus[i], 2 * i + 1, 0);
        fontGrid->addWidget(lbMinta[i], 2 * i + 1, 1);
        // Sent for a typed name as well as a chosen one. The index is captured by value, so each
        // box refreshes its own sample.
        connect(ComboBetuTipus[i], &QComboBox::currentTextChanged, this, [this, i] { fontChosen(i); });
    }
    auto* save = noDefaultButton(QStringLiteral("Mód&osít"), "cmdNyomtatoModosit", tab);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(opAlapNyomtato);
    layout->addWidget(opKijeloltNyomtato);
    layout->addLayout(printer);
    layout->addWidget(note(QStringLiteral("A nyomtató átállítása a program újraindítása után lép életbe!"), tab));
    layout->addLayout(fontGrid);
    layout->addStretch();
    layout->addWidget(save, 0, Qt::AlignRight);

    // activated is sent only when the user picks an entry, so the setCurrentIndex() in load() does
    // not run printerChosen().
    connect(cmbNyomtatok, &QComboBox::activated, this, &frmSetup::printerChosen);
    // One connection is enough for the pair, since this button toggles whenever the choice moves
    // either way between the two.
    connect(opAlapNyomtato, &QRadioButton::toggled, this, &frmSetup::printerOptionChanged);
    connect(save, &QPushButton::clicked, this, &frmSetup::savePrinter);
    return tab;
}

// The opening: the stored settings, the printers and fonts, the users and
// the state of the master tab. Both flags start cleared.
void frmSetup::load()
{
    const BeallitasRekord s = access::storedSettings();
    // The samples are painted through the pointers that addColourRow() stored under the same
    // numbers.
    paintSample(samples_[int(access::SetupColour::FoAblakHatter)], s.FoAblakHatter);
    paintSample(samples_[int(access::SetupColour::ArulistaSzin)], s.ArulistaSzin);
    paintSample(samples_[int(access::SetupColour::ZarasokAblakSzin)], s.ZarasokAblakSzin);
    // These boxes are ticked only by exactly 1, while chkKave below is ticked by any value other
    // than 0.
    chkMinFigyel->setChecked(s.MinFigyel == 1);
    chkArJel->setChecked(s.ArJel == 1);
    chkKave->setChecked(s.Kave != 0);
    chkKiadasDel->setChecked(s.KiadasDel == 1);
    txtBoltNeve->setText(s.BoltNeve.trimmed());
    lbPrintNum->setText(QString::number(s.PrintNum));
    (s.AlapNyomtato == -1 ? opAlapNyomtato : opKijeloltNyomtato)->setChecked(true);
    // Needed as a direct call: both buttons start unchecked, so ticking opKijeloltNyomtato leaves
    // opAlapNyomtato as it was and its toggled signal does not come. A stored -1 means the default
    // printer, any other value the selected one.
    printerOptionChanged();

    // Filled in the system's order; the box then shows the last name added.
    cmbNyomtatok->addItems(printers_);
    // With three printers this is index 2; with none it is -1, which leaves the box without a
    // selection.
    cmbNyomtatok->setCurrentIndex(int(printers_.size()) - 1);
    const QString stored[2] = {s.BetuTipusSzoveg.trimmed(), s.BetuTipusSzam.trimmed()};
    for (int i = 0; i < 2; ++i) {
        ComboBetuTipus[i]->addItems(fonts_);
        ComboBetuTipus[i]->setCurrentText(stored[i]);
        // The signal comes only when the text changes. With no fonts and an empty stored name it
        // would not come at all, so the sample is set here in any case.
        fontChosen(i);
    }

    fillUserList();
    const bool masterSet = access::masterIsSet();
    cmdMesterRogzit->setEnabled(!masterSet);
    cmdMesterTorles->setEnabled(masterSet);
    // No user is chosen yet, so the rights start from an empty set and the two buttons that act on
    // a chosen user are off.
    showRights({});
    cmdJogModositas->setEnabled(false);
    cmdFelhasznaloTorles->setEnabled(false);
    // Cleared last, so that nothing the filling above sets off can leave a flag standing.
    nameEdited_ = nameSaved_ = false;
}

} // namespace pultavo::ui
