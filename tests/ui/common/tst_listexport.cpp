// The table of a list view: its columns in the order the header shows them
// without the hidden ones, every row, and the typed cells read from the
// texts the list shows or from what the model tells.

#include "ui/common/listexport.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/common/messageline.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace pultavo;
using exporting::Cell;

// Checks how a list view becomes an export table and how the export action behaves in a window.
// Texts go through typedColumn, which settles one kind for a whole column; tableOf walks the shown
// columns of a view and also takes the kinds and values its model holds in the export roles. Two
// tests go further and run the action made by addExportAction, with the file dialog's answer
// scripted beforehand, then look for the written file. The declaration makes Cell known to Qt's
// meta types, so that lists of cells can stand in test data.
Q_DECLARE_METATYPE(pultavo::exporting::Cell)

namespace {
// Raw values count ten-thousandths: 24'0000 is the amount a list shows as 24,00.
Currency cur(std::int64_t raw) { return Currency::fromRaw(raw); }

// Each row needs at least as many texts as there are headings, because the cells are read by
// heading index without a check; surplus texts are left out. The parent owns the model, and the
// model owns its items.
QStandardItemModel* modelOf(const QStringList& headings, const QList<QStringList>& rows, QObject* parent)
{
    auto* model = new QStandardItemModel(int(rows.size()), int(headings.size()), parent);
    model->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headings.size(); ++c) model->setItem(r, c, new QStandardItem(rows[r][c]));
    return model;
}
// A box that claims Ctrl+E for itself, as a line edit does on X11 ("end
// of line") and the off-screen platform's line edit does not.
class ClaimingBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
    // Accepting it makes the key arrive as an ordinary key press, and the shortcut does not fire.
    // The comparison is exact, so Ctrl+Shift+E goes on to QLineEdit.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E)) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
};
} // namespace

// A function ending in _data fills the rows for the test of the same name, which runs once per
// row. The class has no fields, so the tests hand nothing on to each other.
class TestListExport : public QObject {
    Q_OBJECT
private slots:
    void typedColumn_data();
    void typedColumn();
    void viewOrderWithoutHiddenColumns();
    void modelTellsKindsAndValues();
    void exportKeyWinsOverTheFocusedBox_data();
    void exportKeyWinsOverTheFocusedBox();
    void exportTellsTheFile_data();
    void exportTellsTheFile();
};

void TestListExport::typedColumn_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<Cell>>("cells");
    // The decimals are settled for the column: 24,00 has two places and 123 456,5 has one, so both
    // cells get two. The blank text gives an empty cell and does not turn the column into text.
    QTest::newRow("padded numbers, places of the longest")
        << QStringList{"    24,00", "         ", "123 456,5"}
        << QList<Cell>{Cell::ofNumber(cur(24'0000), 2), Cell{}, Cell::ofNumber(cur(123456'5000), 2)};
    QTest::newRow("whole numbers") << QStringList{"1", "-12"}
                                   << QList<Cell>{Cell::ofNumber(cur(1'0000), 0), Cell::ofNumber(cur(-12'0000), 0)};
    // The currency mark makes the cells money instead of plain numbers; both spellings of it
    // count, and ",-" adds no decimals.
    QTest::newRow("forint totals") << QStringList{"2 600 Ft.", "1 400,-Ft"}
                                   << QList<Cell>{Cell::ofMoney(cur(2600'0000), 0), Cell::ofMoney(cur(1400'0000), 0)};
    // The leading zeros of 007 would be lost in a number, so the whole column is text, 12
    // included.
    QTest::newRow("codes keep their zeros") << QStringList{"007", "12"}
                                            << QList<Cell>{Cell::ofText("007"), Cell::ofText("12")};
    QTest::newRow("one text makes a text column") << QStringList{"12", "sok"}
                                                  << QList<Cell>{Cell::ofText("12"), Cell::ofText("sok")};
    QTest::newRow("dates with or without the dot")
        << QStringList{"2026.03.05", "2012.03.05."}
        << QList<Cell>{Cell::ofDate(QDate(2026, 3, 5)), Cell::ofDate(QDate(2012, 3, 5))};
    // The blank-padded month is 0, so no date can be made of it and the text stays as it is.
    QTest::newRow("not a real date is text") << QStringList{"2012. 0.30."} << QList<Cell>{Cell::ofText("2012. 0.30.")};
    QTest::newRow("names trimmed, formula kept as text")
        << QStringList{"  Kóla ", "=1+1"} << QList<Cell>{Cell::ofText("Kóla"), Cell::ofText("=1+1")};
}

