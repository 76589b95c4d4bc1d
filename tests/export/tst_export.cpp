// The export of a list: the CSV and workbook forms read back as another
// program would read them, the awkward cells, and the command that asks for
// the file and writes it through the file layer.

#include "export/csv.h"
#include "export/exportlist.h"
#include "export/xlsx.h"

#include "core/fileops.h"
#include "support/csvrecords.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/zipentries.h"

#include <QDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace pultavo;
using namespace pultavo::exporting;
using pultavo::test::ScriptedDialogs;

// Turns tables into CSV and workbook bytes, reads them back with independent readers and compares
// the cells, then drives exportList through scripted dialogs. CSV goes from csvBytes to
// csvRecords; a workbook goes from xlsxBytes to readWorkbook, which unpacks the zip and puts the
// shared strings back into their cells. The command tests queue the dialog answers before
// exportList runs, inspect the latest dialog through d.last() and then look at the folder. There,
// stray work files count as failures just as wrong contents do.
Q_DECLARE_METATYPE(pultavo::exporting::Cell)

namespace {

// Raw amounts count ten-thousandths: cur(125000) is 12.5 and cur(-1) is -0.0001. The digit mark in
// literals such as 12'5000 stands where the decimal point falls.
Currency cur(std::int64_t raw) { return Currency::fromRaw(raw); }

// Bytes that do not parse give an empty list, so the callers' checks on the record count fail.
QList<QStringList> csvRecords(const QByteArray& bytes) { return test::csvRecords(bytes).value_or(QList<QStringList>{}); }

// One cell of a worksheet as its XML holds it.
struct XCell {
    QString type;    // "s" shared string, "" number, "str"/"inlineStr" text
    QString value;   // the number as written, or the text resolved
    bool formula = false;
    int style = 0;
};

struct Workbook {
    // contains shows whether a cell was written at all, while value gives a blank XCell for a
    // missing one.
    QMap<QString, XCell> cells; // "A1" -> cell
    QString sheetXml, stylesXml;
};

// Reads the shared strings first, because a cell of type s holds only an index into them: value 0
// stands for the first si entry. Gives nullopt when the bytes cannot be unpacked or the first
// sheet is missing.
std::optional<Workbook> readWorkbook(const QByteArray& bytes)
{
    const auto entries = test::zipEntries(bytes);
    if (!entries || !entries->contains(QStringLiteral("xl/worksheets/sheet1.xml"))) return std::nullopt;
    QStringList shared;
    QXmlStreamReader strings(entries->value(QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        // One entry is appended per si, so list positions match the indexes used in the sheet. A
        // text made of several formatted runs has child elements, whose texts are joined.
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"si")
            shared.append(strings.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    Workbook book;
    book.sheetXml = QString::fromUtf8(entries->value(QStringLiteral("xl/worksheets/sheet1.xml")));
    book.stylesXml = QString::fromUtf8(entries->value(QStringLiteral("xl/styles.xml")));
    QXmlStreamReader sheet(book.sheetXml);
    QString ref;
    XCell cell;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            ref = sheet.attributes().value(QStringLiteral("r")).toString();
            // ref and cell carry the state from the start of a c element to its end; the full
            // reset keeps a value or formula mark from leaking into the next cell.
            cell = XCell{sheet.attributes().value(QStringLiteral("t")).toString(), {}, false,
                         sheet.attributes().value(QStringLiteral("s")).toInt()};
        } else if (sheet.isStartElement() && sheet.name() == u"f") {
            cell.formula = true;
        } else if (sheet.isStartElement() && (sheet.name() == u"v" || sheet.name() == u"t")) {
            cell.value = sheet.readElementText();
        } else if (sheet.isEndElement() && sheet.name() == u"c") {
            // An index outside the list gives an empty text here, which then fails the comparison
            // in the test.
            if (cell.type == u"s") cell.value = shared.value(cell.value.toInt());
            book.cells.insert(ref, cell);
        }
    }
    return book;
}

// Collects digits beyond the displayed places, a text that looks like a formula, an empty cell,
// negative amounts, and a text with quotes, a semicolon and a line break. The tests name cells by
// position, so moving a row or column means changing their expectations.
Table awkwardTable()
{
    Table t;
    t.title = QStringLiteral("Forgalom 2026.03.");
    t.venue = QStringLiteral("Sörös Kupa Bt.");
    t.headings = {QStringLiteral("Megnevezés"), QStringLiteral("Fogyás"), QStringLiteral("Érték"),
                  QStringLiteral("Dátum")};
    t.rows = {
        {Cell::ofText(QStringLiteral("Őszibarack-nektár űrtartalmú 1l")), Cell::ofNumber(cur(125000), 1),
         Cell::ofMoney(cur(123456789), 2), Cell::ofDate(QDate(2026, 3, 5))},
        {Cell::ofText(QStringLiteral("=1+1")), Cell::ofNumber(cur(-5000), 2), Cell::ofMoney(cur(0), 2), Cell{}},
        {Cell::ofText(QStringLiteral("\"Régi\" sör; csapolt\r\nmásodik sor")), Cell::ofNumber(cur(3), 4),
         Cell::ofMoney(cur(-1), 0), Cell::ofDate(QDate(1999, 12, 31))},
    };
    return t;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void csvCell_data();
    void csvCell();
    void csvReadsBack();
    void workbookReadsBack();
    void workbookAwkwardTexts();
    void sheetNames_data();
    void sheetNames();
    void command_data();
    void command();
    void commandCancelled();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
};

void TestExport::csvCell_data()
{
    QTest::addColumn<Cell>("cell");
    QTest::addColumn<QString>("field"); // as the parsed CSV gives it back

    QTest::newRow("plain text") << Cell::ofText(QStringLiteral("Kóla")) << QStringLiteral("Kóla");
    QTest::newRow("quotes") << Cell::ofText(QStringLiteral("a \"b\" c")) << QStringLiteral("a \"b\" c");
    QTest::newRow("semicolon") << Cell::ofText(QStringLiteral("sör; bor")) << QStringLiteral("sör; bor");
    QTest::newRow("line break") << Cell::ofText(QStringLiteral("egy\r\nkét")) << QStringLiteral("egy\r\nkét");
    // Spreadsheet programs take a field starting with =, + or @ as a formula, so such texts get an
    // apostrophe in front. It becomes part of the CSV field; the workbook needs none, because it
    // stores the text as a shared string.
    QTest::newRow("leading = is no formula") << Cell::ofText(QStringLiteral("=SUM(A1)"))
                                             << QStringLiteral("'=SUM(A1)");
    QTest::newRow("leading + is no formula") << Cell::ofText(QStringLiteral("+36 1"))
                                             << QStringLiteral("'+36 1");
    QTest::newRow("leading @ is no formula") << Cell::ofText(QStringLiteral("@a")) << QStringLiteral("'@a");
    QTest::newRow("30 characters ő ű")
        << Cell::ofText(QStringLiteral("Őrült űrhajós fröccs nagy őszi"))
        << QStringLiteral("Őrült űrhajós fröccs nagy őszi");
    QTest::newRow("decimal comma") << Cell::ofNumber(cur(12'5000), 2) << QStringLiteral("12,50");
    QTest::newRow("no grouping") << Cell::ofMoney(cur(1234567'0000), 0) << QStringLiteral("1234567");
    // Rounds instead of cutting off: raw 24999 is 2.4999, which one place shows as 2,5 and not
    // 2,4.
    QTest::newRow("rounded to places") << Cell::ofNumber(cur(2'4999), 1) << QStringLiteral("2,5");
    // The whole part of -0.05 is 0 and cannot carry the sign, so the sign has to be handled apart.
    // The next row is the reverse: -0.0001 rounds to zero and must lose its minus.
    QTest::newRow("negative fraction") << Cell::ofNumber(cur(-500), 2) << QStringLiteral("-0,05");
    QTest::newRow("negative rounding to zero") << Cell::ofNumber(cur(-1), 2) << QStringLiteral("0,00");
    QTest::newRow("four places") << Cell::ofNumber(cur(1), 4) << QStringLiteral("0,0001");
    // The smallest 64-bit value has no positive counterpart, so a formatter that negates first and
    // splits the digits afterwards would overflow here.
    QTest::newRow("most negative")
        << Cell::ofNumber(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), 4)
        << QStringLiteral("-922337203685477,5808");
    QTest::newRow("date") << Cell::ofDate(QDate(2026, 3, 5)) << QStringLiteral("2026.03.05.");
    QTest::newRow("empty") << Cell{} << QString();
}

// The second column shows that the cell stays within its own field, and the count of two records
// shows that a line break inside it does not start a new one.
void TestExport::csvCell()
{
    QFETCH(Cell, cell);
    QFETCH(QString, field);
    Table t;
    t.headings = {QStringLiteral("A"), QStringLiteral("B")};
    t.rows = {{cell, Cell::ofText(QStringLiteral("vége"))}};
    const QList<QStringList> records = csvRecords(csvBytes(t));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1), (QStringList{field, QStringLiteral("vége")}));
}

void TestExport::csvReadsBack()
{
    const Table t = awkwardTable();
    const QByteArray bytes = csvBytes(t);
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding; without it
    // accented letters may be misread.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> records = csvRecords(bytes);
    // No title lines: the heading row first, then every row, all as wide.
    QCOMPARE(records.size(), 1 + t.rows.size());
    QCOMPARE(records.at(0), t.headings);
    QCOMPARE(records.at(1), (QStringList{QStringLiteral("Őszibarack-nektár űrtartalmú 1l"), QStringLiteral("12,5"),
                                         QStringLiteral("12345,68"), QStringLiteral("2026.03.05.")}));
    QCOMPARE(records.at(2), (QStringList{QStringLiteral("'=1+1"), QStringLiteral("-0,50"), QStringLiteral("0,00"),
                                         QString()}));
    QCOMPARE(records.at(3).at(0), QStringLiteral("\"Régi\" sör; csapolt\r\nmásodik sor"));
}

// Title and venue take rows 1 and 2, the headings row 4, and the table's rows start at 5, so C5 is
// the amount in the first of them.
void TestExport::workbookReadsBack()
{
    QString reason;
    const auto bytes = xlsxBytes(awkwardTable(), &reason);
    QVERIFY2(bytes, qPrintable(reason));
    const auto book = readWorkbook(*bytes);
    QVERIFY(book);
    // The title and the venue above the heading row.
    QCOMPARE(book->cells.value(QStringLiteral("A1")).value, QStringLiteral("Forgalom 2026.03."));
    QCOMPARE(book->cells.value(QStringLiteral("A2")).value, QStringLiteral("Sörös Kupa Bt."));
    QCOMPARE(book->cells.value(QStringLiteral("A4")).value, QStringLiteral("Megnevezés"));
    QCOMPARE(book->cells.value(QStringLiteral("D4")).value, QStringLiteral("Dátum"));
    // Numbers stored as numbers, exactly.
    const XCell fogyas = book->cells.value(QStringLiteral("B5"));
    // An empty type means a number. The stored value keeps full precision and leaves rounding to
    // the format: C5 holds 12345.6789 although its cell asks for two places.
    QVERIFY(fogyas.type.isEmpty());
    QCOMPARE(fogyas.value.toDouble(), 12.5);
    QCOMPARE(book->cells.value(QStringLiteral("C5")).value.toDouble(), 12345.6789);
    QCOMPARE(book->cells.value(QStringLiteral("B6")).value.toDouble(), -0.5);
    // A date as the day's serial number under a date format.
    const XCell datum = book->cells.value(QStringLiteral("D5"));
    QVERIFY(datum.type.isEmpty());
    // Counting from 30 December 1899 matches the usual spreadsheet day numbers from March 1900 on;
    // 5 March 2026 is 46086.
    QCOMPARE(datum.value.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 5))));
    // Both cells hold bare numbers, so only the style makes one of them show as a date.
    QVERIFY(datum.style != fogyas.style);
    QVERIFY(!book->cells.contains(QStringLiteral("D6"))); // an empty cell stays empty
    // The display formats: grouped with two places, forints, the date.
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"#,##0.0\"")));
    // stylesXml is searched as raw XML, so the quotes around Ft appear as entities.
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"#,##0.00\\ &quot;Ft&quot;\"")));
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"yyyy\\.mm\\.dd\\.\"")));
    // The heading row frozen under the title, its texts bold, the columns sized.
    QVERIFY(book->sheetXml.contains(QStringLiteral("ySplit=\"4\"")));
    QVERIFY(book->sheetXml.contains(QStringLiteral("state=\"frozen\"")));
    QVERIFY(book->stylesXml.contains(QStringLiteral("<b/>")));
    QVERIFY(book->sheetXml.contains(QStringLiteral("<col ")));
}

