// The export of a list: the CSV and workbook forms read back as another
// program would read them, the awkward cells, and the command that asks for
// the file and writes it through the file layer.

#include "export/csv.h"
#include "export/exportlist.h"
#include "export/workfiles.h"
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

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pultavo;
using namespace pultavo::exporting;
using pultavo::test::ScriptedDialogs;

Q_DECLARE_METATYPE(pultavo::exporting::Cell)
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

// The test's own root, dialogs, clock and file layer, as each test installs them.
ExportContext installedContext() { return {dataRoot(), dialogs(), pultavo::clock(), fileOps()}; }

// Raw amounts count ten-thousandths: cur(125000) is 12.5 and cur(-1) is -0.0001. The digit mark in
// literals such as 12'5000 stands where the decimal point falls.
Currency cur(std::int64_t raw) { return Currency::fromRaw(raw); }

// Files of this process cannot grow beyond `bytes` while it lives: a write
// past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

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
    // The export's scratch folders go into a temporary folder of the test's own.
    QTemporaryDir temp_;
private slots:
    void initTestCase() { QVERIFY(temp_.isValid()); qputenv("TMPDIR", QFile::encodeName(temp_.path())); }
    void csvCell_data();
    void csvCell();
    void csvReadsBack();
    void workbookReadsBack();
    void workbookAwkwardTexts();
    void workbookKeepsStoredValues();
    void suggestedNames_data();
    void suggestedNames();
    void sheetNames_data();
    void sheetNames();
    void command_data();
    void command();
    void exportRunsOnTheContextGiven();
    void commandCancelled();
    void faultLoop_data();
    void faultLoop();
    void killedExportLeavesNoWorkFile_data();
    void killedExportLeavesNoWorkFile();
    void leftoversRecognised();
    void nextExportRemovesLeftovers();
    void libraryTmpdirUnwritable();
    void libraryTempWriteFails();
    void workbookProblems_data();
    void workbookProblems();
};

void TestExport::csvCell_data()
{
    QTest::addColumn<Cell>("cell");
    QTest::addColumn<QString>("field"); // as the parsed CSV gives it back

    QTest::newRow("plain text") << Cell::ofText(QStringLiteral("Kóla")) << QStringLiteral("Kóla");
    QTest::newRow("quotes") << Cell::ofText(QStringLiteral("a \"b\" c")) << QStringLiteral("a \"b\" c");
    QTest::newRow("semicolon") << Cell::ofText(QStringLiteral("sör; bor")) << QStringLiteral("sör; bor");
    QTest::newRow("line break") << Cell::ofText(QStringLiteral("egy\r\nkét")) << QStringLiteral("egy\r\nkét");
    QTest::newRow("bare line feed") << Cell::ofText(QStringLiteral("egy\nkét")) << QStringLiteral("egy\nkét");
    QTest::newRow("bare carriage return") << Cell::ofText(QStringLiteral("egy\rkét")) << QStringLiteral("egy\rkét");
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
    // The stored value whole, however few places the list shows.
    QTest::newRow("more places than shown") << Cell::ofNumber(cur(12'1250), 2) << QStringLiteral("12,125");
    QTest::newRow("all four places") << Cell::ofNumber(cur(2'4999), 1) << QStringLiteral("2,4999");
    QTest::newRow("half forint of a whole-forint column") << Cell::ofMoney(cur(61230'5000), 0)
                                                          << QStringLiteral("61230,5");
    QTest::newRow("negative fraction") << Cell::ofNumber(cur(-500), 2) << QStringLiteral("-0,05");
    QTest::newRow("negative below the places shown") << Cell::ofNumber(cur(-1), 2) << QStringLiteral("-0,0001");
    QTest::newRow("four places") << Cell::ofNumber(cur(1), 4) << QStringLiteral("0,0001");
    QTest::newRow("most negative")
        << Cell::ofNumber(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), 4)
        << QStringLiteral("-922337203685477,5808");
    QTest::newRow("date") << Cell::ofDate(QDate(2026, 3, 5)) << QStringLiteral("2026.03.05.");
    QTest::newRow("date and time") << Cell::ofDateTime(QDateTime(QDate(2026, 12, 10), QTime(22, 4, 59)))
                                   << QStringLiteral("2026.12.10. 22:04");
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
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QStringList> records = csvRecords(bytes);
    // No title lines: the heading row first, then every row, all as wide.
    QCOMPARE(records.size(), 1 + t.rows.size());
    QCOMPARE(records.at(0), t.headings);
    QCOMPARE(records.at(1), (QStringList{QStringLiteral("Őszibarack-nektár űrtartalmú 1l"), QStringLiteral("12,5"),
                                         QStringLiteral("12345,6789"), QStringLiteral("2026.03.05.")}));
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

// Rounded on screen, stored whole: the cell's format shows the places
// the list shows, the cell keeps the value; a time of day is a date-time.
void TestExport::workbookKeepsStoredValues()
{
    Table t;
    t.headings = {QStringLiteral("Marad"), QStringLiteral("Várt készpénz"), QStringLiteral("Zárás")};
    t.rows = {{Cell::ofNumber(cur(12'1250), 2), Cell::ofMoney(cur(61230'5000), 0),
               Cell::ofDateTime(QDateTime(QDate(2026, 12, 10), QTime(22, 4)))}};
    const auto bytes = xlsxBytes(t);
    QVERIFY(bytes);
    const auto book = readWorkbook(*bytes);
    QVERIFY(book);
    QCOMPARE(book->cells.value(QStringLiteral("A5")).value.toDouble(), 12.125);
    QCOMPARE(book->cells.value(QStringLiteral("B5")).value.toDouble(), 61230.5);
    const XCell when = book->cells.value(QStringLiteral("C5"));
    QVERIFY(when.type.isEmpty());
    const double serial = double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 10))) + (22 * 60 + 4) / 1440.0;
    QVERIFY(qAbs(when.value.toDouble() - serial) < 1e-9);
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"#,##0.00\"")));
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"#,##0\\ &quot;Ft&quot;\"")));
    QVERIFY(book->stylesXml.contains(QStringLiteral("formatCode=\"yyyy\\.mm\\.dd\\.\\ hh:mm\"")));
}

