// The handed-in cash asked after a completed closing: off, the closing's
// dialogs are exactly the confirmation and the date; on, the amount is
// asked, recorded with the expected cash, the worker and the closing's file
// name, or skipped; a record that cannot be written is told and the closing
// stays done.

#include "closingfixture.h"

#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "closing/handedin.h"

#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Sör: 6 sold at 300 (1800), Bor: 1 at 1000; expenses 1000 + 2000: 2800 − 3000.
void seedDay()
{
    writeProducts({plainProduct(QStringLiteral("Sör"), 10, 4, 300), plainProduct(QStringLiteral("Bor"), 3, 2, 1000)});
    writeExpenses(2);
    writeSettings(1); // the expenses go with the closing: the expected cash is taken before
    loginAsAdmin();
}

QString fileName() { return QFileInfo(csaposClosingFile()).fileName(); }

} // namespace

class TestHandedInPrompt : public QObject {
    Q_OBJECT

private slots:
    void offAsksNothingMore();
    void answers_data();
    void answers();
    void aFailedRecordLeavesTheClosingDone();
};

void TestHandedInPrompt::offAsksNothingMore()
{
    TestEnv env;
    seedDay();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
    QCOMPARE(dialogs.asked().size(), 2);
    QVERIFY(!QFileInfo::exists(handedin::filePath(dataRoot())));
}

void TestHandedInPrompt::answers_data()
{
    QTest::addColumn<QList<std::optional<QString>>>("typed"); // nothing: Escape
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<std::optional<qint64>>("recorded");

    QTest::newRow("amount") << QList<std::optional<QString>>{QStringLiteral("2750")} << QStringList{}
                            << std::optional<qint64>(2750);
    QTest::newRow("grouped") << QList<std::optional<QString>>{QStringLiteral(" 12 500 ")} << QStringList{}
                             << std::optional<qint64>(12500);
    QTest::newRow("zero handed in") << QList<std::optional<QString>>{QStringLiteral("0")} << QStringList{}
                                    << std::optional<qint64>(0);
    QTest::newRow("escape skips") << QList<std::optional<QString>>{std::nullopt} << QStringList{}
                                  << std::optional<qint64>();
    QTest::newRow("empty skips") << QList<std::optional<QString>>{QString()} << QStringList{}
                                 << std::optional<qint64>();
    QTest::newRow("not an amount, asked again")
        << QList<std::optional<QString>>{QStringLiteral("2750,50"), QStringLiteral("-5"), QStringLiteral("2751")}
        << QStringList{QStringLiteral("2750,50"), QStringLiteral("-5")} << std::optional<qint64>(2751);
}

void TestHandedInPrompt::answers()
{
    QFETCH(QList<std::optional<QString>>, typed);
    QFETCH(QStringList, errors);
    QFETCH(std::optional<qint64>, recorded);
    TestEnv env;
    seedDay();
    QVERIFY(handedin::setAskAfterClosing(dataRoot(), true));
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        dialogs.expectInput(typed.at(i));
        if (i < errors.size()) dialogs.expectMessage(Answer::Ok);
    }
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);

    const QList<Asked>& asked = dialogs.asked();
    QCOMPARE(asked.at(2).kind, Asked::Input);
    QCOMPARE(asked.at(2).prompt, QStringLiteral("Átadott készpénz (egész forint):"));
    QCOMPARE(asked.at(2).title, QStringLiteral("Átadott készpénz"));
    for (qsizetype i = 0; i < errors.size(); ++i) {
        const Asked& error = asked.at(3 + 2 * i);
        QCOMPARE(error.message.title, QStringLiteral("! HIBA !"));
        QCOMPARE(error.message.text, QStringLiteral("Hibás összeg: ") + errors.at(i) + Crlf + Crlf
                                         + QStringLiteral("Egész forintot írj be, például 25000.") + Crlf);
    }
    const handedin::HandedInFile file = handedin::readHandedIn(dataRoot());
    QCOMPARE(file.broken, QList<int>{});
    if (!recorded) {
        QVERIFY(file.records.isEmpty());
        return;
    }
    QCOMPARE(file.records.size(), 1);
    const handedin::HandedInRecord& r = file.records.first();
    QCOMPARE(r.handedIn, *recorded);
    QCOMPARE(r.expected, cur(-200));
    QCOMPARE(r.worker, QStringLiteral("Csapos"));
    QCOMPARE(r.fileName, fileName());
    QCOMPARE(r.year, 2026);
}

void TestHandedInPrompt::aFailedRecordLeavesTheClosingDone()
{
    TestEnv env;
    seedDay();
    QVERIFY(handedin::setAskAfterClosing(dataRoot(), true));
    FailingFileOps ops([](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
        if (!call.isRead() && call.path == handedin::filePath(dataRoot())) return FailingFileOps::Mode::Fail;
        return std::nullopt;
    });
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectInput(QStringLiteral("100")).expectMessage(Answer::Ok);
    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);
    QVERIFY(QFileInfo::exists(csaposClosingFile()));
    const Asked& told = dialogs.last();
    QCOMPARE(told.message.title, QStringLiteral("! HIBA !"));
    QVERIFY(told.message.text.startsWith(QStringLiteral("Az átadott készpénz rögzítése nem sikerült.")));
    QVERIFY(told.message.text.contains(QStringLiteral("A zárás ettől még rendben megtörtént.")));
}

QTEST_GUILESS_MAIN(TestHandedInPrompt)
#include "tst_handedinprompt.moc"
