/*
 * Fingerprints the closing files on disk and turns a single one into the payload for the central
 * store. Both scanLocal and readPayload take the extras, because their hash is the second half of
 * each fingerprint. scanLocal keeps only the hashes; readPayload reads the file again and hands
 * the bytes to buildPayload, which decodes the records and lets the shift account work out the
 * sums.
 */
#include "localclosings.h"

#include "closing/closingfiles.h"
#include "closing/shiftaccount.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <cerrno>

namespace pultavo::chain {

namespace {

QByteArray sha256Of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// A closing's bytes; nothing when it cannot be read, or when it is cut
// inside a record (the shift account does not count it either).
std::optional<QByteArray> closingBytes(const DataRoot& root, const ClosingKey& key)
{
    const std::optional<QString> path = closing::closingPath(root, closing::entryOf(key.year, key.fileName));
    // QFileInfo gives a missing file the size 0, which passes the length test, so it is the read
    // that has to turn it down.
    if (!path || QFileInfo(*path).size() % ZarasRekord::Size != 0) return std::nullopt;
    return closing::readExistingClosingBytes(*path).optional();
}

} // namespace

QByteArray Extras::sha256() const
{
    // The separators keep 1 and 23 apart from 12 and 3: |1|23 against |12|3. Totals that are
    // present add text even when zero, so they differ from having no totals. The order of the
    // records changes the hash too.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const closing::HandedInRecord& r : handedIn) hash.addData(r.toBytes());
    if (cash)
        hash.addData(QStringLiteral("|%1|%2|%3").arg(cash->expenses).arg(cash->revenues).arg(cash->invoices).toUtf8());
    return hash.result();
}

FileResult<QHash<ClosingKey, Extras>> readExtras(const DataRoot& root)
{
    QHash<ClosingKey, Extras> out;
    const closing::HandedInFile handedIn = closing::readHandedIn(root);
    // With half the extras a closing would be fingerprinted as if its hand-ins had gone, so the
    // whole read fails. EIO stands as a general cause.
    if (handedIn.unreadable) return FileError{FileError::Operation::Read, handedIn.path, EIO, QString()};
    for (const closing::HandedInRecord& r : handedIn.records) out[{r.year, r.fileName}].handedIn.append(r);
    const FileResult<QHash<ClosingKey, CashTotals>> cash = readClosingCash(root);
    if (!cash) return cash.error();
    for (auto it = cash->begin(); it != cash->end(); ++it) out[it.key()].cash = it.value();
    return out;
}

LocalScan scanLocal(const DataRoot& root, const QHash<ClosingKey, Extras>& extras)
{
    LocalScan scan;
    for (const int year : closing::closingYears(root)) {
        const closing::ClosingsList list =
            closing::yearClosings(root, QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
        if (list.failed) {
            scan.unlistedYears.append(year);
            continue;
        }
        for (const closing::ClosingEntry& entry : list.entries) {
            const ClosingKey key{year, entry.fileName};
            const std::optional<QByteArray> bytes = closingBytes(root, key);
            if (!bytes) {
                scan.unreadable.append(key);
                continue;
            }
            // A closing missing from extras gets an empty Extras here, whose hash is that of no
            // data.
            scan.closings.append({key, {sha256Of(*bytes), extras.value(key).sha256()}});
        }
    }
    return scan;
}

std::optional<ClosingPayload> buildPayload(const ClosingKey& key, const QByteArray& bytes, const Extras& extras)
{
    // Empty bytes pass and give no records. The loop below relies on the exact multiple, or its
    // last step would read beyond the end.
    if (bytes.size() % ZarasRekord::Size != 0) return std::nullopt;
    ClosingPayload p;
    p.key = key;
    p.fingerprint = {sha256Of(bytes), extras.sha256()};
    p.extras = extras;
    const closing::ClosingEntry entry = closing::entryOf(key.year, key.fileName);
    closing::Closing closing{entry, {}};
    closing.records.reserve(bytes.size() / ZarasRekord::Size);
    SharedTexts shared;
    for (qsizetype off = 0; off < bytes.size(); off += ZarasRekord::Size)
        closing.records.append(ZarasRekord::fromBytes(bytes.constData() + off, shared));
    // Copied before closing is moved into the shift account below.
    p.records = closing.records;
    p.date = entry.date();
    p.clock = entry.time();
    // The shift account's reading of the closing: its worker, month, days,
    // sales and shortages, so that the report and the account agree.
    const closing::ShiftYear year = closing::analyseShifts(key.year, {closing::ReadClosing{entry, std::move(closing)}}, {});
    const closing::ClosingFacts& facts = year.closings.first();
    p.worker = facts.worker;
    p.month = facts.month;
    p.napok = facts.days;
    p.sales = facts.sales;
    p.shortage = facts.shortageValue;
    p.surplus = facts.surplusValue;
    return p;
}

std::optional<ClosingPayload> readPayload(const DataRoot& root, const ClosingKey& key, const Extras& extras)
{
    // The fingerprint comes from this read, not from an earlier scan, so it matches the records in
    // the payload even if the file has changed since.
    const std::optional<QByteArray> bytes = closingBytes(root, key);
    if (!bytes) return std::nullopt;
    return buildPayload(key, *bytes, extras);
}

} // namespace pultavo::chain
