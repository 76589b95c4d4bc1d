/*
 * Builds one cash book window from its parameters and turns keys, clicks and menu choices into
 * calls of the cashbook functions. The constructor makes the controls, colours them and installs
 * the window as their event filter, while the list stays empty until showEvent fills it. A command
 * hands back an outcome, and only a changed one empties the boxes and alters the list. Most
 * changes go through listaFeltoltes, which replaces the lines, the totals and the focus together.
 * The balance label exists only for books with a balance, so code that touches it tests the
 * pointer first.
 */
#include "cashbookwindow.h"

#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "cashlinemodel.h"
#include "correctiondialog.h"
#include "core/clock.h"
#include "core/numtext.h"
#include "ui/common/listexport.h"
#include "ui/common/focus.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "ui/common/widgets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

// Sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the list comes to 529 by
// 240 pixels and the amount box to 100.
constexpr int ListWidthTwips = 7935;
constexpr int ListHeightTwips = 3600;
constexpr int WindowWidthTwips = 9000;
constexpr int AmountBoxTwips = 1500;

void paintText(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}


// Labels made here get no colour of their own: they take captionColour from the window's palette,
// which applyLook sets.
QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The application's own colours, every role set explicitly: a palette that
// sets nothing would inherit the window's ground and caption colours.
QPalette ordinaryPalette(const QWidget* w)
{
    QPalette p = QApplication::palette(w);
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            // Writing a colour back over itself is not idle: setColor marks the role as explicitly
            // set, and only such roles withstand the palette inherited from the window.
            p.setColor(group, role, p.color(group, role));
        }
    return p;
}

} // namespace

// The parameters are moved into params_, so the body must read the member. No entries are read
// here; that waits for showEvent.
CashBookWindow::CashBookWindow(CashBookParams params, QWidget* parent)
    : QDialog(parent), params_(std::move(params))
{
    setObjectName(params_.objectName);
    setWindowTitle(params_.caption);
    addHelpKey(this, QStringLiteral("penztar.htm"));
    // CustomizeWindowHint drops the default title bar buttons, so the plain dialog gets just the
    // title and the close button named here.
    if (params_.taskbarWindow)
        setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This order matters: applyLook and previewKeys both walk the child widgets, so a control
    // created after them would miss its colours and its key handling.
    buildControls();
    applyLook();
    previewKeys();
    // Loading: today's date, empty boxes and total, the designed height, centred.
    lb_date->setText(shortDate(clock().today()));
    resize(twipsToPixels(WindowWidthTwips), twipsToPixels(params_.heightTwips));
    centreOnScreen(this);
}

void CashBookWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildEntryRow());
    layout->addWidget(buildListArea());
    buildMenus(layout); // after the list, which its export reads
    layout->addWidget(buildTotals());
    layout->addStretch();
    layout->addWidget(new MessageLine(this));
}

// Needs List1 to exist already. setMenuBar places the bar at the top of the window even though it
// is built after the list.
void CashBookWindow::buildMenus(QVBoxLayout* layout)
{
    auto* bar = new QMenuBar(this);
    bar->setAutoFillBackground(true); // readable on any window colour
    QAction* bezar = bar->addAction(params_.closeMenuText);
    bezar->setObjectName(params_.closeMenuName);
    connect(bezar, &QAction::triggered, this, &QDialog::reject);
    QAction* nyomtat = bar->addAction(params_.printMenuText);
    nyomtat->setObjectName(params_.printMenuName);
    connect(nyomtat, &QAction::triggered, this, &CashBookWindow::printList);
    addExportAction(bar, List1, [this] { return windowTitle(); });
    if (params_.revenuesMenu) {
        QAction* bevetelek = bar->addAction(QStringLiteral("&Bevételek"));
        bevetelek->setObjectName(QStringLiteral("mnu_bevetelek"));
        connect(bevetelek, &QAction::triggered, this, &CashBookWindow::openRevenues);
    }
    layout->setMenuBar(bar);
}

