/*
 * Passes file operations on to the real layer, but first lets a rule turn a call into a failure, a
 * short read or the end of the process. Changes go through change(), which logs, numbers and
 * judges them; reads, and listings with stats, have counters of their own. Beside the disk it
 * keeps a model of what a power cut would leave: track() records a file before its first change,
 * the after...() methods follow each change that took effect, and cutPower() puts the disk back to
 * the durable state. The row functions at the end feed these faults to data-driven tests.
 */
#include "failingfileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

// Stands outside the namespace, as the macro requires, and ahead of the first addColumn() that
// uses the type.
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace pultavo::test {

namespace {

// Gives a file one spelling, since the path is the key of all the bookkeeping: "/t/a/../b" and
// "/t/b" must meet in the same entry. Symbolic links are not resolved.
QString clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
QString folderOf(const QString& path) { return QFileInfo(clean(path)).absolutePath(); }

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray diskBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

FailingFileOps::FailingFileOps(int failAt, Mode mode)
{
    // The parameter hides the method of the same name, hence the "this->".
    this->failAt(failAt, mode);
    setFileOps(this);
}

FailingFileOps::FailingFileOps(Rule rule) : rule_(std::move(rule)) { setFileOps(this); }

FailingFileOps::~FailingFileOps() { setFileOps(nullptr); }

// Starts the numbering of changes and reads afresh, so the next change is number 1 for the new
// rule. The count of looks and the record of durable files stay as they are.
void FailingFileOps::setRule(Rule rule)
{
    rule_ = std::move(rule);
    changes_ = reads_ = 0;
    log_.clear();
}

void FailingFileOps::failAt(int n, Mode mode)
{
    const bool readMode = mode == Mode::ReadError || mode == Mode::ShortRead;
    // Kind and number must both match: with n = 2 and Mode::Fail the second change fails, while
    // the second read passes. With n = 0 the rule picks nothing, but calls are still counted,
    // which they would not be with an empty rule.
    setRule([n, mode, readMode](const Call& call) -> std::optional<Mode> {
        if (n == 0 || call.isRead() != readMode || call.number != n) return std::nullopt;
        return mode;
    });
}

// The layer is created after the fork, so it is installed only in the child and the parent's own
// stays untouched. What the child leaves on disk is what the parent can then inspect.
int FailingFileOps::runDying(int n, Mode mode, bool powerLoss, const std::function<bool()>& command)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        FailingFileOps ops(n, mode);
        ops.setPowerLoss(powerLoss);
        const bool ok = command();
        // The command came to its end without dying. Whatever it left unsynced is lost now, so a
        // success reported too early shows up in the files.
        if (powerLoss) ops.cutPower();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal, such as a crash, has no exit code and must not pass for a command
    // that reported failure.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// _exit() runs no destructors or exit handlers, so nothing gets tidied up that a killed process
// would have left behind.
void FailingFileOps::die()
{
    if (powerLoss_) cutPower();
    ::_exit(DiedExitCode);
}

std::optional<FailingFileOps::Mode> FailingFileOps::change(const QString& operation, const QString& path,
                                                           const QString& line)
{
    // Logged before the rule is asked, so a change that fails is in the log too.
    log_.append(line);
    const auto mode = rule_ ? rule_(Call{operation, path, ++changes_}) : std::nullopt;
    // Only Die ends here. DieTorn goes back to the caller, because a write must first put half of
    // its data on disk.
    if (mode == Mode::Die) die();
    return mode;
}

FileError FailingFileOps::failure(FileError::Operation operation, const QString& path) const
{
    return FileError{operation, path, errorCode_, QString()};
}

// Reads are neither logged nor tracked, as they change nothing on disk. The modes meant for
// changes have no effect here.
FileResult<QByteArray> FailingFileOps::read(const QString& path, qint64 offset, qint64 length)
{
    const auto mode = rule_ ? rule_(Call{QStringLiteral("read"), path, ++reads_}) : std::nullopt;
    if (mode == Mode::ReadError) return failure(FileError::Operation::Read, path);
    auto bytes = real_.read(path, offset, length);
    // Half of what was really read, rounded down: 5 bytes become 2. A failed read keeps its own
    // error.
    if (bytes && mode == Mode::ShortRead) bytes->truncate(bytes->size() / 2);
    return bytes;
}

FileStatus FailingFileOps::writeAt(const QString& path, qint64 offset, const QByteArray& data,
                             QFileDevice::Permissions permissions)
{
    // Has to come before change(), which may end the process in a power cut: cutPower() restores
    // only tracked names, and the old contents must be read before they are overwritten.
    track(path);
    const auto mode = change(QStringLiteral("writeAt"), path, QStringLiteral("writeAt ") + path);
    if (mode == Mode::DieTorn) {
        // The first half, rounded down, reaches the disk: 2 bytes of 5. In power-loss mode die()
        // then takes back even these, as no sync covered them.
        real_.writeAt(path, offset, data.left(data.size() / 2), permissions);
        afterWrite(path);
        die();
    }
    if (mode == Mode::Fail) return failure(FileError::Operation::Write, path);
    const FileStatus done = real_.writeAt(path, offset, data, permissions);
    if (done) afterWrite(path);
    // A write that really failed returns its own error below; only one that took effect is turned
    // into a failure.
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Write, path);
    return done;
}

FileStatus FailingFileOps::truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions)
{
    track(path);
    const auto mode = change(QStringLiteral("truncate"), path, QStringLiteral("truncate ") + path);
    // A truncate has no half way, so a torn end comes before the call, just like Die. The syncs,
    // rename, remove and makeDir do the same.
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::Truncate, path);
    const FileStatus done = real_.truncate(path, length, permissions);
    if (done) afterWrite(path);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Truncate, path);
    return done;
}

