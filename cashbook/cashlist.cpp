#include "cashlist.h"

#include "core/numtext.h"

namespace pultavo::cashbook {

namespace {
constexpr int DateWidth = 10;
constexpr int AmountWidth = 7;
} // namespace

QString listLine(const CashEntry& entry, int rec, int leirasWidth)
{
    return entry.Datum.leftJustified(DateWidth, u' ', true) + QStringLiteral("    ")
           + padLeft(QString::number(entry.Osszeg), AmountWidth) + QStringLiteral("  ")
           + entry.Leiras.leftJustified(leirasWidth, u' ', true) + QStringLiteral("      ")
           + QString::number(rec);
}

std::optional<QStringList> splitListLine(const QString& line)
{
    if (line.size() <= DateWidth) return std::nullopt;
    const QString date = line.left(DateWidth).trimmed();
    const QString rest = line.mid(DateWidth).trimmed();
    const qsizetype amountEnd = rest.indexOf(u' ');
    const qsizetype recStart = rest.lastIndexOf(u' ');
    if (amountEnd < 0 || recStart < amountEnd) return std::nullopt;
    return QStringList{date, rest.left(amountEnd), rest.mid(amountEnd, recStart - amountEnd).trimmed(),
                       rest.mid(recStart + 1)};
}

QStringList listLineHeadings()
{
    return {QStringLiteral("Dátum"), QStringLiteral("Összeg"), QStringLiteral("Leírás"),
            QStringLiteral("rec")};
}

Listing buildListing(const QList<CashEntry>& entries, int leirasWidth)
{
    Listing listing;
    listing.hasRecords = !entries.isEmpty();
    for (int i = 0; i < entries.size(); ++i) {
        const CashEntry& e = entries[i];
        if (e.Osszeg <= 0) continue;
        listing.lines.append(CashLine{listLine(e, i + 1, leirasWidth), i + 1});
        listing.total += e.Osszeg;
    }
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