void TestListExport::typedColumn()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<Cell>, cells);
    QCOMPARE(ui::typedColumn(texts), cells);
}

void TestListExport::viewOrderWithoutHiddenColumns()
{
    test::TestEnv env;
    QTableView view;
    view.setModel(modelOf({"Név", "Segéd", "Ár", "rec"},
                          {{"Sör", "x", "350,00", "1"}, {"Bor", "y", "1 200,50", "2"}, {"Víz", "z", " ", "3"}}, &view));
    view.setColumnHidden(1, true);
    // moveSection takes visual positions, and a hidden column keeps its own. The order becomes
    // rec, Név, Segéd, Ár, and without the hidden Segéd three headings are left.
    view.horizontalHeader()->moveSection(3, 0); // rec first
    view.setRowHidden(2, false);
    const exporting::Table t = ui::tableOf(view, QStringLiteral("Árak"));
    QCOMPARE(t.title, QStringLiteral("Árak"));
    QCOMPARE(t.headings, (QStringList{"rec", "Név", "Ár"}));
    QCOMPARE(t.rows.size(), 3);
    // The cells follow the moved header too: the 2 of rec comes first, and 1 200,50 brings its two
    // decimals.
    QCOMPARE(t.rows.at(1), (QList<Cell>{Cell::ofNumber(cur(2'0000), 0), Cell::ofText("Bor"),
                                        Cell::ofNumber(cur(1200'5000), 2)}));
    QCOMPARE(t.rows.at(2).at(2), Cell{});
}

void TestListExport::modelTellsKindsAndValues()
{
    test::TestEnv env;
    QTableView view;
    QStandardItemModel* model = modelOf({"Kód", "Érték", "Nap"}, {{"12", "1 234,57", "tegnap"}}, &view);
    // Without the told kind a column holding just 12 would be read as numbers.
    model->setHeaderData(0, Qt::Horizontal, int(Cell::Text), ui::ExportKindRole);
    model->setHeaderData(1, Qt::Horizontal, int(Cell::Money), ui::ExportKindRole);
    // Four places are told although the shown text has two; the told number wins.
    model->setHeaderData(1, Qt::Horizontal, 4, ui::ExportDecimalsRole);
    // The value is in raw units, so the export gets the exact 1234,5678 and not the rounded 1
    // 234,57 of the list.
    model->setData(model->index(0, 1), qlonglong(1234'5678), ui::ExportValueRole);
    // The shown word is no date, and the column has no told kind: the QDate value alone makes this
    // a date cell.
    model->setData(model->index(0, 2), QDate(2026, 3, 4), ui::ExportValueRole);
    view.setModel(model);
    const exporting::Table t = ui::tableOf(view, QStringLiteral("x"));
    QCOMPARE(t.rows.at(0), (QList<Cell>{Cell::ofText("12"), Cell::ofMoney(cur(1234'5678), 4),
                                        Cell::ofDate(QDate(2026, 3, 4))}));
}

// A written export names its file in the message line of the list's own
// window (a dialog's foot, or a main window's status line, shown for it);
// a cancelled one says nothing, and a modal child's line is not the
// owner's.
void TestListExport::exportTellsTheFile_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("dialog") << false << true;
    QTest::newRow("main window's hidden status line") << true << true;
    QTest::newRow("cancelled") << false << false;
}

void TestListExport::exportTellsTheFile()
{
    QFETCH(bool, mainWindow);
    QFETCH(bool, chosen);
    test::TestEnv env;
    test::ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("arak.csv"));
    // The answer must be queued before the action is triggered, because the export asks for the
    // file during the trigger. An empty optional is a cancelled dialog.
    if (chosen) dialogs.expectSaveFile(SaveFileAnswer{path, 1});
    else dialogs.expectSaveFile(std::nullopt);

    // Declared before the child dialog below, so it is destroyed after it. The other way round the
    // window would delete its child, which lives on the stack.
    std::unique_ptr<QWidget> window;
    auto* view = new QTableView;
    ui::MessageLine* line = nullptr;
    if (mainWindow) {
        auto* main = new QMainWindow;
        main->setCentralWidget(view);
        line = new ui::MessageLine(main->statusBar());
        main->statusBar()->addWidget(line, 1);
        // Hidden on purpose: the export has to show the status line again for its message to be
        // seen.
        main->statusBar()->hide();
        window.reset(main);
    } else {
        window = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(view);
        line = new ui::MessageLine(window.get());
        layout->addWidget(line);
    }
    view->setModel(modelOf({"Név", "Ár"}, {{"Sör", "350,00"}}, view));
    // A modal child of the window has a line of its own, which stays silent.
    QDialog child(window.get());
    auto* childLine = new ui::MessageLine(&child);
    QAction* entry = ui::addExportAction(window.get(), view, QStringLiteral("Árak"));
    window->show();
    entry->trigger();

    const QString told = chosen ? QStringLiteral("Exportálva: ") + QDir::toNativeSeparators(path) : QString();
    QCOMPARE(line->text(), told);
    QCOMPARE(childLine->text(), QString());
    QCOMPARE(QFileInfo::exists(path), chosen);
    // isVisible is true only when the parents are shown as well, which is why the window is shown
    // before the trigger.
    if (mainWindow) QCOMPARE(line->parentWidget()->isVisible(), chosen);
}

// The macro and the moc include need just the class declaration, so the slots defined below them
// run as well.
QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"

// Ctrl+E exports the window's list wherever the focus is in the window,
// also from a box that claims the key; in another window the box keeps it.
void TestListExport::exportKeyWinsOverTheFocusedBox_data()
{
    QTest::addColumn<bool>("inTheListWindow");
    QTest::newRow("box of the list's window") << true;
    QTest::newRow("box of another window") << false;
}

void TestListExport::exportKeyWinsOverTheFocusedBox()
{
    QFETCH(bool, inTheListWindow);
    test::TestEnv env;
    test::ScriptedDialogs dialogs;
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    layout->setMenuBar(bar);
    auto* view = new QTableView(&window);
    view->setModel(modelOf({"Név"}, {{"Sör"}}, view));
    layout->addWidget(view);
    auto* box = new ClaimingBox(&window);
    layout->addWidget(box);
    ui::addExportAction(bar, view, QStringLiteral("Lista"));
    QDialog other;
    auto* otherBox = new ClaimingBox(&other);
    QWidget& shown = inTheListWindow ? window : other;
    // Just one of the two windows is shown. In the second row the list's window, which holds the
    // action, stays closed.
    shown.show();
    // A window's shortcut is matched only while that window is active, so the key has to wait for
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&shown));
    QLineEdit* typing = inTheListWindow ? static_cast<QLineEdit*>(box) : otherBox;
    typing->setFocus();
    const QString path = env.workingDir() + QStringLiteral("/lista.csv");
    // In the other window no export may start, so no answer is queued for a file dialog.
    if (inTheListWindow) dialogs.expectSaveFile(SaveFileAnswer{path, 1});
    QTest::keyClick(typing, Qt::Key_E, Qt::ControlModifier);
    // The file is the proof: it appears when the shortcut beat the box's claim, and is missing
    // when the box kept the key.
    QCOMPARE(QFile::exists(path), inTheListWindow);
}