void TestExport::suggestedNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Készlet") << QStringLiteral("Készlet_2026-03-05.xlsx");
    QTest::newRow("signs a file name cannot hold") << QStringLiteral("Forgalom 2026/03: \"x\"")
                                                   << QStringLiteral("Forgalom_2026_03___x__2026-03-05.xlsx");
    QTest::newRow("empty") << QString() << QStringLiteral("lista_2026-03-05.xlsx");
    QString many = QStringLiteral("Kijelölt zárások forgalma:");
    for (int i = 0; i < 40; ++i) many += QStringLiteral(" 2026.03.05. 22:07 Őrsi Űrsula,");
    QTest::newRow("many closings") << many << QString(many.left(64)).replace(u' ', u'_').replace(u':', u'_')
                                                  + QStringLiteral("_2026-03-05.xlsx");
}

void TestExport::suggestedNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    const QString suggested = suggestedName(title, QDate(2026, 3, 5));
    QCOMPARE(suggested, name);
    QVERIFY(suggested.toUtf8().size() <= 255);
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

// The dialogs asked, the folder remembered and the day in the name offered
// are the context's, whatever the process has installed since.
void TestExport::exportRunsOnTheContextGiven()
{
    test::TestEnv mine(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    ScriptedDialogs myDialogs;
    test::TestEnv installed;
    ScriptedDialogs installedDialogs;
    const QString folder = mine.workingDir();
    myDialogs.expectSaveFile(SaveFileAnswer{QDir(folder).filePath(QStringLiteral("lista.xlsx")), 0});

    const ExportResult result = exportList({mine.root(), myDialogs, mine.clock(), fileOps()}, awkwardTable(), folder);

    QCOMPARE(result.status, ExportResult::Written);
    QVERIFY(myDialogs.last().saveFile.suggestedPath.endsWith(QStringLiteral("_2026-04-01.xlsx")));
    QCOMPARE(lastExportFolder(mine.root()), std::optional<QString>(QFileInfo(result.path).absolutePath()));
    QCOMPARE(lastExportFolder(installed.root()), std::optional<QString>());
    QVERIFY(installedDialogs.asked().isEmpty());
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
    const ExportResult result = exportList(installedContext(), awkwardTable(), folder);
    QCOMPARE(result.status, ExportResult::Written);
    QCOMPARE(result.path, QDir(folder).filePath(written));
    QCOMPARE(d.last().saveFile.filters, formatFilters());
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
    QCOMPARE(exportList(installedContext(), awkwardTable(), env.workingDir()).status, ExportResult::Cancelled);
    QVERIFY(QDir(env.workingDir()).entryList(QDir::Files).isEmpty());

    // A name that gets its extension here and then names an existing file is
    // asked about; No keeps the file.
    const QString existing = QDir(env.workingDir()).filePath(QStringLiteral("lista.csv"));
    test::TestEnv::writeBytes(existing, "régi");
    d.expectSaveFile(SaveFileAnswer{QDir(env.workingDir()).filePath(QStringLiteral("lista")), 1})
        .expectMessage(Answer::No);
    QCOMPARE(exportList(installedContext(), awkwardTable(), env.workingDir()).status, ExportResult::Cancelled);
    QCOMPARE(d.last().message.buttons, Buttons::YesNo);
    QVERIFY(d.last().message.text.contains(QStringLiteral("lista.csv")));
    QCOMPARE(test::TestEnv::bytes(existing), QByteArray("régi"));
}

namespace {

// One export of awkwardTable() into `target` through the scripted dialogs;
// the error box, if any, is answered.
ExportResult exportInto(const QString& target, ScriptedDialogs& d)
{
    d.expectSaveFile(SaveFileAnswer{target, 0}).expectMessage(Answer::Ok);
    return exportList(installedContext(), awkwardTable(), QFileInfo(target).absolutePath());
}

bool isWholeExport(const QString& path)
{
    const QByteArray bytes = test::TestEnv::bytes(path);
    if (path.endsWith(QLatin1String(".csv"))) return bytes == csvBytes(awkwardTable());
    return workbookProblem(bytes).isEmpty() && readWorkbook(bytes).has_value();
}

// The files of a folder besides the target (work files left behind).
QStringList othersIn(const QString& target)
{
    QStringList names = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QFileInfo(target).fileName());
    return names;
}

} // namespace

