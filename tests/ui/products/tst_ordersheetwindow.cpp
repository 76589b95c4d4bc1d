// The order-sheet window: the lines from the par levels, amounts changed in
// the list before printing, and the printed sheet; and the barcode window's
// assignment from its code box.

#include "support/productfixture.h"
#include "support/exportcsv.h"
#include "support/modalhelper.h"
#include "support/recordedreport.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "stock/barcodes.h"
#include "stock/parlevels.h"
#include "ui/products/barcodeswindow.h"
#include "ui/products/ordersheetmodel.h"
#include "ui/products/ordersheetwindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

void writeStock()
{
    // Sör: remainder 7 of par 48 in crates of 24; Bor: below its minimum, no
    // par; Víz: above its par.
    writeProducts({product("Sör", 7, 0, 30), product("Bor", 1, 3, 10), product("Víz", 20, 0, 20)});
    QVERIFY(stock::replaceParLevels(dataRoot(), {{"Sör", cur(48), cur(24)}, {"Víz", cur(12), cur(6)}}));
}

QStringList rowTexts(const QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) texts.append(model->index(row, c).data().toString());
    return texts;
}

// Types an amount into the list's editor for a row's quantity, as a worker does.
void typeQuantity(QTableView* list, int row, const QString& text)
{
    const QModelIndex index = list->model()->index(row, ui::OrderSheetModel::ColQuantity);
    list->setCurrentIndex(index);
    list->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(index));
    if (!editor) editor = list->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The list commits what the editor holds once the key is handled.
    QCoreApplication::processEvents();
}

// The sheet of writeStock() open on the screen, as the worker sees it.
struct ShownSheet {
    ShownSheet() : window((writeStock(), QStringLiteral("Pista")))
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the order sheet was not exposed");
    }
    QTableView* list() const { return window.findChild<QTableView*>("orderList"); }
    ui::OrderSheetWindow window;
};

} // namespace

