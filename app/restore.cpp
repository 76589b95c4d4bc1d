/*
 * Restores within the session's scope; replaced is also true for a restore that only finishes at
 * the next start.
 */
#include "restore.h"

#include "backup/backup.h"

namespace pultavo::app {

RestoreOutcome restoreFromArchive(const Session& session)
{
    const SessionScope scope(session);
    return RestoreOutcome{backup::restoreFromArchive()};
}

} // namespace pultavo::app
