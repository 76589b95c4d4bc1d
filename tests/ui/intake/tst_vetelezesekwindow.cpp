// frmVetelezesek: the list of Vetelez.dat, sorting by a header click, the
// delete with its question and its failure, Escape and "&Vissza".

#include "ui/intake/frmvetelezesek.h"
#include "ui/common/listexport.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "support/controltree.h"
#include "support/exportcsv.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

using namespace pultavo;
using namespace pultavo::test;

namespace {

QString logPath() { return dataRoot().inWorkingDir(QStringLiteral("Vetelez.dat")); }

// Builds the log as one record after another with no header, so the n-th pair becomes the record
// that the window numbers n. Unit and date are the same in each record; tests that need another
// unit or a time write their own bytes. An empty list of pairs leaves a file of no bytes.
void writeLog(const QList<std::pair<QString, double>>& intakes)
{
    QByteArray bytes;
    for (const auto& [name, quantity] : intakes) {
        VetelezesRekord r;
        r.Megnevezes = name;
        r.Egyseg = QStringLiteral("db");
        // The raw value counts in steps of 1/Scale, and the cast drops whatever is finer than one
        // step. With four decimal places 24 becomes 240000.
        r.Vetelezes = Currency::fromRaw(std::int64_t(quantity * Currency::Scale));
        r.VetelezesDatum = toOleDate(QDate(2026, 3, 5));
        bytes.append(r.toBytes());
    }
    TestEnv::writeBytes(logPath(), bytes);
}

QTreeView* list(QWidget& w) { return w.findChild<QTreeView*>(QStringLiteral("ListView1")); }
// Reads through the view's own model, so `row` is the place shown on screen after a sort and not
// the record's place in the file.
QString cell(QWidget& w, int row, int c) { return list(w)->model()->index(row, c).data().toString(); }

QStringList column(QWidget& w, int c)
{
    QStringList out;
    for (int i = 0; i < list(w)->model()->rowCount(); ++i) out << cell(w, i, c);
    return out;
}

QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

// Sends a real mouse click, so the header's own click handling is tested and not just the model's
// sort. The middle of the section is used because a press near its edge would start a resize: a
// section at 100 that is 80 wide is clicked at 140.
void clickHeader(QWidget& w, int section)
{
    QHeaderView* h = list(w)->header();
    const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

// The window as a user meets it, shown and exposed before a test touches it. Write the log before
// constructing this, as the tests with rows do. A window that is not exposed in time only gives a
// warning, and the test goes on.
struct Opened {
    Opened()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the window was not exposed");
    }
    ui::frmVetelezesek window;
};

} // namespace

class TestVetelezesekWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    // Qt Test calls this before each test function and also before each row of a data-driven one,
    // so a log written or deleted by one case is not there for the next.
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    // Every control of the window against the listing kept beside the test.
    void controlListing()
    {
        writeLog({{QStringLiteral("Sör"), 24}});
        Opened o;
        QVERIFY(matchesGolden(o.window, QStringLiteral(GOLDEN_DIR "/frmVetelezesek.txt")));
    }

    void listsEveryRecordInItsColumns()
    {
        // The three quantities cover an ordinary value, a zero and one that needs digit grouping.
        writeLog({{QStringLiteral("Sör"), 24}, {QStringLiteral("Bor"), 0}, {QStringLiteral("Víz"), 123456}});
        // Declared before the window, so it is destroyed after it and the scripted dialogs outlast
        // everything the window does.
        ScriptedDialogs dialogs;
        Opened o;
        QWidget& w = o.window;
        QCOMPARE(w.objectName(), QStringLiteral("frmVetelezesek"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vételezések"));
        QAbstractItemModel* model = list(w)->model();
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Megnevezés", "Egység", "Vételezve", "Dátum", "Rec"}));
        QCOMPARE(column(w, 0), QStringList({"Sör", "Bor", "Víz"}));
        // Quantities are padded to nine characters. Zero shows as nine blanks instead of \"0,00\",
        // and 123456 with its grouping takes ten characters and is not cut.
        QCOMPARE(column(w, 2), QStringList({"    24,00", "         ", "123 456,00"}));
        QCOMPARE(column(w, 3), QStringList({"2026.03.05", "2026.03.05", "2026.03.05"}));
        QCOMPARE(column(w, 4), QStringList({"1", "2", "3"}));
        QCOMPARE(action(w, "mnuVissza")->text(), QStringLiteral("&Vissza"));
        QCOMPARE(action(w, "mnuDel")->text(), QStringLiteral("&Törlés"));
        QCOMPARE(action(w, "mnuPrint")->text(), QStringLiteral("&Nyomtat"));
    }

    // Exported in the order the list shows after a sort, with the grouped
    // quantity as a plain number and the menu entry with its key.
    void exportsTheListAsShown()
    {
        writeLog({{QStringLiteral("Sör"), 24}, {QStringLiteral("Bor"), 0}, {QStringLiteral("Víz"), 123456}});
        ScriptedDialogs dialogs;
        Opened o;
        QWidget& w = o.window;
        // Sorting by name gives Bor, Sör, Víz, which differs from the file's order. The record
        // numbers 2, 1, 3 in the exported rows show that the export follows the view.
        clickHeader(w, 0);
        QAction* entry = action(w, "mnuExport");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("E&xportálás…"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        const auto records = exportedCsv(w, dialogs);
        QVERIFY(records);
        // The header is record 0. The zero quantity is exported as an empty field, and the dates
        // end in a point, which the list does not show.
        QCOMPARE(*records, (QList<QStringList>{{"Megnevezés", "Egység", "Vételezve", "Dátum", "Rec"},
                                               {"Bor", "db", "", "2026.03.05.", "2"},
                                               {"Sör", "db", "24,00", "2026.03.05.", "1"},
                                               {"Víz", "db", "123456,00", "2026.03.05.", "3"}}));
    }

    // The list rounds to two places and shows a time as text; the export
    // keeps the stored quantity and makes the time a date-time.
    void exportsStoredQuantityAndTime()
    {
        VetelezesRekord r;
        r.Megnevezes = QStringLiteral("Bor (dl)");
        r.Egyseg = QStringLiteral("dl");
        // The raw value stands for 2.125. Its third decimal is what tells the two outputs apart:
        // the list rounds it to 2,13 and the export must still give 2,125.
        r.Vetelezes = Currency::fromRaw(2'1250);
        r.VetelezesDatum = toOleDate(QDateTime(QDate(2026, 3, 5), QTime(22, 4)));
        TestEnv::writeBytes(logPath(), r.toBytes());
        ScriptedDialogs dialogs;
        Opened o;
        QCOMPARE(cell(o.window, 0, 2).trimmed(), QStringLiteral("2,13"));
        // The table is examined before it becomes CSV, because the text of a CSV field cannot show
        // which kind of cell it came from. Its rows start with the data, whereas the CSV records
        // below start with the header.
        const exporting::Table t = ui::tableOf(*list(o.window), QStringLiteral("x"));
        QCOMPARE(t.rows.at(0).at(3).kind, exporting::Cell::DateTime);
        const auto records = exportedCsv(o.window, dialogs);
        QVERIFY(records);
        QCOMPARE(records->at(1), (QStringList{"Bor (dl)", "dl", "2,125", "2026.03.05. 22:04", "1"}));
    }

    void headerClickSortsInHungarianOrder()
    {
        QList<std::pair<QString, double>> intakes;
        // The names run against the record numbers: i = 1 gives \"j\" and i = 10 gives \"a\",
        // while the quantity equals i. A sort by name therefore reverses the rows, and the next
        // sort by quantity has to turn them back.
        for (int i = 1; i <= 10; ++i) intakes.append({QString(QChar(u'k' - i)), double(i)});
        writeLog(intakes);
        ScriptedDialogs dialogs;
        Opened o;
        QWidget& w = o.window;
        // Ten records are needed here, since a comparison as text would put \"10\" between \"1\"
        // and \"2\".
        clickHeader(w, 4); // record numbers by value
        QCOMPARE(column(w, 4), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        clickHeader(w, 0);
        QCOMPARE(column(w, 0), QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
        clickHeader(w, 2);
        QCOMPARE(column(w, 4), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        clickHeader(w, 2); // a second click keeps the ascending order
        QCOMPARE(column(w, 4), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    }

    void namesInHungarianOrder()
    {
        // The names are chosen so that plain character codes would give another order: Bor, Termék
        // 10, Termék 9, alma, Ásványvíz. The expected order ignores case, keeps Á with the a's and
        // compares the digits as numbers.
        writeLog({{QStringLiteral("Termék 10"), 1}, {QStringLiteral("Ásványvíz"), 2}, {QStringLiteral("Termék 9"), 3},
                  {QStringLiteral("Bor"), 4}, {QStringLiteral("alma"), 5}});
        ScriptedDialogs dialogs;
        Opened o;
        clickHeader(o.window, 0);
        QCOMPARE(column(o.window, 0), QStringList({"alma", "Ásványvíz", "Bor", "Termék 9", "Termék 10"}));
    }

    void deleteAnswered_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    void deleteAnswered()
    {
        QFETCH(Answer, answer);
        writeLog({{QStringLiteral("Sör"), 24}});
        ScriptedDialogs dialogs;
        Opened o;
        // The answer has to be queued before the trigger, because the question is asked and
        // answered while the action is still running.
        dialogs.expectMessage(answer);
        action(o.window, "mnuDel")->trigger();
        QCOMPARE(dialogs.last().message.title, QStringLiteral(" TÖRLÉS "));
        const bool yes = answer == Answer::Yes;
        QCOMPARE(list(o.window)->model()->rowCount(), yes ? 0 : 1);
        // Yes removes the file itself and does not just empty it; No leaves both the row and the
        // file.
        QCOMPARE(QFileInfo::exists(logPath()), !yes);
    }

    void failedDeleteKeepsTheList()
    {
        writeLog({{QStringLiteral("Sör"), 24}});
        ScriptedDialogs dialogs;
        Opened o;
        // Two messages in this order: Yes to the question, then Ok to the report of the failure.
        // The title checked below belongs to the second.
        dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        // Constructed after the log is written and the window is open, so that the failure meets
        // the delete and not the preparation.
        FailingFileOps ops(1);
        action(o.window, "mnuDel")->trigger();
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        // The row may only disappear once the file is gone; otherwise the list would look empty
        // while the log still exists.
        QCOMPARE(list(o.window)->model()->rowCount(), 1);
        QVERIFY(QFileInfo::exists(logPath()));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape in the list") << true;
        QTest::newRow("&Vissza") << false;
    }
    void closing()
    {
        QFETCH(bool, escape);
        ScriptedDialogs dialogs;
        Opened o;
        // The key goes to the list and not to the window, so this also checks that the list does
        // not keep Escape to itself. No answer is queued, as closing should ask nothing.
        if (escape) QTest::keyClick(list(o.window), Qt::Key_Escape);
        else action(o.window, "mnuVissza")->trigger();
        QVERIFY(!o.window.isVisible());
    }
};

QTEST_MAIN(TestVetelezesekWindow)
#include "tst_vetelezesekwindow.moc"
