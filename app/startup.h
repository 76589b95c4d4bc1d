#pragma once
// The data folders made ready for a run, before the login reads a file.

#include "core/instancelock.h"

#include <memory>

namespace pultavo::app {

// Locks the data folders for this run, then finishes or undoes a closing
// that a dying run left half done — in that order, so that the recovery
// never works on files another running program is using. Nothing (after
// telling the user why) when the program must not go on.
std::unique_ptr<DataFolderLock> openDataFolders();

} // namespace pultavo::app
