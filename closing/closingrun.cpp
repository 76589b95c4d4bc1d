#include "closingrun.h"

#include "closingsheet.h"
#include "core/cashfile.h"
#include "core/fileops.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include <cerrno>

namespace pultavo::closing {

namespace {

// The new files from the sheet as it is now; nothing when it could not be
// read whole, which must not become an empty sheet on disk.
std::optional<ClosingImages> computeImages(const ClosingJob& job, FileError* failure)
{
    const auto products = readProductsExact(dataRoot());
    if (!products) {
        *failure = products.error();
        return std::nullopt;
    }
    return buildClosing(*products, ClosingStamp{job.zarasDatum, job.dolgozo, job.napok});
}

// The intake log keeps its whole records; a partial record at its end is
// not a record, and the day's entries go on in its place.
qint64 wholeLogLength()
{
    const QFileInfo log(intakeLogPath(dataRoot()));
    const qint64 size = log.exists() ? log.size() : 0;
    return size - size % VetelezesRekord::Size;
}

// The year folder, made when missing (and its new entry synced).
bool ensureFolder(const QString& folder, FileError* failure)
{
    const FileStatus made = makeDurableDir(folder);
    if (!made) *failure = made.error();
    return made.ok();
}

// The removal of the expenses file, planned for the contents it has now, so
// that a repeat never removes expenses recorded after the closing. No step
// when there is no file; false when it is there but cannot be read whole.
bool planExpensesRemoval(QList<JournalStep>* steps, FileError* failure)
{
    const QString expenses = cashBookPath(dataRoot(), CashBook::Kiadasok);
    if (!QFileInfo::exists(expenses)) return true;
    const auto contents = readWhole(expenses);
    if (!contents) {
        *failure = contents.error();
        return false;
    }
    steps->append(JournalStep{JournalStep::Remove, {}, expenses, digestOf(*contents), 0});
    return true;
}

// Replacing the sheet, removing the expenses and appending to the log come
// first (the append last of them, so that its staged file goes right after
// the one sync that makes them all durable); the new closing file comes
// last, so that its presence marks the end. Nothing when the expenses to
// remove cannot be read.
std::optional<QList<JournalStep>> stepsOf(const ClosingJob& job, FileError* failure)
{
    const QString sheet = productFilePath(dataRoot());
    const QString log = intakeLogPath(dataRoot());
    QList<JournalStep> steps{{JournalStep::Replace, stagedPath(sheet), sheet, {}, 0}};
    if (job.deleteExpenses && !planExpensesRemoval(&steps, failure)) return std::nullopt;
    steps.append(JournalStep{JournalStep::Append, stagedPath(log), log, {}, wholeLogLength()});
    steps.append(JournalStep{JournalStep::Create, stagedPath(job.closingFilePath), job.closingFilePath, {}, 0});
    return steps;
}

ClosingOutcome::Status statusOf(JournalOutcome::Status status)
{
    switch (status) {
    case JournalOutcome::Completed: return ClosingOutcome::Completed;
    case JournalOutcome::NotFinished: return ClosingOutcome::NotFinished;
    case JournalOutcome::NotCommitted: break;
    }
    return ClosingOutcome::NotCommitted;
}

} // namespace

ClosingOutcome runClosing(const ClosingJob& job)
{
    ClosingOutcome outcome;
    if (closingJournal(dataRoot()).exists()) {
        outcome.status = ClosingOutcome::PendingClosing;
        return outcome;
    }
    if (QFile::exists(job.closingFilePath)) {
        outcome.status = ClosingOutcome::AlreadyExists;
        outcome.failure = FileError{FileError::Operation::Write, job.closingFilePath, EEXIST, QString()};
        return outcome;
    }
    const auto images = computeImages(job, &outcome.failure);
    if (!images) return outcome;
    const auto steps = stepsOf(job, &outcome.failure);
    if (!steps) return outcome;
    if (!ensureFolder(QFileInfo(job.closingFilePath).absolutePath(), &outcome.failure)) return outcome;
    const QList<StagedFile> staged{{productFilePath(dataRoot()), images->productFile, {}},
                                        {intakeLogPath(dataRoot()), images->intakeEntries, {}},
                                        {job.closingFilePath, images->closingFile, {}}};
    const JournalOutcome done = changeThroughJournal(closingJournal(dataRoot()), staged, *steps);
    outcome.status = statusOf(done.status);
    outcome.failure = done.failure;
    return outcome;
}

} // namespace pultavo::closing
