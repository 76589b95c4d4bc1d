// What a send has to do, without a server: the plan from the venue's
// closings and the store's list, the closing as the store keeps it, and the
// venue's side files.

#include "support/chainfixture.h"

#include "chain/localclosings.h"
#include "chain/sending.h"
#include "chain/sendplan.h"
#include "chain/sidefiles.h"
#include "closing/handedin.h"
#include "chain/centralsettings.h"
#include "core/records.h"
#include "support/failingfileops.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::product;

// Checks the deciding half of a send on values built in memory and on files in a test folder, so
// no database is needed. Hand-made scans and store lists go through planSend, and the steps that
// come out are compared in kind, target and order. Hand-made results go through statusText and
// resultMessage, and raw records through buildPayload, whose fingerprint is what the plan
// compares. The remaining tests write the venue's files, read them back whole or damaged, and
// expect damage to be told or left out. The metatype declarations let QtTest carry these types in
// its data columns, and must come before the first use of such a column.
Q_DECLARE_METATYPE(pultavo::chain::LocalScan)
Q_DECLARE_METATYPE(pultavo::chain::StoredClosings)
Q_DECLARE_METATYPE(QList<pultavo::chain::SendStep>)
Q_DECLARE_METATYPE(pultavo::chain::SendResult)
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

// Each value is 32 bytes long, the length of a SHA-256 digest. The plan rows need only values that
// are equal or differ, so NoExtras is a fixed filler here and not what buildPayload gives for
// empty extras.
const QByteArray ShaA(32, 'a'), ShaB(32, 'b'), NoExtras(32, 'x'), Extras2(32, 'y');
// A file name holds the worker, then month, day, hour and minute; the year comes only from the
// key. "Kati03052207.zar" under 2026 is Kati's closing of 5 March 2026 at 22:07, as payloadSums
// checks.
const ClosingKey K1{2026, QStringLiteral("Kati03052207.zar")};
const ClosingKey K2{2026, QStringLiteral("Zoli03062200.zar")};
const ClosingKey K0{2025, QStringLiteral("Anna12312350.zar")};