void TestExport::workbookAwkwardTexts()
{
    const auto bytes = xlsxBytes(awkwardTable());
    QVERIFY(bytes);
    const auto book = readWorkbook(*bytes);
    QVERIFY(book);
    const XCell formulaLike = book->cells.value(QStringLiteral("A6"));
    QCOMPARE(formulaLike.value, QStringLiteral("=1+1"));
    QVERIFY(!formulaLike.formula);
    QCOMPARE(formulaLike.type, QStringLiteral("s"));
    // A line break of the cell is a line feed in the workbook.
    QCOMPARE(book->cells.value(QStringLiteral("A7")).value,
             QStringLiteral("\"Régi\" sör; csapolt\nmásodik sor"));
    QCOMPARE(book->cells.value(QStringLiteral("A5")).value, QStringLiteral("Őszibarack-nektár űrtartalmú 1l"));
    QVERIFY(!book->sheetXml.contains(QStringLiteral("<f>")));
}

void TestExport::sheetNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Készlet") << QStringLiteral("Készlet");
    // Excel refuses these signs in a sheet name and allows at most 31 characters. The signs are
    // dropped and not replaced, which turns 2026/03 into 202603.
    QTest::newRow("forbidden signs") << QStringLiteral("Forgalom 2026/03: [x]*?")
                                     << QStringLiteral("Forgalom 202603 x");
    QTest::newRow("long") << QStringLiteral("Zárás 2026.03.05. Csapos és Pultos közös")
                          << QStringLiteral("Zárás 2026.03.05. Csapos és Pul"); // 31 characters
    QTest::newRow("empty") << QString() << QStringLiteral("Lista");
}