QWidget* CashBookWindow::buildEntryRow()
{
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    grid->addWidget(caption(QStringLiteral("Dátum"), row), 0, 0);
    grid->addWidget(caption(QStringLiteral("Összeg"), row), 0, 1);
    grid->addWidget(caption(QStringLiteral("Leírás"), row), 0, 2);

    lb_date = new QLabel(row);
    lb_date->setObjectName(QStringLiteral("lb_date"));
    lb_date->setFont(sized(lb_date->font(), lb_date->font().pointSizeF(), true));
    tx_osszeg = new QLineEdit(row);
    tx_osszeg->setObjectName(QStringLiteral("tx_osszeg"));
    tx_osszeg->setFont(sized(tx_osszeg->font(), 12, true));
    tx_leir = new QLineEdit(row);
    tx_leir->setObjectName(QStringLiteral("tx_leir"));
    tx_leir->setFont(sized(tx_leir->font(), 12, false));
    // The limit depends on the book; the correction dialog asks the same function, so a corrected
    // text obeys the same length.
    tx_leir->setMaxLength(cashbook::descriptionLength(params_.setup.book));
    grid->addWidget(lb_date, 1, 0);
    grid->addWidget(tx_osszeg, 1, 1);
    grid->addWidget(tx_leir, 1, 2);
    tx_osszeg->setFixedWidth(twipsToPixels(AmountBoxTwips));
    grid->setColumnStretch(2, 1);

    cmd_rogzit = new QPushButton(QStringLiteral("&Rögzítés"), row);
    cmd_rogzit->setObjectName(QStringLiteral("cmd_rogzit"));
    cmd_torles = new QPushButton(QStringLiteral("&Törlés"), row);
    cmd_torles->setObjectName(QStringLiteral("cmd_torles"));
    cmd_torles->setToolTip(params_.deleteAllTooltip);
    // In a dialog, push buttons are auto-default, and Enter could click one by itself. It is
    // switched off because keyPreview decides what Enter does.
    for (QPushButton* b : {cmd_rogzit, cmd_torles}) b->setAutoDefault(false);
    grid->addWidget(cmd_rogzit, 1, 3);
    grid->addWidget(cmd_torles, 1, 4);
    connect(cmd_rogzit, &QPushButton::clicked, this, &CashBookWindow::record);
    connect(cmd_torles, &QPushButton::clicked, this, &CashBookWindow::deleteAll);
    return row;
}

QWidget* CashBookWindow::buildListArea()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    // The column captions stand over the pieces of the fixed-pitch lines.
    auto* captions = new QLabel(QStringLiteral("Dátum           Összeg  Leírás"), area);
    column->addWidget(captions);

    List1 = new QListView(area);
    List1->setObjectName(QStringLiteral("List1"));
    // The list is the model's parent, so the model is deleted along with it.
    lines_ = new CashLineModel(List1);
    List1->setModel(lines_);
    // Every line is one text line of the fixed-pitch font: the view need not
    // measure each to lay the list out.
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    List1->setFont(sized(mono, 8.25, true));
    // The heading text is spaced by characters, so it lines up with the lines only in the very
    // same font.
    captions->setFont(List1->font());
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFixedSize(twipsToPixels(ListWidthTwips), twipsToPixels(ListHeightTwips));
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would miss the changes. With no current line the row is -1, which showDayName ignores.
    connect(List1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showDayName(current.row()); });
    column->addWidget(List1);

    lb_nap = new QLabel(area);
    lb_nap->setObjectName(QStringLiteral("lb_nap"));
    lb_nap->setFont(sized(lb_nap->font(), lb_nap->font().pointSizeF(), true));
    column->addWidget(lb_nap);
    return area;
}

