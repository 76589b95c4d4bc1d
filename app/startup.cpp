#include "startup.h"

#include "backup/backup.h"
#include "chain/centralsettings.h"
#include "closing/dailyclosing.h"
#include "core/installation.h"
#include "export/workfiles.h"

namespace pultavo::app {

std::unique_ptr<DataFolderLock> openDataFolders()
{
    // A data folder that is not there yet (a package's first start, a new
    // --adatok folder) is made, and once nothing else can be in it, gets
    // what a new installation gets.
    if (!makeDataFolders(dataRoot())) return nullptr;
    std::unique_ptr<DataFolderLock> lock = lockDataFolders(dataRoot());
    if (!lock) return nullptr;
    // A change (a closing, a master password) that a dying run left half
    // done is finished or undone before anything reads the files, and only
    // by the program that holds the folders. Should that fail, working on
    // would build on half-written files: the program stops, the files wait
    // for the next start.
    if (!closing::recoverAtStart()) return nullptr;
    // A backup killed half way leaves its archive's work file, which no
    // archive list shows and nothing else would ever remove.
    backup::removeLeftoverArchives(dataRoot());
    // So does a killed export, beside its target and in the temporary folder.
    exporting::removeLeftoversAtStart(dataRoot(), fileOps());
    if (!furnishNewInstallation(dataRoot())) return nullptr;
    return lock;
}

ChainAtStart chainAtStart(const Session& session)
{
    const SessionScope scope(session);
    const FileResult<chain::CentralSettings> settings = chain::readCentralSettings(session.root());
    if (!settings) return {false, QStringLiteral("Központ: a beállítás nem olvasható: ") + settings.error().text()};
    if (!settings->configured()) return {};
    return {true, QStringLiteral("Központ: küldés…")};
}

void remindOfBackup(const Session& session)
{
    const SessionScope scope(session);
    backup::reminder();
}

} // namespace pultavo::app
