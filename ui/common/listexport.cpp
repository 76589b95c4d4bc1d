/*
 * Turns what a list view shows into a table of typed cells, has it written to a file, and keeps
 * the export shortcut working while another control has the focus. exportView() builds the table
 * with tableOf() and passes it to exportTable(), which supplies a missing venue, calls the
 * exporter and reports a written file in the message line. Cells are gathered column by column,
 * since a kind is inferred from a whole column, and fillRows() then turns them into rows. The
 * addExport functions register their actions with one application-wide event filter, which decides
 * by window whose key was pressed.
 */
#include "listexport.h"

#include "messageline.h"

#include "core/numtext.h"
#include "core/settings.h"
#include "export/exportlist.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTableView>
#include <QTreeView>

namespace pultavo::ui {

namespace {

using exporting::Cell;

// Null for a view that is neither a table nor a tree; shownColumns() takes that as a view without
// a header.
const QHeaderView* headerOf(const QAbstractItemView& view)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->header();
    return nullptr;
}

// QAbstractItemView has no common question for hidden rows, so each class is asked in its own way.
// A tree is asked about its top-level rows only, and a view of another kind counts as hiding
// nothing.
bool rowHidden(const QAbstractItemView& view, int row)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view)) return table->isRowHidden(row);
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) return tree->isRowHidden(row, {});
    if (const auto* list = qobject_cast<const QListView*>(&view)) return list->isRowHidden(row);
    return false;
}

// The model's columns the view shows, in the header's order.
QList<int> shownColumns(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    const QHeaderView* header = headerOf(view);
    QList<int> columns;
    if (!header) {
        // A list shows one column of its model; a model can give the fields
        // of that line as its other columns, which are then what is exported.
        const auto* list = qobject_cast<const QListView*>(&view);
        // With model column 0 shown and three columns in the model, columns 1 and 2 are exported.
        // With a single column there is nothing else to give, so the shown line itself is
        // exported.
        const int shown = list ? list->modelColumn() : 0;
        for (int c = 0; c < model->columnCount(); ++c)
            if (c != shown) columns.append(c);
        if (columns.isEmpty() && model->columnCount() > 0) columns.append(shown);
        return columns;
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        // The header is walked by position and each position mapped to its model column: if column
        // 2 was dragged to the front, the order is 2, 0, 1. A column squeezed to zero width is
        // left out like a hidden one.
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || header->isSectionHidden(logical) || header->sectionSize(logical) == 0) continue;
        columns.append(logical);
    }
    return columns;
}

// Top-level model rows in model order. The view must have a model; both tableOf() functions check
// that first.
QList<int> shownRows(const QAbstractItemView& view)
{
    QList<int> rows;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        if (!rowHidden(view, r)) rows.append(r);
    return rows;
}

// The number a list shows, with the forint sign it may carry; its places.
struct ShownNumber {
    Currency value;
    int decimals = 0;
    bool money = false;
};

std::optional<ShownNumber> shownNumber(QString text)
{
    text = text.trimmed();
    bool money = false;
    // At most one suffix is cut: "1500,-Ft" leaves "1500" with money set. This must happen before
    // the number is parsed, and before its decimals are counted, as ",-Ft" holds a comma of its
    // own.
    for (const QString& suffix : {QStringLiteral(",-Ft"), QStringLiteral(" Ft."), QStringLiteral(" Ft")}) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            money = true;
            break;
        }
    }
    // Codes such as "007" keep their zeros: they are texts.
    const QString digits = text.startsWith(u'-') ? text.mid(1) : text;
    // The minus is skipped first, so "-05" is a text too. "0" alone and a zero followed by a
    // separator still go on to be parsed.
    if (digits.size() > 1 && digits.front() == u'0' && digits.at(1).isDigit()) return std::nullopt;
    const auto value = strictCurrency(text);
    if (!value) return std::nullopt;
    const qsizetype comma = text.indexOf(DecimalSeparator);
    // Places are counted from the text, so zeros at the end count, up to a limit of 4.
    const int decimals = comma < 0 ? 0 : int(std::min<qsizetype>(4, text.size() - comma - 1));
    return ShownNumber{*value, decimals, money};
}

std::optional<QDate> shownDate(const QString& text)
{
    const QString t = text.trimmed();
    // A date written in full, such as 2024.01.31, takes ten characters. Anything shorter is
    // refused here, so the parser cannot read a short number as a date.
    if (t.size() < 10) return std::nullopt;
    return parseUserDate(t);
}

// The stored value behind a shown cell; a cell the list shows blank stays
// blank, whatever lies behind it.
Cell typedValue(const QVariant& value, const Cell& shown)
{
    if (shown.kind == Cell::Empty) return shown;
    if (value.typeId() == QMetaType::QDateTime) return Cell::ofDateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate) return Cell::ofDate(value.toDate());
    // Only qlonglong is taken as a raw Currency value; a plain int in this role is ignored and the
    // shown cell stands. The copy keeps the decimals found in the text, and a cell already known
    // as money stays money.
    if (value.typeId() == QMetaType::LongLong) {
        Cell c = shown;
        if (c.kind != Cell::Money) c.kind = Cell::Number;
        c.number = Currency::fromRaw(value.toLongLong());
        return c;
    }
    return shown;
}

} // namespace