class TestOrderSheetWindow : public QObject {
    Q_OBJECT
private slots:
    void listsWhatToOrder()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeStock();
        ui::OrderSheetWindow window("Pista");
        QCOMPARE(window.windowTitle(), QStringLiteral("Rendelőlap"));
        const QAbstractItemModel* model = window.findChild<QTableView*>("orderList")->model();
        QCOMPARE(model, static_cast<QAbstractItemModel*>(window.model()));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(rowTexts(model, 0), (QStringList{"Sör", "db", "     7,00", "    48,00", "", "    24,00", "    48,00", "2"}));
        // Bor's level is its minimum: the mark stands in a column of its own.
        QCOMPARE(rowTexts(model, 1), (QStringList{"Bor", "db", "     1,00", "     3,00", "*", "", "     2,00", ""}));
        QCOMPARE(model->headerData(ui::OrderSheetModel::ColQuantity, Qt::Horizontal).toString(),
                 QStringLiteral("Rendelés"));
        // The figures as numbers, for an export.
        QCOMPARE(model->index(0, ui::OrderSheetModel::ColQuantity).data(ui::OrderSheetModel::NumberRole).toDouble(),
                 48.0);
        QCOMPARE(window.findChild<QLabel*>("lbTetelNo")->text(), QStringLiteral("2"));
    }

    void changedAmountsArePrinted()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        ShownSheet sheet;
        ui::OrderSheetWindow& window = sheet.window;
        QTableView* list = sheet.list();
        typeQuantity(list, 0, "72");
        QCOMPARE(window.model()->lines().at(0).quantity, cur(72));
        QCOMPARE(list->model()->index(0, ui::OrderSheetModel::ColPacks).data().toString(), QStringLiteral("3"));
        // Letters are refused, the amount stays.
        dialogs.expectMessage(Answer::Ok);
        typeQuantity(list, 1, "sok");
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A rendelendő mennyiség 0 vagy annál nagyobb szám lehet!"));
        QCOMPARE(window.model()->lines().at(1).quantity, cur(2));
        // 0 takes a line off the order.
        typeQuantity(list, 1, "0");
        QCOMPARE(window.findChild<QLabel*>("lbTetelNo")->text(), QStringLiteral("1"));

        RecordedReport report;
        window.findChild<QAction*>("mnuNyomtatas")->trigger();
        QVERIFY(report.device.ended());
        const QStringList texts = report.texts();
        QVERIFY(texts.contains("    Rendelőlap"));
        QVERIFY(texts.contains("    Dolgozó: Pista"));
        QVERIFY(texts.contains("Sör"));
        QVERIFY(texts.contains("     72,00"));
        QVERIFY(texts.contains("     3"));
        QVERIFY(!texts.contains("Bor"));
        QVERIFY(texts.contains("Tételek száma: 1  "));
        // The stock files are only read.
        QCOMPARE(productCount(dataRoot()), 3);
    }

    // An amount that is no whole number of packs says what the packs make,
    // in the message line and on the cell; a whole one says nothing.
    void packsOfAChangedAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        QTest::newRow("30 in crates of 24")
            << "30" << QStringLiteral("Sör: 30 db nem egész csomag; a rendelés 2 csomag × 24 db = 48 db.");
        QTest::newRow("a fraction") << "0,5" << QStringLiteral("Sör: 0,5 db nem egész csomag; a rendelés 1 csomag × 24 db = 24 db.");
        QTest::newRow("whole crates") << "72" << QString();
    }
    void packsOfAChangedAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        TestEnv env;
        ScriptedDialogs dialogs;
        ShownSheet sheet;
        ui::OrderSheetWindow& window = sheet.window;
        QTableView* list = sheet.list();
        typeQuantity(list, 0, typed);
        QCOMPARE(window.findChild<QLabel*>("lbUzenet")->text(), note);
        const QVariant tip = list->model()->index(0, ui::OrderSheetModel::ColPacks).data(Qt::ToolTipRole);
        QCOMPARE(tip.toString(), note);
        // The line without a pack size never has a note.
        typeQuantity(list, 1, "5");
        QCOMPARE(window.findChild<QLabel*>("lbUzenet")->text(), QString());
        dialogs.expectMessage(Answer::Yes);
        window.reject();
    }

    // Esc with changed amounts asks before they are thrown away: No keeps
    // the window; an unchanged sheet closes without a question.
    void escapeWithChangedAmountsAsks_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("closed");
        QTest::newRow("unchanged") << false << -1 << true;
        QTest::newRow("changed, No") << true << int(Answer::No) << false;
        QTest::newRow("changed, Yes") << true << int(Answer::Yes) << true;
    }
    void escapeWithChangedAmountsAsks()
    {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TestEnv env;
        ScriptedDialogs dialogs;
        ShownSheet sheet;
        ui::OrderSheetWindow& window = sheet.window;
        QTableView* list = sheet.list();
        if (change) typeQuantity(list, 0, "72");
        if (answer >= 0) dialogs.expectMessage(Answer(answer));
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(dialogs.asked().size(), qsizetype(answer >= 0 ? 1 : 0));
        if (answer >= 0) {
            const MessageRequest& asked = dialogs.last().message;
            QCOMPARE(asked.text, QStringLiteral("A megváltoztatott rendelési mennyiségeket a program nem tárolja.\r\n"
                                                "Bezárod a rendelőlapot?"));
            QCOMPARE(asked.title, QStringLiteral("Rendelőlap"));
            QCOMPARE(asked.buttons, Buttons::YesNo);
            QCOMPARE(asked.defaultButton, std::optional<Answer>(Answer::No));
        }
        if (!closed) {
            dialogs.expectMessage(Answer::Yes);
            window.reject();
        }
    }

    // The export takes the list as it stands, with a changed amount, the
    // amounts as plain numbers.
    void exportsTheChangedOrder()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        ShownSheet sheet;
        ui::OrderSheetWindow& window = sheet.window;
        typeQuantity(sheet.list(), 0, "72");
        QAction* entry = window.findChild<QAction*>("mnuExport");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("E&xportálás…"));
        const auto records = exportedCsv(window, dialogs);
        QVERIFY(records);
        QCOMPARE(records->size(), 3);
        const int quantity = records->at(0).indexOf(QStringLiteral("Rendelés"));
        QVERIFY(quantity >= 0);
        QCOMPARE(records->at(1).at(0), QStringLiteral("Sör"));
        QCOMPARE(records->at(1).at(quantity), QStringLiteral("72,00"));
        QCOMPARE(records->at(2).at(0), QStringLiteral("Bor"));
        QCOMPARE(records->at(2).at(quantity), QStringLiteral("2,00"));
        // The level a number, its mark beside it.
        const int level = records->at(0).indexOf(QStringLiteral("Szint"));
        QCOMPARE(records->at(0).at(level + 1), QStringLiteral("Jel"));
        QCOMPARE(records->at(2).mid(level, 2), (QStringList{QStringLiteral("3,00"), QStringLiteral("*")}));
        QCOMPARE(records->at(1).mid(level, 2), (QStringList{QStringLiteral("48,00"), QString()}));
    }

    void barcodeWindowAssignsFromItsCodeBox()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 7, 0, 30), product("Bor", 1, 3, 10)});
        QVERIFY(stock::replaceBarcodes(dataRoot(), {{"96385074", "Bor"}}));
        ui::BarcodesWindow window(1, "5901234123457");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* code = window.findChild<QLineEdit*>("txCode");
        QCOMPARE(window.selectedName(), QStringLiteral("Sör"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(code->text(), QString());
        auto* products = window.findChild<QTreeWidget*>("productList");
        QCOMPARE(products->topLevelItem(0)->text(2), QStringLiteral("5901234123457"));
        // Bor's code, scanned for Sör: refused, naming Bor; the box keeps it.
        dialogs.expectMessage(Answer::Ok);
        QTest::keyClicks(code, "96385074");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A(z) 96385074 vonalkód már a(z) „Bor” termékhez tartozik!"));
        QCOMPARE(code->text(), QStringLiteral("96385074"));
        QCOMPARE(stock::barcodesOf(*stock::readBarcodes(dataRoot()), "Sör"), QStringList{"5901234123457"});
    }

    // A code typed, then the product chosen in the list: Enter there
    // assigns the code to that product, as in the code box.
    void barcodeWindowAssignsWithEnterAfterChoosing_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("product list") << "productList";
        QTest::newRow("code list") << "codeList";
    }

    void barcodeWindowAssignsWithEnterAfterChoosing()
    {
        QFETCH(QString, focus);
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 7, 0, 30), product("Bor", 1, 3, 10)});
        ui::BarcodesWindow window(1, "5901234123457");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* products = window.findChild<QTreeWidget*>("productList");
        products->setFocus();
        QTest::keyClick(products, Qt::Key_Down);
        QCOMPARE(window.selectedName(), QStringLiteral("Bor"));
        QWidget* target = window.findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(stock::barcodesOf(*stock::readBarcodes(dataRoot()), "Bor"), QStringList{"5901234123457"});
        QCOMPARE(window.findChild<QLineEdit*>("txCode")->text(), QString());
        // Nothing more to assign: a second Enter asks nothing and changes nothing.
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(stock::barcodesOf(*stock::readBarcodes(dataRoot()), "Bor"), QStringList{"5901234123457"});
    }
};

QTEST_MAIN(TestOrderSheetWindow)
#include "tst_ordersheetwindow.moc"
