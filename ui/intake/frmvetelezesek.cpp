/*
 * Shows the intake records as a flat table in a dialog. The constructor builds the controls,
 * restores the window size and then loads the records from the data root into the model. Header
 * clicks, deletion and printing go through that model, so the view holds no rows of its own. An
 * event filter on the child controls turns Escape into closing the window.
 */
#include "frmvetelezesek.h"

#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "intakemodel.h"

#include "ui/common/listexport.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int WidthTwips = 8400;
constexpr int HeightTwips = 7875;

// In the order of the model's columns. They add up to 7900 twips, which leaves 500 of the window's
// 8400 for borders and a scroll bar.
constexpr int ColumnTwips[intake::ColumnCount] = {3000, 900, 1400, 1900, 700};

} // namespace

frmVetelezesek::frmVetelezesek(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVetelezesek"));
    setWindowTitle(QStringLiteral("Vételezések"));
    addHelpKey(this, QStringLiteral("penztar.htm"));
    // Comes after the title is set, because the export action takes windowTitle(), and before the
    // loop below, which reaches just the children that exist by then.
    buildControls();
    // Key preview: Escape closes the window from any control.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    rememberSize(this, QStringLiteral("frmVetelezesek"), WidthTwips, HeightTwips);
    model_->setRecords(intake::load(dataRoot()).records);
}

void frmVetelezesek::buildControls()
{
    auto* bar = new QMenuBar(this);
    QAction* vissza = bar->addAction(QStringLiteral("&Vissza"));
    vissza->setObjectName(QStringLiteral("mnuVissza"));
    connect(vissza, &QAction::triggered, this, &QDialog::reject);
    QAction* del = bar->addAction(QStringLiteral("&Törlés"));
    del->setObjectName(QStringLiteral("mnuDel"));
    connect(del, &QAction::triggered, this, &frmVetelezesek::deleteLog);
    QAction* nyomtat = bar->addAction(QStringLiteral("&Nyomtat"));
    nyomtat->setObjectName(QStringLiteral("mnuPrint"));
    connect(nyomtat, &QAction::triggered, this, &frmVetelezesek::printLog);

    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The view is the model's parent, so the model is deleted with it.
    model_ = new IntakeModel(ListView1);
    ListView1->setModel(model_);
    ListView1->setRootIsDecorated(false);
    // One line a row: the view need not measure every row to lay them out.
    ListView1->setUniformRowHeights(true);
    ListView1->setSortingEnabled(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widths can be set once the model is attached: before that the header has no sections to
    // size.
    for (int c = 0; c < intake::ColumnCount; ++c) ListView1->setColumnWidth(c, twipsToPixels(ColumnTwips[c]));
    // The view's own sorting is off, so the header has to be made clickable by hand for
    // sectionClicked to reach sortBy.
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmVetelezesek::sortBy);
    addExportAction(bar, ListView1, windowTitle());

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(ListView1);
    layout->addWidget(new MessageLine(this));
}

void frmVetelezesek::sortBy(int column)
{
    model_->sortBy(column);
}

void frmVetelezesek::deleteLog()
{
    // When deleteAll returns false the rows stay on show.
    if (!intake::deleteAll(dataRoot(), dialogs())) return;
    model_->clear();
}

bool frmVetelezesek::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Returning true after this keeps the key from the control that had the focus.
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pultavo::ui