void TestExport::sheetNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(sheetName(title), name);
    Table t;
    t.title = title;
    // The table has a title but no headings or rows, so this also shows that an empty list can be
    // written.
    QVERIFY(xlsxBytes(t)); // the library accepts the name
}

void TestExport::command_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("csv");
    // The filter index decides the format when the name has no extension: 0 for the workbook, 1
    // for CSV. A known extension, in capitals too, overrides it, and the name then stays as typed.
    QTest::newRow("xlsx by type") << QStringLiteral("lista") << 0 << QStringLiteral("lista.xlsx") << false;
    QTest::newRow("csv by type") << QStringLiteral("lista") << 1 << QStringLiteral("lista.csv") << true;
    QTest::newRow("extension wins") << QStringLiteral("lista.CSV") << 0 << QStringLiteral("lista.CSV") << true;
    QTest::newRow("xlsx extension") << QStringLiteral("a.xlsx") << 1 << QStringLiteral("a.xlsx") << false;
}

void TestExport::command()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(bool, csv);
    test::TestEnv env;
    const QString folder = env.workingDir();
    ScriptedDialogs d;
    d.expectSaveFile(SaveFileAnswer{QDir(folder).filePath(chosen), filter});
    const ExportResult result = exportList(awkwardTable(), folder);
    QCOMPARE(result.status, ExportResult::Written);
    QCOMPARE(result.path, QDir(folder).filePath(written));
    QCOMPARE(d.last().saveFile.filters, formatFilters());
    // The suggestion is the title with its space turned into an underscore, then a date, and it
    // ends in .xlsx even in the rows that choose CSV.
    QCOMPARE(d.last().saveFile.suggestedPath, QDir(folder).filePath(QStringLiteral("Forgalom_2026.03._2026-03-05.xlsx")));
    const QByteArray bytes = test::TestEnv::bytes(result.path);
    if (csv)
        QCOMPARE(csvRecords(bytes).size(), 4);
    else
        QVERIFY(readWorkbook(bytes));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written}); // no work file left
}