// Works in two passes, because one text that does not fit decides for the whole column: "12", "15"
// and "n/a" give three text cells. Blank texts have no say in the kind and become empty cells, so
// a column of blanks alone is all empty. The result has one cell for each text, in the same order,
// which columnCells() relies on.
QList<Cell> typedColumn(const QStringList& texts)
{
    bool allNumbers = true, allDates = true, anyMoney = false;
    int decimals = 0;
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty()) continue;
        if (allNumbers) {
            const auto n = shownNumber(text);
            allNumbers = n.has_value();
            if (n) {
                // The column takes the largest number of places found in it, so cells with one and
                // two places are all given 2. In the same way one forint sign makes every number
                // in the column money.
                decimals = std::max(decimals, n->decimals);
                anyMoney = anyMoney || n->money;
            }
        }
        if (allDates) allDates = shownDate(text).has_value();
    }
    QList<Cell> cells;
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty())
            cells.append(Cell{});
        else if (allDates)
            cells.append(Cell::ofDate(*shownDate(text)));
        else if (allNumbers)
            cells.append(anyMoney ? Cell::ofMoney(shownNumber(text)->value, decimals)
                                  : Cell::ofNumber(shownNumber(text)->value, decimals));
        else
            cells.append(Cell::ofText(text.trimmed()));
    }
    return cells;
}

namespace {

// The column's cells: its shown texts typed, then what the model tells of
// the column's kind and of each cell's value put over them.
QList<Cell> columnCells(const QAbstractItemModel& model, int column, const QList<int>& rows)
{
    QStringList texts;
    for (int r : rows) texts.append(model.index(r, column).data(Qt::DisplayRole).toString());
    QList<Cell> cells;
    const QVariant kind = model.headerData(column, Qt::Horizontal, ExportKindRole);
    // A column declared as text skips the inference and the typed values, so codes made of digits
    // alone are not turned into numbers.
    if (kind.isValid() && kind.toInt() == Cell::Text) {
        for (const QString& t : texts) cells.append(t.trimmed().isEmpty() ? Cell{} : Cell::ofText(t.trimmed()));
        return cells;
    }
    cells = typedColumn(texts);
    const QVariant places = model.headerData(column, Qt::Horizontal, ExportDecimalsRole);
    for (int i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        // Cell i belongs to the i-th exported row, not to model row i: with row 0 hidden, cell 0
        // comes from model row 1. The typed value goes in first, since it can turn a text cell
        // into a number, which the header's kind and places then apply to.
        c = typedValue(model.index(rows.at(i), column).data(ExportValueRole), c);
        if (c.kind == Cell::Number || c.kind == Cell::Money) {
            // The header can only switch between number and money. A date or a text in such a
            // column keeps its own kind.
            if (kind.isValid() && (kind.toInt() == Cell::Money || kind.toInt() == Cell::Number))
                c.kind = Cell::Kind(kind.toInt());
            if (places.isValid()) c.decimals = places.toInt();
        }
    }
    return cells;
}

exporting::Table emptyTable(const QString& title)
{
    exporting::Table table;
    table.title = title;
    table.venue = readSettings(dataRoot()).BoltNeve.trimmed();
    return table;
}

// Columns of cells into rows.
void fillRows(exporting::Table& table, const QList<QList<Cell>>& columns, qsizetype rowCount)
{
    // Two columns of three cells become three rows of two. Each column must hold at least rowCount
    // cells, as at() does not allow an index past the end.
    for (qsizetype r = 0; r < rowCount; ++r) {
        QList<Cell> row;
        for (const QList<Cell>& column : columns) row.append(column.at(r));
        table.rows.append(row);
    }
}

} // namespace

exporting::Table tableOf(const QAbstractItemView& view, const QString& title)
{
    exporting::Table table = emptyTable(title);
    const QAbstractItemModel* model = view.model();
    // Without a model the table still carries its title and venue, but no headings or rows.
    if (!model) return table;
    // The rows are worked out once and used for each column, so that the cells of a row stay
    // together.
    const QList<int> rows = shownRows(view);
    QList<QList<Cell>> columns;
    for (int column : shownColumns(view)) {
        table.headings.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed());
        columns.append(columnCells(*model, column, rows));
    }
    fillRows(table, columns, rows.size());
    return table;
}

