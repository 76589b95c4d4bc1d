#include "zarasfrm.h"

#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "archivemodel.h"

#include "closing/archivedelete.h"
#include "closing/archivelist.h"
#include "closing/archivetext.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "ui/common/combochoice.h"
#include "ui/common/columnwidths.h"
#include "ui/common/listexport.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/common/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pultavo::ui {

namespace {

constexpr int HeightTwips = 9060;
constexpr int DatumColumn = 1;

// A row of the closings list, knowing its closing's place in the order the
// closings were made: "Dátum" sorts by that place, so the closings of a day
// stand as they were made; another column by its text, then by that place.
class ClosingItem : public QTreeWidgetItem {
public:
    ClosingItem(const QStringList& texts, int made) : QTreeWidgetItem(texts) { setData(0, Qt::UserRole, made); }
    static int madeOf(const QTreeWidgetItem& item) { return item.data(0, Qt::UserRole).toInt(); }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : DatumColumn;
        if (column != DatumColumn)
            if (const int c = text(column).compare(other.text(column), Qt::CaseInsensitive); c != 0) return c < 0;
        return madeOf(*this) < madeOf(other);
    }
};
constexpr int WidthTwips = 12600;




// Pads to four characters, the length yearChanged waits for: 987 becomes "0987".
QString yearText(int year) { return QString::number(year).rightJustified(4, u'0'); }

} // namespace

ZarasFrm::ZarasFrm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ZÁRÁSOK"));
    addHelpKey(this, QStringLiteral("zaras.htm"));
    buildControls();
    startUp();
}

ZarasFrm::~ZarasFrm() = default;

// The designed widths, or wider where a figure shown would not fit them.
void ZarasFrm::fitColumns()
{
    // The widths stand in column order. A new column needs its entry here; left out, it counts as
    // 0 twips and its content alone sets the width.
    static constexpr int ColumnTwips[closing::ColumnCount] = {2400, 1000, 1000, 1200, 1000,
                                                              1000, 1000, 1100, 1300, 500};
    for (int c = 0; c < closing::ColumnCount; ++c)
        ListView1->setColumnWidth(c, std::max(twipsToPixels(ColumnTwips[c]),
                                              cellWidthFor(ListView1, longestShown(ListView1, c))));
}

void ZarasFrm::buildControls()
{
    auto* bar = new QMenuBar(this);

    auto* top = new QHBoxLayout;
    top->addWidget(buildClosingsColumn(), 3);
    top->addWidget(buildFilterColumn(), 2);
    top->addWidget(buildSelectionColumn(), 2);

    model_ = new ArchiveModel(this);
    ListView1 = named(new QTreeView, "ListView1");
    ListView1->setModel(model_);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(ListView1, 1);
    layout->addWidget(buildFoot());
    layout->addWidget(new MessageLine(this));
    buildMenus(bar); // after the lists, which the export entries read
}

QWidget* ZarasFrm::buildClosingsColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Lezárt forgalmak:")));
    ListView2 = named(new QTreeWidget, "ListView2");
    ListView2->setColumnCount(3);
    ListView2->setHeaderLabels({QStringLiteral("Dolgozó"), QStringLiteral("Dátum"), QStringLiteral("Fájlnév")});
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView2->viewport()->installEventFilter(this);
    // In the order the closings were made until a header is clicked.
    ListView2->setSortingEnabled(true);
    ListView2->sortByColumn(DatumColumn, Qt::AscendingOrder);
    connect(ListView2, &QTreeWidget::itemClicked, this, &ZarasFrm::itemClicked);
    layout->addWidget(ListView2);
    return column;
}

