// The main window's menus that open the cash book windows and the intake
// log; the expenses need right 5 or the master password.

#include "support/startfixture.h"

#include "access/access.h"
#include "support/modalhelper.h"

#include <QAction>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {
QAction* action(QWidget& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QString::fromUtf8(name));
    if (!a) qFatal("no action %s", name);
    return a;
}

// Triggers a menu and returns the object name of the window it opened.
QString openedBy(QWidget& w, const char* menu)
{
    QString opened;
    onNextModal([&opened](QWidget* modal) {
        opened = modal->objectName();
        modal->close();
    });
    action(w, menu)->trigger();
    return opened;
}
} // namespace

class TestCashBookOpeners : public QObject {
    Q_OBJECT
private slots:
    void menusOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("window");
        QTest::newRow("Ki&adások") << "mnuKiadasok" << "kiadasok";
        QTest::newRow("&Számlák") << "mnuElvitel" << "frmElvitel";
        QTest::newRow("&Vételezések") << "mnuVetelezes" << "frmVetelezesek";
    }
    void menusOpenTheirWindows()
    {
        QFETCH(QString, menu);
        StartFixture f; // the administrator is logged in
        ui::Start& w = f.open();
        QTEST(openedBy(w, qPrintable(menu)), "window");
    }

    void expensesAskForTheMasterPassword_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("asked");
        QTest::newRow("without right 5") << -1 << true;
        QTest::newRow("with right 5") << int(access::KiadasokMegtekint) << false;
    }
    void expensesAskForTheMasterPassword()
    {
        QFETCH(int, right);
        QFETCH(bool, asked);
        StartFixture f;
        f.logInUserWithoutRights(right);
        ui::Start& w = f.open();
        if (asked) {
            f.dialogs.expectPassword(std::nullopt);
            action(w, "mnuKiadasok")->trigger(); // cancelled: nothing opens
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Jelszó kérés kiadásokhoz"));
            f.dialogs.expectPassword(QStringLiteral("4321"));
        }
        QCOMPARE(openedBy(w, "mnuKiadasok"), QStringLiteral("kiadasok"));
    }
};

QTEST_MAIN(TestCashBookOpeners)
#include "tst_cashbookopeners.moc"
