#pragma once
// Deleting closings from the closings window: the current closing, or every
// closing of the shown year. Only the administrator deletes without the
// master password. Questions go through the dialogs, file work through the
// file layer.

#include <QDateTime>
#include <QString>

namespace pultavo::archive {

struct DeleteOutcome {
    // The window empties ListView1 and fills the closings list again.
    bool refill = false;
};

// "Kijelölt Zárás Törlése" / "&Kijelölt zárás törlése": the window's current closing file.
DeleteOutcome deleteCurrent(const QString& currentFile);
// "Összes zárás törlése" / "Összes &Zárás törlése": every "*.zar" file of the shown year's folder.
DeleteOutcome deleteYear(const QString& yearText);

// The questions, with the file's last change and the shown year.
QString deleteCurrentQuestion(const QDateTime& lastChange);
QString deleteYearQuestion(const QString& yearText);
QString deleteTitle();

} // namespace pultavo::archive
