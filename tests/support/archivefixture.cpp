/*
 * Builds closing records and a user file for tests and writes them under the current data root.
 * The record builders only return values, while the writers replace a file's whole content through
 * TypedRecordFile, so a test's data root has to be set before a writer is called.
 */
#include "support/builders.h"
#include "support/archivefixture.h"

#include "access/users.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/recordfile.h"

#include <QDir>

namespace pultavo::test {

ZarasRekord zar(const QString& name, double osszesen, double maradvany, double fogyas, double egysegar,
                double ertek, std::int16_t napok)
{
    ZarasRekord r;
    r.Megnevezes = name;
    r.NyitoKeszlet = cur(osszesen);
    r.Osszesen = cur(osszesen);
    r.Maradvany = cur(maradvany);
    r.Fogyas = cur(fogyas);
    r.Egysegar = cur(egysegar);
    // A negative ertek, the default, means consumption times unit price: 6 at 100 stores 600. Zero
    // is stored as given.
    r.Ertek = cur(ertek < 0 ? fogyas * egysegar : ertek);
    r.Dolgozo = QStringLiteral("Csapos");
    r.Napok = napok;
    return r;
}

ZarasRekord sold(const QString& name, double fogyas, double egysegar, std::int16_t napok)
{
    // With the total fixed at 20, a consumption of 6 leaves 14; above 20 the remainder turns
    // negative.
    return zar(name, 20, 20 - fogyas, fogyas, egysegar, -1, napok);
}

QString writeClosing(const QString& year, const QString& name, const QList<ZarasRekord>& records)
{
    QDir(dataRoot().programDir()).mkpath(year);
    const QString path = dataRoot().programDir() + u'/' + year + u'/' + name;
    TypedRecordFile<ZarasRekord>(path).replaceAll(records);
    return path;
}

QStringList writeNightShift()
{
    const auto made = [](ZarasRekord r, int day) {
        r.ZarasDatum = toOleDate(QDate(2026, 3, day));
        return r;
    };
    const QStringList names{"Kati03052200.zar", "Jani03050200.zar", "Kati03062200.zar"};
    writeClosing("2026", names.at(0), {made(zar("Sör", 10, 4, 6), 5)});
    // The name carries 0305 but the record is dated 6 March, the day that 02:00 falls on.
    writeClosing("2026", names.at(1), {made(zar("Sör", 4, 2, 2), 6)});
    writeClosing("2026", names.at(2), {made(zar("Sör", 2, 1, 1), 6)});
    return names;
}

void writeUsers(const QStringList& names)
{
    QList<FelhasznaloRekord> recs;
    for (const QString& name : names) {
        FelhasznaloRekord r;
        r.Nev = name;
        // The list is still empty only for the first name, so record 1 alone gets 4321.
        r.Jelszo = recs.isEmpty() ? 4321 : 11;
        recs.append(r);
    }
    TypedRecordFile<FelhasznaloRekord>(access::usersFilePath(dataRoot())).replaceAll(recs);
}

} // namespace pultavo::test
