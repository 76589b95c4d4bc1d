#include "instancelock.h"

#include "dialogs.h"
#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace pultavo {

namespace {

// A folder by its real path, so that two spellings of one folder (a link,
// "..", a trailing slash) lead to one lock file.
QString realPath(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString lockFilePath(const QString& folder)
{
    return folder + u'/' + QString::fromLatin1(LockFileName);
}

QString shown(const QString& folder) { return QDir::toNativeSeparators(folder); }

} // namespace

DataFolderLock::DataFolderLock(std::vector<std::unique_ptr<QLockFile>> locks) : locks_(std::move(locks)) {}

DataFolderLock::~DataFolderLock() = default;

QStringList dataFolders(const DataRoot& root)
{
    QStringList folders{realPath(root.programDir())};
    const QString working = realPath(root.workingDir());
    if (!folders.contains(working)) folders.append(working);
    return folders;
}

LockAttempt lockFolders(const QStringList& folders)
{
    // Always in the same order, so that two programs started on crossing
    // folders cannot each hold the one the other needs first.
    QStringList ordered;
    for (const QString& folder : folders) {
        const QString real = realPath(folder);
        if (!ordered.contains(real)) ordered.append(real);
    }
    std::sort(ordered.begin(), ordered.end());

    std::vector<std::unique_ptr<QLockFile>> locks;
    for (const QString& folder : ordered) {
        auto lock = std::make_unique<QLockFile>(lockFilePath(folder));
        if (!lock->tryLock(0)) {
            // The locks taken so far go with `locks`: all or none.
            LockAttempt failed;
            failed.status = lock->error() == QLockFile::LockFailedError ? LockAttempt::Status::InUse
                                                                          : LockAttempt::Status::NotPossible;
            failed.folder = folder;
            return failed;
        }
        locks.push_back(std::move(lock));
    }
    LockAttempt done;
    done.status = LockAttempt::Status::Locked;
    done.lock = std::make_unique<DataFolderLock>(std::move(locks));
    return done;
}

std::unique_ptr<QLockFile> lockSystemFolder(const DataRoot& root, int waitMs)
{
    auto lock = std::make_unique<QLockFile>(root.inSystemDir(QString::fromLatin1(SystemLockFileName)));
    // The safety copy's change is a few small writes: a lock older than a
    // minute belongs to a program that hangs or died.
    lock->setStaleLockTime(60 * 1000);
    if (!lock->tryLock(waitMs)) return nullptr;
    return lock;
}

std::unique_ptr<DataFolderLock> lockDataFolders(const DataRoot& root)
{
    LockAttempt attempt = lockFolders(dataFolders(root));
    if (attempt.status == LockAttempt::Status::Locked) return std::move(attempt.lock);

    const QString text = attempt.status == LockAttempt::Status::InUse
        ? QStringLiteral("A program már fut ezekkel az adatokkal:") + Crlf + shown(attempt.folder) + Crlf
              + QStringLiteral("Egyszerre csak egy példánya dolgozhat rajtuk, ez most kilép.")
        : QStringLiteral("Az adatmappát nem lehet lefoglalni:") + Crlf + shown(attempt.folder) + Crlf
              + QStringLiteral("Nem hozható létre benne a %1 fájl (nincs írási jog, vagy a mappa nem létezik).")
                    .arg(QString::fromLatin1(LockFileName))
              + Crlf + QStringLiteral("A program most kilép.");
    // The program's error box, with the critical icon: the program ends.
    MessageRequest request = errorMessage(text);
    request.icon = Icon::Critical;
    dialogs().message(request);
    return nullptr;
}

} // namespace pultavo
