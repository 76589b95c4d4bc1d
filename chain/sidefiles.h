#pragma once
// The venue's own record of its part in the chain, two text files beside
// Pultavo.ini (UTF-8, one closing a line, its fields split by tabs, the
// file name percent-encoded):
//
//   kozpont-penztar.txt  the cash book's totals as they stood right before
//                        each closing (the closing may empty the expenses),
//                        appended at every completed closing:
//                        year, file name, expenses, revenues, invoices (forints)
//   kozpont-allapot.txt  what the central store held of this venue after the
//                        last send: year, file name, the SHA-256 of the file
//                        and of what went with it. It only counts, while the
//                        server cannot be reached, the closings that wait;
//                        when the server answers, its own list is what counts.

#include "closingkey.h"

#include "core/fileops.h"
#include "core/paths.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::chain {

struct CashTotals {
    std::int64_t expenses = 0; // kiadasok.dat
    std::int64_t revenues = 0; // bevetele.dat
    std::int64_t invoices = 0; // Elvitel.dat
    bool operator==(const CashTotals&) const = default;
};

// The cash book's totals now: the sum of every entry of each file; the
// failure of a book that is there and cannot be read, never a zero for it.
FileResult<CashTotals> cashTotalsNow(const DataRoot& root);

// Around a closing: the totals taken before it when the venue is in a
// chain (nothing otherwise), and noted for the closing once it completed.
// A failure to read them must stop the closing: its totals would be wrong.
FileResult<std::optional<CashTotals>> cashBeforeClosing(const DataRoot& root);
void afterClosing(const DataRoot& root, const std::optional<CashTotals>& before, const ClosingKey& closing);

QString cashFilePath(const DataRoot& root);
// Appends the totals of a closing just made; a failure when the line cannot
// be written (the closing stands all the same).
FileStatus recordClosingCash(const DataRoot& root, const ClosingKey& closing, const CashTotals& totals);
// Every closing's totals; a closing recorded twice keeps its last line, a
// line that makes no sense is passed over. A failure when the file is there
// and cannot be read.
FileResult<QHash<ClosingKey, CashTotals>> readClosingCash(const DataRoot& root);

// What identifies the contents sent of a closing.
struct Fingerprint {
    QByteArray sha256;  // of the closing file
    QByteArray extras;  // of the handed-in cash and the cash book totals sent with it
    bool operator==(const Fingerprint&) const = default;
};
using SentState = QHash<ClosingKey, Fingerprint>;

QString statePath(const DataRoot& root);
// A failure when the file is there but cannot be read; a missing file is an empty state.
FileResult<SentState> readSentState(const DataRoot& root);
FileStatus writeSentState(const DataRoot& root, const SentState& state);

// The lines of both files: the encoding of a key's file name.
QString encodeName(const QString& fileName);
std::optional<QString> decodeName(const QString& text);

} // namespace pultavo::chain
