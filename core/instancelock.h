#pragma once
// One program per data folder. Two programs on the same files would undo
// each other's writes (a count saved over a row the other deleted, a
// closing booked twice, one's start-up recovery removing the other's staged
// closing), so a run holds a lock file in each of its data folders, the
// program directory and the working directory, from start to end. A lock
// left behind by a run that died is taken over: Qt's lock file records the
// owner's process and treats the lock as stale once that process is gone.

#include "paths.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLockFile;

namespace pultavo {

// The lock file's name in each data folder.
inline const char* const LockFileName = "Pultavo.lock";

// The system folder is shared by every installation of the user, so a
// command that changes it (the master password's safety copy, the start-up
// cleanup) holds this lock file there while it does. Its own name, so that
// it never meets a data folder's lock when the folders coincide.
inline const char* const SystemLockFileName = "Pultavo.rendszer.lock";

// The locks of one run; released (their files removed) when destroyed.
class DataFolderLock {
public:
    explicit DataFolderLock(std::vector<std::unique_ptr<QLockFile>> locks);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    std::vector<std::unique_ptr<QLockFile>> locks_;
};

struct LockAttempt {
    enum class Status {
        Locked,
        InUse,       // another running program holds a folder
        NotPossible, // no lock file can be made there (no such folder, no right to write)
    } status = Status::NotPossible;
    QString folder;                       // the folder that could not be locked
    std::unique_ptr<DataFolderLock> lock; // set when Locked
};

// The program directory and the working directory; one folder when they are the same.
QStringList dataFolders(const DataRoot& root);

// Takes the locks of all the folders, without waiting, or of none.
LockAttempt lockFolders(const QStringList& folders);

// The system folder's lock, waiting up to `waitMs` for another program to
// let go of it; nothing when it cannot be had (held, or no such folder).
std::unique_ptr<QLockFile> lockSystemFolder(const DataRoot& root, int waitMs);

// The start of a run: locks dataFolders(). When that is not possible the
// user is told why ("! HIBA !", naming the folder) and nothing is returned;
// no file but the lock files is touched either way.
std::unique_ptr<DataFolderLock> lockDataFolders(const DataRoot& root);

} // namespace pultavo
