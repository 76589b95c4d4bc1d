#pragma once
// The files an export works with before its target is in place: the work
// file beside the target and the spreadsheet library's scratch folder in the
// temporary folder. Both carry the program's name and the process id, so
// that what a killed export left behind is known as ours, and as no longer
// in use once that process has gone; the next export into the folder and the
// next start (for the last folder exported into) remove it.

#include "core/fileops.h"
#include "core/paths.h"

#include <QString>
#include <optional>

namespace pultavo::exporting {

// "lista.xlsx" → "lista.xlsx.pultavo-<pid>.new", beside it.
QString workFileOf(const QString& target);
// The QTemporaryDir template of the scratch folder: "pultavo-export-<pid>-XXXXXX"
// in the system's temporary folder.
QString scratchFolderTemplate();

// Removes the work files in `folder`, and the scratch folders, that a
// process no longer running left behind. Nothing else is touched.
void removeLeftovers(const QString& folder, FileOps& files);

// The folder the last export went into (the [Exportalas] UtolsoMappa of
// Pultavo.ini), recorded before its work file is made, so that the next
// start knows where a killed export left one.
std::optional<QString> lastExportFolder(const DataRoot& root);
void rememberExportFolder(const DataRoot& root, const QString& folder);

// At the start: the leftovers of the last export folder and the scratch folders.
void removeLeftoversAtStart(const DataRoot& root, FileOps& files);

} // namespace pultavo::exporting
