// Barcodes beside the products: the check digits, the rules of giving a code
// to a product, the lookup of a scan, and telling a scanner from a person by
// the times of the keys.

#include "support/productfixture.h"

#include "core/paths.h"
#include "stock/barcodes.h"
#include "stock/scaninput.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

#include <functional>

using namespace pultavo;
using namespace pultavo::test;

// Drives the barcode code from the bottom up: what kind a code is, the form it is kept in, giving,
// finding and taking away codes through the stored file, and last the recognition of a scanner by
// key times. The file tests share one pattern: a TestEnv first, then products and codes written
// into it, then the answers queued in ScriptedDialogs before the command that will ask for them.
// Results are checked three ways: by the returned value, by the text of the last dialog and by the
// file's entries or raw bytes. The fault tests write their starting data before FailingFileOps is
// set up, so only the command under test meets the fault.
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

Q_DECLARE_METATYPE(stock::BarcodeKind)

namespace {

// A list that cannot be read comes back empty here, just like a file without codes. A test that
// must tell the two apart has to ask the stock functions themselves.
QList<stock::BarcodeEntry> storedCodes() { return stock::readBarcodes(dataRoot()).value_or(QList<stock::BarcodeEntry>{}); }

// A QVERIFY that fails here returns from this helper alone. The calling test is marked as failed
// but goes on with its next line.
void writeCodes(const QList<stock::BarcodeEntry>& entries) { QVERIFY(stock::replaceBarcodes(dataRoot(), entries)); }

} // namespace