void TestExport::faultLoop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<test::FailingFileOps::Mode>("mode");
    QTest::addColumn<bool>("forGood");
    using M = test::FailingFileOps::Mode;
    for (const QString& name : {QStringLiteral("lista.xlsx"), QStringLiteral("lista.csv")}) {
        QTest::addRow("%s change fails once", qPrintable(name)) << name << M::Fail << false;
        QTest::addRow("%s change fails for good", qPrintable(name)) << name << M::Fail << true;
        QTest::addRow("%s change done, failure told", qPrintable(name)) << name << M::FailAfterEffect << false;
        QTest::addRow("%s read fails for good", qPrintable(name)) << name << M::ReadError << true;
        QTest::addRow("%s read short", qPrintable(name)) << name << M::ShortRead << false;
    }
}

// Every file call of an export failed in turn: the export says "written"
// exactly when the target holds the whole new list, and otherwise tells
// the error and leaves the target as it was.
void TestExport::faultLoop()
{
    QFETCH(QString, name);
    QFETCH(test::FailingFileOps::Mode, mode);
    QFETCH(bool, forGood);
    const bool reads = mode == test::FailingFileOps::Mode::ReadError || mode == test::FailingFileOps::Mode::ShortRead;
    int calls = 0;
    {
        test::TestEnv env;
        ScriptedDialogs d;
        test::FailingFileOps counting;
        QCOMPARE(exportInto(QDir(env.workingDir()).filePath(name), d).status, ExportResult::Written);
        d.clear();
        calls = reads ? counting.reads() : counting.calls();
    }
    QVERIFY(calls >= (reads ? 1 : 4));
    for (int n = 1; n <= calls; ++n) {
        test::TestEnv env;
        const QString target = QDir(env.workingDir()).filePath(name);
        test::TestEnv::writeBytes(target, "előző");
        ScriptedDialogs d;
        test::FailingFileOps ops([&](const test::FailingFileOps::Call& call) -> std::optional<test::FailingFileOps::Mode> {
            if (call.isRead() != reads) return std::nullopt;
            return call.number == n || (forGood && call.number > n) ? std::optional(mode) : std::nullopt;
        });
        const ExportResult result = exportInto(target, d);
        const QString at = QStringLiteral("call %1: %2").arg(n).arg(ops.log().value(n - 1));
        if (result.status == ExportResult::Written) {
            QVERIFY2(isWholeExport(target), qPrintable(at));
            QVERIFY2(d.pending() == 1, qPrintable(at)); // no error told
            d.clear();
        } else {
            QCOMPARE(result.status, ExportResult::Failed);
            QVERIFY2(d.pending() == 0 && d.last().message.title == QStringLiteral("! HIBA !"), qPrintable(at));
            QVERIFY2(test::TestEnv::bytes(target) == "előző", qPrintable(at));
        }
        if (!forGood) QVERIFY2(othersIn(target).isEmpty(), qPrintable(at + u' ' + othersIn(target).join(u',')));
    }
}