QWidget* ZarasFrm::buildFilterColumn()
{
    auto* column = new QWidget;
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    ParancsGomb1 = button(QStringLiteral("&Kijelölt forgalmak"), "ParancsGomb1");
    grid->addWidget(ParancsGomb1, row++, 0, 1, 2);
    cmdTeljesForgalom = button(QStringLiteral("&Teljes forgalom"), "cmdTeljesForgalom");
    grid->addWidget(cmdTeljesForgalom, row++, 0, 1, 2);

    cmbDolgozo = named(new QComboBox, "cmbDolgozo");
    // Editable, so the box can also show text that is no entry, such as the caption for all
    // workers or nothing. NoInsert keeps typed text out of the list.
    cmbDolgozo->setEditable(true);
    cmbDolgozo->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(QStringLiteral("Felhasználók:")), row, 0);
    grid->addWidget(cmbDolgozo, row++, 1);
    txNapok = named(new QLineEdit, "txNapok");
    grid->addWidget(new QLabel(QStringLiteral("Lezárt napok")), row, 0);
    grid->addWidget(txNapok, row++, 1);
    txtEv = named(new QLineEdit, "txtEv");
    txtEv->setAlignment(Qt::AlignCenter);
    txtEv->setFont(sized(txtEv->font(), 12, false));
    grid->addWidget(new QLabel(QStringLiteral("Aktuális év:")), row, 0);
    grid->addWidget(txtEv, row++, 1);
    cmbHonap = named(new QComboBox, "cmbHonap");
    cmbHonap->setEditable(true);
    cmbHonap->setInsertPolicy(QComboBox::NoInsert);
    cmbHonap->setFont(sized(cmbHonap->font(), 12, false));
    grid->addWidget(new QLabel(QStringLiteral("Aktuális hónap:")), row, 0);
    grid->addWidget(cmbHonap, row++, 1);
    optEves = named(new QRadioButton(QStringLiteral("Éves keresés")), "Option1(0)");
    optHavi = named(new QRadioButton(QStringLiteral("Havi keresés")), "Option1(1)");
    // The two options end up under the same parent and so exclude each other, which is why
    // fullTurnover asks optHavi alone.
    optEves->setChecked(true);
    grid->addWidget(optEves, row, 0);
    grid->addWidget(optHavi, row++, 1);

    Label2 = named(new QLabel, "Label2");
    Label2->setFrameShape(QFrame::Box);
    Label2->setFont(sized(Label2->font(), Label2->font().pointSizeF(), true));
    // Wide enough for the date range of the full turnover.
    grid->addWidget(new QLabel(QStringLiteral("Kijelölt zárás dátuma:")), row++, 0, 1, 2);
    grid->addWidget(Label2, row++, 0, 1, 2);

    lbHiany = named(new QLabel(QStringLiteral("HIÁNY!")), "lbHiany");
    lbHiany->setToolTip(QStringLiteral("A listában a megnevezés pirossal jelölve!"));
    lbHiany->setFont(sized(lbHiany->font(), 17.25, true));
    lbHiany->setAlignment(Qt::AlignCenter);
    QPalette p = lbHiany->palette();
    p.setColor(QPalette::Window, Qt::yellow);
    p.setColor(QPalette::WindowText, Qt::red);
    lbHiany->setPalette(p);
    lbHiany->setAutoFillBackground(true);
    // Hidden until showView gets a view that reports a shortage.
    lbHiany->hide();
    grid->addWidget(lbHiany, row++, 0, 1, 2);
    // row is now the first unused one; it takes the spare height and keeps the controls together
    // at the top.
    grid->setRowStretch(row, 1);

    connect(ParancsGomb1, &QPushButton::clicked, this, &ZarasFrm::selectedTurnover);
    connect(cmdTeljesForgalom, &QPushButton::clicked, this, &ZarasFrm::fullTurnover);
    // The index is dropped, since workerTurnover reads the name from the box's text.
    onChoice(cmbDolgozo, [this](int) { workerTurnover(); });
    connect(txtEv, &QLineEdit::textChanged, this, &ZarasFrm::yearChanged);
    return column;
}

QWidget* ZarasFrm::buildSelectionColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    ParancsGomb2 = button(QStringLiteral("Lista törlés----->"), "ParancsGomb2");
    layout->addWidget(ParancsGomb2);
    Lista1 = named(new QListWidget, "Lista1");
    layout->addWidget(Lista1);
    // This empties just the names; the products and totals on show stay until another view is
    // loaded.
    connect(ParancsGomb2, &QPushButton::clicked, Lista1, &QListWidget::clear);
    return column;
}

