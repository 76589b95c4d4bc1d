/*
 * Gives each test venue its own temporary program, work and system folders and runs the chain's
 * sending against them. Closings are written as raw record bytes into year folders, and the key
 * that writeClosing returns leads back to the file for closingPath and removeClosing. Sending
 * passes the venue's own root along, so use() matters only to code that reads the global data
 * root.
 */
#include "support/chainfixture.h"

#include "closing/closingfiles.h"
#include "core/paths.h"

#include <QDir>
#include <QFile>

namespace pultavo::test {

namespace {

Currency cur(double v) { return *Currency::fromDouble(v); }

} // namespace

ZarasRekord product(const QString& name, double osszesen, double maradvany, double fogyas, double egysegar,
                    double vetelezes)
{
    ZarasRekord r;
    r.Megnevezes = name;
    r.Vetelezes = cur(vetelezes);
    // The total already includes the intake: 20 with an intake of 5 opens at 15.
    r.NyitoKeszlet = cur(osszesen - vetelezes);
    r.Osszesen = cur(osszesen);
    r.Maradvany = cur(maradvany);
    r.Fogyas = cur(fogyas);
    r.Egysegar = cur(egysegar);
    r.Ertek = r.Fogyas * r.Egysegar;
    if (vetelezes != 0) r.VetelezesDatum = 46086.5; // 2026-03-05 12:00
    return r;
}

QList<ZarasRekord> closingOf(int seed)
{
    QList<ZarasRekord> records;
    for (int i = 0; i < 6; ++i) {
        const double total = 20 + (seed + i) % 7;
        const double sold = (seed * 3 + i) % 5;
        // A gap of 1 is missing stock and -2 is stock that appeared; a multiple of both 4 and 9
        // counts as missing. Seed 1, row 3: total 24, sold 1, gap 1, so 22 remain at a price of
        // 181.
        const double gap = (seed + i) % 4 == 0 ? 1 : ((seed + i) % 9 == 0 ? -2 : 0);
        records.append(product(QStringLiteral("Termék %1").arg(i), total, total - sold - gap, sold, 150 + 10 * i + seed % 3));
    }
    return records;
}

Venue::Venue()
{
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    QDir(dir_.path()).mkpath(QStringLiteral("work"));
    QDir(dir_.path()).mkpath(QStringLiteral("system"));
    QFile ini(programDir() + QStringLiteral("/Pultavo.ini"));
    if (ini.open(QIODevice::WriteOnly)) ini.write("[Belepes]\nAlapJelszo=979\n");
}

DataRoot Venue::root() const { return DataRoot(programDir(), workingDir(), systemDir()); }

void Venue::use() const { setDataRoot(root()); }

chain::ClosingKey Venue::writeClosing(int year, const QString& fileName, QList<ZarasRekord> records, int napok)
{
    const QString folder = programDir() + u'/' + QString::number(year);
    QDir().mkpath(folder);
    // The worker comes from the file name and overwrites Dolgozo in every record; a name that
    // yields no worker leaves it empty.
    const QString worker = closing::writtenWorker(fileName).value_or(QString());
    QByteArray bytes;
    for (ZarasRekord& r : records) {
        r.Dolgozo = worker;
        r.Napok = std::int16_t(napok);
        bytes += r.toBytes();
    }
    QFile f(folder + u'/' + fileName);
    // Truncating makes a second write under the same key replace the earlier closing.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return {year, fileName};
}

QString Venue::closingPath(const chain::ClosingKey& key) const
{
    return programDir() + u'/' + QString::number(key.year) + u'/' + key.fileName;
}

void Venue::removeClosing(const chain::ClosingKey& key) const { QFile::remove(closingPath(key)); }

void Venue::join(const chain::CentralSettings& settings) const
{
    if (!chain::writeCentralSettings(root(), settings)) qWarning("the venue's settings were not written");
}

chain::SendResult Venue::send(const chain::SendHooks& hooks) const
{
    // The settings are read again at each call, so a join between two sends counts for the second.
    return chain::sendToCentral(root(), *chain::readCentralSettings(root()), hooks);
}

chain::SendResult Venue::send(const chain::CentralSettings& settings, const chain::SendHooks& hooks) const
{
    return chain::sendToCentral(root(), settings, hooks);
}

int Venue::waiting() const { return chain::waitingOffline(root(), *chain::readCentralSettings(root())); }

} // namespace pultavo::test
