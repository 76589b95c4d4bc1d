#pragma once
// The export of a list window: the table of typed cells built from what its
// view shows (the model's rows; its columns in the order the header shows
// them, hidden ones left out) and the menu entry "Exportálás…" that asks for
// the file and writes it. Adding the entry to a list window is one call.
//
// A list view shows one column; a model that gives the fields of its lines
// as further columns has those exported in place of the line.
//
// A model can give a column's kind (ExportKindRole on the horizontal header,
// an exporting::Cell::Kind; ExportDecimalsRole the places) and a cell's
// typed value (ExportValueRole: a QDate, a QDateTime, or a Currency's raw
// value as qlonglong: the stored value, which the cell's format shows as
// the list does); otherwise a column whose every shown text reads as a
// number (a date) is one of numbers (dates), and the rest are texts.

#include "export/exportlist.h"
#include "export/table.h"

#include <QAbstractItemModel>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QAction;
class QWidget;

namespace pultavo::ui {

inline constexpr int ExportKindRole = Qt::UserRole + 0x4500;
inline constexpr int ExportDecimalsRole = Qt::UserRole + 0x4501;
inline constexpr int ExportValueRole = Qt::UserRole + 0x4502;

// A view whose rows are single lines of text holding several columns (a
// fixed-width list) splits each line into its fields with this.
struct LineColumns {
    QStringList headings;
    std::function<QStringList(const QString& line)> split;
};

// The table of what the view shows; the title and the venue (BoltNeve)
// above it. The headings are the header's texts.
exporting::Table tableOf(const QAbstractItemView& view, const QString& title);
exporting::Table tableOf(const QAbstractItemView& view, const QString& title,
                         const LineColumns& lines);

// The typed cells of one column's shown texts (kinds inferred as above).
QList<exporting::Cell> typedColumn(const QStringList& texts);

// Asks for the file (in the user's documents) and writes the view's list
// under the title; the window's message line then names the file, and the
// result says whether and which file was written.
exporting::ExportResult exportView(const QAbstractItemView& view, const QString& title,
                                   const LineColumns& lines = {});

// Adds "E&xportálás…" (Ctrl+E), or the entry named, to a menu bar or menu;
// it exports the view's list under the title the function gives at that
// moment.
inline const QString ExportLabel = QStringLiteral("E&xportálás…");
QAction* addExportAction(QWidget* menu, QAbstractItemView* view, std::function<QString()> title,
                         LineColumns lines = {}, const QString& label = ExportLabel,
                         const QKeySequence& shortcut = QKeySequence(Qt::CTRL | Qt::Key_E));
QAction* addExportAction(QWidget* menu, QAbstractItemView* view, const QString& title,
                         LineColumns lines = {});

// Writes a table that no single view shows (a chart's figures) as the
// export of a view does: asks for the file, in the user's documents; the
// venue is the settings' when the table names none. The message line of
// the window `from` lies in tells which file was written.
exporting::ExportResult exportTable(exporting::Table table, const QWidget* from);

// Ctrl+E on a window whose export is a button rather than a menu entry.
QAction* addExportKey(QWidget* window, std::function<void()> run);

// The export keys win over the control that has the focus, wherever it
// is in their window: a line edit on X11 claims Ctrl+E for "end of line".
// addExportAction() and addExportKey() make their actions such keys.
void keepExportKey(QAction* action);

} // namespace pultavo::ui
