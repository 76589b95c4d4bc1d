// A year of a busy venue (365 closings of 500 products, about 25 MB): the
// backup archive, the restore of it (read, verified, put back through the
// journal), and `zip -r` from Debian on the same files, in one run.

#include "backup/backup.h"

#include "core/paths.h"
#include "core/records.h"
#include "support/testenv.h"
#include "benchdata/closingyear.h"

#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

using namespace pultavo::bench;

// The data of one benchmark: 365 closings, a sheet of 500 products and two zero-filled files.
// `env` is a member, so it stands before the constructor's body writes through dataRoot().
class Venue {
public:
    Venue()
    {
        QDir(env.programDir()).mkpath(QStringLiteral("2026"));
        const QDate first(2026, 1, 1);
        for (int day = 0; day < Closings; ++day) {
            // Day 0 gives "Pultos01012200.zar" and day 31 "Pultos02012200.zar"; 365 days from 1
            // January stay within 2026, so no name comes twice.
            const QDate d = first.addDays(day);
            test::TestEnv::writeBytes(dataRoot().inProgramDir(QStringLiteral("2026/Pultos%1%2.zar")
                                                       .arg(d.toString(QStringLiteral("MMdd")))
                                                       .arg(QStringLiteral("2200"))),
                                      closingImage(day));
        }
        QByteArray sheet;
        for (int i = 1; i <= Products; ++i) {
            KeszletRekord r;
            r.Megnevezes = QStringLiteral("Termék %1").arg(i);
            // The prices follow the closings' rule: product 1 costs 101, product 500 costs 600.
            r.Egysegar = units(100 + i);
            sheet += r.toBytes();
        }
        test::TestEnv::writeBytes(dataRoot().inWorkingDir(QString::fromLatin1(KeszletDat)), sheet);
        test::TestEnv::writeBytes(dataRoot().inProgramDir(QString::fromLatin1(SetupDat)), QByteArray(116, 0));
        test::TestEnv::writeBytes(dataRoot().inSystemDir(QString::fromLatin1(BiztfileDat)), QByteArray(38, 0));
    }
    test::TestEnv env;
};

void BM_Backup(benchmark::State& state)
{
    Venue venue;
    const QString folder = QDir(venue.env.workingDir()).filePath(QStringLiteral("mentes"));
    for (auto _ : state) {
        const backup::Made made = backup::makeBackup(dataRoot(), folder);
        if (!made.ok) state.SkipWithError(qPrintable(made.problem));
        // Each round's archive is removed, so the archives do not pile up; the removal falls
        // within the measured time.
        QFile::remove(made.path);
    }
}
// Wall-clock time, so that waiting for the disk counts as well as computing.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();

// What of the backup after a closing the window waits for: the files read
// as the closing left them; the archive is written beside the window.
void BM_BackupSnapshot(benchmark::State& state)
{
    Venue venue;
    for (auto _ : state) {
        const backup::Snapshot snapshot = backup::takeSnapshot(dataRoot());
        if (!snapshot.ok) state.SkipWithError(qPrintable(snapshot.problem));
        benchmark::DoNotOptimize(snapshot.entries.size());
    }
}
BENCHMARK(BM_BackupSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Debian's zip on the same files, with its default compression, made durable as the backup is.
void BM_DebianZip(benchmark::State& state)
{
    Venue venue;
    const QString out = QDir(venue.env.workingDir()).filePath(QStringLiteral("zip.zip"));
    for (auto _ : state) {
        QProcess zip;
        zip.setWorkingDirectory(venue.env.programDir());
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), out, QStringLiteral("."),
                                          venue.env.workingDir(), venue.env.systemDir()});
        if (!zip.waitForFinished(-1) || zip.exitCode() != 0) state.SkipWithError("zip failed");
        // Flushes the file system that holds the archive, so the figure includes reaching the
        // disk.
        QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), out});
        // Needed before the next round: zip updates an archive it finds at the path instead of
        // starting a new one.
        QFile::remove(out);
    }
}
// The work is done in child processes, which this process's CPU time would not show; hence the
// wall clock.
BENCHMARK(BM_DebianZip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The archive is made once, outside the measured loop. Each round then reads it from disk,
// verifies it and restores it over the very files it was made from, so nothing has to be reset
// between rounds.
void BM_Restore(benchmark::State& state)
{
    Venue venue;
    const QString folder = QDir(venue.env.workingDir()).filePath(QStringLiteral("mentes"));
    const backup::Made made = backup::makeBackup(dataRoot(), folder);
    if (!made.ok) state.SkipWithError(qPrintable(made.problem));
    for (auto _ : state) {
        const QByteArray bytes = test::TestEnv::bytes(made.path);
        const backup::Checked checked = backup::verifyArchive(bytes);
        // The verified contents are dereferenced only in the else branch, since a failed check
        // leaves none to restore.
        if (!checked.verified) state.SkipWithError(qPrintable(checked.problem));
        else if (backup::restoreFiles(dataRoot(), *checked.verified) != backup::Restored::Completed)
            state.SkipWithError("restore failed");
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
