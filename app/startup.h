#pragma once
// The start of a run: the data folders made ready before the login reads a
// file, and what follows once the main window shows the sheet.

#include "session.h"

#include "core/instancelock.h"

#include <QString>
#include <memory>

namespace pultavo::app {

// Locks the data folders for this run, then finishes or undoes a closing
// that a dying run left half done — in that order, so that the recovery
// never works on files another running program is using. Nothing (after
// telling the user why) when the program must not go on.
std::unique_ptr<DataFolderLock> openDataFolders();

// Whether the venue's closings go to the chain's central store at the
// start, and the status line's first text (empty outside a chain; the
// reason when the settings cannot be read, and then nothing is sent).
struct ChainAtStart {
    bool sendWanted = false;
    QString status;
};
ChainAtStart chainAtStart(const Session& session);

// Once the window is up: when the newest backup is older than a week (or
// there is none) the worker is told and offered one.
void remindOfBackup(const Session& session);

} // namespace pultavo::app
