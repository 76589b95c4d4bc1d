#include "xlsx.h"

#include "csv.h"
#include "workfiles.h"

#include "core/fileops.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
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
        const double digits = csvText(cell).size();
        return digits + digits / 3 + (cell.kind == Cell::Money ? 3 : 0);
    }
    case Cell::Date: return 11;
    case Cell::DateTime: return 17;
    case Cell::Empty: break;
    }
    return 0;
}

// One workbook being written; the formats are made once per kind and places.
class Writer {
public:
    Writer(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

    // A format the library could not make is remembered as its failure; the
    // cell is then written plain and the workbook is not used.
    lxw_error error() const { return error_; }

    lxw_format* bold()
    {
        if (!bold_ && (bold_ = newFormat())) format_set_bold(bold_);
        return bold_;
    }

    lxw_format* formatOf(const Cell& cell)
    {
        if (cell.kind == Cell::Date) {
            if (!date_ && (date_ = newFormat())) format_set_num_format(date_, "yyyy\\.mm\\.dd\\.");
            return date_;
        }
        if (cell.kind == Cell::DateTime) {
            if (!dateTime_ && (dateTime_ = newFormat()))
                format_set_num_format(dateTime_, "yyyy\\.mm\\.dd\\.\\ hh:mm");
            return dateTime_;
        }
        if (cell.kind == Cell::Text) {
            if (!wrap_ && (wrap_ = newFormat())) format_set_text_wrap(wrap_);
            return cell.text.contains(u'\n') || cell.text.contains(u'\r') ? wrap_ : nullptr;
        }
        const QByteArray key = numberFormat(cell);
        auto it = numbers_.find(key);
        if (it == numbers_.end()) {
            lxw_format* f = newFormat();
            if (!f) return nullptr;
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
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            return worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                                          formatOf(cell));
        }
        case Cell::Number:
        case Cell::Money:
            return worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col),
                                          cell.number.toDouble(), formatOf(cell));
        case Cell::Date:
        case Cell::DateTime: {
            const QTime time = cell.kind == Cell::DateTime ? cell.time : QTime(0, 0);
            lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), time.hour(), time.minute(), 0};
            return worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(col), &when,
                                            formatOf(cell));
        }
        case Cell::Empty: break;
        }
        return LXW_NO_ERROR;
    }

private:
    lxw_format* newFormat()
    {
        lxw_format* f = workbook_add_format(book_);
        if (!f && error_ == LXW_NO_ERROR) error_ = LXW_ERROR_MEMORY_MALLOC_FAILED;
        return f;
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_error error_ = LXW_NO_ERROR;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_format* wrap_ = nullptr;
    std::map<QByteArray, lxw_format*> numbers_;
};

// The library's failures a user can do something about, in Hungarian; the
// rest in the library's own words.
QString libraryReason(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("kevés a memória");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("a munkafüzet nem írható az ideiglenes mappába (megtelt a lemez?)");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("az ideiglenes fájlok nem írhatók vagy nem olvashatók");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("egy szöveg hosszabb, mint amit egy cella elbír");
    default: return QString::fromUtf8(lxw_strerror(error));
    }
}

// Fills the sheet; the first error of the library, or LXW_NO_ERROR.
lxw_error fill(Writer& writer, lxw_worksheet* sheet, const Table& table)
{
    lxw_error error = LXW_NO_ERROR;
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
        for (int c = 0; c < row.size() && c < table.headings.size(); ++c) {
            keep(writer.write(XlsxHeadingRow + 1 + r, c, row.at(c)));
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], cellWidth(row.at(c)));
        }
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                  std::min(MaxWidth, widths[c] + 2), nullptr));
    worksheet_freeze_panes(sheet, XlsxHeadingRow + 1, 0);
    keep(writer.error());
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

std::optional<QByteArray> xlsxBytes(const Table& table, QString* reason, const QString& libraryTmpdir)
{
    auto fail = [reason](const QString& why) -> std::optional<QByteArray> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    // The library writes a file of its own; it is made in a private
    // folder of a name the next export and the next start know as a
    // leftover, read back, checked, and only its bytes go to the target.
    QTemporaryDir scratch(scratchFolderTemplate());
    if (!scratch.isValid()) return fail(scratch.errorString());
    const QString workbookPath = scratch.filePath(QStringLiteral("lista.xlsx"));
    const QByteArray path = QFile::encodeName(workbookPath);
    const QByteArray tmpdir = QFile::encodeName(libraryTmpdir.isEmpty() ? scratch.path() : libraryTmpdir);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) return fail(QStringLiteral("a munkafüzet nem hozható létre"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(table.title).toUtf8().constData());
    Writer writer(book, sheet);
    const lxw_error filled = sheet ? fill(writer, sheet, table) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error closed = workbook_close(book);
    const lxw_error error = filled != LXW_NO_ERROR ? filled : closed;
    if (error != LXW_NO_ERROR) return fail(libraryReason(error));
    FileResult<QByteArray> bytes = readWhole(workbookPath);
    if (!bytes) return fail(bytes.error().text());
    // The library does not see every failed write of its own temporary
    // files: what it packed is checked before anything is replaced by it.
    if (const QString problem = workbookProblem(*bytes); !problem.isEmpty()) return fail(problem);
    return std::move(*bytes);
}

QString workbookProblem(const QByteArray& bytes)
{
    struct ArchiveFree {
        void operator()(archive* a) const { archive_free(a); }
    };
    const std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    // Seekable: the central directory at the end is read, so a file cut
    // short is found out.
    archive_read_support_format_zip_seekable(a.get());
    const QString damaged = QStringLiteral("a megírt munkafüzet sérült (megtelt a lemez vagy az ideiglenes mappa?)");
    if (bytes.isEmpty() || archive_read_open_memory(a.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK)
        return damaged;
    QSet<QString> parts;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        // Every part is read to its end (the library checks its CRC); an
        // XML part that was cut short while it was written is no XML.
        QXmlStreamReader xml;
        char buffer[1 << 16];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) xml.addData(QByteArray(buffer, n));
        if (n < 0) return damaged;
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            while (!xml.atEnd()) xml.readNext();
            if (xml.hasError()) return damaged + QStringLiteral(": ") + name;
        }
        parts.insert(name);
    }
    if (status != ARCHIVE_EOF) return damaged;
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/styles.xml", "xl/worksheets/sheet1.xml"})
        if (!parts.contains(QString::fromLatin1(part)))
            return QStringLiteral("a munkafüzetből hiányzik: %1").arg(QString::fromLatin1(part));
    return {};
}

} // namespace pultavo::exporting
