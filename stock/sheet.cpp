/*
 * Turns the product records into what the main window shows: cell texts, the labels under the
 * list, column widths and sort orders. Loading reads the products first, then the expense total,
 * and hands both to buildSheet, which fills the labels and takes over the product list. Cell texts
 * are not stored in the sheet but made on request by cellText, which sorting and the width search
 * also use, so both work on exactly what a cell shows. Products are addressed by a zero-based
 * index, while the record number passed along is that index plus one. Sums that leave the Currency
 * range travel as an empty optional and end as a caption instead of a figure.
 */
#include "sheet.h"

#include "core/cashfile.h"
#include "core/hibauzenet.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"

#include <QCollator>
#include <QDir>
#include <QCollatorSortKey>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace pultavo::stock {

namespace {

constexpr int NumberWidth = 9;
constexpr int ValueWidth = 11;
constexpr int RecWidth = 5;
// One blank, not an empty text: longestTexts takes a date text of at most one character to mean
// that no date has been found yet.
const QString Blank = QStringLiteral(" ");

struct ColumnInfo {
    const char16_t* header;
    ColumnAlign align;
};

// Indexed by the Column values, so the entries must stay in the order of that enum.
constexpr ColumnInfo Columns[ColumnCount] = {
    {u"Megnevezés", ColumnAlign::Left}, {u"Egys.", ColumnAlign::Left},    {u"Nyitó", ColumnAlign::Right},
    {u"Vételezés", ColumnAlign::Right}, {u"Dátum", ColumnAlign::Centre},  {u"Összesen", ColumnAlign::Right},
    {u"Marad", ColumnAlign::Right},     {u"Fogyás", ColumnAlign::Right},  {u"Egys.ár", ColumnAlign::Right},
    {u"Érték", ColumnAlign::Right},     {u"Minimum", ColumnAlign::Right}, {u"rec", ColumnAlign::Right},
};

bool validColumn(int column) { return column >= 0 && column < ColumnCount; }

// The intake column is blank when the intake rounds to 0,00; it counts for
// lbVetelezesDb when it shows a positive amount.
bool intakeShown(const KeszletRekord& rec) { return rec.Vetelezes.roundedRaw(2) != 0; }
// Differs from intakeShown for negative amounts: an intake of -2 shows its figure and date but is
// not counted.
bool intakeCounts(const KeszletRekord& rec) { return rec.Vetelezes.roundedRaw(2) > 0; }

// The date depends on the rounded intake, so a stored date beside an intake of 0,004 stays hidden,
// just as the quantity does.
QString intakeDate(const KeszletRekord& rec)
{
    if (!intakeShown(rec)) return Blank;
    const QString text = shortDate(oleDateToDate(rec.VetelezesDatum));
    return text.isEmpty() ? Blank : text;
}

// The value of the stock on hand: whole forints grouped by spaces; a
// negative sum keeps its sign, a sum that rounds to zero shows 0.
QString stockValueLabel(Currency total)
{
    if (total.roundedUnits() == 0) return QStringLiteral("0,-Ft");
    return formatNumber(total, Pattern::WholeGrouped) + QStringLiteral(",-Ft");
}

// A running total; once an addition leaves the Currency range the total is
// unknown and stays so.
struct RunningTotal {
    // Starts at zero rather than unknown, so an empty product list gives a total of 0.
    std::optional<Currency> sum = Currency();
    // An empty amount, such as a product of quantity and price that overflowed, makes the total
    // unknown just as an overflowing addition does.
    void add(std::optional<Currency> amount)
    {
        sum = sum && amount ? Currency::checkedAdd(*sum, *amount) : std::nullopt;
    }
};

// Sales less expenses, kept exact in Currency where that is possible. When the expenses or the
// difference do not fit its range, the sales are rounded to whole forints and subtracted as
// integers, so a figure is still shown.
QString handedIn(Currency ertek, std::int64_t expenseTotal)
{
    const std::optional<Currency> kiadas = Currency::fromUnits(expenseTotal);
    const std::optional<Currency> diff = kiadas ? Currency::checkedSub(ertek, *kiadas) : std::nullopt;
    if (diff) return ftTotal(*diff);
    return ftTotal(ertek.roundedUnits() - expenseTotal); // both far inside 64 bits
}

bool isNameColumn(int column) { return column == ColMegnevezes || column == ColEgyseg; }

// The sort keys are made once per product and stand in product order, not in showing order. The
// numbers in order pick their key, so each must be a valid index into products. The locale is
// fixed, which keeps the order the same whatever the system's language is.
void sortByCollation(const QList<KeszletRekord>& products, QList<int>& order, int column)
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(products.size());
    for (qsizetype i = 0; i < products.size(); ++i)
        keys.push_back(collator.sortKey(cellText(products.at(i), int(i + 1), column)));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
}

