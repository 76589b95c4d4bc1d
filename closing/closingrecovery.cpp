// The start-up recovery of a closing that a dying run left behind.

#include "closingfiles.h"
#include "closingjournal.h"
#include "dailyclosing.h"
#include "core/fileops.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QDir>
#include <QFile>

namespace pultavo::closing {

namespace {

void removeIfThere(const QString& file)
{
    if (QFile::exists(file)) fileOps().remove(file);
}

// Staged files without a journal belong to a closing that never reached its
// commit point; they are dropped. A file that will not go is harmless: the
// next closing writes its staged files afresh.
void removeStrayStagedFiles()
{
    removeIfThere(journal::stagedPath(productfile::path()));
    removeIfThere(journal::stagedPath(intakelog::path()));
    removeIfThere(journal::path() + QStringLiteral(".new"));
    const QStringList folders = QDir(programDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const auto folder = closingfiles::yearFolder(name);
        if (!folder) continue;
        const QDir dir(*folder);
        const QStringList staged =
            dir.entryList({QStringLiteral("*.zar") + journal::StagedSuffix}, QDir::Files);
        for (const QString& file : staged) removeIfThere(dir.filePath(file));
    }
}

} // namespace

bool recoverInterruptedClosing()
{
    if (journal::exists()) {
        const auto steps = journal::read();
        // A journal that cannot be read is left alone with the files it names.
        if (!steps || !journal::apply(*steps)) return false;
    }
    removeStrayStagedFiles();
    return true;
}

} // namespace pultavo::closing
