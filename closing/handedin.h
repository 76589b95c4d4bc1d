#pragma once
// The cash a worker hands in at the end of a shift, recorded after the daily
// closing when the venue asks for it. The records lie in a side file of the
// program folder, atadott.dat, one fixed record a closing, appended through
// the file layer; the closing files themselves are never touched.
//
// A later report (a central one as well) reads them with readHandedIn() and
// matches a record to its closing by year and file name:
//
//     const HandedInFile file = readHandedIn(root);
//     for (const HandedInRecord& r : file.records)
//         use(r.year, r.fileName, r.worker, r.expected, r.handedIn);
//
// The option that asks for the amount is stored in Pultavo.ini,
// [Elszamolas] AtadottKeszpenz=1; it is off when missing.

#include "core/currency.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::closing {

// One record of atadott.dat, 94 bytes, little-endian:
//   0  int16     the year folder of the closing
//   2  40 bytes  the closing's file name, code page 1250, padded with blanks
//  42  28 bytes  the worker, likewise
//  70  int64     the expected cash (lbLeadott at the closing) as a Currency
//                raw value; the lowest int64 when it could not be computed
//  78  int64     the cash handed in, whole forints, not below zero
//  86  double    when it was recorded, an OLE date
struct HandedInRecord {
    static constexpr int Size = 94;
    int year = 0;
    QString fileName;
    QString worker;
    std::optional<Currency> expected;
    std::int64_t handedIn = 0;
    double recorded = 0;

    QByteArray toBytes() const;
    // Nothing for bytes that make no record: a year outside 1..9999, a file
    // name that is empty or holds a path separator, an amount below zero.
    static std::optional<HandedInRecord> fromBytes(const char* data);
};

struct HandedInFile {
    QList<HandedInRecord> records; // the sound records, in file order
    QList<int> broken;             // the record numbers (from 1) that make no record, a cut last one included
    bool unreadable = false;       // the file is there but cannot be read
    QString path;                  // the file read (empty for records made otherwise)
};

QString handedInPath(const DataRoot& root);
// A missing file holds no records.
HandedInFile readHandedIn(const DataRoot& root);
// Appends a record after the last whole one (a cut record left by a failed
// write is written over) and syncs the file; the failure when that fails,
// the file then cut back to its old length (or, when even that fails, the
// failure says the record may have been stored).
FileStatus appendHandedIn(const DataRoot& root, const HandedInRecord& record);

// The expected cash as the main window shows it under "Leadott összeg": the
// sales value of the sheet less the expenses; nothing when too large.
std::optional<Currency> expectedCash(Currency salesValue, std::int64_t expenses);

// The venue's choice: ask for the handed-in cash after each closing; the
// failure when Pultavo.ini is there and cannot be read.
FileResult<bool> askHandedInCash(const DataRoot& root);
// Stores the choice in Pultavo.ini (the rest of the file kept as it is),
// replacing the file whole through the file layer; the failure when that fails.
FileStatus setAskHandedInCash(const DataRoot& root, bool on);

// Reads a typed amount: whole forints, blanks grouping the digits allowed,
// not below zero; nothing for anything else.
std::optional<std::int64_t> readForints(const QString& text);

} // namespace pultavo::closing
