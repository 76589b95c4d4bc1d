#pragma once
// The stock sheet as the main window shows it: one row of twelve column
// texts per product of keszlet.dat, and the six labels of totals and counts
// under the list. Pure computation over the records; loadSheet() reads the files
// once and computes the totals. A cell's text is made when it is asked for
// (cellText), so that a list of thousands of products pays only for the
// rows on screen.

#include "core/cashtotalcache.h"
#include "core/currency.h"
#include "core/fileops.h"
#include "core/records.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace pultavo::stock {

enum Column : int {
    ColMegnevezes = 0,
    ColEgyseg,
    ColNyito,
    ColVetelezes,
    ColDatum,
    ColOsszesen,
    ColMarad,
    ColFogyas,
    ColEgysar,
    ColErtek,
    ColMinimum,
    ColRec,
    ColumnCount
};

enum class ColumnAlign { Left, Right, Centre };

// The header text and alignment of a column.
QString columnHeader(int column);
ColumnAlign columnAlignment(int column);

using SheetRow = std::array<QString, ColumnCount>;

// The widest text a column is sized for: the largest figure of a number
// column ("123 456,78" for the width-9 columns), a full date, a five-digit
// record number, a unit. Empty for the name column, which takes the room
// that the others leave.
QString widestText(int column);

// The text of one column of the product stored as record recNo; empty for a
// column that does not exist.
QString cellText(const KeszletRekord& rec, int recNo, int column);
// The stored figure a number column shows (for an export, which keeps
// what the rounded text drops); nothing for the other columns.
std::optional<Currency> cellFigure(const KeszletRekord& rec, int column);
// The twelve texts of the product stored as record recNo.
SheetRow rowTexts(const KeszletRekord& rec, int recNo);

// The longest text of each column over these products (records 1, 2, …),
// found from the figures: a number column's longest text is that of its
// largest or its most negative value, so two cells are formatted a column
// instead of every one.
SheetRow longestTexts(const QList<KeszletRekord>& products);

struct SheetLabels {
    QString tetelNo;       // lbTetelNo
    QString vetelezesDb;   // lbVetelezesDb
    QString ertek;         // lbErtek
    QString keszletertek;  // lbKészletérték
    QString kiadas;        // lbKiadas
    QString leadott;       // lbLeadott
    // Why lbKiadas and lbLeadott show unreadableLabel(): the file and the
    // system's reason (their tool tip); empty while they show figures.
    QString kiadasFailure;
};

struct Sheet {
    QList<KeszletRekord> products; // records 1, 2, … in file order
    SheetLabels labels;
    // A total that left the Currency range (a row's value, or the sum): its
    // label, and the amount to be handed in that follows from the sales
    // total, show tooLargeLabel() instead of a figure.
    bool totalsOverflowed = false;
    // The sheet holds sales to close before the program ends: a sales
    // total of one forint or more, or one too large to compute.
    bool closingDue = false;
};

// The widest caption a total's label shows: the sales and stock values
// ("### ### ###" + ",-Ft", signed) or the cash amounts (nine digits with
// their sign + " Ft."), or tooLargeLabel() if that is wider.
enum class SheetTotal { Ertek, Kiadas };
QString widestTotal(SheetTotal total);

// The caption of a total that cannot be computed: "túl nagy".
QString tooLargeLabel();
// The caption of the expenses, and of the amount to be handed in that
// follows from them, while kiadasok.dat cannot be read: "nem olvasható".
QString unreadableLabel();

// Whether a sales total (nothing: too large to compute) makes the closing
// due before the program ends: it is when lbErtek shows an amount.
bool closingDue(const std::optional<Currency>& valueTotal);

// The sheet of these products (records 1, 2, … in order) with an expense
// total of expenseTotal forints, or the failure that kept it from being
// read: the labels in one pass over the figures.
Sheet buildSheet(QList<KeszletRekord> products, const FileResult<std::int64_t>& expenseTotal);

// Reads keszlet.dat and kiadasok.dat and builds the sheet.
Sheet loadSheet();
// The same with the expenses' total through a cache that reads kiadasok.dat
// again only when it changed.
Sheet loadSheet(CashTotalCache& expenses);

// Sorts a showing order of the products (indexes into products, that is
// record number − 1) ascending by the text of one column, keeping the order
// of equal texts. Names are ordered by the Hungarian alphabet without regard
// to case; the padded number, date and record columns by their characters,
// which orders non-negative numbers numerically.
void sortOrder(const QList<KeszletRekord>& products, QList<int>& order, int column);
// The products in record order: 0, 1, … n − 1.
QList<int> recordOrder(qsizetype count);

} // namespace pultavo::stock
