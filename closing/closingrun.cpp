#include "closingrun.h"

#include "closingjournal.h"
#include "closingsheet.h"
#include "core/cashfile.h"
#include "core/fileops.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/recordfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace pultavo::closing {

namespace {

// A transient failure of a rename or sync gets another chance before the
// closing is left to the start-up recovery.
constexpr int ApplyAttempts = 3;

// A file that could not be read gives nothing, which must not become an
// empty sheet or log on disk: every whole record of it has to be there.
bool readCompletely(const QString& path, qsizetype bytesRead, int recordLength)
{
    const qint64 size = QFileInfo(path).size();
    return bytesRead == size - size % recordLength;
}

// The new images from the files as they are now; nothing when the sheet or
// the log could not be read whole.
std::optional<ClosingImages> computeImages(const ClosingJob& job, QString* failedFile)
{
    const QList<KeszletRekord> products = productfile::readAll();
    if (!readCompletely(productfile::path(), products.size() * KeszletRekord::Size, KeszletRekord::Size)) {
        *failedFile = productfile::path();
        return std::nullopt;
    }
    const QByteArray oldLog = RecordFile(intakelog::path(), VetelezesRekord::Size).readAll();
    if (!readCompletely(intakelog::path(), oldLog.size(), VetelezesRekord::Size)) {
        *failedFile = intakelog::path();
        return std::nullopt;
    }
    return buildClosing(products, oldLog, ClosingStamp{job.zarasDatum, job.dolgozo, job.napok});
}

struct StagedFile {
    QString target;
    QByteArray image;
};

bool stage(const StagedFile& file, QString* failedFile)
{
    const QString staged = journal::stagedPath(file.target);
    FileOps& ops = fileOps();
    const bool ok = ops.truncate(staged, 0)
                    && (file.image.isEmpty() || ops.writeAt(staged, 0, file.image))
                    && ops.syncFile(staged);
    if (!ok) *failedFile = staged;
    return ok;
}

bool syncDir(const QString& dir, QString* failedFile)
{
    if (fileOps().syncDir(dir)) return true;
    *failedFile = dir;
    return false;
}

// The year folder, made when missing (and its new entry synced).
bool ensureFolder(const QString& folder, QString* failedFile)
{
    if (QDir(folder).exists()) return true;
    if (!fileOps().makeDir(folder)) {
        *failedFile = folder;
        return false;
    }
    return syncDir(QFileInfo(folder).absolutePath(), failedFile);
}

bool stageAll(const QList<StagedFile>& files, const QString& closingFolder, QString* failedFile)
{
    if (!ensureFolder(closingFolder, failedFile)) return false;
    for (const StagedFile& file : files)
        if (!stage(file, failedFile)) return false;
    return syncDir(workingDir(), failedFile) && syncDir(closingFolder, failedFile);
}

// The removal of the expenses file, planned for the contents it has now, so
// that a repeat never removes expenses recorded after the closing. No step
// when there is no file; false when it is there but cannot be read whole.
bool planExpensesRemoval(QList<journal::Step>* steps, QString* failedFile)
{
    const QString expenses = cashfile::path(CashBook::Kiadasok);
    if (!QFileInfo::exists(expenses)) return true;
    const auto digest = journal::fileDigest(expenses);
    if (!digest) {
        *failedFile = expenses;
        return false;
    }
    steps->append(journal::Step{journal::Step::Remove, {}, expenses, *digest});
    return true;
}

// Replacing the sheet and the log and removing the expenses come first; the
// new closing file comes last, so that its presence marks the end. Nothing
// when the expenses to remove cannot be read.
std::optional<QList<journal::Step>> stepsOf(const ClosingJob& job, QString* failedFile)
{
    using journal::Step;
    QList<Step> steps;
    for (const QString& target : {productfile::path(), intakelog::path()})
        steps.append(Step{Step::Replace, journal::stagedPath(target), target, {}});
    if (job.deleteExpenses && !planExpensesRemoval(&steps, failedFile)) return std::nullopt;
    steps.append(Step{Step::Create, journal::stagedPath(job.closingFilePath), job.closingFilePath, {}});
    return steps;
}

// Stages the new files and writes the journal, the commit point. False when
// the closing did not get that far; its staged files are then removed.
bool commit(const QList<StagedFile>& staged, const QList<journal::Step>& steps,
            const QString& closingFolder, QString* failedFile)
{
    if (!stageAll(staged, closingFolder, failedFile)) {
        journal::removeStaged(steps);
        return false;
    }
    // The journal is replaced whole: once it has its name it is complete,
    // and the closing counts as made even when a sync after that failed.
    if (!journal::write(steps) && !journal::exists()) {
        *failedFile = journal::path();
        journal::removeStaged(steps);
        return false;
    }
    return true;
}

ClosingOutcome finish(const QList<journal::Step>& steps)
{
    ClosingOutcome outcome;
    for (int attempt = 0; attempt < ApplyAttempts; ++attempt) {
        if (journal::apply(steps, &outcome.failedFile)) {
            outcome.status = ClosingOutcome::Completed;
            return outcome;
        }
    }
    // Every file in place and only the journal left over is a completed
    // closing: repeating its steps at the next start changes nothing.
    if (journal::stepsDone(steps)) {
        outcome.status = ClosingOutcome::Completed;
    } else if (journal::withdraw(steps)) {
        // Nothing was carried out: rather than leave the worker on a sheet
        // that the journal would replace later (taking any change made
        // meanwhile with it), the closing is taken back.
        outcome.status = ClosingOutcome::NotCommitted;
    } else {
        outcome.status = ClosingOutcome::NotFinished;
    }
    return outcome;
}

} // namespace

ClosingOutcome runClosing(const ClosingJob& job)
{
    ClosingOutcome outcome;
    if (journal::exists()) {
        outcome.status = ClosingOutcome::PendingClosing;
        return outcome;
    }
    if (QFile::exists(job.closingFilePath)) {
        outcome.status = ClosingOutcome::AlreadyExists;
        outcome.failedFile = job.closingFilePath;
        return outcome;
    }
    const auto images = computeImages(job, &outcome.failedFile);
    if (!images) return outcome;
    const auto steps = stepsOf(job, &outcome.failedFile);
    if (!steps) return outcome;
    const QList<StagedFile> staged{{productfile::path(), images->productFile},
                                   {intakelog::path(), images->intakeLog},
                                   {job.closingFilePath, images->closingFile}};
    if (!commit(staged, *steps, QFileInfo(job.closingFilePath).absolutePath(), &outcome.failedFile))
        return outcome;
    return finish(*steps);
}

} // namespace pultavo::closing