// The longer of two texts, the first when they are as long.
const QString& longer(const QString& a, const QString& b) { return b.size() > a.size() ? b : a; }

// The field a figure column shows; none for the other columns.
Currency KeszletRekord::*figureField(int column)
{
    switch (column) {
    case ColNyito: return &KeszletRekord::NyitoKeszlet;
    case ColVetelezes: return &KeszletRekord::Vetelezes;
    case ColOsszesen: return &KeszletRekord::Osszesen;
    case ColMarad: return &KeszletRekord::Maradvany;
    case ColFogyas: return &KeszletRekord::Fogyas;
    case ColEgysar: return &KeszletRekord::Egysegar;
    case ColErtek: return &KeszletRekord::Ertek;
    case ColMinimum: return &KeszletRekord::Minimum;
    default: return nullptr;
    }
}

Currency figure(const KeszletRekord& rec, int column)
{
    const auto field = figureField(column);
    return field ? rec.*field : Currency();
}

bool isFigureColumn(int column) { return figureField(column) != nullptr; }

} // namespace

QString columnHeader(int column)
{
    return validColumn(column) ? QString::fromUtf16(Columns[column].header) : QString();
}

ColumnAlign columnAlignment(int column)
{
    return validColumn(column) ? Columns[column].align : ColumnAlign::Left;
}

QString widestText(int column)
{
    switch (column) {
    case ColMegnevezes: return QString();
    case ColEgyseg: return QStringLiteral("üveg"); // a usual unit; a longer one is cut
    case ColDatum: return shortDate(QDate(2028, 8, 28));
    case ColErtek: return padLeft(QStringLiteral("1 234 567,89"), ValueWidth);
    case ColRec: return padLeft(QStringLiteral("99999"), RecWidth);
    default: break;
    }
    return validColumn(column) ? padLeft(QStringLiteral("123 456,78"), NumberWidth) : QString();
}

// Texts, date, consumption, value and record number have their own cases; the remaining figure
// columns share the last line. An unknown column falls through to an empty text.
QString cellText(const KeszletRekord& rec, int recNo, int column)
{
    switch (column) {
    case ColMegnevezes: return rec.Megnevezes.trimmed();
    case ColEgyseg: return rec.Egyseg.trimmed();
    case ColDatum: return intakeDate(rec);
    case ColFogyas: return oszlopSzovegExactZero(rec.Fogyas, NumberWidth);
    case ColErtek: return oszlopSzoveg(rec.Ertek, ValueWidth);
    case ColRec: return padLeft(QString::number(recNo), RecWidth);
    default: break;
    }
    return isFigureColumn(column) ? oszlopSzoveg(figure(rec, column), NumberWidth) : QString();
}

std::optional<Currency> cellFigure(const KeszletRekord& rec, int column)
{
    return isFigureColumn(column) ? std::optional(figure(rec, column)) : std::nullopt;
}

