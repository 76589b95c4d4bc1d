// The minimum-stock window: its list, count, size and the close menu.

#include "support/productfixture.h"
#include "support/controltree.h"
#include "support/exportcsv.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/common/twips.h"
#include "ui/products/frmminkeszlet.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Checks the minimum-stock window from outside, finding its list, count label and close action by
// object name and comparing their texts, size and visibility. A test that needs products writes
// them before it constructs the window, because the rows are read straight after construction with
// no reload in between. The environment and the scripted dialogs are declared ahead of the window,
// so they are destroyed after it. Each test builds its own set, so none depends on another.
QStringList rowTexts(const QTreeWidget* list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c) texts.append(list->topLevelItem(row)->text(c));
    return texts;
}

} // namespace

class TestMinKeszletWindow : public QObject {
    Q_OBJECT
private slots:
    void columns();
    void listsShortProducts();
    void emptyListLeavesCountBlank();
    void sizeAndPlace();
    void bezarCloses();
    void exportsTheList();
};

void TestMinKeszletWindow::columns()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    ui::frmMinKeszlet window;
    QVERIFY(matchesGolden(window, QStringLiteral(GOLDEN_DIR "/frmMinKeszlet.txt")));
    auto* list = window.findChild<QTreeWidget*>("ListView1");
    QVERIFY(list);
    const QStringList headers{"Megnevezés", "Egys.", "Készlet", "Minimum", "rec"};
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                          Qt::AlignRight, Qt::AlignRight};
    QCOMPARE(list->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        QCOMPARE(list->headerItem()->text(c), headers[c]);
        // The alignment may also carry a vertical flag, so only the horizontal part is compared.
        QCOMPARE(Qt::Alignment(list->headerItem()->textAlignment(c)) & Qt::AlignHorizontal_Mask,
                 alignments[c]);
    }
    // Without sorting or clickable headers a worker cannot reorder the rows, which keeps them in
    // file order.
    QVERIFY(!list->isSortingEnabled());
    QVERIFY(!list->header()->sectionsClickable());
}

// Rows in file order with the total in "Készlet", a blank minimum cell for a
// minimum of 0 and the plain record number; numbers right-aligned.
void TestMinKeszletWindow::listsShortProducts()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    // The second argument is held against the minimum in the third: Kóla is in with 1 against 3
    // although its total is 2 + 10 = 12, Bor because 5 equals 5, Víz because 0 equals 0, and Sör
    // with 6 against 5 stays out.
    writeProducts({product("Kóla", 1, 3, 2, 10, "üveg"), product("Sör", 6, 5),
                   product("Bor", 5, 5, 5, 0, "liter"), product("Víz", 0, 0)});
    ui::frmMinKeszlet window;
    auto* list = window.findChild<QTreeWidget*>("ListView1");
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(rowTexts(list, 0), (QStringList{"Kóla", "üveg", "    12,00", "     3,00", "1"}));
    // Sör is skipped in the list but still occupies record 2, so Bor shows 3.
    QCOMPARE(rowTexts(list, 1), (QStringList{"Bor", "liter", "     5,00", "     5,00", "3"}));
    // A zero figure becomes nine spaces, the same width as a printed amount such as "    12,00".
    QCOMPARE(rowTexts(list, 2), (QStringList{"Víz", "db", "         ", "         ", "4"}));
    QCOMPARE(Qt::Alignment(list->topLevelItem(0)->textAlignment(2)) & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(window.findChild<QLabel*>("lbTetelNo")->text(), QStringLiteral("3"));
}

void TestMinKeszletWindow::emptyListLeavesCountBlank()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    writeProducts({product("Sör", 6, 5)});
    ui::frmMinKeszlet window;
    QCOMPARE(window.findChild<QTreeWidget*>("ListView1")->topLevelItemCount(), 0);
    // With no rows the label is empty rather than "0".
    QCOMPARE(window.findChild<QLabel*>("lbTetelNo")->text(), QString());
}

void TestMinKeszletWindow::sizeAndPlace()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    ui::frmMinKeszlet window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.height(), ui::twipsToPixels(9090));
    // The available area leaves out task bars and docks, and geometry() leaves out the window's
    // own frame, so a small offset between the two centres is allowed.
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    // Within the width of a window frame, which the platform may add.
    QVERIFY(qAbs(window.geometry().center().x() - screenCentre.x()) <= 4);
    QVERIFY(qAbs(window.geometry().center().y() - screenCentre.y()) <= 4);
}

void TestMinKeszletWindow::bezarCloses()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    ui::frmMinKeszlet window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* bezar = window.findChild<QAction*>("mnuBezar");
    QVERIFY(bezar);
    QCOMPARE(bezar->text(), QStringLiteral("&Bezár"));
    // The window is a local object, so it can still be asked for its visibility after the action
    // has closed it.
    bezar->trigger();
    QVERIFY(!window.isVisible());
}

// Every row with its numbers as numbers; a blank minimum stays an empty field.
void TestMinKeszletWindow::exportsTheList()
{
    TestEnv env;
    ScriptedDialogs dialogs;
    writeProducts({product("Kóla", 1, 3, 2, 10, "üveg"), product("Sör", 6, 5),
                   product("Bor", 5, 5, 5, 0, "liter"), product("Víz", 0, 0),
                   product("Tej (dl)", 0, 2.125, 1.875, 0, "dl")});
    ui::frmMinKeszlet window;
    // Tej tells the two forms apart: 1.875 and 2.125 would lose their third decimal at the list's
    // two places. The padding goes as well, so "    12,00" is exported as "12,00".
    const auto records = exportedCsv(window, dialogs);
    QVERIFY(records);
    // The list shows two places; the export keeps the stored figures.
    QCOMPARE(*records, (QList<QStringList>{{"Megnevezés", "Egys.", "Készlet", "Minimum", "rec"},
                                           {"Kóla", "üveg", "12,00", "3,00", "1"},
                                           {"Bor", "liter", "5,00", "5,00", "3"},
                                           {"Víz", "db", "", "", "4"},
                                           {"Tej (dl)", "dl", "1,875", "2,125", "5"}}));
}

QTEST_MAIN(TestMinKeszletWindow)
#include "tst_minkeszlet.moc"
