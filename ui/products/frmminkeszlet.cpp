#include "frmminkeszlet.h"

#include "ui/common/messageline.h"
#include "ui/common/helpwindow.h"
#include "productwindow.h"

#include "ui/common/listexport.h"
#include "ui/common/twips.h"
#include "ui/common/windowlook.h"
#include "stock/minstock.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

constexpr int DesignedWidthTwips = 8400;
constexpr int HeightTwips = 9090;

struct Column {
    const char* header;
    Qt::Alignment alignment;
    int widthTwips;
};

const Column Columns[] = {
    {"Megnevezés", Qt::AlignLeft, 3000},
    {"Egys.", Qt::AlignLeft, 900},
    {"Készlet", Qt::AlignRight, 1500},
    {"Minimum", Qt::AlignRight, 1500},
    {"rec", Qt::AlignRight, 800},
};
constexpr int ColumnCount = int(std::size(Columns));
constexpr int KeszletColumn = 2, MinimumColumn = 3;

} // namespace

frmMinKeszlet::frmMinKeszlet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Minimum alatti készlet"));
    addHelpKey(this, QStringLiteral("foablak.htm"));
    buildControls();
    fillList();
    placeCentred(this, DesignedWidthTwips, HeightTwips);
}

void frmMinKeszlet::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    addCloseAction(menuBar, this);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setSortingEnabled(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setColumnCount(ColumnCount);
    QTreeWidgetItem* header = list_->headerItem();
    for (int c = 0; c < ColumnCount; ++c) {
        header->setText(c, QString::fromUtf8(Columns[c].header));
        header->setTextAlignment(c, Columns[c].alignment | Qt::AlignVCenter);
        list_->setColumnWidth(c, twipsToPixels(Columns[c].widthTwips));
    }
    list_->header()->setSectionsClickable(false);
    addExportAction(menuBar, list_, QStringLiteral("Minimum alatti készlet"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(list_);
    count_ = addCountRow(layout, this);
    layout->addWidget(new MessageLine(this));
}

void frmMinKeszlet::fillList()
{
    const QList<stock::MinRow> rows = stock::minStockRows();
    for (const stock::MinRow& row : rows) {
        auto* item = new QTreeWidgetItem(
            QStringList{row.megnevezes, row.egyseg, row.keszlet, row.minimum, row.rec});
        for (int c = 0; c < ColumnCount; ++c)
            item->setTextAlignment(c, Columns[c].alignment | Qt::AlignVCenter);
        // The texts round; an export keeps the stored figures.
        item->setData(KeszletColumn, ExportValueRole, qlonglong(row.osszesen.raw()));
        item->setData(MinimumColumn, ExportValueRole, qlonglong(row.minimumValue.raw()));
        list_->addTopLevelItem(item);
    }
    count_->setText(rows.isEmpty() ? QString() : QString::number(rows.size()));
}

} // namespace pultavo::ui