exporting::Table tableOf(const QAbstractItemView& view, const QString& title, const LineColumns& lines)
{
    // Without a split function the view's own columns are used; this is the path of exportView()
    // with its default argument.
    if (!lines.split) return tableOf(view, title);
    exporting::Table table = emptyTable(title);
    const QAbstractItemModel* model = view.model();
    if (!model) return table;
    table.headings = lines.headings;
    // The headings fix the number of columns. Fields beyond them are dropped, and a missing one is
    // read as an empty string and ends as an empty cell.
    QList<QStringList> texts(lines.headings.size());
    const QList<int> rows = shownRows(view);
    for (int r : rows) {
        // The line is read from model column 0, and its fields are typed by their text alone: the
        // export roles are not asked here.
        const QStringList fields = lines.split(model->index(r, 0).data(Qt::DisplayRole).toString());
        for (qsizetype c = 0; c < texts.size(); ++c) texts[c].append(fields.value(c));
    }
    QList<QList<Cell>> columns;
    for (const QStringList& column : texts) columns.append(typedColumn(column));
    fillRows(table, columns, rows.size());
    return table;
}

exporting::ExportResult exportTable(exporting::Table table, const QWidget* from)
{
    // The table is a copy, so filling in the venue leaves the caller's table as it was.
    if (table.venue.isEmpty()) table.venue = readSettings(dataRoot()).BoltNeve.trimmed();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const exporting::ExportContext context{dataRoot(), dialogs(), pultavo::clock(), fileOps()};
    // The home folder stands in when the documents folder does not exist.
    const exporting::ExportResult result =
        exporting::exportList(context, table, QDir(folder).exists() ? folder : QDir::homePath());
    // Any other outcome shows no message here; the caller learns of it from the result.
    if (result.status == exporting::ExportResult::Written)
        tellDone(from, QStringLiteral("Exportálva: ") + QDir::toNativeSeparators(result.path));
    return result;
}

exporting::ExportResult exportView(const QAbstractItemView& view, const QString& title, const LineColumns& lines)
{
    return exportTable(tableOf(view, title, lines), &view);
}

namespace {

// The window whose key an action is: a menu's entries belong to the window
// of its menu bar.
QWidget* windowOf(const QAction& action)
{
    // A menu is a window of its own, so window() on it would give the popup. The climb goes from
    // submenu to menu to menu bar, whose window is the one wanted. An action whose parent is not a
    // widget has no window here and matches none.
    auto* owner = qobject_cast<QWidget*>(action.parent());
    while (qobject_cast<QMenu*>(owner) && owner->parentWidget()) owner = owner->parentWidget();
    return owner ? owner->window() : nullptr;
}

// Sees every key before a control may claim it as its own (the shortcut
// override) and leaves the export keys of the control's window to the
// window.
class ExportKeys : public QObject {
public:
    explicit ExportKeys(QObject* parent) : QObject(parent) {}
    void keep(QAction* action) { actions_.append(action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends ShortcutOverride to the focused control before it tries shortcuts, and a
        // control that accepts it gets the key as ordinary input. The type tests also make the two
        // casts below valid.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (const QPointer<QAction>& action : std::as_const(actions_)) {
            // The pointer is null once its action has been deleted; such entries stay in the list
            // and are passed over.
            if (!action || !action->isEnabled() || action->shortcut() != pressed) continue;
            // Several open windows can each have Ctrl+E, so only an action of the window that
            // holds the control counts.
            if (windowOf(*action) != window) continue;
            // Both steps are needed: returning true keeps the event from the control, and leaving
            // it unaccepted lets Qt go on to the shortcut.
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QList<QPointer<QAction>> actions_;
};

} // namespace

void keepExportKey(QAction* action)
{
    static QPointer<ExportKeys> keys;
    // One filter serves every action. It belongs to the application object, which must therefore
    // exist before the first call, and the guarded pointer turns null when it is destroyed.
    if (!keys) {
        keys = new ExportKeys(qApp);
        qApp->installEventFilter(keys);
    }
    keys->keep(action);
}

QAction* addExportKey(QWidget* window, std::function<void()> run)
{
    auto* action = new QAction(window);
    action->setObjectName(QStringLiteral("exportKey"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    action->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works only once the action is added to a widget; being its child is not enough.
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, window, std::move(run));
    keepExportKey(action);
    return action;
}

QAction* addExportAction(QWidget* menu, QAbstractItemView* view, std::function<QString()> title,
                         LineColumns lines, const QString& label, const QKeySequence& shortcut)
{
    auto* action = new QAction(label, menu);
    action->setObjectName(QStringLiteral("mnuExport"));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    // The view is the context object, so the connection ends with it and the captured pointer is
    // not used after the view is gone. The title function runs at each export, while the line
    // columns are copied now.
    QObject::connect(action, &QAction::triggered, view,
                     [view, title = std::move(title), lines] { exportView(*view, title(), lines); });
    keepExportKey(action);
    return action;
}

QAction* addExportAction(QWidget* menu, QAbstractItemView* view, const QString& title, LineColumns lines)
{
    return addExportAction(menu, view, [title] { return title; }, std::move(lines));
}

} // namespace pultavo::ui