QWidget* ZarasFrm::buildFoot()
{
    auto* foot = new QWidget;
    auto* layout = new QHBoxLayout(foot);
    layout->setContentsMargins(0, 0, 0, 0);
    Command1 = button(QStringLiteral("Kijelölt Zárás Törlése"), "Command1");
    cmdOsszesDel = button(QStringLiteral("Összes zárás törlése"), "cmdOsszesDel");
    layout->addWidget(Command1);
    layout->addWidget(cmdOsszesDel);
    layout->addStretch();
    lbKeszletertek = named(new QLabel, "lbKészletérték");
    lbErtek = named(new QLabel, "lbErtek");
    layout->addWidget(new QLabel(QStringLiteral("Készletérték összesen:")));
    layout->addWidget(lbKeszletertek);
    layout->addSpacing(twipsToPixels(300));
    layout->addWidget(new QLabel(QStringLiteral("Érték összesen:")));
    layout->addWidget(lbErtek);
    // The two amounts get the same bold, right-aligned look and a minimum width, so short figures
    // do not make the foot shift.
    for (QLabel* amount : {lbKeszletertek, lbErtek}) {
        amount->setFont(sized(amount->font(), amount->font().pointSizeF(), true));
        amount->setMinimumWidth(twipsToPixels(1800));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The buttons and the entries of the deletion menu end in the same two slots, so a change
    // there serves both.
    connect(Command1, &QPushButton::clicked, this, &ZarasFrm::deleteCurrent);
    connect(cmdOsszesDel, &QPushButton::clicked, this, &ZarasFrm::deleteYear);
    return foot;
}

void ZarasFrm::buildMenus(QMenuBar* bar)
{
    QAction* vissza = bar->addAction(QStringLiteral("&Vissza"));
    vissza->setObjectName(QStringLiteral("mnuVissza"));
    connect(vissza, &QAction::triggered, this, &QDialog::accept);
    QAction* nyomtatas = bar->addAction(QStringLiteral("&Nyomtatás"));
    nyomtatas->setObjectName(QStringLiteral("mnuPrint"));
    connect(nyomtatas, &QAction::triggered, this, &ZarasFrm::printList);
    QMenu* torlesek = bar->addMenu(QStringLiteral("&Törlések"));
    torlesek->setObjectName(QStringLiteral("mnuTorlesek"));
    QAction* kijelolt = torlesek->addAction(QStringLiteral("&Kijelölt zárás törlése"));
    kijelolt->setObjectName(QStringLiteral("mnuDelKijelolt"));
    connect(kijelolt, &QAction::triggered, this, &ZarasFrm::deleteCurrent);
    QAction* mind = torlesek->addAction(QStringLiteral("Összes &Zárás törlése"));
    mind->setObjectName(QStringLiteral("mnuDelMind"));
    connect(mind, &QAction::triggered, this, &ZarasFrm::deleteYear);
    QMenu* export_ = bar->addMenu(QStringLiteral("E&xportálás"));
    export_->setObjectName(QStringLiteral("mnuExportalas"));
    // The title is handed over as a function, so it can follow what the window shows at the time
    // it is asked for and not what it showed when the menu was built.
    addExportAction(export_, ListView1, [this] { return viewTitle(); }, {}, QStringLiteral("&Termékek listája…"))
        ->setObjectName(QStringLiteral("mnuExportTermekek"));
    addExportAction(export_, ListView2, [this] { return QStringLiteral("Zárások ") + shownYear_; }, {},
                    QStringLiteral("&Zárások listája…"), QKeySequence(Qt::CTRL | Qt::Key_L))
        ->setObjectName(QStringLiteral("mnuExportZarasok"));
}

// The name of what the product list shows: one closing or a turnover view.
QString ZarasFrm::viewTitle() const
{
    return closing::exportTitle(shown_, summed_, workerShown_);
}

void ZarasFrm::applySettingsLook()
{
    const closing::ArchiveColours colours = closing::windowColours();
    const QColor window = colourFromBgr(colours.window);
    paintColour(this, window);
    // The menu bar draws with the button roles: left to the desktop's, a
    // dark desktop puts light captions on the window's light colour.
    if (QWidget* bar = layout()->menuBar()) paintColour(bar, window);
    for (QRadioButton* option : {optEves, optHavi}) paintColour(option, window);
    paintColour(ListView1, colourFromBgr(colours.list), QPalette::Base);
}

// Each opening lists the current year. A year folder that cannot be listed
// is made and listed once more; if that fails too, the window opens with an
// empty list and says so.
void ZarasFrm::startUp()
{
    applySettingsLook();
    rememberSize(this, QStringLiteral("ZarasFrm"), WidthTwips, HeightTwips);
    {
        const QSignalBlocker quiet(txtEv);
        txtEv->setText(yearText(pultavo::clock().today().year()));
    }
    shownYear_ = txtEv->text();
    shown_.year = shownYear_.toInt();
    const closing::ClosingsList list = closing::startUpList(shownYear_);
    fillClosingsList(list.entries);
    for (int month = 1; month <= 12; ++month) cmbHonap->addItem(QString::number(month));
    cmbHonap->setCurrentIndex(-1);
    fillWorkers();
    if (list.failed)
        dialogs().message(QStringLiteral("A kijelölt évben nem volt zárás!"), QStringLiteral("Figyelem!"),
                          Buttons::Ok, Icon::Information);
}

// Fills the closings list; false when the year's folder could not be listed.
bool ZarasFrm::lista2Feltoltes()
{
    // The year counts as shown even when its folder cannot be listed. A text that is no number,
    // such as "20a4", stays as it is here and becomes 0 in shown_.year.
    shownYear_ = txtEv->text();
    shown_.year = shownYear_.toInt();
    const closing::ClosingsList list = closing::lista2Feltoltes(shownYear_);
    fillClosingsList(list.entries);
    return !list.failed;
}

void ZarasFrm::fillClosingsList(const QList<closing::ClosingEntry>& entries)
{
    ListView2->clear();
    entries_ = entries;
    QList<QTreeWidgetItem*> items;
    items.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const closing::ClosingEntry& e = entries.at(i);
        items.append(new ClosingItem(QStringList{e.worker, closing::dateText(e), e.fileName}, int(i)));
    }
    ListView2->addTopLevelItems(items);
    if (entries.isEmpty()) clearProducts();
}

