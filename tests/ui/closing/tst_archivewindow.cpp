// The closings window ZarasFrm, driven as the worker drives it: opened from
// the main window after the access check, a click on a closing, the sums,
// the selection list, the year box, the worker combo and the deletions; and
// the sales summary panel of the main window.

#include "support/archivefixture.h"
#include "support/controltree.h"
#include "support/startfixture.h"

#include "access/access.h"
#include "closing/archivetext.h"
#include "core/settings.h"
#include "ui/closing/zarasfrm.h"
#include "support/cuttexts.h"
#include "support/exportcsv.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Finds a descendant of w by object name, at whatever depth, and only if it is of type T. qFatal
// ends the whole test run when nothing matches, so callers use the result without a null check.
// The default T is enough where just the palette, tooltip or visibility is read.
template <typename T = QWidget>
T* child(QWidget* w, const char* name)
{
    auto* c = w->findChild<T*>(QString::fromUtf8(name));
    if (!c) qFatal("no %s", name);
    return c;
}

QTreeWidget* closingsList(QWidget* w) { return child<QTreeWidget>(w, "ListView2"); }

// Reads the display texts of one column from the model behind ListView1, top row first. The texts
// keep their padding and digit grouping, so tests that compare figures with an export trim them
// first. An empty view gives an empty list, which is how the tests state that nothing is shown.
QStringList columnOf(QWidget* w, int column)
{
    QAbstractItemModel* m = child<QTreeView>(w, "ListView1")->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

// Entries come in list order and repeats are kept, so a closing selected twice appears twice.
QStringList lista1(QWidget* w)
{
    QListWidget* l = child<QListWidget>(w, "Lista1");
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Tries the control classes in turn and returns what the user would read: the caption of a label
// or button, the content of an edit or combo box. Any other class gives a null string, which
// compares equal to an empty one, so a control of a new class needs its own branch here before its
// text is checked.
QString text(QWidget* w, const char* name)
{
    QWidget* c = child(w, name);
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* cb = qobject_cast<QComboBox*>(c)) return cb->currentText();
    return QString();
}

// Column 2 holds the file name. Looking the row up by name keeps the tests independent of how the
// list is sorted at that moment; -1 means the closing is not listed.
int rowOf(QWidget* w, const QString& fileName)
{
    const QList<QTreeWidgetItem*> found = closingsList(w)->findItems(fileName, Qt::MatchExactly, 2);
    return found.isEmpty() ? -1 : closingsList(w)->indexOfTopLevelItem(found.first());
}

// Clicks the middle of the closing's row. A name that is not listed gives row -1 and so a null
// item, which QVERIFY reports; it leaves only this helper, and the calling test carries on with
// the failure recorded. The rectangle is in viewport coordinates, so the events go to the viewport
// and not to the list widget.
void clickClosing(QWidget* w, const QString& fileName, bool twice = false)
{
    QTreeWidget* list = closingsList(w);
    QTreeWidgetItem* item = list->topLevelItem(rowOf(w, fileName));
    QVERIFY(item);
    const QPoint at = list->visualItemRect(item).center();
    // A double-click is a click (which remembers the entry) and the double-click itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Works for QPushButton only; radio buttons and menu actions are operated directly in the tests.
void click(QWidget* w, const char* button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

// The two closings that most tests build on. Summed over both, Sör is 0 + 3 = 3, Bor 2 + 1 = 3 and
// Gin 4. Anna's closing is worth 2 x 500 = 1 000, and her Sör row, 15 in total with 12 left and 0
// consumed, is the one shown in red.
void writeYear()
{
    writeClosing("2026", "Anna03012200.zar", {zar("Sör", 15, 12, 0, 300, 0, 1), sold("Bor", 2, 500)});
    writeClosing("2026", "Bela03022200.zar", {sold("Sör", 3, 350), sold("Bor", 1, 500), sold("Gin", 4, 1000)});
}

// A window of its own, shown, for the tests that need no main window.
struct Window {
    Window() : w(std::make_unique<ui::ZarasFrm>())
    {
        w->show();
        // Clicks are aimed at item rectangles, which need a window that is laid out. A missing
        // exposure is only a warning, so the test still runs and fails on its own checks if it has
        // to.
        if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the closings window was not exposed");
    }
    // Gives the plain QWidget interface; methods of ZarasFrm itself, such as printMode() or
    // shownYear(), are reached through the member, as w.w->printMode().
    QWidget* operator->() const { return w.get(); }
    operator QWidget*() const { return w.get(); }
    std::unique_ptr<ui::ZarasFrm> w;
};

} // namespace

// Each test builds its own StartFixture and so starts from fresh data. Answers for dialogs are
// queued before the step that raises them, and pending() == 0 afterwards shows that they were used
// up. The year box starts at 2026 here, so closings written to 2026 are listed at once, while
// those of 2011 need the year to be entered.
class TestArchiveWindow : public QObject {
    Q_OBJECT
private slots:
    // The rows cover buttons, radio buttons, a label and an edit box, all read through text(). The
    // ampersands are part of the expected captions, as Qt keeps the mnemonic mark in the text.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ParancsGomb1") << "ParancsGomb1" << "&Kijelölt forgalmak";
        QTest::newRow("cmdTeljesForgalom") << "cmdTeljesForgalom" << "&Teljes forgalom";
        QTest::newRow("ParancsGomb2") << "ParancsGomb2" << "Lista törlés----->";
        QTest::newRow("Command1") << "Command1" << "Kijelölt Zárás Törlése";
        QTest::newRow("cmdOsszesDel") << "cmdOsszesDel" << "Összes zárás törlése";
        QTest::newRow("Option1(0)") << "Option1(0)" << "Éves keresés";
        QTest::newRow("Option1(1)") << "Option1(1)" << "Havi keresés";
        QTest::newRow("lbHiany") << "lbHiany" << "HIÁNY!";
        // For an edit box the expected value is its content, not a caption.
        QTest::newRow("txtEv: the current year") << "txtEv" << "2026";
    }
    void controls()
    {
        QFETCH(QString, name);
        StartFixture f;
        Window w;
        QTEST(text(w, name.toUtf8().constData()), "caption");
    }

    void startUpLook()
    {
        StartFixture f;
        // The colours are stored with red in the lowest byte, the reverse of QColor's usual
        // notation: 0x0000FF becomes QColor(255, 0, 0) and 0xFF0000 becomes QColor(0, 0, 255).
        BeallitasRekord settings;
        settings.ZarasokAblakSzin = 0x0000FF; // red
        settings.ArulistaSzin = 0xFF0000;     // blue
        // Replaces the whole record, so every setting other than the two colours has its default
        // value.
        QVERIFY(updateSettings(dataRoot(), [&](BeallitasRekord& r) { r = settings; }));
        Window w;
        QCOMPARE(w->windowTitle(), QStringLiteral("ZÁRÁSOK"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(child(w, "Option1(1)")->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(child(w, "ListView1")->palette().color(QPalette::Base), QColor(0, 0, 255));
        QVERIFY(child<QRadioButton>(w, "Option1(0)")->isChecked());
        // isHidden() asks for the label's own hidden state, whatever the state of its parent
        // window.
        QVERIFY(child(w, "lbHiany")->isHidden());
        QCOMPARE(child(w, "lbHiany")->toolTip(), QStringLiteral("A listában a megnevezés pirossal jelölve!"));
        QCOMPARE(child<QComboBox>(w, "cmbHonap")->count(), 12);
        // The month entries run from 1 to 12, so index 11 is "12" and an index is the month less
        // one.
        QCOMPARE(child<QComboBox>(w, "cmbHonap")->itemText(11), QStringLiteral("12"));
        QCOMPARE(child<QTreeWidget>(w, "ListView2")->headerItem()->text(2), QStringLiteral("Fájlnév"));
        QTreeView* products = child<QTreeView>(w, "ListView1");
        QCOMPARE(products->model()->columnCount(), 10);
        QCOMPARE(products->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Érték"));
        for (const char* action : {"mnuVissza", "mnuDelKijelolt", "mnuDelMind"})
            QVERIFY2(w->findChild<QAction*>(QString::fromUtf8(action)), action);
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("mnuDelMind"))->text(), QStringLiteral("Összes &Zárás törlése"));
        // An empty year: empty lists.
        QCOMPARE(closingsList(w)->topLevelItemCount(), 0);
        QCOMPARE(columnOf(w, 0), QStringList());
    }

    // A dark desktop (light texts on dark buttons and windows) under the
    // venue's light window colour: the menu bar's captions read on its
    // background, whichever of the roles the style draws them with.
    void menuBarReadsOnADarkDesktop()
    {
        StartFixture f;
        // Read with red lowest, 0x00E0FFFF is QColor(255, 255, 224), a light yellow.
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.ZarasokAblakSzin = 0x00E0FFFF; }));
        const QPalette desktop = QApplication::palette();
        QPalette dark = desktop;
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) dark.setColor(role, QColor(0x30, 0x30, 0x30));
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) dark.setColor(role, Qt::white);
        // The palette belongs to the whole application and would carry over into later tests,
        // hence the scope guard below. It has to be set before the window is built, so that the
        // window starts from the dark colours.
        QApplication::setPalette(dark);
        // Declared before the window, the guard runs after the window is destroyed. It holds
        // desktop by reference, which is valid because desktop is declared earlier and lives
        // longer.
        const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
        Window w;
        auto* bar = w->findChild<QMenuBar*>();
        QVERIFY(bar);
        const QPalette p = bar->palette();
        // Checks all four pairs of background and text role. Lightness runs from 0 to 255, so a
        // difference above 128 is more than half the range. White text left from the dark desktop
        // on the light yellow would differ by about 15 and fail; black text differs by about 240.
        for (auto background : {QPalette::Window, QPalette::Button})
            for (auto text : {QPalette::WindowText, QPalette::ButtonText}) {
                const int contrast = std::abs(p.color(background).lightness() - p.color(text).lightness());
                QVERIFY2(contrast > 128, qPrintable(QStringLiteral("%1 on %2: %3").arg(p.color(text).name(),
                                                                                      p.color(background).name())
                                                        .arg(contrast)));
            }
    }

    // Every control of the window, its caption, tooltip and font, as a
    // listing kept beside the test.
    void controlListing()
    {
        StartFixture f;
        Window w;
        // GOLDEN_DIR is a string literal set outside this source and joined to the file name at
        // compile time. An intended change to a caption, tooltip or font needs the kept listing
        // changed along with it.
        QVERIFY(matchesGolden(*w.w, QStringLiteral(GOLDEN_DIR "/ZarasFrm.txt")));
    }

    // A figure longer than the designed widths widens its column, as a
    // value of hundreds of millions must show whole.
    void longFiguresShowWhole()
    {
        StartFixture f;
        // 999 x 123 456,78 = 123 333 323,22, the text expected in column 8 at the end of the test.
        writeClosing("2026", "Anna03012200.zar", {sold("Pezsgő", 999, 123456.78)});
        Window w;
        clickClosing(w, QStringLiteral("Anna03012200.zar"));
        QTreeView* products = child<QTreeView>(w, "ListView1");
        // Each column from 1 up is checked for texts that do not fit its width; the failure
        // message lists the cut ones.
        for (int c = 1; c < products->model()->columnCount(); ++c) {
            const QStringList cut = cutTexts(*products, c);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
        QCOMPARE(columnOf(w, 8).value(0).trimmed(), QStringLiteral("123 333 323,22"));
    }

    // The whole way: the menu, the access check, a click, the sums, a deletion.
    void openedFromTheMainWindow()
    {
        StartFixture f;
        f.logInUserWithoutRights();
        writeYear();
        ui::Start& main = f.open();
        // Answers the access check. It is queued before the menu action is triggered, since the
        // prompt appears inside that call.
        f.dialogs.expectPassword(QStringLiteral("4321"));
        // If the window never opened, none of the checks in the handler would run and the test
        // would pass without testing anything; ran is verified at the end to rule that out.
        bool ran = false;
        // The window is modal, so trigger() does not return while it is open. The steps are
        // therefore registered beforehand and run from within the modal window. A failed check
        // leaves only this handler, not the test function.
        onNextModal([&](QWidget* modal) {
            ran = true;
            auto* w = qobject_cast<ui::ZarasFrm*>(modal);
            QVERIFY(w);
            QCOMPARE(closingsList(w)->topLevelItemCount(), 2);

            clickClosing(w, "Anna03012200.zar");
            QCOMPARE(w->printMode(), ui::ZarasFrm::PrintMode::SingleClosing);
            QCOMPARE(columnOf(w, closing::ColMegnevezes), QStringList({"Sör", "Bor"}));
            QCOMPARE(child<QTreeView>(w, "ListView1")->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(255, 0, 0));
            QVERIFY(child(w, "lbHiany")->isVisible());
            QCOMPARE(text(w, "lbHiany"), QStringLiteral("HIÁNY!"));
            QCOMPARE(text(w, "Label2"), QStringLiteral("2026.03.01."));
            QCOMPARE(text(w, "cmbDolgozo"), QStringLiteral("Anna"));
            QCOMPARE(text(w, "txNapok"), QStringLiteral("1"));
            // Only Bor counts, 2 x 500; the Sör row has a consumption of 0.
            QCOMPARE(text(w, "lbErtek"), QStringLiteral("1 000,-Ft"));

            click(w, "cmdTeljesForgalom");
            QCOMPARE(w->printMode(), ui::ZarasFrm::PrintMode::Turnover);
            // The closings are taken in list (directory) order; a product new
            // in the later closing goes to the top.
            if (rowOf(w, "Anna03012200.zar") == 0) {
                QCOMPARE(columnOf(w, closing::ColMegnevezes), QStringList({"Gin", "Sör", "Bor"}));
                QCOMPARE(columnOf(w, closing::ColFogyas), QStringList({"4", "3", "3"}));
            } else {
                QCOMPARE(columnOf(w, closing::ColMegnevezes), QStringList({"Sör", "Bor", "Gin"}));
                QCOMPARE(columnOf(w, closing::ColFogyas), QStringList({"3", "3", "4"}));
            }
            // Two closings were summed, so the box for days shows 2.
            QCOMPARE(text(w, "txNapok"), QStringLiteral("2"));
            QCOMPARE(text(w, "cmbDolgozo"), QStringLiteral(" Összes dolgozó!  "));
            QVERIFY(child(w, "lbHiany")->isVisible()); // left as the single view set it
            // After the sum over all closings the current file is the last one of the list, here
            // row 1.
            QCOMPARE(w->currentFile(), f.env.programDir() + QStringLiteral("/2026/")
                                           + closingsList(w)->topLevelItem(1)->text(2));
            QCOMPARE(w->shown().rows.size(), 3);

            // Double-clicking the same closing twice selects it twice.
            clickClosing(w, "Bela03022200.zar", true);
            clickClosing(w, "Bela03022200.zar", true);
            QCOMPARE(lista1(w), QStringList({"Bela03022200.zar", "Bela03022200.zar"}));
            QCOMPARE(text(w, "cmbDolgozo"), QString());
            click(w, "ParancsGomb1");
            // Bela's closing is in Lista1 twice and is summed twice: 2 x 3 Sör, 2 x 1 Bor, 2 x 4
            // Gin.
            QCOMPARE(columnOf(w, closing::ColFogyas), QStringList({"6", "2", "8"}));
            // For the turnover of a selection the date label holds ten blanks rather than a date
            // or an empty text.
            QCOMPARE(text(w, "Label2"), QString(10, u' '));

            // Deleting the clicked closing: the master password, then the question.
            clickClosing(w, "Anna03012200.zar");
            // The answers are used in the order queued: the password first, then Yes to the
            // question.
            f.dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Yes);
            click(w, "Command1");
            QVERIFY(!QFileInfo::exists(f.env.programDir() + QStringLiteral("/2026/Anna03012200.zar")));
            QCOMPARE(f.dialogs.last().message.title, QStringLiteral(" ZÁRÁS TÖRLÉSE"));
            QCOMPARE(closingsList(w)->topLevelItemCount(), 1);
            // The product view is emptied together with the deleted closing.
            QCOMPARE(columnOf(w, 0), QStringList());
            QCOMPARE(text(w, "lbErtek"), QStringLiteral("1 000,-Ft")); // the totals stay

            // A second deletion right away stops after its password step.
            f.dialogs.expectPassword(QStringLiteral("4321"));
            w->findChild<QAction*>(QStringLiteral("mnuDelKijelolt"))->trigger();
            QCOMPARE(f.dialogs.pending(), 0);
            // The modal window has to end before trigger() in the test can return, so the handler
            // finishes with the window's own menu entry.
            w->findChild<QAction*>(QStringLiteral("mnuVissza"))->trigger();
        });
        main.findChild<QAction*>(QStringLiteral("mnuZarasok"))->trigger();
        QVERIFY(ran);
        // asked() keeps the dialogs in the order they came, so the first is the access check,
        // ahead of the password prompts for the deletions.
        QCOMPARE(f.dialogs.asked().first().title, QStringLiteral("Jelszó kérés Zárásokhoz"));
    }

    void refusedAccessOpensNothing()
    {
        StartFixture f;
        f.logInUserWithoutRights();
        ui::Start& main = f.open();
        // No value stands for a prompt that is cancelled. The two checks below belong together:
        // the prompt did appear, and no modal window followed it.
        f.dialogs.expectPassword(std::nullopt);
        main.findChild<QAction*>(QStringLiteral("mnuZarasok"))->trigger();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(f.dialogs.pending(), 0);
    }

    void rightFourOpensWithoutPrompt()
    {
        StartFixture f;
        // The argument gives this user right 4 and nothing else is changed. No password answer is
        // queued, because the window must open without asking.
        f.logInUserWithoutRights(4);
        ui::Start& main = f.open();
        bool ran = false;
        onNextModal([&](QWidget* modal) {
            ran = true;
            // Closes the window at once so that trigger() returns.
            modal->close();
        });
        main.findChild<QAction*>(QStringLiteral("mnuZarasok"))->trigger();
        QVERIFY(ran);
    }

    void yearBox()
    {
        StartFixture f;
        writeYear();
        // The worker's name may contain a blank: everything before the eight digits is the name,
        // and 0305 with the folder's year gives 2011.03.05.
        writeClosing("2011", "Esti Bar03052207.zar", {sold("Sör", 1)});
        Window w;
        QCOMPARE(closingsList(w)->topLevelItemCount(), 2);
        auto* year = child<QLineEdit>(w, "txtEv");
        year->clear(); // three, two … characters: the list stays
        QCOMPARE(closingsList(w)->topLevelItemCount(), 2);
        // The list is read again only when the box holds four characters, so "201" still leaves
        // the year 2026 shown and its two closings listed.
        QTest::keyClicks(year, "201");
        QCOMPARE(closingsList(w)->topLevelItemCount(), 2);
        QCOMPARE(w.w->shownYear(), QStringLiteral("2026"));
        QTest::keyClicks(year, "1");
        QCOMPARE(w.w->shownYear(), QStringLiteral("2011"));
        QCOMPARE(closingsList(w)->topLevelItemCount(), 1);
        QCOMPARE(closingsList(w)->topLevelItem(0)->text(0), QStringLiteral("Esti Bar"));
        QCOMPARE(closingsList(w)->topLevelItem(0)->text(1), QStringLiteral("2011.03.05."));
        // Four characters that name no year: nothing outside the program directory is listed.
        year->clear();
        // The message comes with the fourth key, inside keyClicks(), so its answer must be waiting
        // before the typing starts.
        f.dialogs.expectMessage(Answer::Ok);
        QTest::keyClicks(year, "../.");
        QCOMPARE(f.dialogs.last().message.text, QStringLiteral("A kijelölt évben nem volt zárás!"));
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral("Figyelem!"));
        QCOMPARE(f.dialogs.last().message.icon, Icon::Information);
        QCOMPARE(closingsList(w)->topLevelItemCount(), 0);
    }

    void deleteAllOfTheShownYear()
    {
        StartFixture f;
        writeYear();
        writeClosing("2011", "Esti Bar03052207.zar", {sold("Sör", 1)});
        Window w;
        // Setting the text reloads the list just as typing does, so the deletion that follows
        // applies to 2011.
        child<QLineEdit>(w, "txtEv")->setText(QStringLiteral("2011"));
        // This test does not call logInUserWithoutRights(), and the question is the only dialog
        // expected.
        f.dialogs.expectMessage(Answer::Yes);
        click(w, "cmdOsszesDel");
        QVERIFY(f.dialogs.last().message.text.endsWith(QStringLiteral("2011. évben?")));
        QCOMPARE(closingsList(w)->topLevelItemCount(), 0);
        QVERIFY(QFileInfo::exists(f.env.programDir() + QStringLiteral("/2026/Anna03012200.zar")));
        // The closings are deleted but the folder of the year stays.
        QVERIFY(QFileInfo(f.env.programDir() + QStringLiteral("/2011")).isDir());
    }

    // Both deletions can be started from a button or from a menu entry; each of the four ways must
    // stop at the same password prompt.
    void cancelledPasswordDeletesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Command1") << "Command1";
        QTest::newRow("cmdOsszesDel") << "cmdOsszesDel";
        QTest::newRow("mnuDelKijelolt") << "mnuDelKijelolt";
        QTest::newRow("mnuDelMind") << "mnuDelMind";
    }
    void cancelledPasswordDeletesNothing()
    {
        QFETCH(QString, way);
        StartFixture f;
        f.logInUserWithoutRights();
        writeYear();
        Window w;
        clickClosing(w, "Anna03012200.zar");
        f.dialogs.expectPassword(std::nullopt);
        // The data row holds only a name. If an action of that name exists it is triggered,
        // otherwise the name is that of a button.
        if (auto* action = w->findChild<QAction*>(way)) action->trigger();
        else click(w, way.toUtf8().constData());
        QCOMPARE(f.dialogs.pending(), 0);
        // Exactly one dialog means that the question whether to delete was never reached.
        QCOMPARE(f.dialogs.asked().size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Jelszó kérés Törléshez"));
        QCOMPARE(closingsList(w)->topLevelItemCount(), 2);
        QVERIFY(QFileInfo::exists(f.env.programDir() + QStringLiteral("/2026/Anna03012200.zar")));
    }

    void workerCombo()
    {
        StartFixture f;
        // "Esti" is also the beginning of "Estike". Choosing Esti must take only the closing with
        // consumption 2; matching by the start of the file name would add Estike's and give 2 + 5
        // = 7.
        writeUsers({"Admin", "Esti", "Estike"});
        writeClosing("2026", "Esti03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Estike03022200.zar", {sold("Sör", 5)});
        Window w;
        auto* combo = child<QComboBox>(w, "cmbDolgozo");
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), QStringLiteral("Esti"));
        combo->showPopup(); // the name chosen from the list with the mouse
        QAbstractItemView* view = combo->view();
        // The list opens asynchronously on some platforms, and the entry's rectangle is needed for
        // the click, so this polls until the view is visible.
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QCOMPARE(combo->currentText(), QStringLiteral("Esti"));
        QCOMPARE(lista1(w), QStringList({"Esti03012200.zar"}));
        QCOMPARE(columnOf(w, closing::ColFogyas), QStringList({"2"}));
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::Turnover);
        click(w, "ParancsGomb2");
        QCOMPARE(lista1(w), QStringList());

        // The names are read afresh whenever the window becomes active again.
        writeUsers({"Admin", "Zoli"});
        // Activation only happens on a change, so another window has to take it first. The count
        // of 2 afterwards shows that the new names replace the old ones instead of being added to
        // them.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("Zoli"));
    }

    // A turnover's export says what it sums: a worker's turnover the worker
    // and the days of their closings (not the day the window showed
    // before), the selected turnover each closing.
    void exportTitlesSayWhatIsSummed()
    {
        StartFixture f;
        writeUsers({"Admin", "Esti"});
        writeClosing("2026", "Esti03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Esti03052130.zar", {sold("Sör", 5)});
        writeClosing("2026", "Bela03022200.zar", {sold("Sör", 3)});
        Window w;
        // Leaves 2026.03.02. showing as the day of the window, a date that must not turn up in the
        // title of Esti's turnover.
        clickClosing(w, "Bela03022200.zar");
        auto* combo = child<QComboBox>(w, "cmbDolgozo");
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QCOMPARE(lista1(w).size(), 2);
        ScriptedDialogs dialogs;
        auto* entry = w->findChild<QAction*>(QStringLiteral("mnuExportTermekek"));
        QVERIFY(entry);
        // The file choice is cancelled, as only the title of the save dialog matters here.
        dialogs.expectSaveFile(std::nullopt);
        entry->trigger();
        // The days run from Esti's first closing, 03.01., to the last, 03.05.
        QCOMPARE(dialogs.last().saveFile.title, QStringLiteral("Exportálás: Forgalom – Esti, 2026.03.01. – 2026.03.05."));

        // Choosing the worker put both of Esti's closings into Lista1. Without clearing it they
        // would be summed and named in the next title as well.
        click(w, "ParancsGomb2");
        clickClosing(w, "Bela03022200.zar", true);
        clickClosing(w, "Esti03012200.zar", true);
        click(w, "ParancsGomb1");
        dialogs.expectSaveFile(std::nullopt);
        // The closings are named in the order they were selected, Bela before Esti, although
        // Esti's is the earlier. The time comes from the file name: 2200 gives 22:00.
        entry->trigger();
        QCOMPARE(dialogs.last().saveFile.title,
                 QStringLiteral("Exportálás: Kijelölt zárások forgalma: 2026.03.02. 22:00 Bela, 2026.03.01. 22:00 Esti"));
    }

    // A double-click comes as press, release, press, double-click, release:
    // the closing is selected once and the worker box ends empty.
    void doubleClickInTheRealOrder()
    {
        StartFixture f;
        writeYear();
        Window w;
        QTreeWidget* list = closingsList(w);
        const QPoint at = list->visualItemRect(list->topLevelItem(rowOf(w, "Bela03022200.zar"))).center();
        const QPoint global = list->viewport()->mapToGlobal(at);
        // Sends the five events one by one to the viewport, so the window sees the full sequence a
        // desktop delivers, including the first click that comes before the double-click.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The buttons argument is the state after the event, so a release reports none held
            // while a press or double-click reports the left one.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &event);
        }
        QCOMPARE(lista1(w), QStringList({"Bela03022200.zar"}));
        QCOMPARE(text(w, "cmbDolgozo"), QString());
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::SingleClosing);
        // The next click is a click again.
        clickClosing(w, "Anna03012200.zar");
        // The double-click empties the worker box only for itself; a later single click fills it
        // in again.
        QCOMPARE(text(w, "cmbDolgozo"), QStringLiteral("Anna"));
    }

    // Opening the worker list is no choice: the click that opens it, held a
    // moment, lets go over an entry of the list; the view and Lista1 stay.
    // A click on an entry of the open list chooses it.
    void openingTheWorkerListChoosesNothing()
    {
        StartFixture f;
        writeUsers({"Admin", "Anna", "Bela"});
        writeYear();
        Window w;
        // Puts Bela's closing in Lista1 and then shows Anna's, so that a change to the selection,
        // the rows or the print mode can be noticed below.
        clickClosing(w, "Bela03022200.zar", true);
        clickClosing(w, "Anna03012200.zar");
        const QStringList rows = columnOf(w, closing::ColMegnevezes);
        auto* combo = child<QComboBox>(w, "cmbDolgozo");
        QCOMPARE(combo->currentText(), QStringLiteral("Anna"));

        // The arrow has no widget of its own, so its place is asked from the style. The option
        // must say editable, because the layout of the arrow part depends on it.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        const QPoint arrow = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                                 .center();
        QTest::mousePress(combo, Qt::LeftButton, {}, arrow);
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // Entry 2 is Bela, not the Anna already shown, so an unwanted choice would change the box.
        const QPoint entry = view->visualRect(view->model()->index(2, 0)).center();
        QTest::mouseMove(view->viewport(), entry);
        // Qt's combo list disregards a release that comes within the double-click interval after
        // opening. Waiting 100 ms longer makes this release one that Qt itself takes as a choice,
        // which is the case the window has to withstand.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(lista1(w), QStringList({"Bela03022200.zar"}));
        QCOMPARE(columnOf(w, closing::ColMegnevezes), rows);
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::SingleClosing);
        QCOMPARE(combo->currentText(), QStringLiteral("Anna"));

        // The list is still open after the release; a full click on the same entry is a real
        // choice and switches to Bela's turnover.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(combo->currentText(), QStringLiteral("Bela"));
        QCOMPARE(lista1(w), QStringList({"Bela03022200.zar"}));
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::Turnover);
    }

    // Enter in the year, month or day box runs no command of the window;
    // Enter on a button presses it.
    void enterInTheBoxesRunsNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("year") << "txtEv";
        QTest::newRow("month") << "cmbHonap";
        QTest::newRow("closed days") << "txNapok";
    }
    void enterInTheBoxesRunsNothing()
    {
        QFETCH(QString, box);
        StartFixture f;
        writeYear();
        Window w;
        w->activateWindow();
        // Without an active window focusWidget() would be null and the keys would have no
        // receiver.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Fills Lista1 first. If Enter did run the command of ParancsGomb1, the print mode would
        // turn to Turnover, and the check below would catch it.
        clickClosing(w, "Bela03022200.zar", true);
        clickClosing(w, "Anna03012200.zar");
        const QStringList rows = columnOf(w, closing::ColMegnevezes);
        QWidget* target = child(w, box.toUtf8().constData());
        target->setFocus();
        // The keys go to whichever widget really has the focus, which for a combo box can be its
        // inner edit. Return is the main key and Enter the one on the number pad; both are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::SingleClosing);
        QCOMPARE(columnOf(w, closing::ColMegnevezes), rows);
        QCOMPARE(text(w, "Label2"), QStringLiteral("2026.03.01."));

        auto* button = child<QPushButton>(w, "ParancsGomb1");
        button->setFocus();
        // The counterpart: with the same selection the same key on the button does change the
        // mode, so the checks above had something to detect.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(w.w->printMode(), ui::ZarasFrm::PrintMode::Turnover);
    }

    void monthlySearch()
    {
        StartFixture f;
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Anna02012200.zar", {sold("Sör", 5)});
        Window w;
        child<QRadioButton>(w, "Option1(1)")->setChecked(true);
        // With no month chosen the monthly search gives no rows and leaves the box for days empty.
        click(w, "cmdTeljesForgalom"); // empty month box
        QCOMPARE(columnOf(w, 0), QStringList());
        QCOMPARE(text(w, "txNapok"), QString());
        // Index 1 is the second month, so only the closing of 02.01. counts: 5, not 2 from March
        // or 7 from both.
        child<QComboBox>(w, "cmbHonap")->setCurrentIndex(1);
        click(w, "cmdTeljesForgalom");
        QCOMPARE(columnOf(w, closing::ColFogyas), QStringList({"5"}));
        // A turnover is labelled with its first and last day even when both are the same closing.
        QCOMPARE(text(w, "Label2"), QStringLiteral("2026.02.01. - 2026.02.01."));
    }

    // A turnover view and the closings list exported: every row the view
    // shows, in its order, the numbers as plain numbers with the decimal
    // comma, the dates as dates.
    void exportsTheViewAndTheClosings()
    {
        StartFixture f;
        writeYear();
        Window w;
        click(w, "cmdTeljesForgalom");
        QCOMPARE(columnOf(w, 0).size(), 3);
        ScriptedDialogs dialogs;
        const auto view = exportedCsv(*w.w, dialogs, "mnuExportTermekek");
        // The export may give no result, so this is checked before anything is read from it.
        QVERIFY(view);
        // One row of headings and one for each of the three products.
        QCOMPARE(view->size(), 1 + 3);
        QStringList headings;
        for (int c = 0; c < closing::ColumnCount; ++c) headings << closing::archiveColumnHeader(c).trimmed();
        QCOMPARE(view->at(0), headings);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(view->at(r + 1).at(closing::ColMegnevezes), columnOf(w, closing::ColMegnevezes).at(r).trimmed());
            QString shown = columnOf(w, closing::ColFogyas).at(r).trimmed();
            // The view groups digits with blanks while the export writes plain numbers, so the
            // blanks are taken out before comparing.
            QCOMPARE(view->at(r + 1).at(closing::ColFogyas), shown.remove(u' '));
        }
        const auto closings = exportedCsv(*w.w, dialogs, "mnuExportZarasok");
        QVERIFY(closings);
        QCOMPARE(closings->at(0), (QStringList{"Dolgozó", "Dátum", "Fájlnév"}));
        QCOMPARE(closings->size(), 3);
        // Looks for the two rows anywhere, so this test does not depend on the order of the
        // closings.
        QVERIFY(closings->contains(QStringList{"Anna", "2026.03.01.", "Anna03012200.zar"}));
        QVERIFY(closings->contains(QStringList{"Bela", "2026.03.02.", "Bela03022200.zar"}));
    }

    // A closing shows its figures to two places; its export keeps the
    // stored ones, so remainder and consumption still add up to the total.
    void exportsTheStoredFiguresOfAClosing()
    {
        StartFixture f;
        // 12,125 + 7,875 = 20. Rounded to two places the parts would be 12,13 and 7,88, which add
        // up to 20,01; this is why the export has to carry the stored figures.
        writeClosing("2026", "Anna03012200.zar", {zar("Bor (dl)", 20, 12.125, 7.875, 800)});
        Window w;
        clickClosing(w, "Anna03012200.zar");
        QCOMPARE(columnOf(w, closing::ColMarad).value(0).trimmed(), QStringLiteral("12,13"));
        ScriptedDialogs dialogs;
        const auto view = exportedCsv(*w.w, dialogs, "mnuExportTermekek");
        QVERIFY(view);
        QCOMPARE(view->at(1).at(closing::ColMarad), QStringLiteral("12,125"));
        QCOMPARE(view->at(1).at(closing::ColFogyas), QStringLiteral("7,875"));
        QCOMPARE(view->at(1).at(closing::ColOsszesen), QStringLiteral("20,00"));
    }

    void startUpThatStillFails()
    {
        StartFixture f;
        // Puts a plain file where the folder of the year would be, so the year cannot be listed.
        TestEnv::writeBytes(f.env.programDir() + QStringLiteral("/2026"), "not a folder");
        // Queued before the window exists, because the message comes while it starts.
        f.dialogs.expectMessage(Answer::Ok);
        Window w;
        QCOMPARE(f.dialogs.last().message.text, QStringLiteral("A kijelölt évben nem volt zárás!"));
        QCOMPARE(closingsList(w)->topLevelItemCount(), 0);
    }

    void salesSummaryPanel()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 4, 6, 300, 1800}});
        writeUsers({"Admin", "Anna"});
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 4321};
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 5)});
        writeClosing("2026", "Anna03022200.zar", {sold("Sör", 3)});
        ui::Start& main = f.open();
        auto* panel = child(&main, "Keret1");
        auto* tick = child<QCheckBox>(&main, "chkEladasKeret");
        QCOMPARE(tick->text(), QStringLiteral("Eladások"));
        QCOMPARE(tick->toolTip(), QStringLiteral("Eladások összesítésének megtekintése tételenként."));
        QVERIFY(panel->isHidden());
        // Selecting a product does not open the panel while the box is not ticked; the same click
        // after ticking does.
        f.clickRow(0);
        QVERIFY(panel->isHidden());
        tick->setChecked(true);
        f.clickRow(0);
        QVERIFY(panel->isVisible());
        QListWidget* lines = child<QListWidget>(&main, "List1");
        QCOMPARE(lines->count(), 6);
        QCOMPARE(lines->item(3)->text(), QStringLiteral("Anna Sör eladásai"));
        // 5 + 3 = 8 sold in two closings, which count as 2 days, so 8 / 2 = 4,00 a day.
        QCOMPARE(lines->item(4)->text(), QStringLiteral("2 Nap alatt eladott mennyiseg= 8 azaz napi 4,00"));
        QTest::mouseClick(child<QPushButton>(&main, "cmdBezar"), Qt::LeftButton);
        QVERIFY(panel->isHidden());
        QVERIFY(!tick->isChecked());
        // Closing the panel also clears the tick and returns the focus to the product list. Either
        // form of the focus check is enough.
        QVERIFY(f.list()->hasFocus() || QApplication::focusWidget() == f.list());
    }

    // The closings stand in the order they were made; a header sorts by its
    // column (the closings of one worker in the order made), "Dátum" sorts
    // back. A click shows the closing clicked, however sorted, and
    // "Teljes forgalom" runs from the first closing made to the last.
    void closingsInTheOrderMadeAndSortedByTheHeaders()
    {
        StartFixture f;
        const QStringList made = writeNightShift();
        Window w;
        QTreeWidget* list = closingsList(w);
        // File names identify the closings, so the order of the rows can be compared as a list of
        // names.
        const auto shown = [list] {
            QStringList names;
            for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(2);
            return names;
        };
        // Aims at the middle of the header section, since a click near its edge would be taken for
        // resizing the column.
        const auto clickHeader = [list](int column) {
            QHeaderView* header = list->header();
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        QCOMPARE(shown(), made);
        clickHeader(0);
        QCOMPARE(shown(), (QStringList{"Jani03050200.zar", "Kati03052200.zar", "Kati03062200.zar"}));
        // After sorting, the row of a closing differs from its place in the order made; the date
        // checked next shows that the click still opens the closing under the mouse.
        clickClosing(w, "Kati03062200.zar");
        QCOMPARE(text(w, "Label2"), QStringLiteral("2026.03.06."));
        QCOMPARE(columnOf(w, 0), QStringList{"Sör"});
        QCOMPARE(text(w, "txNapok"), QStringLiteral("1"));
        click(w, "cmdTeljesForgalom");
        QCOMPARE(text(w, "Label2"), QStringLiteral("2026.03.06. - 2026.03.05."));
        clickHeader(1);
        QCOMPARE(shown(), made);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestArchiveWindow)
#include "tst_archivewindow.moc"
