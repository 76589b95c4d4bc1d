#include "frmvetelezesek.h"

#include "ui/common/listexport.h"
#include "ui/common/collation.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int WidthTwips = 8400;
constexpr int HeightTwips = 7875;

struct Column {
    const char* header;
    Qt::Alignment alignment;
    int widthTwips;
};

const Column Columns[intake::ColumnCount] = {
    {"Megnevezés", Qt::AlignLeft, 3000},
    {"Egység", Qt::AlignLeft, 900},
    {"Vételezve", Qt::AlignRight, 1400},
    {"Dátum", Qt::AlignLeft, 1900},
    {"Rec", Qt::AlignRight, 700},
};

} // namespace

frmVetelezesek::frmVetelezesek(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVetelezesek"));
    setWindowTitle(QStringLiteral("Vételezések"));
    buildControls();
    // Key preview: Escape closes the window from any control.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    centreOnScreen(this);
    rows_ = intake::load().rows;
    showRows();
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

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSortingEnabled(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnCount(intake::ColumnCount);
    QTreeWidgetItem* header = ListView1->headerItem();
    for (int c = 0; c < intake::ColumnCount; ++c) {
        header->setText(c, QString::fromUtf8(Columns[c].header));
        header->setTextAlignment(c, Columns[c].alignment | Qt::AlignVCenter);
        ListView1->setColumnWidth(c, twipsToPixels(Columns[c].widthTwips));
    }
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmVetelezesek::sortBy);
    addExportAction(bar, ListView1, windowTitle());

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(ListView1);
}

void frmVetelezesek::showRows()
{
    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows_.size());
    for (const intake::Row& row : rows_) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < intake::ColumnCount; ++c) {
            item->setText(c, row.cells[c]);
            item->setTextAlignment(c, Columns[c].alignment | Qt::AlignVCenter);
        }
        items.append(item);
    }
    ListView1->addTopLevelItems(items);
}

void frmVetelezesek::sortBy(int column)
{
    intake::sortRows(rows_, column, cellLess);
    showRows();
}

void frmVetelezesek::deleteLog()
{
    if (!intake::torles()) return;
    rows_.clear();
    showRows();
}

bool frmVetelezesek::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pultavo::ui
