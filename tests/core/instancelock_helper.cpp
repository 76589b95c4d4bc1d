// A second program for the lock tests: locks the folders named on its
// command line, says "locked", "in use <folder>" or "not possible <folder>"
// on its output, and holds the lock until its input is closed (or it is
// killed). Exit code 0 after holding the lock, 2 in use, 3 not possible.

#include "core/instancelock.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList folders = app.arguments();
    folders.removeFirst();
    pultavo::LockAttempt attempt = pultavo::lockFolders(folders);
    switch (attempt.status) {
    case pultavo::LockAttempt::Status::Locked: break;
    case pultavo::LockAttempt::Status::InUse:
        std::printf("in use %s\n", qPrintable(attempt.folder));
        return 2;
    case pultavo::LockAttempt::Status::NotPossible:
        std::printf("not possible %s\n", qPrintable(attempt.folder));
        return 3;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0; // the lock is released on the way out
}
