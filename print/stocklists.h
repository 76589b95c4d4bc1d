#pragma once
// The four stock-list printouts of the main window's "Nyomtatás" menu, all
// grid reports: the opening stock, the closing stock with its totals, the
// empty list for counting by hand and the shopping list of the products
// below their minimum. Each prints the products in the order the main
// window's list shows them, from the records of keszlet.dat.

#include "grid.h"

#include "core/paths.h"
#include "core/records.h"

#include <QList>
#include <cstdint>

namespace pultavo::print {

enum class StockList { Opening, Closing, Empty, Shopping };

// What a list prints, once read.
struct StockListData {
    QList<KeszletRekord> products;  // in list order; the shopping list filters them
    QString worker;                 // BelepettDolgozo
    bool ArJel = false;             // the empty list shows the unit prices
    std::int64_t expenses = 0;        // the expenses in forints (closing stock)
};

// Draws a list on a begun document.
void drawStockList(StockList kind, const StockListData& data, Pen& pen, const ReportFonts& fonts);

// The command: the printer choice, the records named by `recNumbers` (the
// list's "rec" column, in list order), the settings and the expenses, the
// list, the end of the document. A record that cannot be read, like any
// printer failure, shows NyomtatoHiba and cancels the job. The files read
// are those of `root`.
PrintResult printStockList(const DataRoot& root, StockList kind, const QList<int>& recNumbers,
                           const QString& worker, ReportDevice& device);

// Whether the shopping list takes a product: remainder strictly below the minimum.
bool belowMinimum(const KeszletRekord& product);

} // namespace pultavo::print
