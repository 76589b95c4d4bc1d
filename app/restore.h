#pragma once
// "Visszaállítás…": the venue's data put back from an archive, then every
// window shows the files as they are now.

#include "session.h"

namespace pultavo::app {

struct RestoreOutcome {
    // The data was replaced: the windows reload it and let go of any
    // figures they hold from before (they would write old rows back).
    bool replaced = false;
};

// The master password, the archive chosen, its check, the safety backup of
// the data as it is, then the replacement: all through the session.
RestoreOutcome restoreFromArchive(const Session& session);

} // namespace pultavo::app