void TestExport::commandCancelled()
{
    test::TestEnv env;
    ScriptedDialogs d;
    d.expectSaveFile(std::nullopt);
    QCOMPARE(exportList(awkwardTable(), env.workingDir()).status, ExportResult::Cancelled);
    QVERIFY(QDir(env.workingDir()).entryList(QDir::Files).isEmpty());

    // A name that gets its extension here and then names an existing file is
    // asked about; No keeps the file.
    const QString existing = QDir(env.workingDir()).filePath(QStringLiteral("lista.csv"));
    test::TestEnv::writeBytes(existing, "régi");
    d.expectSaveFile(SaveFileAnswer{QDir(env.workingDir()).filePath(QStringLiteral("lista")), 1})
        .expectMessage(Answer::No);
    // The question comes after the file dialog, so d.last() below is the message and no longer the
    // file request.
    QCOMPARE(exportList(awkwardTable(), env.workingDir()).status, ExportResult::Cancelled);
    QCOMPARE(d.last().message.buttons, Buttons::YesNo);
    QVERIFY(d.last().message.text.contains(QStringLiteral("lista.csv")));
    QCOMPARE(test::TestEnv::bytes(existing), QByteArray("régi"));
}

void TestExport::failedWriteLeavesNothing_data()
{
    QTest::addColumn<int>("failAt");
    // An export has to make at least four file changes, or the later rows would succeed instead of
    // reporting Failed.
    for (int n = 1; n <= 4; ++n) QTest::addRow("change %d fails", n) << n;
}

