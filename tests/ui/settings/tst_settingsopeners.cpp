// The main window's "&Beállítások" (right 6) and "Névjegy": the access
// check, the settings window recolouring the main window at once and
// setting its caption, the About box.

#include "support/startfixture.h"

#include "access/access.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/modalhelper.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

QAction* action(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

} // namespace

class TestSettingsOpeners : public QObject {
    Q_OBJECT
private slots:
    // Without right 6 the master password is asked with the command's caption.
    void settingsNeedRightSix_data()
    {
        QTest::addColumn<int>("granted");
        QTest::addColumn<bool>("prompted");
        QTest::newRow("right 6 held") << 6 << false;
        QTest::newRow("right 5 only") << 5 << true;
    }
    void settingsNeedRightSix()
    {
        QFETCH(int, granted);
        QFETCH(bool, prompted);
        StartFixture f;
        f.logInUserWithoutRights(granted);
        if (prompted) f.dialogs.expectPassword(std::nullopt);
        ui::Start& w = f.open();
        bool opened = false;
        if (!prompted)
            onNextModal([&opened](QWidget* modal) {
                opened = modal->objectName() == QStringLiteral("frmSetup");
                modal->close();
            });
        action(w, "mnuSetup")->trigger();
        if (prompted) {
            QCOMPARE(f.dialogs.last().title, QStringLiteral("Jelszó kérés Beállításokhoz"));
        } else {
            QVERIFY(opened);
        }
    }

    // A colour picked in the settings window shows on the main window at
    // once; closing the window sets the caption from the name box.
    void recoloursAndSetsCaption()
    {
        StartFixture f;
        f.dialogs.expectColour(0x0000FF);
        ui::Start& w = f.open();
        QColor whileOpen;
        onNextModal([&](QWidget* modal) {
            QTest::mouseClick(modal->findChild<QPushButton*>("cmdFoAblakHatter"), Qt::LeftButton);
            whileOpen = w.palette().color(QPalette::Window);
            modal->findChild<QLineEdit*>("txtBoltNeve")->setText(QStringLiteral(" Sarok "));
            QTest::mouseClick(modal->findChild<QPushButton*>("cmdVissza"), Qt::LeftButton);
        });
        action(w, "mnuSetup")->trigger();
        QCOMPARE(whileOpen, QColor(255, 0, 0));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pultavo program - Sarok"));
        QCOMPARE(readSettings(dataRoot()).FoAblakHatter, 0x0000FF);
    }

    // Closing the main window stores its height in its own two bytes only;
    // a Setup.dat holding part of a record is left as it is, without a word.
    void heightStore_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("written");
        QByteArray whole(BeallitasRekord::Size, '\0');
        whole.replace(82, 6, QByteArray(" Pult\0", 6));
        QTest::newRow("whole record, odd padding") << whole << true;
        QTest::newRow("part of a record") << QByteArray(60, '\x11') << false;
    }
    void heightStore()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, written);
        StartFixture f;
        TestEnv::writeBytes(dataRoot().inProgramDir(QStringLiteral("Setup.dat")), stored);
        ui::Start& w = f.open();
        w.close();
        const QByteArray now = TestEnv::bytes(dataRoot().inProgramDir(QStringLiteral("Setup.dat")));
        QCOMPARE(now.size(), stored.size());
        QCOMPARE(now.left(114), stored.left(114));
        if (written) QVERIFY(now.mid(114, 2) != stored.mid(114, 2));
        else QCOMPARE(now, stored);
    }

    void aboutBox()
    {
        StartFixture f;
        ui::Start& w = f.open();
        QString version;
        onNextModal([&version](QWidget* modal) {
            version = modal->findChild<QLabel*>("lblVersion")->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        action(w, "mnuAbout")->trigger();
        QCOMPARE(version, QStringLiteral("Verzió: 2.1.69"));
    }
};

QTEST_MAIN(TestSettingsOpeners)
#include "tst_settingsopeners.moc"