QWidget* CashBookWindow::buildTotals()
{
    auto* band = new QWidget(this);
    auto* row = new QHBoxLayout(band);
    lb_osszes = new QLabel(band);
    lb_osszes->setObjectName(QStringLiteral("lb_osszes"));
    lb_osszes->setFont(sized(lb_osszes->font(), 13.5, true));
    // The filter serves the hover total. previewKeys installs the same filter again, but Qt keeps
    // one entry per filter object, so an event is still handled once.
    lb_osszes->installEventFilter(this);
    row->addWidget(caption(params_.totalCaption, band));
    row->addWidget(lb_osszes);
    // Without a balance lb_egyenleg stays null for the life of the window.
    if (params_.setup.balance) {
        lb_egyenleg = new QLabel(band);
        lb_egyenleg->setObjectName(QStringLiteral("lb_egyenleg"));
        lb_egyenleg->setFont(lb_osszes->font());
        lb_egyenleg->installEventFilter(this);
        row->addSpacing(twipsToPixels(600));
        row->addWidget(caption(QStringLiteral("Egyenleg:"), band));
        row->addWidget(lb_egyenleg);
    }
    row->addStretch();
    return band;
}

// The window's palette comes first and spreads to the children; the boxes, buttons, menu, coloured
// labels and list then override it one by one.
void CashBookWindow::applyLook()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, params_.windowBackground);
    p.setColor(QPalette::WindowText, params_.captionColour);
    setPalette(p);
    setAutoFillBackground(true);
    // Boxes, buttons and the menu keep the ordinary look on any ground.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QMenuBar*>(w))
            w->setPalette(ordinaryPalette(w));
    paintText(lb_date, params_.infoColour);
    paintText(lb_nap, params_.infoColour);
    paintText(lb_osszes, params_.totalColour);
    if (lb_egyenleg) paintText(lb_egyenleg, params_.totalColour);
    QPalette lp = ordinaryPalette(List1);
    lp.setColor(QPalette::Base, params_.listBackground);
    // The list ground is a fixed colour from the parameters, so the text is fixed too and does not
    // follow the application's palette.
    lp.setColor(QPalette::Text, Qt::black);
    List1->setPalette(lp);
}

// Key preview: the window sees every key before its controls.
void CashBookWindow::previewKeys()
{
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Returning true keeps the key from the control. Entering a total with the mouse only prepares its
// tooltip, and the event goes on as usual.
bool CashBookWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (keyPreview(watched, key->key(), key->modifiers())) return true;
    } else if (event->type() == QEvent::Enter && (watched == lb_osszes || watched == lb_egyenleg)) {
        showHoverTotal();
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key was used up. Alt+M needs Alt as the only modifier and a window that
// has a correction dialog; otherwise it passes on to the control.
bool CashBookWindow::keyPreview(QObject* watched, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_M && modifiers == Qt::AltModifier && params_.correction) {
        openCorrection();
        return true;
    }
    // Limited to the list, so Delete in the two boxes still edits text.
    if (key == Qt::Key_Delete && watched == List1) {
        deleteSelected();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Enter walks through an entry: from the amount to the description, then it records, and
    // afterChange returns to the amount for the next one. On a button it has to click explicitly,
    // since auto-default is off.
    if (watched == tx_osszeg) focusSelected(tx_leir);
    else if (watched == tx_leir) record();
    else if (auto* button = qobject_cast<QPushButton*>(watched)) button->click();
    else return false;
    return true;
}

void CashBookWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // does not rebuild the list.
    if (!event->spontaneous()) listaFeltoltes();
}

// The current line need not be selected: Ctrl+click can deselect it while it stays current. Both
// are tested, so a command never acts on a line that is not highlighted.
int CashBookWindow::selectedRec() const
{
    const QModelIndex current = List1->currentIndex();
    if (!current.isValid() || !List1->selectionModel()->isSelected(current)) return 0;
    return current.data(CashLineModel::RecordRole).toInt();
}

// Works in stages. The lines are replaced in every case; without setLabels the totals, selection
// and focus stay as they are; without ok the totals are written but selection and focus stay. Only
// a full success selects the first line and places the focus.
void CashBookWindow::listaFeltoltes()
{
    const cashbook::Rebuild rebuilt = cashbook::listaFeltoltes(params_.setup, memo_);
    lines_->setLines(rebuilt.lines);
    if (!rebuilt.setLabels) return;
    lb_osszes->setText(rebuilt.osszes);
    if (lb_egyenleg && rebuilt.egyenleg) lb_egyenleg->setText(*rebuilt.egyenleg);
    if (!rebuilt.ok) return;
    if (lines_->rowCount() > 0) {
        setCurrentRow(0);
        // The list takes the focus first and the switch may move it on. For RebuildFocus::List it
        // simply stays here, and with an empty list nothing moves.
        List1->setFocus();
    }
    switch (params_.focus) {
    case RebuildFocus::AmountBox: focusAmount(); break;
    case RebuildFocus::AmountBoxEmptied:
        emptyBoxes();
        focusAmount();
        break;
    case RebuildFocus::List: break;
    }
}

