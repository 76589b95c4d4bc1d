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
    const auto products = productfile::readAllExact(dataRoot());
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
    const QFileInfo log(intakelog::path(dataRoot()));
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
bool planExpensesRemoval(QList<journal::Step>* steps, FileError* failure)
{
    const QString expenses = cashfile::path(dataRoot(), CashBook::Kiadasok);
    if (!QFileInfo::exists(expenses)) return true;
    const auto contents = readWhole(expenses);
    if (!contents) {
        *failure = contents.error();
        return false;
    }
    steps->append(journal::Step{journal::Step::Remove, {}, expenses, journal::digestOf(*contents), 0});
    return true;
}

// Replacing the sheet, removing the expenses and appending to the log come
// first (the append last of them, so that its staged file goes right after
// the one sync that makes them all durable); the new closing file comes
// last, so that its presence marks the end. Nothing when the expenses to
// remove cannot be read.
std::optional<QList<journal::Step>> stepsOf(const ClosingJob& job, FileError* failure)
{
    using journal::Step;
    const QString sheet = productfile::path(dataRoot());
    const QString log = intakelog::path(dataRoot());
    QList<Step> steps{{Step::Replace, journal::stagedPath(sheet), sheet, {}, 0}};
    if (job.deleteExpenses && !planExpensesRemoval(&steps, failure)) return std::nullopt;
    steps.append(Step{Step::Append, journal::stagedPath(log), log, {}, wholeLogLength()});
    steps.append(Step{Step::Create, journal::stagedPath(job.closingFilePath), job.closingFilePath, {}, 0});
    return steps;
}

ClosingOutcome::Status statusOf(journal::Outcome::Status status)
{
    switch (status) {
    case journal::Outcome::Completed: return ClosingOutcome::Completed;
    case journal::Outcome::NotFinished: return ClosingOutcome::NotFinished;
    case journal::Outcome::NotCommitted: break;
    }
    return ClosingOutcome::NotCommitted;
}

} // namespace

ClosingOutcome runClosing(const ClosingJob& job)
{
    ClosingOutcome outcome;
    if (journal::closingJournal(dataRoot()).exists()) {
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
    const QList<journal::Staged> staged{{productfile::path(dataRoot()), images->productFile, {}},
                                        {intakelog::path(dataRoot()), images->intakeEntries, {}},
                                        {job.closingFilePath, images->closingFile, {}}};
    const journal::Outcome done = journal::change(journal::closingJournal(dataRoot()), staged, *steps);
    outcome.status = statusOf(done.status);
    outcome.failure = done.failure;
    return outcome;
}

} // namespace pultavo::closing
