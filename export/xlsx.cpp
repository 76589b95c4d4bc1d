/*
 * Builds the workbook with libxlsxwriter and returns it as bytes. A Writer stores each cell by its
 * type and reuses the formats, while the fill pass writes title, headings and rows and gathers the
 * column widths, which are set last. The library writes the finished file when the workbook is
 * closed, so closing must come before reading back. The first error met decides the result.
 */
#include "xlsx.h"

#include "csv.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace pultavo::exporting {

namespace {

// The display formats are written in the file's own notation (comma groups,
// point decimals); a spreadsheet shows them with the reader's separators,
// in Hungarian as "# ##0,00".
QByteArray numberFormat(const Cell& cell)
{
    QByteArray format = "#,##0";
    if (cell.decimals > 0) format += '.' + QByteArray(std::clamp(cell.decimals, 1, 4), '0');
    if (cell.kind == Cell::Money) format += "\\ \"Ft\"";
    return format;
}

constexpr double MaxWidth = 60;

// The width a column needs for its longest text, in characters.
double textWidth(const QString& text)
{
    int longest = 0;
    for (const QString& line : text.split(u'\n')) longest = std::max(longest, int(line.size()));
    return longest;
}

double cellWidth(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Text: return textWidth(cell.text);
    case Cell::Number:
    case Cell::Money: {
        // The CSV text has no grouping, so a third of its length is added for the separators, and
        // three characters for the currency sign with its space. 1234,50 is 7 characters long:
        // about 9,3 as a number and 12,3 as money.
        const double digits = csvText(cell).size();
        return digits + digits / 3 + (cell.kind == Cell::Money ? 3 : 0);
    }
    // The length of a date shown as 2026.03.05.
    case Cell::Date: return 11;
    case Cell::Empty: break;
    }
    return 0;
}

// One workbook being written; the formats are made once per kind and places.
class Writer {
public:
    Writer(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

    lxw_format* bold()
    {
        if (!bold_) {
            bold_ = workbook_add_format(book_);
            format_set_bold(bold_);
        }
        return bold_;
    }

    // The format for a cell, made on first use. A null pointer means the library's default format.
    lxw_format* formatOf(const Cell& cell)
    {
        if (cell.kind == Cell::Date) {
            if (!date_) {
                date_ = workbook_add_format(book_);
                format_set_num_format(date_, "yyyy\\.mm\\.dd\\.");
            }
            return date_;
        }
        if (cell.kind == Cell::Text) {
            if (!wrap_) {
                wrap_ = workbook_add_format(book_);
                format_set_text_wrap(wrap_);
            }
            // A spreadsheet shows a line break only in a wrapped cell. The text is tested as it
            // came, before write() turns carriage returns into line feeds, so both characters
            // count.
            return cell.text.contains(u'\n') || cell.text.contains(u'\r') ? wrap_ : nullptr;
        }
        const QByteArray key = numberFormat(cell);
        auto it = numbers_.find(key);
        if (it == numbers_.end()) {
            lxw_format* f = workbook_add_format(book_);
            format_set_num_format(f, key.constData());
            it = numbers_.emplace(key, f).first;
        }
        return it->second;
    }

    lxw_error write(int row, int col, const Cell& cell)
    {
        switch (cell.kind) {
        case Cell::Text: {
            // A cell breaks its lines with a line feed alone.
            QString text = cell.text;
            // The pair is replaced first; the other way round, each CR LF would become two line
            // breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            return worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                                          formatOf(cell));
        }
        case Cell::Number:
        case Cell::Money:
            // The stored value is not rounded to the cell's decimals, as it is in the CSV form;
            // the format only limits what is shown.
            return worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col),
                                          cell.number.toDouble(), formatOf(cell));
        case Cell::Date: {
            lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
            return worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(col), &when,
                                            formatOf(cell));
        }
        case Cell::Empty: break;
        }
        // An empty cell writes nothing and counts as success.
        return LXW_NO_ERROR;
    }

private:
    // Borrowed, like the sheet and the formats: closing the workbook frees them all, so the Writer
    // must not be used afterwards.
    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* wrap_ = nullptr;
    std::map<QByteArray, lxw_format*> numbers_;
};

QString libraryReason(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// Fills the sheet; the first error of the library, or LXW_NO_ERROR.
lxw_error fill(Writer& writer, lxw_worksheet* sheet, const Table& table)
{
    lxw_error error = LXW_NO_ERROR;
    // Later calls still run after an error, but only the first one is kept.
    auto keep = [&error](lxw_error e) { if (error == LXW_NO_ERROR) error = e; };
    keep(worksheet_write_string(sheet, 0, 0, table.title.toUtf8().constData(), writer.bold()));
    if (!table.venue.isEmpty())
        keep(worksheet_write_string(sheet, 1, 0, table.venue.toUtf8().constData(), nullptr));

    std::vector<double> widths(std::size_t(table.headings.size()), 0.0);
    for (int c = 0; c < table.headings.size(); ++c) {
        keep(worksheet_write_string(sheet, XlsxHeadingRow, lxw_col_t(c),
                                    table.headings.at(c).toUtf8().constData(), writer.bold()));
        widths[std::size_t(c)] = textWidth(table.headings.at(c));
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QList<Cell>& row = table.rows.at(r);
        // Cells beyond the last heading are left out, since widths has one entry per heading; a
        // shorter row leaves its remaining columns blank.
        for (int c = 0; c < row.size() && c < table.headings.size(); ++c) {
            // The first row of the table goes to row index 4, just below the headings at index 3.
            keep(writer.write(XlsxHeadingRow + 1 + r, c, row.at(c)));
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], cellWidth(row.at(c)));
        }
    }
    // The widths are final only after all rows are seen. Two characters are added as margin, and a
    // text of 80 characters still gets a column of 60.
    for (std::size_t c = 0; c < widths.size(); ++c)
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                  std::min(MaxWidth, widths[c] + 2), nullptr));
    // Freezes the four rows down to the headings, so that they stay in view while the list
    // scrolls.
    worksheet_freeze_panes(sheet, XlsxHeadingRow + 1, 0);
    return error;
}

} // namespace

QString sheetName(const QString& title)
{
    QString name;
    for (const QChar ch : title)
        if (!QStringLiteral("[]:*?/\\'").contains(ch)) name += ch;
    // Trimmed again after the cut, because the 31st character may be a space.
    name = name.trimmed().left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Lista") : name;
}

std::optional<QByteArray> xlsxBytes(const Table& table, QString* reason)
{
    // The library writes a file of its own; it is made in a private
    // temporary folder and read back, and only its bytes go to the target.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (reason) *reason = scratch.errorString();
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(scratch.filePath(QStringLiteral("lista.xlsx")));
    // The options hold only a pointer into this array, so it must outlive the library's use of it.
    const QByteArray tmpdir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        if (reason) *reason = QStringLiteral("a munkafüzet nem hozható létre");
        return std::nullopt;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(table.title).toUtf8().constData());
    Writer writer(book, sheet);
    const lxw_error filled = sheet ? fill(writer, sheet, table) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Closed even when filling failed, because closing also frees the workbook. An error from
    // filling is reported before one from closing.
    const lxw_error closed = workbook_close(book);
    const lxw_error error = filled != LXW_NO_ERROR ? filled : closed;
    if (error != LXW_NO_ERROR) {
        if (reason) *reason = libraryReason(error);
        return std::nullopt;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason) *reason = file.errorString();
        return std::nullopt;
    }
    // The bytes are read before scratch goes out of scope and removes its folder with the file.
    return file.readAll();
}

} // namespace pultavo::exporting