// When there is no row, or no day name for the line, the label keeps its last text.
void CashBookWindow::showDayName(int row)
{
    if (row < 0) return;
    if (const auto name = cashbook::selectedDayName(lines_->lines().text(row))) lb_nap->setText(*name);
}

int CashBookWindow::currentRow() const { return List1->currentIndex().row(); }

// In a single-selection list, setCurrentIndex also selects the line, so selectedRec finds it
// afterwards.
void CashBookWindow::setCurrentRow(int row) { List1->setCurrentIndex(lines_->index(row, 0)); }

// Runs as the mouse enters a total, before Qt's tooltip delay is over. With no text the earlier
// tooltips remain.
void CashBookWindow::showHoverTotal()
{
    const auto text = cashbook::hoverTotal(params_.setup, memo_);
    if (!text) return;
    lb_osszes->setToolTip(*text);
    if (lb_egyenleg) lb_egyenleg->setToolTip(*text);
}

void CashBookWindow::emptyBoxes()
{
    tx_osszeg->clear();
    tx_leir->clear();
}

void CashBookWindow::focusAmount() { focusSelected(tx_osszeg); }

// The boxes and the focus are set again here because listaFeltoltes may stop early, and because
// the invoices' rebuild leaves the focus in the list. After a change the amount box is ready in
// every window.
void CashBookWindow::afterChange()
{
    listaFeltoltes();
    emptyBoxes();
    focusAmount();
}

// A refused entry leaves the typed text in place; the focus moves only if the outcome asks for it.
void CashBookWindow::record()
{
    const cashbook::Outcome outcome =
        cashbook::recordEntry(params_.setup.book, {lb_date->text(), tx_osszeg->text(), tx_leir->text()});
    if (outcome.changed) afterChange();
    else if (outcome.focusAmount) focusAmount();
}

// With nothing selected, record 0 is passed on, and deleteEntry decides what that means.
void CashBookWindow::deleteSelected()
{
    if (cashbook::deleteEntry(params_.setup.book, selectedRec()).changed) afterChange();
}

// Does not go through listaFeltoltes: the list, boxes and lb_osszes are emptied directly, and
// nothing is touched unless the outcome says changed.
void CashBookWindow::deleteAll()
{
    if (!cashbook::deleteAll(params_.setup.book).changed) return;
    lines_->clear();
    emptyBoxes();
    lb_osszes->clear();
    focusAmount();
}

// Call it only when params_.correction is set, since it is dereferenced unchecked; keyPreview
// tests that. An unselected line is passed as 0, and a 0 coming back ends the call. The final
// rebuild runs after a cancelled dialog as well.
void CashBookWindow::openCorrection()
{
    const int rec = cashbook::modositandoTetel(selectedRec());
    if (rec == 0) return;
    CorrectionDialog dialog(*params_.correction, rec, this);
    if (!dialog.loaded()) return;
    if (dialog.exec() == QDialog::Accepted) {
        // A correction empties this window's list and boxes; the rebuild of
        // the activation that follows fills the list again.
        lines_->clear();
        emptyBoxes();
    }
    listaFeltoltes();
}

void CashBookWindow::openRevenues()
{
    CashBookWindow revenues(revenuesParams(), this);
    runChild(revenues);
}

// Blocks until the child closes, then rebuilds whatever its result was. The child lives on the
// caller's stack and is gone soon after.
void CashBookWindow::runChild(QDialog& child)
{
    child.exec();
    listaFeltoltes();
}

} // namespace pultavo::ui
