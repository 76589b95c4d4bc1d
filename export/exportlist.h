#pragma once
// The export command of every list window: the save dialog (through the
// dialog seam) offers the two formats, the file is written through the file
// layer (beside the target, synced, renamed into place), and a failure is
// told in Hungarian with the target as it was.

#include "table.h"

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QString>
#include <QStringList>

namespace pultavo::exporting {

enum class Format { Xlsx, Csv };

// The save dialog's file types, in the order of Format.
QStringList formatFilters();
// The format of a chosen file: its extension when it names one of the two,
// otherwise the chosen file type; the path gets that extension when it has none.
struct Target {
    QString path;
    Format format = Format::Xlsx;
};
Target targetOf(const QString& chosenPath, int filter);

// The file name offered: the title without characters a file name cannot
// hold, and the day.
QString suggestedName(const QString& title, const QDate& day);

// The bytes of the table in a format; nothing, with the reason, on failure.
std::optional<QByteArray> encode(const Table& table, Format format, QString* reason = nullptr);

struct ExportResult {
    enum Status { Written, Cancelled, Failed } status = Cancelled;
    QString path;
};
// What an export reaches: the installation whose Pultavo.ini remembers the
// folder, the dialogs that ask and tell, the clock that dates the name
// offered, the file layer that clears what a killed export left.
struct ExportContext {
    const DataRoot& root;
    Dialogs& dialogs;
    const Clock& clock;
    FileOps& files;
};
// Asks for the file and writes it; `folder` is where the dialog starts.
ExportResult exportList(const ExportContext& context, const Table& table, const QString& folder);

} // namespace pultavo::exporting
