#include "startup.h"

#include "core/dialogs.h"
#include "core/journal.h"

namespace pultavo::app {

std::unique_ptr<DataFolderLock> openDataFolders()
{
    std::unique_ptr<DataFolderLock> lock = lockDataFolders();
    if (!lock) return nullptr;
    // A change (a closing, a master password) that a dying run left half
    // done is finished or undone before anything reads the files. Working
    // on after a failed recovery would build on half-written files,
    // so the program stops and the files wait for the next start.
    if (!journal::recoverAll()) {
        dialogs().message(QStringLiteral("Egy félbeszakadt napi zárás befejezése nem sikerült."
                                         "\r\nA program most kilép, indítsd újra!"),
                          QStringLiteral("HIBA!"), Buttons::Ok, Icon::Critical);
        return nullptr;
    }
    return lock;
}

} // namespace pultavo::app