SheetRow rowTexts(const KeszletRekord& rec, int recNo)
{
    SheetRow row;
    for (int c = 0; c < ColumnCount; ++c) row[c] = cellText(rec, recNo, c);
    return row;
}

SheetRow longestTexts(const QList<KeszletRekord>& products)
{
    SheetRow longest;
    if (products.isEmpty()) return longest;
    const int n = int(products.size());
    // The first product of the largest and of the lowest figure of each
    // column, in one pass over the sheet (a reload after every row save).
    std::array<qsizetype, ColumnCount> largest{}, lowest{};
    // Both start from the first product, and the strict comparisons below keep the earliest of
    // equal figures. For 5, 120, -300, -300 the largest is at index 1 and the lowest at index 2.
    // Columns without a figure hold zero here and are skipped.
    std::array<Currency, ColumnCount> most{}, least{};
    std::array<Currency KeszletRekord::*, ColumnCount> fields{};
    for (int c = 0; c < ColumnCount; ++c) {
        fields[c] = figureField(c);
        most[c] = least[c] = figure(products.at(0), c);
    }
    for (qsizetype i = 1; i < n; ++i) {
        const KeszletRekord& rec = products.at(i);
        for (int c = 0; c < ColumnCount; ++c) {
            if (!fields[c]) continue;
            const Currency v = rec.*fields[c];
            if (v > most[c]) {
                most[c] = v;
                largest[c] = i;
            }
            if (v < least[c]) {
                least[c] = v;
                lowest[c] = i;
            }
        }
    }
    for (int c = 0; c < ColumnCount; ++c)
        if (isFigureColumn(c))
            longest[c] = longer(cellText(products.at(largest[c]), int(largest[c] + 1), c),
                                cellText(products.at(lowest[c]), int(lowest[c] + 1), c));
    // Lengths are compared on trimmed views of the stored text, so only the winning unit is turned
    // into a cell text.
    qsizetype unit = 0;
    qsizetype unitLength = QStringView(products.at(0).Egyseg).trimmed().size();
    for (qsizetype i = 1; i < n; ++i) {
        const qsizetype length = QStringView(products.at(i).Egyseg).trimmed().size();
        if (length > unitLength) {
            unit = i;
            unitLength = length;
        }
    }
    longest[ColEgyseg] = cellText(products.at(unit), int(unit + 1), ColEgyseg);
    for (qsizetype i = 0; i < n && longest[ColDatum].size() <= 1; ++i)
        longest[ColDatum] = longer(longest[ColDatum], cellText(products.at(i), int(i + 1), ColDatum));
    // Record numbers grow down the list, so the last one has the most digits.
    longest[ColRec] = cellText(products.at(n - 1), n, ColRec);
    return longest;
}

// The sales total sums the stored values, while the stock value is worked out anew as remainder ×
// price. The two overflow independently: a stock value too large leaves the sales label and the
// amount to hand in as figures.
Sheet buildSheet(QList<KeszletRekord> products, const FileResult<std::int64_t>& expenseTotal)
{
    Sheet sheet;
    RunningTotal ertek;
    RunningTotal keszletertek;
    int withIntake = 0;
    for (const KeszletRekord& rec : std::as_const(products)) { // shared with the caller: no copy
        if (intakeCounts(rec)) ++withIntake;
        ertek.add(rec.Ertek);
        keszletertek.add(Currency::checkedMul(rec.Maradvany, rec.Egysegar));
    }
    SheetLabels& l = sheet.labels;
    // The count is taken while products still holds the records; the list is moved into the sheet
    // only at the end.
    l.tetelNo = QString::number(products.size());
    l.vetelezesDb = withIntake > 0 ? QString::number(withIntake) : QString();
    l.ertek = ertek.sum ? ftLabel(*ertek.sum) : tooLargeLabel();
    l.keszletertek = keszletertek.sum ? stockValueLabel(*keszletertek.sum) : tooLargeLabel();
    if (expenseTotal) {
        l.kiadas = ftTotal(*expenseTotal);
        l.leadott = ertek.sum ? handedIn(*ertek.sum, *expenseTotal) : tooLargeLabel();
    } else {
        // A figure without the expenses would tell the worker a wrong amount to hand in.
        l.kiadas = l.leadott = unreadableLabel();
        const FileError& failure = expenseTotal.error();
        l.kiadasFailure = QStringLiteral("A kiadások nem olvashatók: ") + QDir::toNativeSeparators(failure.file);
        if (!failure.reason().isEmpty()) l.kiadasFailure += QStringLiteral(" (") + failure.reason() + u')';
    }
    sheet.totalsOverflowed = !ertek.sum || !keszletertek.sum;
    sheet.closingDue = closingDue(ertek.sum);
    sheet.products = std::move(products);
    return sheet;
}

