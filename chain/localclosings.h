#pragma once
// The venue's closings as the chain sends them: every closing file of every
// year folder, known by its key and fingerprinted (the file's SHA-256, and
// that of what goes with it: the cash handed in at it and the cash book's
// totals before it); and one closing read whole into what the central
// store keeps of it: its records, and the sums the report reads (the sales
// value, and the shortage and surplus values the shift account finds).

#include "closingkey.h"
#include "sidefiles.h"

#include "closing/archivelist.h"
#include "closing/handedin.h"
#include "core/currency.h"
#include "core/records.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QTime>
#include <optional>

namespace pultavo::chain {

// What goes with a closing.
struct Extras {
    QList<closing::HandedInRecord> handedIn; // in the order recorded
    std::optional<CashTotals> cash;
    QByteArray sha256() const;
};

// The extras of every closing that has any, from atadott.dat and the cash
// side file; a failure when either is there and cannot be read.
FileResult<QHash<ClosingKey, Extras>> readExtras(const DataRoot& root);

struct LocalClosing {
    ClosingKey key;
    Fingerprint fingerprint;
};

struct LocalScan {
    QList<LocalClosing> closings;  // the closings read whole
    QList<ClosingKey> unreadable;  // there, but not readable (or cut inside a record): left alone
    QList<int> unlistedYears;      // year folders that could not be listed: they delete nothing
};

// Reads and fingerprints every closing of the program directory.
LocalScan scanLocal(const DataRoot& root, const QHash<ClosingKey, Extras>& extras);

// A closing as the central store keeps it.
struct ClosingPayload {
    ClosingKey key;
    Fingerprint fingerprint;
    QString worker;               // from the file name, trimmed
    std::optional<QDate> date;    // the day entered at the closing
    std::optional<int> month;
    std::optional<QTime> clock;
    int napok = 0;
    QList<ZarasRekord> records;
    Currency sales;               // the sum of Ertek
    Currency shortage;            // stock missing at its prices
    Currency surplus;             // stock that appeared (zero or below)
    Extras extras;
};

// Pure: a closing file's bytes into its payload; nothing when the bytes
// end inside a record (a closing cut short is no closing to count).
std::optional<ClosingPayload> buildPayload(const ClosingKey& key, const QByteArray& bytes, const Extras& extras);
// Reads the closing's file; nothing when it is missing, unreadable or cut.
std::optional<ClosingPayload> readPayload(const DataRoot& root, const ClosingKey& key, const Extras& extras);

} // namespace pultavo::chain