// With the last two lists left empty the scan counts as complete, so a stored closing missing from
// it has been deleted. Naming a key or a year there takes that certainty away.
LocalScan local(QList<LocalClosing> closings, QList<ClosingKey> unreadable = {}, QList<int> unlisted = {})
{
    return LocalScan{std::move(closings), std::move(unreadable), std::move(unlisted)};
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills the table for its
// namesake, which then runs once for each row and fetches the columns by the names given there.
class TestChainPlan : public QObject {
    Q_OBJECT
private slots:
    void plan_data()
    {
        // In a stored entry such as {7, a, false}, 7 comes back in the step that acts on the
        // entry, and the flag says whether it is marked deleted. A step's last value is true when
        // the entry it acts on was live; a Store step has no entry yet, so it carries 0 and false.
        QTest::addColumn<LocalScan>("scan");
        QTest::addColumn<StoredClosings>("stored");
        QTest::addColumn<QList<SendStep>>("expected");
        // The fingerprint has two halves: b differs from a in the file's digest, aCash only in
        // that of the extras. A change in either half must lead to a replacement.
        const Fingerprint a{ShaA, NoExtras}, b{ShaB, NoExtras}, aCash{ShaA, Extras2};

        QTest::newRow("new closing is stored") << local({{K1, a}}) << StoredClosings{} << QList<SendStep>{{SendStep::Store, K1, 0, false}};
        QTest::newRow("the same twice: nothing") << local({{K1, a}}) << StoredClosings{{K1, {7, a, false}}} << QList<SendStep>{};
        QTest::newRow("file changed: replaced") << local({{K1, b}}) << StoredClosings{{K1, {7, a, false}}}
                                                << QList<SendStep>{{SendStep::Replace, K1, 7, true}};
        QTest::newRow("handed-in cash added: replaced") << local({{K1, aCash}}) << StoredClosings{{K1, {7, a, false}}}
                                                        << QList<SendStep>{{SendStep::Replace, K1, 7, true}};
        // The fingerprint is unchanged, yet a step is still needed, because the store has the
        // closing marked as deleted while the venue has it again.
        QTest::newRow("back after deletion: replaced, not live") << local({{K1, a}}) << StoredClosings{{K1, {7, a, true}}}
                                                                  << QList<SendStep>{{SendStep::Replace, K1, 7, false}};
        QTest::newRow("deleted locally: marked") << local({}) << StoredClosings{{K1, {7, a, false}}}
                                                 << QList<SendStep>{{SendStep::MarkDeleted, K1, 7, true}};
        QTest::newRow("marked already: nothing") << local({}) << StoredClosings{{K1, {7, a, true}}} << QList<SendStep>{};
        // The file is there but could not be read, so its absence from the closings proves
        // nothing. Without this rule one read error would mark a good closing as deleted.
        QTest::newRow("unreadable file is not deleted") << local({}, {K1}) << StoredClosings{{K1, {7, a, false}}}
                                                        << QList<SendStep>{};
        // The folder of 2026 could not be listed, so nothing is known about K1. Compare the next
        // row, where 2025 is not reported as unlisted and K0 therefore counts as gone.
        QTest::newRow("unlisted year deletes nothing") << local({}, {}, {2026}) << StoredClosings{{K1, {7, a, false}}}
                                                       << QList<SendStep>{};
        QTest::newRow("a missing year folder deletes its closings")
            << local({{K1, a}}) << StoredClosings{{K1, {7, a, false}}, {K0, {3, a, false}}}
            << QList<SendStep>{{SendStep::MarkDeleted, K0, 3, true}};
        // The scan gives K2 before K1, but the steps come in key order. K0 is the earliest key and
        // still comes last, since marks follow the stores and replacements.
        QTest::newRow("stores in order, then the marks")
            << local({{K2, a}, {K1, b}}) << StoredClosings{{K0, {3, a, false}}, {K1, {7, a, false}}}
            << QList<SendStep>{{SendStep::Replace, K1, 7, true}, {SendStep::Store, K2, 0, false},
                               {SendStep::MarkDeleted, K0, 3, true}};
    }
    void plan()
    {
        QFETCH(LocalScan, scan);
        QFETCH(StoredClosings, stored);
        QFETCH(QList<SendStep>, expected);
        // Lists are equal only when their order is too, so this also holds the plan to its order.
        QCOMPARE(planSend(scan, stored), expected);
    }

    // The store as the venue last saw it counts what waits while offline.
    // The status line says "every closing sent" only when the store holds
    // every closing as the venue has it; a closing file the send could not
    // read is told, whatever else the send did.
    void statusLine_data()
    {
        QTest::addColumn<SendResult>("result");
        QTest::addColumn<QString>("text");
        // The finishing time is fixed at 22:09, which shows up only in the text that says
        // everything was sent.
        const auto result = [](SendResult::Status status, int waiting, int unreadable, int held) {
            SendResult r;
            r.status = status;
            r.waiting = waiting;
            r.unreadable = unreadable;
            r.held = held;
            r.finished = QDateTime(QDate(2026, 3, 5), QTime(22, 9));
            return r;
        };
        QTest::newRow("all sent") << result(SendResult::Done, 0, 0, 12) << QStringLiteral("Központ: minden zárás elküldve (22:09)");
        // Nothing waits and the status is Done, but the unreadable file rules out "every closing
        // sent"; the text gives the held count, 12, instead.
        QTest::newRow("one file unreadable")
            << result(SendResult::Done, 0, 1, 12) << QStringLiteral("Központ: 12 zárás a központban – 1 zárásfájl nem olvasható, nem ment el");
        QTest::newRow("waiting and unreadable")
            << result(SendResult::Incomplete, 2, 1, 10)
            << QStringLiteral("Központ: 2 zárás vár küldésre – 1 zárásfájl nem olvasható, nem ment el");
        QTest::newRow("offline") << result(SendResult::Offline, 2, 0, 10) << QStringLiteral("Központ nem érhető el – 2 zárás vár küldésre");
        // A count of zero is left out of the text rather than shown as "0 waiting".
        QTest::newRow("offline, nothing waits") << result(SendResult::Offline, 0, 0, 10) << QStringLiteral("Központ nem érhető el");
        QTest::newRow("offline and unreadable")
            << result(SendResult::Offline, 0, 3, 10) << QStringLiteral("Központ nem érhető el – 3 zárásfájl nem olvasható, nem ment el");
        QTest::newRow("refused") << result(SendResult::Refused, 1, 0, 0) << QStringLiteral("Központ: a küldés elutasítva – 1 zárás vár küldésre");
        QTest::newRow("local files") << result(SendResult::LocalError, 0, 0, 0) << QStringLiteral("Központ: a küldés elmaradt");
        // A venue without a chain gets an empty status line.
        QTest::newRow("no chain") << result(SendResult::NotConfigured, 0, 0, 0) << QString();
    }
    void statusLine()
    {
        QFETCH(SendResult, result);
        QFETCH(QString, text);
        QCOMPARE(statusText(result), text);
        // The message after a send by hand says "up to date" only as the status line does.
        QCOMPARE(resultMessage(result).startsWith(QStringLiteral("A központ naprakész.")), text.contains(QStringLiteral("minden zárás elküldve")));
    }

    void offlineCountFromSentState()
    {
        const SentState state{{K1, {ShaA, NoExtras}}, {K0, {ShaA, NoExtras}}};
        // storedFrom turns the saved state into the same kind of list the server would give, so
        // one planner serves both cases. K1 matches and needs no step.
        const QList<SendStep> steps = planSend(local({{K1, {ShaA, NoExtras}}, {K2, {ShaB, NoExtras}}}), storedFrom(state));
        QCOMPARE(steps.size(), 2); // K2 new, K0 gone
    }

    // The sums the store keeps are those of the shift account: the sales
    // value, and the shortages and surpluses at their prices.
    void payloadSums()
    {
        // The missing count is the first number less the second and the fourth, the fourth being
        // what was sold: 15-12-0 = 3, 10-9-3 = -2, 8-5-3 = 0.
        QList<ZarasRekord> records{product(QStringLiteral("Sör"), 15, 12, 0, 400),      // 3 missing: 1200 short
                                   product(QStringLiteral("Bor"), 10, 9, 3, 1000),      // 2 appeared: -2000 surplus
                                   product(QStringLiteral("Kóla"), 8, 5, 3, 300, 2)};   // sold 3: 900
        QByteArray bytes;
        for (ZarasRekord& r : records) {
            r.Napok = 2;
            bytes += r.toBytes();
        }
        const std::optional<ClosingPayload> p = buildPayload(K1, bytes, {});
        QVERIFY(p);
        QCOMPARE(p->records.size(), 3);
        // Sold counts at their prices: 0×400 + 3×1000 + 3×300 = 3900. Shortage and surplus below
        // are kept apart, 1200 and -2000, and not netted to -800.
        QCOMPARE(p->sales, *Currency::fromDouble(3900));
        QCOMPARE(p->shortage, *Currency::fromDouble(1200));
        QCOMPARE(p->surplus, *Currency::fromDouble(-2000));
        QCOMPARE(p->worker, QStringLiteral("Kati"));
        QCOMPARE(p->month, 3);
        QCOMPARE(p->date, QDate(2026, 3, 5));
        QCOMPARE(p->clock, QTime(22, 7));
        QCOMPARE(p->napok, 2);
        // One byte less leaves the last record incomplete, and the whole closing is refused rather
        // than stored with two records.
        QVERIFY(!buildPayload(K1, bytes.chopped(1), {})); // cut inside a record
    }

    void extrasChangeTheFingerprint()
    {
        const QByteArray bytes = product(QStringLiteral("Sör"), 1, 1, 0, 1).toBytes();
        Extras none;
        Extras cash;
        cash.cash = CashTotals{100, 0, 0};
        Extras handed;
        handed.handedIn.append(closing::HandedInRecord{2026, K1.fileName, QStringLiteral("Kati"), std::nullopt, 5000, 0});
        const QByteArray a = buildPayload(K1, bytes, none)->fingerprint.extras;
        QVERIFY(a != buildPayload(K1, bytes, cash)->fingerprint.extras);
        QVERIFY(a != buildPayload(K1, bytes, handed)->fingerprint.extras);
        // The file's digest depends on its bytes alone, so cash added later changes only the
        // extras half. That is the case the plan's aCash row covers.
        QCOMPARE(buildPayload(K1, bytes, cash)->fingerprint.sha256, buildPayload(K1, bytes, none)->fingerprint.sha256);
    }

    void sideFilesKeepAnyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Kati03052207.zar");
        // The cash file parts its fields with tabs, so a tab inside a name must not end the field.
        // The "%20" must come back as those three characters, not as a blank.
        QTest::newRow("tab and percent") << QStringLiteral("A\tB%2003052207.zar");
        QTest::newRow("accents and blanks") << QStringLiteral("Éva Ő 03052207.zar");
    }
    void sideFilesKeepAnyName()
    {
        QFETCH(QString, name);
        test::TestEnv env;
        const ClosingKey key{2026, name};
        QVERIFY(recordClosingCash(env.root(), key, {-1500, 2000, 3}));
        // A second closing is recorded before the first is read back, so recording must add to the
        // file and not replace it.
        QVERIFY(recordClosingCash(env.root(), K2, {1, 2, 3}));
        QCOMPARE(readClosingCash(env.root())->value(key), (CashTotals{-1500, 2000, 3}));
        QVERIFY(writeSentState(env.root(), {{key, {ShaA, Extras2}}, {K2, {ShaB, NoExtras}}}));
        const FileResult<SentState> state = readSentState(env.root());
        QVERIFY(state);
        QCOMPARE(state->value(key), (Fingerprint{ShaA, Extras2}));
        // Exactly two entries: no name was split into two or merged with the other.
        QCOMPARE(state->size(), 2);
    }

    // A line cut short by a failed write does not swallow the next one.
    void cutCashLine()
    {
        test::TestEnv env;
        // The line stops inside its totals and has no line end, so the next record has to begin on
        // a line of its own.
        test::TestEnv::writeBytes(cashFilePath(env.root()), "2026\tKati03052207.zar\t10");
        QVERIFY(recordClosingCash(env.root(), K2, {1, 2, 3}));
        const QHash<ClosingKey, CashTotals> cash = *readClosingCash(env.root());
        // The cut line is dropped, not read as a cash total of 10 for K1.
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cash.value(K2), (CashTotals{1, 2, 3}));
    }

    // The cash book's totals taken before a closing of a venue in a chain:
    // each book's sum, or, when a book cannot be read whole, the failure
    // that stops the closing, never a zero for the book.
    void cashBeforeClosingTellsAnUnreadBook_data()
    {
        QTest::addColumn<QString>("unread"); // the book whose read fails; empty: none
        QTest::addColumn<test::FailingFileOps::Mode>("mode");
        for (const char* book : {KiadasokDat, BeveteleDat, ElvitelDat}) {
            QTest::addRow("%s, read error", book) << QString::fromLatin1(book) << test::FailingFileOps::Mode::ReadError;
            QTest::addRow("%s, short read", book) << QString::fromLatin1(book) << test::FailingFileOps::Mode::ShortRead;
        }
        // The mode is not used in this row, but each row must fill every column.
        QTest::newRow("every book read") << QString() << test::FailingFileOps::Mode::ReadError;
    }
    void cashBeforeClosingTellsAnUnreadBook()
    {
        QFETCH(QString, unread);
        QFETCH(test::FailingFileOps::Mode, mode);
        test::TestEnv env;
        QVERIFY(writeCentralSettings(env.root(), {QStringLiteral("kozpont"), 5432, QStringLiteral("lanc"),
                                                  QStringLiteral("sarok"), QString(), QStringLiteral("Sarok"), false, QString()}));
        // Two entries in each book.
        const auto twice = [](const QByteArray& entry) { return entry + entry; };
        // The amounts differ from book to book, so totals put in the wrong place would show: 2×300
        // = 600, 2×5000 = 10000, 2×70 = 140.
        test::TestEnv::writeBytes(env.root().inWorkingDir(QString::fromLatin1(KiadasokDat)),
                                  twice(PenzTetel{QStringLiteral("2026.03.05"), 300, QString()}.toBytes()));
        test::TestEnv::writeBytes(env.root().inWorkingDir(QString::fromLatin1(BeveteleDat)),
                                  twice(PenzTetel{QStringLiteral("2026.03.05"), 5000, QString()}.toBytes()));
        test::TestEnv::writeBytes(env.root().inWorkingDir(QString::fromLatin1(ElvitelDat)),
                                  twice(SzamlaTetel{QStringLiteral("2026.03.05"), 70, QString()}.toBytes()));
        // Set up after the books are written, and it fails only reads of the one chosen book. The
        // slash before the name makes the whole file name match, not just its ending.
        test::FailingFileOps ops([&](const test::FailingFileOps::Call& call) -> std::optional<test::FailingFileOps::Mode> {
            if (call.isRead() && !unread.isEmpty() && call.path.endsWith(u'/' + unread)) return mode;
            return std::nullopt;
        });
        // Two layers: the outer result tells a failed read, the inner optional whether there are
        // totals at all. Both are checked before the totals are taken out.
        const FileResult<std::optional<CashTotals>> taken = cashBeforeClosing(env.root());
        if (unread.isEmpty()) {
            QVERIFY(taken && *taken);
            QCOMPARE(**taken, (CashTotals{600, 10000, 140}));
            return;
        }
        QVERIFY(!taken);
        // The error must name the very book that failed, not just any of the three.
        QVERIFY(taken.error().file.endsWith(u'/' + unread));
    }

    // The scan reads every year folder; a file cut inside a record is left alone.
    void scanFindsEveryYear()
    {
        test::TestEnv env;
        test::Venue venue;
        venue.writeClosing(2025, K0.fileName, {product(QStringLiteral("Sör"), 1, 1, 0, 1)});
        venue.writeClosing(2026, K1.fileName, {product(QStringLiteral("Sör"), 1, 1, 0, 1)});
        const ClosingKey cut = venue.writeClosing(2026, K2.fileName, {product(QStringLiteral("Sör"), 1, 1, 0, 1)});
        QFile f(venue.closingPath(cut));
        // The file held one record, so one byte less leaves no whole record in it.
        QVERIFY(f.resize(ZarasRekord::Size - 1));
        const LocalScan scan = scanLocal(venue.root(), {});
        QCOMPARE(scan.closings.size(), 2);
        // The cut closing is still reported by its key, which is what keeps planSend from marking
        // it as deleted.
        QCOMPARE(scan.unreadable, QList<ClosingKey>{cut});
        QVERIFY(scan.unlistedYears.isEmpty());
    }
};

// The tests need no window system, so the main function sets up an application without a GUI. The
// generated moc code is included after it because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestChainPlan)
#include "tst_chainplan.moc"