// ListView1 empties; the labels keep what they show.
void ZarasFrm::clearProducts()
{
    // The rows are held twice, in the model for the list and in shown_ for the texts; both go, so
    // they cannot disagree.
    model_->clear();
    shown_.rows.clear();
}

void ZarasFrm::yearChanged(const QString& text)
{
    // This runs at each keystroke. Typing 2023 passes "2", "20" and "202" without reading a
    // folder, and the list is read at the fourth character.
    if (text.size() != 4) return;
    if (!lista2Feltoltes())
        dialogs().message(QStringLiteral("A kijelölt évben nem volt zárás!"), QStringLiteral("Figyelem!"),
                          Buttons::Ok, Icon::Information);
}

// The worker names are read afresh whenever the window becomes active.
void ZarasFrm::fillWorkers()
{
    cmbDolgozo->clear();
    cmbDolgozo->addItems(closing::workerNames());
    // Filling an empty combo box selects its first worker, so the choice and the text are cleared.
    // A name that stood in the box before the refill is gone afterwards.
    cmbDolgozo->setCurrentIndex(-1);
    cmbDolgozo->setEditText(QString());
}

void ZarasFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the second test
    // keeps the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) fillWorkers();
}

// A press anywhere in the closings list makes the print mode single
// closing; a double-click adds the entry clicked last to Lista1. A
// double-click arrives as press, release, press, double-click, release: the
// last release is part of the double-click, not a click of its own, so it
// does not show the closing again nor put its worker back.
bool ZarasFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView2->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            printMode_ = PrintMode::SingleClosing;
            // A new press starts a new click. This drops a mark left by a double-click whose
            // release reached no item, which would otherwise swallow the next real click.
            releaseEndsDoubleClick_ = false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            printMode_ = PrintMode::SingleClosing;
            // The first click of the pair has been through itemClicked by now, so remembered_
            // already holds the entry under the mouse.
            doubleClicked();
            releaseEndsDoubleClick_ = true;
            // The list does not get the double-click, so it takes no action of its own on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter that a box leaves unused (the year and month boxes, the day count,
// the worker combo after its own choice) ends here: the window has no
// default button, so it never runs a command of a button that has not the
// focus. Enter on a focused button presses that button, before this.
void ZarasFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep their dialog meaning; Escape, for one, closes the window.
    QDialog::keyPressEvent(event);
}

void ZarasFrm::itemClicked(QTreeWidgetItem* item)
{
    if (std::exchange(releaseEndsDoubleClick_, false)) return;
    const int index = ClosingItem::madeOf(*item);
    if (index < 0 || index >= entries_.size()) return;
    remembered_ = entries_.at(index);
    cmbDolgozo->setEditText(remembered_->worker);
    const closing::ArchiveView view = closing::loadSingle(*remembered_);
    // The clicked closing is the current one even when it has gone since.
    currentFile_ = view.currentFile;
    showView(view);
}

