#pragma once
// Exports a list window's list as CSV through its menu entry (found by
// object name) into a temporary file chosen in the scripted save dialog,
// and reads the file back.

#include "support/csvrecords.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace pultavo::test {

inline std::optional<QList<QStringList>> exportedCsv(QWidget& window, ScriptedDialogs& dialogs,
                                                     const char* action = "mnuExport")
{
    QTemporaryDir folder;
    auto* entry = window.findChild<QAction*>(QString::fromLatin1(action));
    if (!entry || !folder.isValid()) return std::nullopt;
    const QString path = folder.filePath(QStringLiteral("lista.csv"));
    dialogs.expectSaveFile(SaveFileAnswer{path, 1});
    entry->trigger();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return csvRecords(file.readAll());
}

} // namespace pultavo::test
