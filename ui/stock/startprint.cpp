// Start: the stock-list printouts of the "Nyomtatás" menu. Each prints the
// products in the order the list shows them, read afresh from keszlet.dat
// by the printout itself; the list only tells which records and in what order.

#include "start.h"

#include "sheetmodel.h"

#include "print/stocklists.h"
#include "stock/sheet.h"
#include "ui/print/printjob.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pultavo::ui {

namespace {

// The "rec" column of the list's rows, in list order.
QList<int> listRecNumbers(const QList<sheet::Row>& rows)
{
    QList<int> recs;
    recs.reserve(rows.size());
    for (const sheet::Row& row : rows) recs.append(sheet::recNumber(row[sheet::ColRec]));
    return recs;
}

} // namespace

void Start::buildPrintMenu(QMenu* menu)
{
    const struct {
        const char* caption;
        const char* name;
        print::StockList kind;
    } lists[] = {
        {"&Nyitó készlet", "mnuNyitoKeszlet", print::StockList::Opening},
        {"&Záró készlet", "mnuZaroKeszlet", print::StockList::Closing},
        {"Ür&es lista", "mnuUresLista", print::StockList::Empty},
        {"&Beszerzendő áruk", "mnuBeszerzendo", print::StockList::Shopping},
    };
    for (const auto& list : lists) {
        QAction* item = menu->addAction(QString::fromUtf8(list.caption));
        item->setObjectName(QString::fromLatin1(list.name));
        connect(item, &QAction::triggered, this, [this, kind = list.kind] {
            ReportTarget target(this);
            print::printStockList(kind, listRecNumbers(model_->rows()), lbBelepett->text(), target.device());
        });
    }
    // Off: every report goes straight to the printer, as it always did.
    menu->addSeparator();
    QAction* preview = menu->addAction(QStringLiteral("Nyomtatási kép nyomtatás előtt"));
    preview->setObjectName(QStringLiteral("mnuElonezet"));
    preview->setCheckable(true);
    preview->setChecked(previewBeforePrint());
    connect(preview, &QAction::toggled, this, [](bool on) { setPreviewBeforePrint(on); });
}

} // namespace pultavo::ui