FileStatus FailingFileOps::syncFile(const QString& path)
{
    track(path);
    const auto mode = change(QStringLiteral("syncFile"), path, QStringLiteral("syncFile ") + path);
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::Sync, path);
    const FileStatus done = real_.syncFile(path);
    // Only a sync that succeeded makes anything durable; after a failed one the old durable state
    // still holds.
    if (done) afterSyncFile(path);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Sync, path);
    return done;
}

FileStatus FailingFileOps::syncDir(const QString& dir)
{
    const auto mode = change(QStringLiteral("syncDir"), dir, QStringLiteral("syncDir ") + dir);
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::Sync, dir);
    const FileStatus done = real_.syncDir(dir);
    if (done) afterSyncDir(dir);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Sync, dir);
    return done;
}

FileStatus FailingFileOps::rename(const QString& from, const QString& to)
{
    // Both names change, so both need their state from before: the target may hold a file that the
    // rename replaces.
    track(from);
    track(to);
    const auto mode = change(QStringLiteral("rename"), to, QStringLiteral("rename ") + from + QStringLiteral(" -> ") + to);
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::Rename, to);
    const FileStatus done = real_.rename(from, to);
    if (done) afterRename(from, to);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Rename, to);
    return done;
}

FileStatus FailingFileOps::remove(const QString& path)
{
    track(path);
    const auto mode = change(QStringLiteral("remove"), path, QStringLiteral("remove ") + path);
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::Remove, path);
    const FileStatus done = real_.remove(path);
    if (done) afterRemove(path);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::Remove, path);
    return done;
}

// Counts the look even when no rule is set. Looks are not logged and can only fail, never end the
// process.
bool FailingFileOps::look(const QString& operation, const QString& path)
{
    ++looks_;
    return lookRule_ && lookRule_(Call{operation, path, looks_});
}

FileResult<FileStat> FailingFileOps::stat(const QString& path)
{
    if (look(QStringLiteral("stat"), path)) return failure(FileError::Operation::Stat, path);
    return real_.stat(path);
}

FileResult<QStringList> FailingFileOps::list(const QString& dir)
{
    if (look(QStringLiteral("list"), dir)) return failure(FileError::Operation::List, dir);
    return real_.list(dir);
}

// A folder that was not there is new until a sync of its parent.
FileStatus FailingFileOps::makeDir(const QString& path)
{
    const auto mode = change(QStringLiteral("makeDir"), path, QStringLiteral("makeDir ") + path);
    if (mode == Mode::DieTorn) die();
    if (mode == Mode::Fail) return failure(FileError::Operation::MakeDir, path);
    QStringList missing;
    // Must run before the real call, while the missing levels can still be told apart. For /t/a/b
    // with only /t there, it collects /t/a/b and then /t/a; the root, being its own parent, ends
    // the loop.
    for (QString level = clean(path); !QFileInfo(level).isDir() && folderOf(level) != level; level = folderOf(level))
        missing.append(level);
    const FileStatus done = real_.makeDir(path);
    if (done) newFolders_.append(missing);
    if (done && mode == Mode::FailAfterEffect) return failure(FileError::Operation::MakeDir, path);
    return done;
}

// A file seen for the first time is durable as it stands: it was there
// before anything of the test's run touched it.
void FailingFileOps::track(const QString& path)
{
    const QString name = clean(path);
    if (tracked_.contains(name)) return;
    tracked_.append(name);
    // A name without a file is still tracked, so that cutPower() removes whatever is created there
    // and not made durable.
    if (!QFileInfo(name).isFile()) return;
    const int file = nextFile_++;
    live_.insert(name, file);
    durable_.insert(name, file);
    durableData_.insert(file, diskBytes(name));
}

