// The entry row's commands at the application layer: each runs on the
// session it is given, its root, its dialogs and its worker, whatever the
// process has installed.

#include "app/rowentry.h"
#include "app/session.h"
#include "core/numtext.h"
#include "core/productfile.h"

#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

access::LoginState worker(const QString& name) { return access::LoginState{name, 1, 979}; }

// The same product in both roots, so that a command on the wrong one would
// find what it looks for.
void seedBeer(const app::Session& session)
{
    const app::SessionScope scope(session);
    QVERIFY(replaceProducts(dataRoot(), {ProductBuilder(QStringLiteral("Sör")).opening(10).remaining(10).unitPrice(350).counted()}));
}

stock::EntryRequest countOf(const app::Session& session, const QString& remainder)
{
    stock::EntryRequest request;
    request.boxes = app::chooseRow(session, 1).value_or(stock::EntryBoxes{});
    request.boxes.maradvany = remainder;
    request.kijeloltTetel = 1;
    request.held = true;
    request.intakeDate = QDate(2026, 3, 5);
    return request;
}

Currency remainderIn(const DataRoot& root) { return readProduct(root, 1).optional().value_or(KeszletRekord{}).Maradvany; }

} // namespace

class TestRowEntry : public QObject {
    Q_OBJECT
private slots:
    // A count on a session writes that session's product file and no other.
    void countWritesTheSessionsRoot()
    {
        TestEnv mine;
        ScriptedDialogs myDialogs;
        TestEnv installed; // the process's root from here on
        ScriptedDialogs installedDialogs;
        FailingFileOps files;
        const app::Session session(mine.root(), myDialogs, files, mine.clock(), worker(QStringLiteral("Anna")));
        const app::Session other(installed.root(), installedDialogs, files, installed.clock(), worker(QStringLiteral("Kati")));
        seedBeer(session);
        seedBeer(other);
        const stock::EntryRequest request = countOf(session, QStringLiteral("7"));
        QCOMPARE(request.boxes.megnevezes, QStringLiteral("Sör"));

        const stock::EntryResult result = app::runEntry(session, app::EntryCommand::Count, request);

        QVERIFY(result.saved());
        QCOMPARE(remainderIn(mine.root()), cur(7));
        QCOMPARE(remainderIn(installed.root()), cur(10));
        QCOMPARE(dataRoot(), installed.root());
    }

    // The question a count raises goes to the session's dialogs; the No puts
    // the total into the remainder box and writes nothing.
    void countAsksThroughTheSessionsDialogs()
    {
        TestEnv mine;
        ScriptedDialogs myDialogs;
        TestEnv installed;
        ScriptedDialogs installedDialogs;
        FailingFileOps files;
        const app::Session session(mine.root(), myDialogs, files, mine.clock(), worker(QStringLiteral("Anna")));
        seedBeer(session);
        const stock::EntryRequest request = countOf(session, QStringLiteral("12"));
        myDialogs.expectMessage(Answer::No);

        const stock::EntryResult result = app::runEntry(session, app::EntryCommand::Count, request);

        QVERIFY(!result.saved());
        QCOMPARE(result.boxes.maradvany, boxForm(cur(10)));
        QCOMPARE(myDialogs.asked().size(), 1);
        QCOMPARE(myDialogs.last().message.title, stock::remainderQuestionTitle());
        QVERIFY(installedDialogs.asked().isEmpty());
        QCOMPARE(remainderIn(mine.root()), cur(10));
    }
};

QTEST_GUILESS_MAIN(TestRowEntry)
#include "tst_rowentry.moc"
