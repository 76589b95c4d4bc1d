// Start: the stock-list printouts of the "Nyomtatás" menu. Each prints the
// products in the order the list shows them, read afresh from keszlet.dat
// by the printout itself; the list only tells which records and in what order.

#include "start.h"

#include "sheetmodel.h"

#include "app/menucommands.h"
#include "ui/print/printjob.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace pultavo::ui {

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
            app::printStockList(session_, kind, model_->recNumbers(), target.device());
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