// A write to a name that led to no file created one, whose entry and
// contents are not durable yet.
void FailingFileOps::afterWrite(const QString& path)
{
    const QString name = clean(path);
    if (!live_.contains(name)) live_.insert(name, nextFile_++);
}

// Makes the contents durable, not the name: a new file synced here still vanishes in a power cut
// until its folder is synced.
void FailingFileOps::afterSyncFile(const QString& path)
{
    const QString name = clean(path);
    if (live_.contains(name)) durableData_.insert(live_.value(name), diskBytes(name));
}

void FailingFileOps::afterSyncDir(const QString& dir)
{
    const QString folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    // Only direct children become durable. After /t/a and /t/a/b were made, a sync of /t settles
    // /t/a, while /t/a/b waits for a sync of /t/a.
    newFolders_.removeIf([&folder](const QString& made) { return folderOf(made) == folder; });
    for (const QString& name : std::as_const(tracked_)) {
        if (folderOf(name) != folder) continue;
        // The folder's entries now survive as they are: created and renamed names lead to their
        // present file, removed ones to none. Contents are not touched, so a file never synced
        // itself comes back empty.
        if (live_.contains(name)) durable_.insert(name, live_.value(name));
        else durable_.remove(name);
    }
}

// Only the folder's own files count as synced: the real call flushes the
// whole file system, but nothing may rely on more than it promises.
void FailingFileOps::afterRename(const QString& from, const QString& to)
{
    const QString source = clean(from), target = clean(to);
    // The file's number moves with it, replacing the target's in live_ only. If file 2 is renamed
    // over file 1, durable_ still gives file 1 for the target until the folder is synced, so a
    // power cut brings the old file back.
    if (live_.contains(source)) live_.insert(target, live_.take(source));
}

void FailingFileOps::afterRemove(const QString& path) { live_.remove(clean(path)); }

// Every touched name gets back what the last syncs made durable: the
// contents its durable file had at its last file sync, or no file at all.
void FailingFileOps::cutPower()
{
    for (const QString& name : std::as_const(tracked_)) {
        if (durable_.contains(name)) {
            const int file = durable_.value(name);
            // The same file keeps its identity; another one the name was
            // given since goes, and the durable one comes back.
            if (live_.value(name) != file) QFile::remove(name);
            QFile f(name);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(durableData_.value(file));
        } else if (QFileInfo::exists(name)) {
            QFile::remove(name);
        }
    }
    // A folder whose entry never reached the disk is gone with all it held.
    for (const QString& folder : std::as_const(newFolders_))
        QDir(folder).removeRecursively();
}

void addDyingRows()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::addColumn<bool>("powerLoss");
    QTest::newRow("killed") << FailingFileOps::Mode::Die << false;
    QTest::newRow("torn write") << FailingFileOps::Mode::DieTorn << false;
    QTest::newRow("power cut") << FailingFileOps::Mode::Die << true;
    QTest::newRow("power cut in a write") << FailingFileOps::Mode::DieTorn << true;
}

// With n = 3 only the third call of the kind goes wrong, or, when lasting, the third and every
// later one. Calls of the other kind pass.
FailingFileOps::Rule failingFrom(int n, FailingFileOps::Mode mode, bool lasting)
{
    const bool reads = mode == FailingFileOps::Mode::ReadError || mode == FailingFileOps::Mode::ShortRead;
    return [=](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (call.isRead() != reads) return std::nullopt;
        return call.number == n || (lasting && call.number > n) ? std::optional(mode) : std::nullopt;
    };
}

// The columns are declared in either case, since rows need them; with both flags false the table
// stays empty.
void addFailingRows(bool changes, bool reads)
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::addColumn<bool>("lasting");
    if (changes) {
        QTest::newRow("a change fails once") << FailingFileOps::Mode::Fail << false;
        QTest::newRow("the disk stops writing") << FailingFileOps::Mode::Fail << true;
    }
    if (reads) {
        QTest::newRow("a read fails once") << FailingFileOps::Mode::ReadError << false;
        QTest::newRow("the disk stops reading") << FailingFileOps::Mode::ReadError << true;
        QTest::newRow("a read falls short once") << FailingFileOps::Mode::ShortRead << false;
        QTest::newRow("every read falls short") << FailingFileOps::Mode::ShortRead << true;
    }
}

void addReadFaultRows()
{
    QTest::addColumn<FailingFileOps::Mode>("mode");
    QTest::newRow("read error") << FailingFileOps::Mode::ReadError;
    QTest::newRow("short read") << FailingFileOps::Mode::ShortRead;
}

} // namespace pultavo::test