void TestExport::failedWriteLeavesNothing()
{
    QFETCH(int, failAt);
    test::TestEnv env;
    const QString target = QDir(env.workingDir()).filePath(QStringLiteral("lista.xlsx"));
    test::TestEnv::writeBytes(target, "előző");
    ScriptedDialogs d;
    // The chosen name already has its extension, so no overwrite question comes and the one
    // scripted message is the error report.
    d.expectSaveFile(SaveFileAnswer{target, 0}).expectMessage(Answer::Ok);
    // The failing layer is set up last so that its count starts with the export. Mode::Fail lets
    // the process go on, so exportList has to report the error and clean up by itself.
    test::FailingFileOps ops(failAt, test::FailingFileOps::Mode::Fail);
    const ExportResult result = exportList(awkwardTable(), env.workingDir());
    QCOMPARE(result.status, ExportResult::Failed);
    QCOMPARE(d.last().message.title, QStringLiteral("! HIBA !"));
    QVERIFY(d.last().message.text.startsWith(QStringLiteral("Az exportálás nem sikerült")));
    // The previous file must survive whole, so the target may be replaced only once the new
    // content is complete.
    QCOMPARE(test::TestEnv::bytes(target), QByteArray("előző"));
    QCOMPARE(QDir(env.workingDir()).entryList(QDir::Files), QStringList{QStringLiteral("lista.xlsx")});
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
