#pragma once
// The one file layer double of the tests. It logs every change to a file and
// asks a rule, at every call, what goes wrong there: nothing, a failure, a
// change that takes effect but reports failure, a read error or a short
// read, or the end of the process (optionally after half a write, a torn
// write). In power-loss mode the end of the process is a power cut: what no
// sync had made durable yet is thrown away first (writes not covered by a
// file sync; creations, renames and removals not covered by a folder sync;
// a new folder, with all it holds, until its parent is synced), as LevelDB's fault-injection environment does. Installs itself while alive.

#include "core/fileops.h"

#include <QHash>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <optional>

namespace pultavo::test {

class FailingFileOps : public FileOps {
public:
    enum class Mode {
        Fail,            // the call fails, nothing done
        FailAfterEffect, // the call takes effect, then reports failure
        Die,             // the process ends before the call
        DieTorn,         // the process ends half way through a write
        ReadError,       // a read fails
        ShortRead,       // a read returns only half of the bytes asked for
    };
    // One call as the rule sees it. Changes and reads are numbered apart
    // (from 1), so that the Nth change is the same whatever reads a command makes.
    struct Call {
        QString operation; // "read", "writeAt", "truncate", "syncFile", "syncDir", "rename",
                           // "remove", "makeDir"
        QString path;      // for a rename, its target
        int number = 0;
        bool isRead() const { return operation == QLatin1String("read"); }
    };
    using Rule = std::function<std::optional<Mode>(const Call&)>;
    // Listings and stats ("list", "stat") are numbered apart again and fail
    // only by a rule of their own, so that the rules above see exactly the
    // calls they always saw.
    using LookRule = std::function<bool(const Call&)>;

    // The Nth change (or, for the read modes, the Nth read) goes wrong;
    // failAt = 0: nothing does, the layer only counts.
    explicit FailingFileOps(int failAt = 0, Mode mode = Mode::Fail);
    explicit FailingFileOps(Rule rule);
    ~FailingFileOps() override;

    void setRule(Rule rule);
    void failAt(int n, Mode mode = Mode::Fail);
    // The listings and stats the rule picks fail (with the error code below).
    void failLooks(LookRule rule) { lookRule_ = std::move(rule); looks_ = 0; }
    // The Die modes cut the power instead of only ending the process.
    void setPowerLoss(bool on) { powerLoss_ = on; }
    // Throws away what is not durable now, as a power cut at this instant
    // would; a command that reported success must have left nothing to lose.
    void cutPower();

    // The system's error number a failing call reports (EIO unless set).
    void setErrorCode(int code) { errorCode_ = code; }

    int calls() const { return changes_; }
    int reads() const { return reads_; }
    int looks() const { return looks_; }
    // One line per change: "writeAt <path>", "rename <from> -> <to>", ...
    const QStringList& log() const { return log_; }

    // The exit code of a process ended by a Die mode.
    static constexpr int DiedExitCode = 86;

    // Runs a command in a child process whose Nth change goes wrong in a Die
    // mode (a power cut with powerLoss); a run that ends is followed by a
    // power cut too, which must find everything it reported durable. The
    // child's exit code: 0 when the command reported success, 1 when it
    // reported failure, DiedExitCode when it died; -1 when the child could
    // not run or ended otherwise.
    static int runDying(int n, Mode mode, bool powerLoss, const std::function<bool()>& command);

    FileResult<QByteArray> read(const QString& path, qint64 offset, qint64 length) override;
    FileStatus writeAt(const QString& path, qint64 offset, const QByteArray& data,
                       QFileDevice::Permissions permissions) override;
    FileStatus truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions) override;
    FileStatus syncFile(const QString& path) override;
    FileStatus syncDir(const QString& dir) override;
    FileStatus rename(const QString& from, const QString& to) override;
    FileStatus remove(const QString& path) override;
    FileStatus makeDir(const QString& path) override;
    FileResult<FileStat> stat(const QString& path) override;
    FileResult<QStringList> list(const QString& dir) override;

private:
    // Whether this listing or stat fails.
    bool look(const QString& operation, const QString& path);
    // The failure a failing call reports, with the code setErrorCode() set (EIO
    // unless set) as the system's reason.
    FileError failure(FileError::Operation operation, const QString& path) const;
    // What goes wrong with this change; the process ends here in the Die modes.
    std::optional<Mode> change(const QString& operation, const QString& path, const QString& line);
    [[noreturn]] void die();

    // The durable state of every file the layer has touched: which file each
    // name leads to after a power cut, and what that file then holds.
    void track(const QString& path);
    void afterWrite(const QString& path);
    void afterSyncFile(const QString& path);
    void afterSyncDir(const QString& dir);
    void afterRename(const QString& from, const QString& to);
    void afterRemove(const QString& path);

    FileOps real_;
    Rule rule_;
    LookRule lookRule_;
    int looks_ = 0;
    bool powerLoss_ = false;
    int errorCode_ = EIO;
    int changes_ = 0;
    int reads_ = 0;
    QStringList log_;

    QHash<QString, int> live_;            // name -> file, as the disk is now
    QHash<QString, int> durable_;         // name -> file, as it survives a power cut
    QHash<int, QByteArray> durableData_;  // file -> contents at its last sync
    QList<QString> tracked_;
    QStringList newFolders_;              // made by makeDir, their entries not yet durable
    int nextFile_ = 1;
};

// The columns "mode" and "powerLoss" of a test's _data() with the four ways
// a process can end in a change: killed, killed half way through a write,
// and the power cut at either.
void addDyingRows();

// The Nth call of its kind (changes for Fail, reads for ReadError and
// ShortRead) goes wrong in `mode`: once, or, `lasting`, at every call of
// that kind from then on, as a disk that stops working.
FailingFileOps::Rule failingFrom(int n, FailingFileOps::Mode mode, bool lasting);
// The columns "mode" and "lasting" of a test's _data() with such faults:
// a change failing (with `changes`), a read failing and a read falling
// short (with `reads`), each once and for good.
void addFailingRows(bool changes, bool reads);
// The column "mode" alone with the two ways a read goes wrong: it fails, it falls short.
void addReadFaultRows();

} // namespace pultavo::test
