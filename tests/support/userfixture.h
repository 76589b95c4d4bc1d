/*
 * Builds user records and writes them one after another as the whole users.dat of the current data
 * root. The text form is turned into records and passed to the record form, which does the
 * writing. A TestEnv must be alive, because the path comes from the global data root.
 */
#pragma once
// Writes users.dat of a test's program folder from "name:password" texts;
// an empty text stands for an all-zero record.

#include "core/paths.h"
#include "core/records.h"
#include "support/testenv.h"

#include <QStringList>

namespace pultavo::test {

inline FelhasznaloRekord user(const QString& name, std::int32_t password,
                              std::array<std::int16_t, FelhasznaloRekord::JogokSzama> jogok = {})
{
    FelhasznaloRekord rec;
    rec.Nev = name;
    rec.Jelszo = password;
    rec.Jogok = jogok;
    return rec;
}

inline QString usersPath() { return dataRoot().inProgramDir(QString::fromLatin1(UsersDat)); }

inline void writeUsers(const QList<FelhasznaloRekord>& records)
{
    QByteArray bytes;
    for (const FelhasznaloRekord& rec : records) bytes += rec.toBytes();
    TestEnv::writeBytes(usersPath(), bytes);
}

inline void writeUsers(const QStringList& namesAndPasswords)
{
    QList<FelhasznaloRekord> records;
    for (const QString& entry : namesAndPasswords) {
        // The last colon separates the two, so "A:B:7" gives the name "A:B" and the password 7.
        // Any text without a colon becomes a default record, which keeps its place in the file. A
        // password that is not a number becomes 0.
        const qsizetype colon = entry.lastIndexOf(u':');
        records.append(colon < 0 ? FelhasznaloRekord{}
                                 : user(entry.left(colon), entry.mid(colon + 1).toInt()));
    }
    writeUsers(records);
}

} // namespace pultavo::test
