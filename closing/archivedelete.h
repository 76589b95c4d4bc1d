#pragma once
// Deleting closings from the closings window: the current closing, or every
// closing of the shown year. Only the administrator deletes without the
// master password. Questions go through the dialogs, file work through the
// file layer.

#include "core/paths.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pultavo::closing {

struct DeleteOutcome {
    // The window empties ListView1 and fills the closings list again.
    bool refill = false;
};

// "Kijelölt Zárás Törlése" / "&Kijelölt zárás törlése": the window's current closing file.
DeleteOutcome deleteCurrent(const QString& currentFile);
// "Összes zárás törlése" / "Összes &Zárás törlése": every "*.zar" file of the shown year's folder.
DeleteOutcome deleteYear(const QString& yearText);

// A year's deletion is recorded first (the list of its closings, beside
// them in the year folder), so that a run that dies half way leaves the
// list, and the next start deletes the rest. The start-up recovery: every
// recorded deletion of `root` finished; the years whose deletion was
// finished now, for the message that says so.
QStringList finishYearDeletions(const DataRoot& root);

// The questions, with the file's last change and the shown year.
QString deleteCurrentQuestion(const QDateTime& lastChange);
QString deleteYearQuestion(const QString& yearText);
QString deleteTitle();

} // namespace pultavo::closing