void ZarasFrm::doubleClicked()
{
    // Nothing has been clicked yet, for example after a double-click on the empty part of a fresh
    // list.
    if (!remembered_) return;
    // The name is only collected; nothing is summed until selectedTurnover runs. It is added
    // without a look at the names already there, so two double-clicks on a row give two lines.
    Lista1->addItem(remembered_->fileName);
    cmbDolgozo->setEditText(QString());
}

void ZarasFrm::showView(const closing::ArchiveView& view)
{
    // The view is merged into shown_ first, because the texts below are made from the merged state
    // and not from the view alone.
    shown_.apply(view);
    model_->setRows(view.kind, view.rows);
    // The widths follow the content, so they are set again once the new rows are in.
    fitColumns();
    const closing::ShownTexts texts = closing::shownTexts(shown_);
    txNapok->setText(texts.napok);
    // An amount or label the view does not carry keeps its old text.
    if (view.ertek) lbErtek->setText(texts.ertek);
    if (view.keszletertek) lbKeszletertek->setText(texts.keszletertek);
    if (view.label2) Label2->setText(texts.label2);
    // There are three cases: no shortage information leaves the sign as it was, None hides it, and
    // another value shows it with its caption.
    if (view.shortage) {
        lbHiany->setVisible(*view.shortage != closing::Shortage::None);
        if (*view.shortage != closing::Shortage::None) lbHiany->setText(closing::shortageCaption(*view.shortage));
    }
    // A view without a file keeps the current closing. After a click on closing A and then a
    // turnover that names no file, deleteCurrent still gets A.
    if (!view.currentFile.isEmpty()) currentFile_ = view.currentFile;
}

void ZarasFrm::fullTurnover()
{
    printMode_ = PrintMode::Turnover;
    cmbDolgozo->setEditText(QStringLiteral(" Összes dolgozó!  "));
    // Works from the entries already listed, so no folder name is passed. The month is handed over
    // as text because its box can be typed into; it may be empty.
    showView(closing::loadFull(entries_, optHavi->isChecked(), cmbHonap->currentText()));
}

// The names come in the order of Lista1, with repeats kept.
QStringList ZarasFrm::selectedFileNames() const
{
    QStringList names;
    for (int i = 0; i < Lista1->count(); ++i) names.append(Lista1->item(i)->text());
    return names;
}

// The closings a turnover sums, for its title: Lista1 as the view reads it.
void ZarasFrm::rememberSummed()
{
    summed_.clear();
    for (const QString& name : selectedFileNames()) summed_.append(closing::entryOf(closing::yearNumber(shownYear_), name));
}

void ZarasFrm::selectedTurnover()
{
    printMode_ = PrintMode::Turnover;
    rememberSummed();
    showView(closing::loadSelected(shownYear_, selectedFileNames()));
    // The selection ends on the last closing summed.
    if (Lista1->count() > 0) Lista1->setCurrentRow(Lista1->count() - 1);
}

void ZarasFrm::workerTurnover()
{
    printMode_ = PrintMode::Turnover;
    workerShown_ = cmbDolgozo->currentText().trimmed();
    const closing::WorkerView worker = closing::loadWorker(shownYear_, workerShown_);
    Lista1->clear();
    Lista1->addItems(worker.lista1);
    rememberSummed();
    showView(worker.view);
    if (Lista1->count() > 0) Lista1->setCurrentRow(Lista1->count() - 1);
}

// The closing function's refill flag decides whether the window reads the year again.
void ZarasFrm::deleteCurrent() { afterDelete(closing::deleteCurrent(currentFile_).refill); }

// Goes by the year that was listed, so a half-typed year in the box does not change what is
// deleted.
void ZarasFrm::deleteYear() { afterDelete(closing::deleteYear(shownYear_).refill); }

// The totals keep what the last view showed; Lista1 keeps its names.
void ZarasFrm::afterDelete(bool refill)
{
    // Without a refill the lists and the products stay exactly as they were.
    if (!refill) return;
    clearProducts();
    // The result is left unused on purpose of the flow here: a year that can no longer be listed
    // after its deletion gives an empty list without the message yearChanged would show.
    lista2Feltoltes();
}

} // namespace pultavo::ui
