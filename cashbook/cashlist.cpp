/*
 * Picks the records with an amount above zero, totals them, and formats a line when it is asked
 * for. CashLines owns the records and an index list that maps a line's position to its record;
 * text, record number and entry all go through that list. The day name is read back from the text
 * of a finished line.
 */
#include "cashlist.h"

#include "core/numtext.h"

namespace pultavo::cashbook {

namespace {
constexpr int DateWidth = 10;
constexpr int AmountWidth = 7;
} // namespace

QString listLine(const CashEntry& entry, int rec, int descriptionWidth)
{
    // The true arguments cut a longer date or description, which keeps the columns in place and
    // the date within the first 10 characters that dayName reads. Amount 1500 is padded to 7
    // characters.
    return entry.Datum.leftJustified(DateWidth, u' ', true) + QStringLiteral("    ")
           + padLeft(QString::number(entry.Osszeg), AmountWidth) + QStringLiteral("  ")
           + entry.Leiras.leftJustified(descriptionWidth, u' ', true) + QStringLiteral("      ")
           + QString::number(rec);
}

CashLines::CashLines(CashRecords records) : records_(std::move(records))
{
    // Only the amounts are read here: they choose the lines and make the total.
    for (int i = 0; i < records_.size(); ++i) {
        const std::int32_t osszeg = records_.amountAt(i);
        if (osszeg <= 0) continue;
        live_.append(i);
        // Summed in 64 bits: two amounts of 2147483647 would already overflow 32.
        total_ += osszeg;
    }
}

QString CashLines::text(qsizetype i) const
{
    if (i < 0 || i >= live_.size()) return {};
    return listLine(entry(i), rec(i), cashDescriptionWidth(records_.book()));
}

// Index 0 in live_ is record 1. A position outside the list gives 0, which the commands take as no
// selection.
int CashLines::rec(qsizetype i) const { return i < 0 || i >= live_.size() ? 0 : live_.at(i) + 1; }

Listing buildListing(CashRecords records)
{
    Listing listing;
    // Has to be asked before the records are moved away on the next line.
    listing.hasRecords = !records.isEmpty();
    listing.lines = CashLines(std::move(records));
    listing.total = listing.lines.total();
    return listing;
}

std::optional<QString> dayName(const QString& line)
{
    const std::optional<QDate> date = parseShortDate(line.left(DateWidth));
    if (!date) return std::nullopt;
    // QDate counts Monday as 1 and Sunday as 7.
    static const char* const Names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};
    return QString::fromUtf8(Names[date->dayOfWeek() - 1]);
}

} // namespace pultavo::cashbook