void TestExport::killedExportLeavesNoWorkFile_data() { test::addDyingRows(); }

// A kill at each change of an export, of either format: the target is the
// old file or the whole new one, and the next start removes the work file
// left beside it.
void TestExport::killedExportLeavesNoWorkFile()
{
    QFETCH(test::FailingFileOps::Mode, mode);
    QFETCH(bool, powerLoss);
    for (const QString& name : {QStringLiteral("lista.xlsx"), QStringLiteral("lista.csv")}) {
        for (int n = 1;; ++n) {
            test::TestEnv env;
            const QString target = QDir(env.workingDir()).filePath(name);
            test::TestEnv::writeBytes(target, "előző");
            const int code = test::FailingFileOps::runDying(n, mode, powerLoss, [&] {
                ScriptedDialogs d;
                const bool written = exportInto(target, d).status == ExportResult::Written;
                d.clear();
                return written;
            });
            const QString at = name + QStringLiteral(" change %1").arg(n);
            QVERIFY2(code == 0 || code == test::FailingFileOps::DiedExitCode, qPrintable(at));
            const QByteArray now = test::TestEnv::bytes(target);
            if (code == 0) QVERIFY2(isWholeExport(target), qPrintable(at));
            else QVERIFY2(now == "előző" || isWholeExport(target), qPrintable(at));
            removeLeftoversAtStart(env.root(), fileOps());
            QVERIFY2(othersIn(target).isEmpty(), qPrintable(at + u' ' + othersIn(target).join(u',')));
            if (code == 0) break; // the kill came after the last change
        }
    }
}

namespace {

// A pid that ran and has gone.
qint64 goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// Only the work files and scratch folders of a process that has gone are
// removed; a user's own ".new" file and those of a running export stay.
void TestExport::leftoversRecognised()
{
    test::TestEnv env;
    const QString folder = env.workingDir();
    QDir dir(folder);
    const QString gone = QString::number(goneProcess());
    const QString running = QStringLiteral("1"); // init runs as long as the machine
    for (const QString& name : {QStringLiteral("lista.xlsx.pultavo-%1.new").arg(gone),
                                QStringLiteral("lista.csv.pultavo-%1.new").arg(running), QStringLiteral("lista.xlsx.new"),
                                QStringLiteral("jegyzet.pultavo-x.new")})
        test::TestEnv::writeBytes(dir.filePath(name), "x");
    const QDir temp = QDir::temp();
    QVERIFY(temp.mkpath(QStringLiteral("pultavo-export-%1-abc123/sub").arg(gone)));
    QVERIFY(temp.mkpath(QStringLiteral("pultavo-export-%1-def456").arg(running)));
    QVERIFY(temp.mkpath(QStringLiteral("pultavo-mentes-%1").arg(gone)));
    // A link of a scratch folder's name, planted in the shared temporary
    // folder: what it leads to stays.
    QTemporaryDir elsewhere;
    test::TestEnv::writeBytes(QDir(elsewhere.path()).filePath(QStringLiteral("fontos.txt")), "x");
    QVERIFY(QFile::link(elsewhere.path(), temp.filePath(QStringLiteral("pultavo-export-%1-link").arg(gone))));

    // Not yet an export folder: the start leaves the folder alone.
    removeLeftoversAtStart(env.root(), fileOps());
    QVERIFY(dir.exists(QStringLiteral("lista.xlsx.pultavo-%1.new").arg(gone)));
    QVERIFY(!temp.exists(QStringLiteral("pultavo-export-%1-abc123").arg(gone)));

    rememberExportFolder(env.root(), folder);
    QCOMPARE(lastExportFolder(env.root()), QFileInfo(folder).absoluteFilePath());
    removeLeftoversAtStart(env.root(), fileOps());
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("jegyzet.pultavo-x.new"), QStringLiteral("lista.csv.pultavo-%1.new").arg(running),
                          QStringLiteral("lista.xlsx.new")}));
    QVERIFY(temp.exists(QStringLiteral("pultavo-export-%1-def456").arg(running)));
    QVERIFY(temp.exists(QStringLiteral("pultavo-mentes-%1").arg(gone)));
    QVERIFY(QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("fontos.txt"))));
}

