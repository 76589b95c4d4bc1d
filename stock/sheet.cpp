#include "sheet.h"

#include "core/cashfile.h"
#include "core/hibauzenet.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace pultavo::sheet {

namespace {

constexpr int NumberWidth = 9;
constexpr int ValueWidth = 11;
constexpr int RecWidth = 5;
const QString Blank = QStringLiteral(" ");

struct ColumnInfo {
    const char16_t* header;
    Align align;
};

constexpr ColumnInfo Columns[ColumnCount] = {
    {u"Megnevezés", Align::Left}, {u"Egys.", Align::Left},    {u"Nyitó", Align::Right},
    {u"Vételezés", Align::Right}, {u"Dátum", Align::Centre},  {u"Összesen", Align::Right},
    {u"Marad", Align::Right},     {u"Fogyás", Align::Right},  {u"Egys.ár", Align::Right},
    {u"Érték", Align::Right},     {u"Minimum", Align::Right}, {u"rec", Align::Right},
};

bool validColumn(int column) { return column >= 0 && column < ColumnCount; }

// The intake column is blank when the intake rounds to 0,00; it counts for
// lbVetelezesDb when it shows a positive amount.
bool intakeShown(const KeszletRekord& rec) { return rec.Vetelezes.roundedRaw(2) != 0; }
bool intakeCounts(const KeszletRekord& rec) { return rec.Vetelezes.roundedRaw(2) > 0; }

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
    std::optional<Currency> sum = Currency();
    void add(std::optional<Currency> amount)
    {
        sum = sum && amount ? Currency::checkedAdd(*sum, *amount) : std::nullopt;
    }
};

QString handedIn(Currency ertek, std::int64_t kiadasTotal)
{
    const std::optional<Currency> kiadas = Currency::fromUnits(kiadasTotal);
    const std::optional<Currency> diff = kiadas ? Currency::checkedSub(ertek, *kiadas) : std::nullopt;
    if (diff) return ftTotal(*diff);
    return ftTotal(ertek.roundedUnits() - kiadasTotal); // both far inside 64 bits
}

bool isNameColumn(int column) { return column == ColMegnevezes || column == ColEgyseg; }

void sortByCollation(QList<Row>& rows, int column)
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const Row& r : rows) keys.push_back(collator.sortKey(r[column]));
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order) sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace

QString header(int column)
{
    return validColumn(column) ? QString::fromUtf16(Columns[column].header) : QString();
}

Align alignment(int column)
{
    return validColumn(column) ? Columns[column].align : Align::Left;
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

Row rowTexts(const KeszletRekord& rec, int recNo)
{
    Row row;
    row[ColMegnevezes] = rec.Megnevezes.trimmed();
    row[ColEgyseg] = rec.Egyseg.trimmed();
    row[ColNyito] = oszlopSzoveg(rec.NyitoKeszlet, NumberWidth);
    row[ColVetelezes] = oszlopSzoveg(rec.Vetelezes, NumberWidth);
    row[ColDatum] = intakeDate(rec);
    row[ColOsszesen] = oszlopSzoveg(rec.Osszesen, NumberWidth);
    row[ColMarad] = oszlopSzoveg(rec.Maradvany, NumberWidth);
    row[ColFogyas] = oszlopSzovegExactZero(rec.Fogyas, NumberWidth);
    row[ColEgysar] = oszlopSzoveg(rec.Egysegar, NumberWidth);
    row[ColErtek] = oszlopSzoveg(rec.Ertek, ValueWidth);
    row[ColMinimum] = oszlopSzoveg(rec.Minimum, NumberWidth);
    row[ColRec] = padLeft(QString::number(recNo), RecWidth);
    return row;
}

int recNumber(const QString& recText)
{
    bool ok = false;
    const int n = recText.trimmed().toInt(&ok);
    return ok ? n : 0;
}

Sheet build(const QList<KeszletRekord>& products, std::int64_t kiadasTotal)
{
    Sheet sheet;
    sheet.rows.reserve(products.size());
    RunningTotal ertek;
    RunningTotal keszletertek;
    int withIntake = 0;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const KeszletRekord& rec = products.at(i);
        sheet.rows.append(rowTexts(rec, int(i + 1)));
        if (intakeCounts(rec)) ++withIntake;
        ertek.add(rec.Ertek);
        keszletertek.add(Currency::checkedMul(rec.Maradvany, rec.Egysegar));
    }
    Labels& l = sheet.labels;
    l.tetelNo = QString::number(sheet.rows.size());
    l.vetelezesDb = withIntake > 0 ? QString::number(withIntake) : QString();
    l.ertek = ertek.sum ? ftLabel(*ertek.sum) : tooLargeLabel();
    l.keszletertek = keszletertek.sum ? stockValueLabel(*keszletertek.sum) : tooLargeLabel();
    l.kiadas = ftTotal(kiadasTotal);
    l.leadott = ertek.sum ? handedIn(*ertek.sum, kiadasTotal) : tooLargeLabel();
    sheet.totalsOverflowed = !ertek.sum || !keszletertek.sum;
    sheet.closingDue = closingDue(ertek.sum);
    return sheet;
}

QString tooLargeLabel() { return QStringLiteral("túl nagy"); }

QString widestTotal(Total total)
{
    const Currency largest = -*Currency::fromUnits(999'999'999);
    const QString text = total == Total::Ertek ? stockValueLabel(largest) : ftTotal(largest);
    return text.size() >= tooLargeLabel().size() ? text : tooLargeLabel();
}

bool closingDue(const std::optional<Currency>& ertekTotal)
{
    // ftLabel shows an amount from one forint up.
    return !ertekTotal || *ertekTotal >= Currency::fromRaw(Currency::Scale);
}

Sheet load()
{
    // A product file too large to be one is named to the worker; an
    // otherwise unreadable one shows what could be read, as before.
    const auto exact = productfile::readAllExact(dataRoot());
    if (!exact && reportTooLarge(exact.error())) return build({}, cashfile::plainTotal(dataRoot(), CashBook::Kiadasok));
    return build(exact ? *exact : productfile::readAll(dataRoot()),
                 cashfile::plainTotal(dataRoot(), CashBook::Kiadasok));
}

void sortRows(QList<Row>& rows, int column)
{
    if (!validColumn(column)) return;
    if (isNameColumn(column)) {
        sortByCollation(rows, column);
        return;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [column](const Row& a, const Row& b) { return a[column] < b[column]; });
}

} // namespace pultavo::sheet