QString tooLargeLabel() { return QStringLiteral("túl nagy"); }

QString unreadableLabel() { return QStringLiteral("nem olvasható"); }

// Measured on minus 999 999 999 forints, so that the sign has room too. Width here means the
// number of characters, and the first of equally long captions is returned.
QString widestTotal(SheetTotal total)
{
    const Currency largest = -*Currency::fromUnits(999'999'999);
    QStringList captions{total == SheetTotal::Ertek ? stockValueLabel(largest) : ftTotal(largest), tooLargeLabel()};
    if (total == SheetTotal::Kiadas) captions.append(unreadableLabel());
    return *std::max_element(captions.cbegin(), captions.cend(),
                             [](const QString& a, const QString& b) { return a.size() < b.size(); });
}

// A total of 0,99 is not due and 1,00 is. An unknown total counts as due, so an overflow cannot
// pass for a day without sales.
bool closingDue(const std::optional<Currency>& valueTotal)
{
    // ftLabel shows an amount from one forint up.
    return !valueTotal || *valueTotal >= Currency::fromRaw(Currency::Scale);
}

namespace {

template <typename ExpenseTotal>
Sheet loadSheetWith(ExpenseTotal expenseTotal)
{
    // A product file too large to be one is named to the worker; an
    // otherwise unreadable one shows what could be read, as before.
    auto exact = readProductsExact(dataRoot());
    // The error is looked at only when the exact reading failed. A true result leads to a sheet
    // without products, whose sales total is zero, but the expenses are still read and shown.
    const bool tooLarge = !exact && reportTooLarge(exact.error());
    const FileResult<std::int64_t> expenses = expenseTotal();
    if (tooLarge) return buildSheet({}, expenses);
    return buildSheet(exact ? std::move(*exact) : readProducts(dataRoot()), expenses);
}

} // namespace

Sheet loadSheet()
{
    return loadSheetWith([] { return cashTotal(dataRoot(), CashBook::Kiadasok); });
}

// The cache is only borrowed for the duration of the call; the caller keeps it between loads for
// it to save any reading.
Sheet loadSheet(CashTotalCache& expenses)
{
    return loadSheetWith([&expenses] { return expenses.total(dataRoot(), CashBook::Kiadasok); });
}

// Rearranges the order it is given instead of starting from record order, so earlier sorts survive
// among equal texts: sorting by name and then by unit leaves the names in order within each unit.
// A column that does not exist leaves the order as it was.
void sortOrder(const QList<KeszletRekord>& products, QList<int>& order, int column)
{
    if (!validColumn(column)) return;
    if (isNameColumn(column)) {
        sortByCollation(products, order, column);
        return;
    }
    // Held by product index, so the texts stay matched to their products while order is being
    // rearranged.
    QList<QString> texts;
    texts.reserve(products.size());
    for (qsizetype i = 0; i < products.size(); ++i) texts.append(cellText(products.at(i), int(i + 1), column));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return texts.at(a) < texts.at(b); });
}

QList<int> recordOrder(qsizetype count)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace pultavo::stock
