#pragma once
// The texts of the archive's views, as the closings window shows them and
// the turnover printouts print them: the cells of a product row, the labels
// of the totals, Label2 and the shortage sign. One place for each text, so
// that the window and the printouts never disagree.

#include "archiveview.h"

#include <QString>
#include <optional>

namespace pultavo::closing {

// The columns of the product list ListView1.
enum ArchiveColumn : int {
    ColMegnevezes = 0,
    ColNyito,
    ColVetelezes,
    ColDatum,
    ColOsszesen,
    ColMarad,
    ColFogyas,
    ColEgysar,
    ColErtek,
    ColRec,
    ColumnCount
};
QString archiveColumnHeader(int column);

// A blank cell: a single space.
QString blankCell();
// A text of 1 to 8 characters padded on the left to 9; other lengths as they are.
QString rightAligned(const QString& text);

// A cell of a row as the list shows it in a view of this kind.
QString cellText(ViewKind kind, const ProductRow& row, int column);
// The number a number cell shows (the stock figures, consumption, unit
// price and value); nothing for a blank cell or a column without numbers.
std::optional<Currency> cellValue(ViewKind kind, const ProductRow& row, int column);

// "Dátum" of a closing: year.MM.dd.
QString dateText(const ClosingEntry& entry);
// Label2: the closing's date, "last - first", or ten blanks.
QString periodText(const Period& period);
// txNapok: the days, or empty.
QString daysText(const std::optional<int>& napok);
// lbErtek: "### ### ###,-Ft", or "0,-Ft" for a total that is not above zero.
QString valueText(Currency total);
// lbKészletérték: "### ### ###,-Ft" with its sign, or "0,-Ft" for zero.
QString stockValueText(Currency total);
// lbHiany's caption when shown.
QString shortageCaption(Shortage shortage);

// The title an export of the product list carries: "Zárás" and the day of
// a single closing, "Forgalom" and Label2's period of the full turnover;
// the selected turnover names each closing summed ("Kijelölt zárások
// forgalma: 2026.03.05. 22:07 Kati, …") and a worker's turnover the worker
// and the first and last day of the closings summed, as `summed` lists them
// (Lista1; the full and single views leave it out).
QString exportTitle(const Shown& shown, const QList<ClosingEntry>& summed, const QString& worker);

// The labels of what the window shows, as it shows them (empty where a
// label was never set).
struct ShownTexts {
    QString label2, napok, ertek, keszletertek;
};
ShownTexts shownTexts(const Shown& shown);

} // namespace pultavo::closing
