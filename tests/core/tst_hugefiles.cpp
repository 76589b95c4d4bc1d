// A product file or intake log of gigabytes is no such file: every command
// that reads it whole refuses it with a message naming it, reads none of it
// into memory and writes nothing. The files are sparse: they take no disk.

#include "access/access.h"
#include "closing/dailyclosing.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "intake/intakelog.h"
#include "stock/sheet.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include <sys/resource.h>

using namespace pultavo;
using namespace pultavo::test;

namespace {

constexpr qint64 ThreeGigabytes = qint64(3) * 1024 * 1024 * 1024;

// A file of that length without a byte of it on the disk.
void makeSparse(const QString& path, qint64 length)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(length));
}

// The folders' files and their lengths, to see that nothing was written (a
// file that reading opened and so created empty holds nothing).
QMap<QString, qint64> listing(const QStringList& folders)
{
    QMap<QString, qint64> out;
    for (const QString& folder : folders)
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (info.size() > 0) out.insert(info.absoluteFilePath(), info.size());
    return out;
}

void checkNamed(const Asked& asked, const QString& file)
{
    QCOMPARE(asked.message.title, QStringLiteral("! HIBA !"));
    QVERIFY2(asked.message.text.contains(file), qPrintable(asked.message.text));
    QVERIFY2(asked.message.text.contains(QStringLiteral("túl nagy")), qPrintable(asked.message.text));
}

} // namespace

class TestHugeFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A read of the whole file would fail rather than take the machine's
        // memory. AddressSanitizer maps terabytes of shadow memory and cannot
        // run under such a limit; there the refusals below are checked alone.
#ifndef __SANITIZE_ADDRESS__
        const rlimit limit{qint64(1) << 31, qint64(1) << 31};
        QVERIFY(::setrlimit(RLIMIT_AS, &limit) == 0);
#endif
    }

    void productFileOnTheMainWindow()
    {
        TestEnv env;
        const QString file = productFilePath(dataRoot());
        makeSparse(file, ThreeGigabytes);
        const auto before = listing({env.workingDir(), env.programDir()});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const stock::Sheet shown = stock::loadSheet();
        QVERIFY(shown.products.isEmpty());
        checkNamed(dialogs.last(), QStringLiteral("keszlet.dat"));
        QCOMPARE(listing({env.workingDir(), env.programDir()}), before);
    }

    void productFileAtTheClosing()
    {
        TestEnv env;
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 979};
        const QString file = productFilePath(dataRoot());
        makeSparse(file, ThreeGigabytes);
        const auto before = listing({env.workingDir(), env.programDir()});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
        closing::DailyClosingInput input;
        input.workerCaption = QStringLiteral("Csapos");
        input.daysText = QStringLiteral("1");
        input.dtp1 = QDate(2026, 3, 5);
        QVERIFY(!closing::dailyClosing(input).zarasKesz);
        checkNamed(dialogs.last(), QStringLiteral("keszlet.dat"));
        QCOMPARE(listing({env.workingDir(), env.programDir()}), before);
        QVERIFY(!QDir(env.programDir() + QStringLiteral("/2026")).exists()
                || QDir(env.programDir() + QStringLiteral("/2026")).isEmpty());
    }

    void intakeLogWindow()
    {
        TestEnv env;
        const QString file = dataRoot().inWorkingDir(QString::fromLatin1(VetelezDat));
        makeSparse(file, ThreeGigabytes);
        const auto before = listing({env.workingDir()});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!intake::load(dataRoot()).ok);
        checkNamed(dialogs.last(), QStringLiteral("Vetelez.dat"));
        QCOMPARE(listing({env.workingDir()}), before);
    }
};

QTEST_GUILESS_MAIN(TestHugeFiles)
#include "tst_hugefiles.moc"