// QtTest runs the private slots as tests and calls a slot once for each row of the slot with the
// same name plus _data. Column names and types in QFETCH must therefore match those given to
// addColumn.
class TestBarcodes : public QObject {
    Q_OBJECT
private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<stock::BarcodeKind>("kind");
        QTest::newRow("EAN-13") << "5901234123457" << stock::BarcodeKind::Ean13;
        QTest::newRow("EAN-13, check digit 0") << "4006381333931" << stock::BarcodeKind::Ean13;
        // The first twelve digits, weighted 1 and 3 in turn, add up to 83, so the check digit must
        // be 7 to reach 90. An 8 keeps the length right and fails only the sum.
        QTest::newRow("EAN-13, last digit off by one") << "5901234123458" << stock::BarcodeKind::WrongCheckDigit;
        // Swapping neighbours moves a digit to the other weight: 1*3 + 2 = 5 becomes 2*3 + 1 = 7.
        // The sum rises from 83 to 85, which calls for a 5 where the code ends in 7.
        QTest::newRow("EAN-13, two digits swapped") << "5901234213457" << stock::BarcodeKind::WrongCheckDigit;
        // With eight digits the weights begin with 3: 27+6+9+8+15+0+21 = 86, so the check digit is
        // 4.
        QTest::newRow("EAN-8") << "96385074" << stock::BarcodeKind::Ean8;
        QTest::newRow("EAN-8, wrong check digit") << "96385075" << stock::BarcodeKind::WrongCheckDigit;
        QTest::newRow("UPC-A") << "036000291452" << stock::BarcodeKind::UpcA;
        QTest::newRow("UPC-A, wrong check digit") << "036000291453" << stock::BarcodeKind::WrongCheckDigit;
        // Five digits fit none of the standard lengths, so there is no check digit to be wrong and
        // the code counts as a store's own.
        QTest::newRow("store code of digits") << "12345" << stock::BarcodeKind::Other;
        QTest::newRow("store code of letters and digits") << "KV2024" << stock::BarcodeKind::Other;
        // Four and twenty characters are the shortest and longest codes accepted; the rows with
        // three and twenty-one stand just outside.
        QTest::newRow("four characters") << "AB12" << stock::BarcodeKind::Other;
        QTest::newRow("twenty characters") << "ABCDEFGHIJ0123456789" << stock::BarcodeKind::Other;
        QTest::newRow("three characters") << "123" << stock::BarcodeKind::Invalid;
        QTest::newRow("twenty-one characters") << "ABCDEFGHIJ01234567890" << stock::BarcodeKind::Invalid;
        QTest::newRow("a dash") << "AB-12" << stock::BarcodeKind::Invalid;
        // The length of four is allowed, so it is the letter itself that is turned down: only
        // unaccented letters pass.
        QTest::newRow("an accented letter") << "ÁB12" << stock::BarcodeKind::Invalid;
        QTest::newRow("a blank inside") << "12 34" << stock::BarcodeKind::Invalid;
        QTest::newRow("empty") << "" << stock::BarcodeKind::Invalid;
    }
    void classify()
    {
        QFETCH(QString, code);
        QFETCH(stock::BarcodeKind, kind);
        QCOMPARE(stock::classifyBarcode(code), kind);
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("blanks at the ends") << " 5901234123457 " << "5901234123457";
        QTest::newRow("small letters") << "kv2024" << "KV2024";
        // A zero in front adds nothing to the weighted sum, so the check digit 2 stays valid. The
        // same article then has one stored form, whether the scanner sends twelve digits or
        // thirteen.
        QTest::newRow("UPC-A as its EAN-13 form") << "036000291452" << "0036000291452";
        // The zero is added only when the check digit is right; here it should be 2, so the twelve
        // digits are kept as typed.
        QTest::newRow("twelve digits that are no UPC-A") << "036000291453" << "036000291453";
    }
    void normalize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(stock::normalizeBarcode(typed), kept);
    }

    void assignValidCodeStoresIt()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2), product("Bor", 4, 1)});
        QCOMPARE(stock::assignBarcode("5901234123457", "Sör"), stock::AssignOutcome::Assigned);
        // A second code for the same product, sent by the scanner as UPC-A.
        QCOMPARE(stock::assignBarcode("036000291452", "Sör"), stock::AssignOutcome::Assigned);
        // The second code is added after the first instead of replacing it, and it is stored with
        // the leading zero.
        QCOMPARE(storedCodes(), (QList<stock::BarcodeEntry>{{"5901234123457", "Sör"}, {"0036000291452", "Sör"}}));
        // 50-byte records: the code in 20 characters, the name in 30 (code page 1250).
        const QByteArray bytes = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
        // Two records of 50 bytes, with nothing before or after them.
        QCOMPARE(bytes.size(), 100);
        // The name of the first record starts at byte 20, after the code's field. The blank after
        // the three letters shows that a short name is padded with spaces.
        QCOMPARE(bytes.mid(20, 4), QByteArray("S\xF6r "));
        // A valid code for an existing product is stored without a question.
        QCOMPARE(dialogs.asked().size(), 0);
    }

    void codeOfAnotherProductIsRefused()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2), product("Bor", 4, 1)});
        writeCodes({{"5901234123457", "Bor"}});
        const QByteArray before = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
        dialogs.expectMessage(Answer::Ok);
        QCOMPARE(stock::assignBarcode("5901234123457", "Sör"), stock::AssignOutcome::Refused);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A(z) 5901234123457 vonalkód már a(z) „Bor” termékhez tartozik!"));
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        // Comparing raw bytes also catches a file that was rewritten with a changed order or
        // padding, which a comparison of one entry could miss.
        QCOMPARE(TestEnv::bytes(stock::barcodeFilePath(dataRoot())), before);
    }

    // The owner named in the file is not among the products, so the code is free again. The old
    // entry must give way: with both kept, one code would stand for two names.
    void codeOfAProductNoLongerThereIsGivenAnew()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2)});
        writeCodes({{"5901234123457", "Pálinka"}});
        QCOMPARE(stock::assignBarcode("5901234123457", "Sör"), stock::AssignOutcome::Assigned);
        QCOMPARE(storedCodes(), (QList<stock::BarcodeEntry>{{"5901234123457", "Sör"}}));
    }

    void nonStandardCodeNeedsTheUsersYes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        const QString again = QStringLiteral("Mégis felveszed a termékhez?");
        QTest::newRow("store code, No") << "KV2024" << false
                                        << "A(z) KV2024 nem szabványos EAN/UPC vonalkód.\r\n" + again;
        QTest::newRow("store code, Yes") << "KV2024" << true
                                         << "A(z) KV2024 nem szabványos EAN/UPC vonalkód.\r\n" + again;
        // Eight digits look like an EAN-8, so the question names the check digit as the reason,
        // unlike the plain wording for KV2024.
        QTest::newRow("wrong check digit, Yes")
            << "96385075" << true
            << "A(z) 96385075 kód ellenőrző számjegye hibás,\r\nígy nem szabványos EAN/UPC vonalkód.\r\n" + again;
    }
    void nonStandardCodeNeedsTheUsersYes()
    {
        QFETCH(QString, code);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2)});
        dialogs.expectMessage(yes ? Answer::Yes : Answer::No);
        QCOMPARE(stock::assignBarcode(code, "Sör"),
                 yes ? stock::AssignOutcome::Assigned : stock::AssignOutcome::Unchanged);
        QCOMPARE(dialogs.last().message.text, question);
        // With No as the default button, a bare Enter leaves the code out.
        QCOMPARE(dialogs.last().message.defaultButton, std::optional<Answer>(Answer::No));
        QCOMPARE(storedCodes().size(), yes ? 1 : 0);
    }

    void invalidCodeIsRefusedWithoutAsking()
    {
        TestEnv env;
        ScriptedDialogs dialogs;
        writeProducts({product("Sör", 10, 2)});
        dialogs.expectMessage(Answer::Ok);
        // Four characters are long enough, so only the dash makes this code invalid. The single
        // answer queued is for the error message; no Yes or No is offered for such a code.
        QCOMPARE(stock::assignBarcode("12-3", "Sör"), stock::AssignOutcome::Refused);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A vonalkód 4–20 számjegyből és betűből állhat!"));
        QVERIFY(!QFile::exists(stock::barcodeFilePath(dataRoot())));
    }

    // Every file call of giving a code and of taking one away going wrong in
    // turn, once or for good (a change failing, a read failing or falling
    // short): the change is made and on the disk, or the codes stay as they
    // were and the user is told.
    void failedCallChangesNothing_data() { addFailingRows(true, true); }
    // Each command first runs undisturbed to count its file calls and to record the file it
    // leaves. It is then repeated once per call, with the fault starting at call n, and the file
    // must equal either the recorded start or the recorded end.
    void failedCallChangesNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, lasting);
        // Read faults can strike only reads, so for them n runs over the reads alone; for Fail it
        // runs over the full number of calls.
        const bool reads = mode != FailingFileOps::Mode::Fail;
        // One command under test: name goes into the failure texts, run returns true on success,
        // and failure is the message expected when a file change goes wrong.
        struct Command {
            const char* name;
            bool asks; // Yes to its question first
            std::function<bool()> run;
            QString failure;
        };
        const QList<Command> commands{
            {"give", false, [] {
                 return stock::assignBarcode("5901234123457", "Sör") == stock::AssignOutcome::Assigned;
             }, QStringLiteral("A vonalkód mentése nem sikerült!\r\nA vonalkódok változatlanok maradtak.")},
            {"take away", true, [] {
                 return stock::unassignBarcode("KV2024");
             }, QStringLiteral("A vonalkód törlése nem sikerült!\r\nA vonalkódok változatlanok maradtak.")},
        };
        TestEnv env;
        writeProducts({product("Sör", 10, 2)});
        // Two codes, so that taking KV2024 away still leaves one that could be lost.
        const QList<stock::BarcodeEntry> codes{{"96385074", "Sör"}, {"KV2024", "Sör"}};
        for (const Command& command : commands) {
            writeCodes(codes);
            const QByteArray before = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
            int calls = 0;
            {
                FailingFileOps counting;
                ScriptedDialogs dialogs;
                if (command.asks) dialogs.expectMessage(Answer::Yes);
                QVERIFY(command.run());
                calls = reads ? counting.reads() : counting.calls();
            }
            const QByteArray after = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
            // If both states were equal, the comparisons below could not tell a finished change
            // from an untouched file.
            QVERIFY(after != before);
            bool refused = false;
            for (int n = 1; n <= calls; ++n) {
                // An earlier round may have succeeded despite its fault, so the codes are put back
                // each time, before the failing calls are in force.
                writeCodes(codes);
                FailingFileOps failing(failingFrom(n, mode, lasting));
                ScriptedDialogs dialogs;
                if (command.asks) dialogs.expectMessage(Answer::Yes);
                dialogs.expectMessage(Answer::Ok); // the failure's message, when one is shown
                const bool done = command.run();
                const QByteArray seen = TestEnv::bytes(stock::barcodeFilePath(dataRoot()));
                const QString where = QStringLiteral("%1, call %2").arg(command.name).arg(n);
                if (done) {
                    QVERIFY2(seen == after, qPrintable(where));
                    // The command succeeded, so the OK queued for a failure message was not used
                    // and is dropped from the script.
                    dialogs.clear();
                    continue;
                }
                refused = true;
                // Taking a code away has already asked its question, so a dialog alone proves
                // nothing; the last one must be a message with just an OK button.
                QVERIFY2(dialogs.asked().size() > 0 && dialogs.last().message.buttons == Buttons::Ok,
                         qPrintable(where + QStringLiteral(": refused silently")));
                // A read fault can be reported in other words, such as that the codes are
                // unreadable, so the exact text is compared only for failed changes.
                if (!reads) QCOMPARE(dialogs.last().message.text, command.failure);
                QVERIFY2(seen == before, qPrintable(where));
                // A disk that stops writing cannot take the work file away either.
                if (!lasting) QVERIFY(!QFile::exists(stock::barcodeFilePath(dataRoot()) + ".new"));
            }
            // At least one fault must have led to a refusal. This also fails when the clean run
            // counted no calls and the loop never ran.
            QVERIFY2(refused, command.name);
        }
    }

    // A read that fails, or falls short of the file's last code, is not a
    // shorter list: a code given then would write the file without the rest.
    void unreadableFileIsNotTakenForEmpty_data() { addReadFaultRows(); }
    void unreadableFileIsNotTakenForEmpty()
    {
        QFETCH(FailingFileOps::Mode, mode);
        TestEnv env;
        writeProducts({product("Sör", 10, 2)});
        writeCodes({{"96385074", "Sör"}, {"KV2024", "Sör"}});
        // The fault is tied to the name of the code file, so reads of the product file still work
        // and the result can come only from the codes.
        FailingFileOps failing([mode](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path.endsWith("vonalkod.dat")) return mode;
            return std::nullopt;
        });
        // Unreadable must stay distinct from Unknown, which would say that the code belongs to no
        // product.
        QCOMPARE(stock::lookupBarcode("KV2024").status, stock::ScanResult::Unreadable);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QCOMPARE(stock::assignBarcode("5901234123457", "Sör"), stock::AssignOutcome::Refused);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A vonalkódok (vonalkod.dat) nem olvashatók!"));
    }

    void lookupFindsTheFirstProductOfTheName()
    {
        TestEnv env;
        writeProducts({product("Bor", 4, 1), product("Sör", 10, 2), product("Sör", 3, 2)});
        writeCodes({{"5901234123457", "Sör"}, {"96385074", "Pálinka"}});
        const stock::ScanResult found = stock::lookupBarcode(" 5901234123457");
        QCOMPARE(found.status, stock::ScanResult::Found);
        // Record numbers count from 1: Bor is 1 and the two products named Sör are 2 and 3, so the
        // first match gives 2. The blank before the scanned code is dropped before the search.
        QCOMPARE(found.recNo, 2);
        QCOMPARE(stock::lookupBarcode("036000291452").status, stock::ScanResult::Unknown);
        // A code whose product is gone is unknown.
        QCOMPARE(stock::lookupBarcode("96385074").status, stock::ScanResult::Unknown);
    }

    void unassignAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the code") << false;
        QTest::newRow("Yes takes it") << true;
    }
    void unassignAsksFirst()
    {
        QFETCH(bool, yes);
        TestEnv env;
        ScriptedDialogs dialogs;
        writeCodes({{"96385074", "Sör"}, {"5901234123457", "Sör"}});
        dialogs.expectMessage(yes ? Answer::Yes : Answer::No);
        QCOMPARE(stock::unassignBarcode("96385074"), yes);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("Törölhető a(z) 96385074 vonalkód?\r\n"));
        // Both codes belong to the same product, yet only the one named is removed; the other
        // stays in its place.
        const QStringList left = yes ? QStringList{"5901234123457"} : QStringList{"96385074", "5901234123457"};
        QCOMPARE(stock::barcodesOf(storedCodes(), "Sör"), left);
    }

    // ---- Scanner or person ---------------------------------------------------

    // Keys with the milliseconds before each: a gap before every character
    // after the first, and the last gap before Enter.
    void scanByTiming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("gaps"); // before each key after the first, Enter last
        QTest::addColumn<QString>("scanned");
        const QString none;
        QTest::newRow("scanner, 5 ms a key") << "5901234123457" << QList<int>(13, 5) << "5901234123457";
        // The limit itself still counts as a scanner: a gap of exactly 40 ms continues the run.
        QTest::newRow("scanner at the limit, 40 ms") << "96385074" << QList<int>(8, 40) << "96385074";
        // The detector hands the characters over as typed; capitals come later, from
        // normalizeBarcode.
        QTest::newRow("letters from a scanner") << "kv2024" << QList<int>(6, 8) << "kv2024";
        QTest::newRow("person, 120 ms a key") << "1234" << QList<int>(4, 120) << none;
        // The 90 ms stand before the seventh key, so a new run begins there and holds only 74 at
        // Enter, too short for a code.
        QTest::newRow("one slow key in the run") << "96385074" << QList<int>{5, 5, 5, 5, 5, 90, 5, 5} << none;
        // A slow key begins a new run: the four keys after it are a code of their own.
        QTest::newRow("a run after a slow key") << "96385074" << QList<int>{5, 5, 5, 90, 5, 5, 5, 5} << "5074";
        // All eight characters came quickly, but Enter belongs to the scan too and must follow
        // within the limit.
        QTest::newRow("Enter pressed late") << "96385074" << QList<int>{5, 5, 5, 5, 5, 5, 5, 300} << none;
        QTest::newRow("three characters") << "123" << QList<int>(3, 5) << none;
        QTest::newRow("twenty-one characters") << "ABCDEFGHIJ01234567890" << QList<int>(21, 5) << none;
        // A figure with a decimal comma is no code, however fast its keys arrive.
        QTest::newRow("a comma inside") << "12,50" << QList<int>(5, 5) << none;
    }
    void scanByTiming()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, gaps);
        QFETCH(QString, scanned);
        // One gap fewer than the characters, plus the one before Enter, makes the two lengths
        // equal. The loop and gaps.last() rely on this.
        QCOMPARE(gaps.size(), typed.size());
        stock::ScanDetector detector;
        // The clock starts well above zero, because a time of 0 stands for a key without a time.
        std::uint64_t t = 1'000'000;
        for (int i = 0; i < typed.size(); ++i) {
            if (i > 0) t += gaps.at(i - 1);
            detector.character(typed.at(i), t);
        }
        t += gaps.last();
        const std::optional<QString> code = detector.enter(t);
        QCOMPARE(code.value_or(QString()), scanned);
    }

    void runAfterTypingBeginsAnew()
    {
        stock::ScanDetector detector;
        // A figure typed by hand, then a scan: only the scan's characters count,
        // and its first character begins a new run.
        QVERIFY(detector.character(u'7', 1000));
        // character() returns true when the key begins a new run. After two seconds the 5 does so,
        // and the 7 typed before it is forgotten.
        QVERIFY(detector.character(u'5', 3000));
        for (int i = 1; i < 8; ++i) QVERIFY(!detector.character(QChar(u'0' + i), 3000 + 5 * i));
        // The last digit came at 3035, so Enter follows 10 ms later. The detector judges only
        // times, length and kind of characters: 51234567 passes although its check digit would
        // have to be 0.
        QCOMPARE(detector.enter(3045).value_or(QString()), QStringLiteral("51234567"));
        // Keys the system gave no time never make a scan.
        for (QChar c : QStringLiteral("96385074")) detector.character(c, 0);
        // Equal times would look like gaps of 0 ms, faster than any scanner, so time 0 has to be
        // ruled out separately.
        QVERIFY(!detector.enter(0));
        // Another key (an arrow) in the middle ends the run.
        for (int i = 0; i < 4; ++i) detector.character(u'1', 5000 + i);
        // The next key comes 7 ms after the last 1, well within the limit. Without this call the
        // seven keys would form one run and Enter would return 1111222.
        detector.interrupt();
        for (int i = 0; i < 3; ++i) detector.character(u'2', 5010 + i);
        // Only the three keys after the interruption are left, one short of the four a code needs.
        QVERIFY(!detector.enter(5015));
    }
};

// Runs the tests under a QCoreApplication, without a GUI; the dialogs are answered by the script,
// so no window is needed.
QTEST_GUILESS_MAIN(TestBarcodes)
#include "tst_barcodes.moc"