// The next export into a folder removes what a killed one left there.
void TestExport::nextExportRemovesLeftovers()
{
    test::TestEnv env;
    const QString target = QDir(env.workingDir()).filePath(QStringLiteral("lista.csv"));
    const QString left = QStringLiteral("%1.pultavo-%2.new").arg(target).arg(goneProcess());
    test::TestEnv::writeBytes(left, "félkész");
    ScriptedDialogs d;
    QCOMPARE(exportInto(target, d).status, ExportResult::Written);
    d.clear();
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(othersIn(target).isEmpty());
}

// The library's temporary folder cannot be written, nor any other it
// falls back to (no file can be opened beyond the workbook's own): no
// workbook, and the reason.
void TestExport::libraryTmpdirUnwritable()
{
    QTemporaryDir scratch;
    const QString notAFolder = scratch.filePath(QStringLiteral("fájl"));
    test::TestEnv::writeBytes(notAFolder, "x");
    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    int highest = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        highest = std::max(highest, fd.toInt());
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    rlimit few = old;
    few.rlim_cur = rlim_t(highest + 2); // the workbook's file, no temporary one
    ::setrlimit(RLIMIT_NOFILE, &few);
    QString reason;
    const auto bytes = xlsxBytes(awkwardTable(), &reason, notAFolder + QStringLiteral("/tmp"));
    ::setrlimit(RLIMIT_NOFILE, &old);
    qputenv("TMPDIR", savedTmpdir);
    QVERIFY(!bytes);
    QVERIFY(!reason.isEmpty());
}

// A write of the library's own temporary files fails half way (the file
// size limit stops it), which the library does not notice: the workbook it
// packs is cut short, and the export must not replace the target with it.
void TestExport::libraryTempWriteFails()
{
    Table big = awkwardTable();
    for (int i = 0; i < 4000; ++i)
        big.rows.append({Cell::ofText(QStringLiteral("Sor %1").arg(i)), Cell::ofNumber(cur(i * 10000), 2),
                         Cell::ofMoney(cur(i), 2), Cell::ofDate(QDate(2026, 3, 5))});
    test::TestEnv env;
    const QString target = QDir(env.workingDir()).filePath(QStringLiteral("lista.xlsx"));
    test::TestEnv::writeBytes(target, "előző");
    ScriptedDialogs d;
    d.expectSaveFile(SaveFileAnswer{target, 0}).expectMessage(Answer::Ok);
    ExportResult result;
    {
        // Larger than the packed workbook, smaller than its sheet's XML.
        const FileSizeLimit limit(256 * 1024);
        result = exportList(installedContext(), big, env.workingDir());
    }
    QCOMPARE(result.status, ExportResult::Failed);
    QVERIFY(d.last().message.text.startsWith(QStringLiteral("A lista nem alakítható át")));
    QCOMPARE(test::TestEnv::bytes(target), QByteArray("előző"));
    QVERIFY(othersIn(target).isEmpty());
    QVERIFY(xlsxBytes(big)); // without the limit it is whole
}

void TestExport::workbookProblems_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = *xlsxBytes(awkwardTable());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no zip") << QByteArray("PK\x03\x04 nem zip");
    QTest::newRow("cut short") << whole.left(whole.size() - 30);
    QTest::newRow("half") << whole.left(whole.size() / 2);
    QByteArray flipped = whole;
    flipped[100] = char(flipped[100] ^ 0x55); // inside the first part's deflated data
    QTest::newRow("damaged part") << flipped;
}

void TestExport::workbookProblems()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!workbookProblem(bytes).isEmpty());
    QVERIFY(workbookProblem(*xlsxBytes(awkwardTable())).isEmpty());
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
