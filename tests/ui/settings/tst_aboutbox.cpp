// The About box: title, version from the build, icon, separator, the keys,
// and the system information button with and without a tool installed.

#include "support/controltree.h"
#include "support/scripteddialogs.h"
#include "ui/settings/frmabout.h"
#include "ui/settings/identity.h"

#include <QGuiApplication>
#include <QIcon>

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// PATH pointing at one folder only, for the life of the object.
class OnlyPath {
public:
    explicit OnlyPath(const QString& dir) : old_(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(dir)); }
    ~OnlyPath() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    // Every window carries the program's own icon, and the task bar finds
    // the desktop entry by its file name.
    void programIdentity()
    {
        ui::identifyProgram();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("pultavo"));
        QWidget window;
        const QImage icon = window.windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon, QIcon(QStringLiteral(":/pultavo.png")).pixmap(32, 32).toImage());
    }

    // Captions, names and fonts as one listing kept beside the test; the
    // version comes from the build.
    void texts()
    {
        ui::frmAbout box;
        box.show();
        QVERIFY(matchesGolden(box, QStringLiteral(GOLDEN_DIR "/frmAbout.txt")));
        QCOMPARE(ui::programVersion(), QStringLiteral("2.1.69"));
        const QLabel* icon = box.findChild<QLabel*>("picIcon");
        QVERIFY(!icon->pixmap().isNull());
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        const QFrame* line = box.findChild<QFrame*>("Line1");
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
        QVERIFY(!(box.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void enterAndEscClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscClose()
    {
        QFETCH(int, key);
        ui::frmAbout box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(&box, Qt::Key(key));
        QVERIFY(!box.isVisible());
    }

    void noSystemInformationTool()
    {
        QTemporaryDir empty;
        OnlyPath path(empty.path());
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        ui::frmAbout box;
        box.show();
        QTest::mouseClick(box.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.text, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(m.buttons, Buttons::Ok);
        QVERIFY(box.isVisible());
    }

    // An installed tool is started and the box stays open, without a message.
    void toolStarted_data()
    {
        QTest::addColumn<QString>("tool");
        for (const QString& tool : ui::systemInfoTools()) QTest::newRow(qPrintable(tool)) << tool;
    }
    void toolStarted()
    {
        QFETCH(QString, tool);
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        QFile script(bin.filePath(tool));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n: > '" + QFile::encodeName(marker) + "'\n"); // PATH holds no touch
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        OnlyPath path(bin.path());
        ScriptedDialogs dialogs;
        ui::frmAbout box;
        box.show();
        QTest::mouseClick(box.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(dialogs.asked().isEmpty());
        QVERIFY(box.isVisible());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
