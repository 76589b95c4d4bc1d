// The daily closing as the worker meets it: the checks and their messages,
// the confirmation, the closing date, and what lands in the files.

#include "support/closingfixture.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "access/access.h"
#include "closing/closingfiles.h"
#include "closing/dailyclosing.h"
#include "core/fileops.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Builds the whole text of an error box, line ends included, because verifyHibaBox compares it
// character by character. The fixed middle sentence sits between two empty lines, and the text
// ends with one more line end after the remedy.
QString refusal(const QString& reason, const QString& remedy)
{
    return reason + Crlf + Crlf + QStringLiteral("Így nem lehet zárni...") + Crlf + Crlf + remedy
           + Crlf;
}

// A closing confirmed with Yes, the date box answered as given (nothing = Cancel).
closing::DailyClosingResult closeDay(const closing::DailyClosingInput& input,
                                     std::optional<QString> dateAnswer = QString())
{
    // The script is set up before the closing runs: first the confirmation, then the date box. The
    // default QString() is an answer with empty text, as if OK were pressed on an empty box;
    // std::nullopt stands for Cancel.
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(std::move(dateAnswer));
    return closing::dailyClosing(input);
}

// Writes a two-user file, Admin with the master password and then the worker, and logs the worker
// in. Call it after seedTypicalDay, as closingRightIsChecked does, so that this login is the one
// in force when the closing starts.
void writeUsers(std::int32_t masterPassword, bool workerMayClose)
{
    FelhasznaloRekord admin{QStringLiteral("Admin"), masterPassword, {}};
    FelhasznaloRekord worker{QStringLiteral("Csapos"), 55, {}};
    // This one right decides whether the closing asks for a password; the other rights keep the
    // values that the empty initializer gave them.
    worker.Jogok[access::NapiZaras] = workerMayClose ? 1 : 0;
    TestEnv::writeBytes(dataRoot().inProgramDir(QString::fromLatin1(UsersDat)),
                        admin.toBytes() + worker.toBytes());
    // The login state is shared by the whole program, so it is assigned through the returned
    // reference. The name and the 55 repeat what the worker's record holds.
    access::loginState() = access::LoginState{QStringLiteral("Csapos"), 2, 55};
}

// Checks an error box as a whole: kind, text, title, button and icon. A failed QCOMPARE returns
// from this helper alone; the test is marked as failed, but the calling function runs on.
void verifyHibaBox(const Asked& asked, const QString& text)
{
    QCOMPARE(asked.kind, Asked::Message);
    QCOMPARE(asked.message.text, text);
    QCOMPARE(asked.message.title, QStringLiteral("! HIBA !"));
    QCOMPARE(asked.message.buttons, Buttons::Ok);
    QCOMPARE(asked.message.icon, Icon::Exclamation);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data once for
// each row of it. Every test builds its own TestEnv before it touches a file, so no test depends
// on what another left behind.
class TestDailyClosing : public QObject {
    Q_OBJECT

private slots:
    void exampleProductIsArchivedAndRolledForward();
    void intakeIsLoggedOnlyWhenAboveZero_data();
    void intakeIsLoggedOnlyWhenAboveZero();
    void intakeLogKeepsItsWholeRecordsOnly();
    void fiveProductsMakeA700ByteFile();
    void emptySheetGivesAnEmptyClosingFile();
    void confirmationAndDateBoxTexts();
    void workerIsCutTo28InTheRecord();
    void daysAreRoundedHalvesToEven_data();
    void daysAreRoundedHalvesToEven();
    void refusals_data();
    void refusals();
    void closingDateInTheName_data();
    void closingDateInTheName();
    void unreadableDateIsAskedForAgain_data();
    void unreadableDateIsAskedForAgain();
    void yearFolderComesFromTheMainWindowsDate();
    void existingClosingFileIsNeverOverwritten();
    void expensesAreDeletedOnlyWhenSetToOne_data();
    void expensesAreDeletedOnlyWhenSetToOne();
    void noAtTheConfirmationChangesNothing();
    void closingRightIsChecked_data();
    void closingRightIsChecked();
    void filesKeepTheirPermissions();
    void stagedFileIsNeverOpenedThroughALink();
};

void TestDailyClosing::exampleProductIsArchivedAndRolledForward()
{
    // Without an argument the environment's clock stands at 5 March 2026, 22:07. That is where the
    // 03052207 in the expected file names comes from: month and day, then hour and minute.
    TestEnv env;
    seedTypicalDay();

    const auto result = closeDay(csaposInput());

    QVERIFY(result.zarasKesz);
    QVERIFY(result.sheetChanged);
    const QList<ZarasRekord> archived = closing::readClosingRecords(csaposClosingFile());
    QCOMPARE(archived.size(), 3);
    const ZarasRekord& z = archived[0];
    QCOMPARE(z.Megnevezes, QStringLiteral("Sör 0,5"));
    QCOMPARE(z.Egyseg, QStringLiteral("üveg"));
    // The figures hang together: opening stock 10 plus intake 5 gives 15, less the remaining 4
    // gives a consumption of 11, and 11 times the unit price 300 gives the value 3300.
    QCOMPARE(z.NyitoKeszlet, cur(10));
    QCOMPARE(z.Vetelezes, cur(5));
    QCOMPARE(oleDateToDate(z.VetelezesDatum), QDate(2026, 3, 3));
    QCOMPARE(z.Osszesen, cur(15));
    QCOMPARE(z.Maradvany, cur(4));
    QCOMPARE(z.Fogyas, cur(11));
    QCOMPARE(z.Egysegar, cur(300));
    QCOMPARE(z.Ertek, cur(3300));
    // Compared as a whole value with the bare date, although the clock says 22:07: the record
    // holds the closing day without the time.
    QCOMPARE(z.ZarasDatum, toOleDate(QDate(2026, 3, 5)));
    QCOMPARE(z.Dolgozo, QStringLiteral("Csapos"));
    QCOMPARE(z.Napok, std::int16_t(1));
    QCOMPARE(archived[1].Maradvany, cur(18));
    QCOMPARE(archived[1].Ertek, cur(100));

    const QList<KeszletRekord> sheet = readProducts(dataRoot());
    QCOMPARE(sheet.size(), 3);
    const KeszletRekord& p = sheet[0];
    // Rolling forward turns the remaining 4 into the new opening stock. The intake, the
    // consumption and the value go to 0, while the total and the remainder become 4, so that 4 + 0
    // = 4 and 4 - 4 = 0 hold for the new day.
    QCOMPARE(p.NyitoKeszlet, cur(4));
    QCOMPARE(p.Vetelezes, cur(0));
    QCOMPARE(p.Osszesen, cur(4));
    QCOMPARE(p.Maradvany, cur(4));
    QCOMPARE(p.Fogyas, cur(0));
    QCOMPARE(p.Ertek, cur(0));
    // The date of the last intake stays although the intake itself was cleared. Minimum, price,
    // name and unit are carried over unchanged as well.
    QCOMPARE(oleDateToDate(p.VetelezesDatum), QDate(2026, 3, 3));
    QCOMPARE(p.Minimum, cur(2));
    QCOMPARE(p.Egysegar, cur(300));
    QCOMPARE(p.Megnevezes, QStringLiteral("Sör 0,5"));
    QCOMPARE(p.Egyseg, QStringLiteral("üveg"));
    QCOMPARE(sheet[1].NyitoKeszlet, cur(18));
    QCOMPARE(sheet[2].NyitoKeszlet, cur(3));

    // The old entry, then the intakes in sheet order; the product without
    // intake (Szóda) adds nothing.
    const QList<VetelezesRekord> log = readIntakeLog(dataRoot());
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].Megnevezes, QStringLiteral("Bor"));
    QCOMPARE(log[1].Megnevezes, QStringLiteral("Sör 0,5"));
    QCOMPARE(log[1].Egyseg, QStringLiteral("üveg"));
    QCOMPARE(log[1].Vetelezes, cur(5));
    QCOMPARE(oleDateToDate(log[1].VetelezesDatum), QDate(2026, 3, 3));
    QCOMPARE(log[2].Megnevezes, QStringLiteral("Kóla"));
    QCOMPARE(log[2].Vetelezes, cur(2));
    // The failure message joins the leftover names, so a failed run shows which files remained.
    QVERIFY2(leftoverClosingFiles().isEmpty(), qPrintable(leftoverClosingFiles().join(u' ')));
}

void TestDailyClosing::intakeIsLoggedOnlyWhenAboveZero_data()
{
    QTest::addColumn<double>("intake");
    QTest::addColumn<bool>("logged");
    // The limit is strictly above zero: neither 0 nor -1 is logged. The row with 0.5 shows that a
    // fraction counts too and is not first cut to a whole number.
    QTest::newRow("no intake") << 0.0 << false;
    QTest::newRow("a negative correction") << -1.0 << false;
    QTest::newRow("half a unit") << 0.5 << true;
}

void TestDailyClosing::intakeIsLoggedOnlyWhenAboveZero()
{
    QFETCH(double, intake);
    QFETCH(bool, logged);
    TestEnv env;
    loginAsAdmin();
    KeszletRekord product = plainProduct(QStringLiteral("Tej"), 4, 4, 200);
    product.Vetelezes = cur(intake);
    writeProducts({product});
    const QByteArray oldLog = VetelezesRekord{QStringLiteral("Bor"), QStringLiteral("l"), cur(3),
                                              toOleDate(QDate(2026, 2, 20))}
                                  .toBytes();
    TestEnv::writeBytes(intakeLogPath(dataRoot()), oldLog);
    // The inode is taken before the closing. If the log were written to a new file and renamed
    // into place, the content could be the same but the inode would differ.
    const auto inode = inodeOf(intakeLogPath(dataRoot()));

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    // Appended in place: the same file, its old bytes untouched.
    QCOMPARE(inodeOf(intakeLogPath(dataRoot())), inode);
    const QByteArray log = TestEnv::bytes(intakeLogPath(dataRoot()));
    QCOMPARE(log.left(oldLog.size()), oldLog);
    // The log grows by exactly one record or not at all, so an intake written twice or in part
    // would show here.
    QCOMPARE(log.size(), oldLog.size() + (logged ? VetelezesRekord::Size : 0));
    // Without a logged intake the last record is still the old one for Bor with 3, so there is
    // nothing new to compare.
    if (logged) QCOMPARE(readIntakeLog(dataRoot()).last().Vetelezes, cur(intake));
}

void TestDailyClosing::intakeLogKeepsItsWholeRecordsOnly()
{
    TestEnv env;
    loginAsAdmin();
    writeProducts({exampleProduct()});
    const QByteArray whole = VetelezesRekord{QStringLiteral("Bor"), QStringLiteral("l"), cur(3),
                                             toOleDate(QDate(2026, 2, 20))}
                                 .toBytes();
    // Ten stray bytes after a whole record imitate a write that broke off. A record appended
    // behind them would start ten bytes off the record grid and be read as garbage.
    TestEnv::writeBytes(intakeLogPath(dataRoot()), whole + QByteArray(10, 'x'));

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    const QByteArray log = TestEnv::bytes(intakeLogPath(dataRoot()));
    // Two whole records and nothing more: the ragged tail is gone, and the new record follows
    // directly on the old one.
    QCOMPARE(log.size(), 2 * VetelezesRekord::Size);
    QCOMPARE(log.left(VetelezesRekord::Size), whole);
    QCOMPARE(readIntakeLog(dataRoot()).last().Megnevezes, QStringLiteral("Sör 0,5"));
}

void TestDailyClosing::fiveProductsMakeA700ByteFile()
{
    TestEnv env;
    loginAsAdmin();
    // The five products differ in name, quantities and price, so a swapped or repeated record
    // would show in the comparisons below.
    QList<KeszletRekord> products;
    for (int i = 1; i <= 5; ++i)
        products.append(plainProduct(QStringLiteral("Áru %1").arg(i), 10 * i, i, 100 + i));
    writeProducts(products);

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    // 700 bytes for five products means 140 bytes for each archived record, with no header or
    // trailer around them. A changed record layout would break this size.
    QCOMPARE(QFileInfo(csaposClosingFile()).size(), qint64(700));
    const QList<ZarasRekord> archived = closing::readClosingRecords(csaposClosingFile());
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(archived[i].Megnevezes, products[i].Megnevezes);
        QCOMPARE(archived[i].Fogyas, products[i].Fogyas);
        QCOMPARE(archived[i].Ertek, products[i].Ertek);
    }
}

void TestDailyClosing::emptySheetGivesAnEmptyClosingFile()
{
    TestEnv env;
    // No products are written here, so the closing meets a sheet without records and still has to
    // succeed.
    loginAsAdmin();

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    // The check for a real file comes first because QFileInfo::size() also gives 0 for a file that
    // does not exist.
    QVERIFY(QFileInfo(csaposClosingFile()).isFile());
    QCOMPARE(QFileInfo(csaposClosingFile()).size(), qint64(0));
    QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), QByteArray());
}

void TestDailyClosing::confirmationAndDateBoxTexts()
{
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());

    auto input = csaposInput();
    // The blanks around the name are dropped in both places where it appears. The confirmation
    // shows it in capitals, accents included, while the file name keeps the case as given: CSAPOS
    // ÉVA in the box, Csapos Éva on disk.
    input.workerCaption = QStringLiteral("  Csapos Éva ");
    QVERIFY(closing::dailyClosing(input).zarasKesz);

    // Exactly two boxes, the confirmation before the date box; the indexes below rely on that
    // order.
    QCOMPARE(dialogs.asked().size(), 2);
    const Asked& confirm = dialogs.asked()[0];
    QCOMPARE(confirm.message.text, QStringLiteral("Biztos hogy ZÁRJA a mai napot?\r\n\r\n"
                                                  "Dolgozó neve: CSAPOS ÉVA\r\n"));
    QCOMPARE(confirm.message.title, QStringLiteral(" NAPI ZÁRÁS "));
    QCOMPARE(confirm.message.buttons, Buttons::YesNo);
    QCOMPARE(confirm.message.icon, Icon::Question);
    const Asked& date = dialogs.asked()[1];
    QCOMPARE(date.kind, Asked::Input);
    QCOMPARE(date.prompt, QStringLiteral("Kérem adja meg a zárás dátumát."));
    QCOMPARE(date.title, QStringLiteral("Zárás"));
    QCOMPARE(date.defaultText, QStringLiteral("2026.03.05"));
    QVERIFY(QFileInfo::exists(dataRoot().programDir() + QStringLiteral("/2026/Csapos Éva03052207.zar")));
}

void TestDailyClosing::workerIsCutTo28InTheRecord()
{
    TestEnv env;
    seedTypicalDay();
    auto input = csaposInput();
    input.workerCaption = QStringLiteral("Kovácsné Szabó Erzsébet Mária Anna");

    QVERIFY(closeDay(input).zarasKesz);

    // The file name carries the full name of 34 characters; the limit of 28 applies to the field
    // in the record alone.
    const auto archived = closing::readClosingRecords(
        dataRoot().programDir() + QStringLiteral("/2026/Kovácsné Szabó Erzsébet Mária Anna03052207.zar"));
    QCOMPARE(archived.size(), 3);
    // The cut counts characters, not words: 8 + 1 + 5 + 1 + 8 + 1 make 24 with the blanks, which
    // leaves room for the first four letters of Mária.
    QCOMPARE(archived[0].Dolgozo, QStringLiteral("Kovácsné Szabó Erzsébet Mári"));
}

void TestDailyClosing::daysAreRoundedHalvesToEven_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("napok");
    // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2. Rounding halves away from
    // zero would give 3, 4 and -3.
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("3.5") << "3.5" << 4;
    QTest::newRow("2.6") << "2.6" << 3;
    QTest::newRow("-2.5") << "-2.5" << -2;
    // Blanks are skipped even between digits, and reading stops at the first character that does
    // not fit a number. So 1 and 4 join to 14, and 7,9 is read as 7 and is not rounded up to 8.
    QTest::newRow("blanks and a word after") << " 1 4 nap" << 14;
    QTest::newRow("decimal comma ends the number") << "7,9" << 7;
    QTest::newRow("largest") << "32767" << 32767;
}

void TestDailyClosing::daysAreRoundedHalvesToEven()
{
    QFETCH(QString, typed);
    QFETCH(int, napok);
    TestEnv env;
    seedTypicalDay();
    auto input = csaposInput();
    input.daysText = typed;

    QVERIFY(closeDay(input).zarasKesz);

    // The day count belongs to the whole closing, so every archived record carries the same
    // number.
    for (const ZarasRekord& z : closing::readClosingRecords(csaposClosingFile()))
        QCOMPARE(int(z.Napok), napok);
}

void TestDailyClosing::refusals_data()
{
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusNapok");
    const QString noWorker = refusal(QStringLiteral("Nincs kijelölve dolgozó!"), QStringLiteral("Pótold."));
    const QString noDays = refusal(QStringLiteral("Nincs beírva a napok száma!"), QStringLiteral("Pótold."));
    const QString badDays = refusal(QStringLiteral("Hibás a napok száma!"),
                                    QStringLiteral("A napok száma -32768 és 32767 között lehet."));
    const QString remedy = QStringLiteral(
        "Lépj be olyan névvel, amely nem ponttal kezdődik, és nincs benne \\ / : * ? \" < > | jel.");
    QTest::newRow("blank worker") << "   " << "1" << noWorker << false;
    // Both entries are wrong here, and the message about the worker wins: the name is checked for
    // blanks before the days are looked at. Focus goes to the days field only when the days are at
    // fault.
    QTest::newRow("blank worker, no days") << "" << "" << noWorker << false;
    QTest::newRow("letters only") << "Csapos" << "abc" << noDays << true;
    QTest::newRow("empty days") << "Csapos" << "" << noDays << true;
    // Zero counts as not filled in. Text without a leading number and 0,5, which ends at the
    // comma, also come out as 0 and get the same message.
    QTest::newRow("zero") << "Csapos" << "0" << noDays << true;
    QTest::newRow("a half with a comma reads 0") << "Csapos" << "0,5" << noDays << true;
    QTest::newRow("40000 days") << "Csapos" << "40000" << badDays << true;
    // The range is checked after rounding: 32767.5 lies between 32767 and 32768, goes to the even
    // 32768, and no longer fits a 16-bit field.
    QTest::newRow("32767.5 rounds beyond") << "Csapos" << "32767.5" << badDays << true;
    QTest::newRow("-40000 days") << "Csapos" << "-40000" << badDays << true;
    // 1e999 is too large for a double. It has to end as a number out of range, not as a missing
    // one.
    QTest::newRow("beyond any number") << "Csapos" << "1e999" << badDays << true;
    // The days are valid in these two rows, so the name alone causes the refusal. It becomes part
    // of the closing file's name, where a colon or a path separator cannot stand; the message
    // repeats the name as given.
    QTest::newRow("colon in the name")
        << "Es:ti" << "1"
        << refusal(QStringLiteral("A dolgozó neve nem lehet fájlnév része: Es:ti"), remedy) << false;
    QTest::newRow("folder in the name")
        << "../Esti" << "1"
        << refusal(QStringLiteral("A dolgozó neve nem lehet fájlnév része: ../Esti"), remedy) << false;
}

void TestDailyClosing::refusals()
{
    QFETCH(QString, worker);
    QFETCH(QString, days);
    QFETCH(QString, message);
    QFETCH(bool, focusNapok);
    TestEnv env;
    seedTypicalDay();
    // The snapshot is taken after the day is seeded and before the closing runs, so any difference
    // found later comes from the closing.
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    ScriptedDialogs dialogs;
    // A single box is scripted: a refusal comes before the confirmation and the date box.
    dialogs.expectMessage(Answer::Ok);

    const auto result = closing::dailyClosing({worker, days, pultavo::clock().today()});

    QVERIFY(!result.zarasKesz);
    QVERIFY(!result.sheetChanged);
    QCOMPARE(result.focusNapok, focusNapok);
    QCOMPARE(dialogs.asked().size(), 1);
    verifyHibaBox(dialogs.last(), message);
    QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    // The year folder is checked separately: a refused closing must not leave even an empty folder
    // behind.
    QVERIFY(!QFileInfo::exists(dataRoot().programDir() + QStringLiteral("/2026")));
}

void TestDailyClosing::closingDateInTheName_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("fileName");
    // Cancel, an empty answer and blanks do not stop the closing; they all fall back to 5 March.
    // The way to stop is No at the confirmation.
    QTest::newRow("cancel") << true << "" << "Csapos03052207.zar";
    QTest::newRow("empty") << false << "" << "Csapos03052207.zar";
    QTest::newRow("blanks") << false << "   " << "Csapos03052207.zar";
    QTest::newRow("the default kept") << false << "2026.03.05" << "Csapos03052207.zar";
    QTest::newRow("an earlier day") << false << "2026.03.01" << "Csapos03012207.zar";
    // Blanks after the dots and a closing dot are accepted, and so is a day later than today. The
    // typed date changes only the first four digits, 1224; the 2207 still comes from the clock.
    QTest::newRow("with blanks after the dots") << false << "2026. 12. 24." << "Csapos12242207.zar";
}

void TestDailyClosing::closingDateInTheName()
{
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(QString, fileName);
    TestEnv env;
    seedTypicalDay();

    // Both branches become an optional: Cancel is the empty optional, while an empty text stays an
    // answer that was given.
    const auto result = closeDay(csaposInput(), cancel ? std::nullopt : std::optional(answer));

    QVERIFY(result.zarasKesz);
    // The listing must hold this one file and no other, so a stray temporary file in the year
    // folder would fail the test too.
    QCOMPARE(QDir(dataRoot().programDir() + QStringLiteral("/2026")).entryList(QDir::Files),
             QStringList{fileName});
}

void TestDailyClosing::unreadableDateIsAskedForAgain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a word") << "holnap";
    // The form is right but February has no 30th, so the date must be checked against the calendar
    // and not just for its pattern.
    QTest::newRow("no such day") << "2026.02.30";
}

void TestDailyClosing::unreadableDateIsAskedForAgain()
{
    QFETCH(QString, typed);
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    // After a bad date the error box appears and then the date box again; the confirmation is not
    // repeated. The answers must be queued in this order, and the indexes 2 and 3 below are the
    // error box and the second date box.
    dialogs.expectMessage(Answer::Yes)
        .expectInput(typed)
        .expectMessage(Answer::Ok)
        .expectInput(QStringLiteral("2026.02.28"));

    QVERIFY(closing::dailyClosing(csaposInput()).zarasKesz);

    verifyHibaBox(dialogs.asked()[2],
                  QStringLiteral("Hibás dátum: ") + typed + QStringLiteral("\r\n\r\nÍrd be így: 2026.03.05\r\n"));
    // The second box offers the default date again, not the text that could not be read.
    QCOMPARE(dialogs.asked()[3].defaultText, QStringLiteral("2026.03.05"));
    QCOMPARE(QDir(dataRoot().programDir() + QStringLiteral("/2026")).entryList(QDir::Files),
             QStringList{QStringLiteral("Csapos02282207.zar")});
}

void TestDailyClosing::yearFolderComesFromTheMainWindowsDate()
{
    // Started on New Year's Eve, closed after midnight for the 31st.
    TestEnv env(QDateTime(QDate(2026, 1, 1), QTime(0, 10)));
    seedTypicalDay();
    auto input = csaposInput();
    // Three dates meet here. The folder 2025 comes from dtp1, the 1231 in the name from the typed
    // date, and the 0010 from the clock. The closing date inside the records follows the clock as
    // well, hence 1 January 2026.
    input.dtp1 = QDate(2025, 12, 31);

    QVERIFY(closeDay(input, QStringLiteral("2025.12.31")).zarasKesz);

    const QString file = dataRoot().programDir() + QStringLiteral("/2025/Csapos12310010.zar");
    const auto archived = closing::readClosingRecords(file);
    QCOMPARE(archived.size(), 3);
    QCOMPARE(oleDateToDate(archived[0].ZarasDatum), QDate(2026, 1, 1));
    // Taking the year from the clock would have created this folder.
    QVERIFY(!QFileInfo::exists(dataRoot().programDir() + QStringLiteral("/2026")));
}

void TestDailyClosing::existingClosingFileIsNeverOverwritten()
{
    TestEnv env;
    seedTypicalDay();
    QDir().mkpath(dataRoot().programDir() + QStringLiteral("/2026"));
    // The file is planted under the very name that the closing builds for 22:07. The snapshot
    // below is taken after this, so it includes the planted content.
    TestEnv::writeBytes(csaposClosingFile(), QByteArray("an earlier closing"));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);

    QVERIFY(!closing::dailyClosing(csaposInput()).zarasKesz);

    // Waiting a minute helps because the name ends with hour and minute: at 22:08 the same worker
    // and day give Csapos03052208.zar.
    verifyHibaBox(dialogs.last(), QStringLiteral("Ez a zárás már létezik: Csapos03052207.zar\r\n\r\n"
                                                 "Próbáld újra egy perc múlva!\r\n"));
    QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    QVERIFY(leftoverClosingFiles().isEmpty());
}

void TestDailyClosing::expensesAreDeletedOnlyWhenSetToOne_data()
{
    QTest::addColumn<int>("kiadasDel");
    QTest::addColumn<bool>("hadExpenses");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("1 deletes") << 1 << true << true;
    QTest::newRow("0 keeps") << 0 << true << false;
    // Only the exact value 1 switches deletion on; 2 is not treated as a yes.
    QTest::newRow("2 is not on") << 2 << true << false;
    // With nothing to delete the closing must still succeed; the file is simply absent afterwards.
    QTest::newRow("1 without a file") << 1 << false << true;
}

void TestDailyClosing::expensesAreDeletedOnlyWhenSetToOne()
{
    QFETCH(int, kiadasDel);
    QFETCH(bool, hadExpenses);
    QFETCH(bool, deleted);
    TestEnv env;
    seedTypicalDay();
    // Written after the seeding, so that this setting is the one the closing reads.
    writeSettings(std::int16_t(kiadasDel));
    const QString expenses = dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat));
    if (!hadExpenses) QFile::remove(expenses);
    const QByteArray before = TestEnv::bytes(expenses);

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    QCOMPARE(QFileInfo::exists(expenses), !deleted);
    if (!deleted) QCOMPARE(TestEnv::bytes(expenses), before);
}

void TestDailyClosing::noAtTheConfirmationChangesNothing()
{
    TestEnv env;
    seedTypicalDay();
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    ScriptedDialogs dialogs;
    // No date answer is queued, because a No must end the closing before the date box.
    dialogs.expectMessage(Answer::No);

    const auto result = closing::dailyClosing(csaposInput());

    QVERIFY(!result.zarasKesz);
    // No is a choice and not a wrong entry, so the cursor is not sent to the days field.
    QVERIFY(!result.focusNapok);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    QVERIFY(!QFileInfo::exists(dataRoot().programDir() + QStringLiteral("/2026")));
}

void TestDailyClosing::closingRightIsChecked_data()
{
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<std::optional<QString>>("password");
    QTest::addColumn<bool>("closes");
    QTest::newRow("right granted") << true << false << std::optional<QString>() << true;
    // The worker has no right of their own here, but the master password from the Admin record,
    // 4321, lets this closing through.
    QTest::newRow("master password given") << false << true << std::optional<QString>("4321") << true;
    // An empty optional means that the prompt was cancelled. The closing then ends without an
    // error box, unlike after a wrong password.
    QTest::newRow("prompt cancelled") << false << true << std::optional<QString>() << false;
    QTest::newRow("wrong password") << false << true << std::optional<QString>("1") << false;
}

void TestDailyClosing::closingRightIsChecked()
{
    QFETCH(bool, mayClose);
    QFETCH(bool, prompted);
    QFETCH(std::optional<QString>, password);
    QFETCH(bool, closes);
    TestEnv env;
    seedTypicalDay();
    writeUsers(4321, mayClose);
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    ScriptedDialogs dialogs;
    // The answers are queued in the order the boxes appear: password, then either the error box or
    // the confirmation and the date. With the right granted, the password step is absent.
    if (prompted) dialogs.expectPassword(password);
    // The optional is tested first, so a cancelled prompt does not count as wrong and its missing
    // text is not read.
    const bool wrong = password && *password != QStringLiteral("4321");
    if (wrong) dialogs.expectMessage(Answer::Ok);
    if (closes) dialogs.expectMessage(Answer::Yes).expectInput(QString());

    QCOMPARE(closing::dailyClosing(csaposInput()).zarasKesz, closes);

    if (prompted) {
        QCOMPARE(dialogs.asked()[0].kind, Asked::Password);
        QCOMPARE(dialogs.asked()[0].title, QStringLiteral("Jelszó kérés Záráshoz"));
    }
    if (wrong) QCOMPARE(dialogs.asked()[1].message.text, QStringLiteral("Érvénytelen jelszó, próbáld újra!"));
    if (!closes) QCOMPARE(captureClosingFiles(csaposClosingFile()), before);
    else QVERIFY(QFileInfo::exists(csaposClosingFile()));
}

// The sheet is replaced and the log appended to: both keep the permissions
// the installation gave them.
void TestDailyClosing::filesKeepTheirPermissions()
{
    TestEnv env;
    seedTypicalDay();
    // The two files get different and uncommon modes, 0640 here and 0604 for the log. A file
    // created anew with default permissions, or a mix-up of the two, would show.
    QVERIFY(QFile::setPermissions(productFilePath(dataRoot()),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QVERIFY(QFile::setPermissions(intakeLogPath(dataRoot()), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadOther));

    QVERIFY(closeDay(csaposInput()).zarasKesz);

    // The leading 0 makes these octal: 6 is read and write for the owner, 4 is read for the group
    // in the first and for others in the second.
    QCOMPARE(modeOf(productFilePath(dataRoot())), 0640);
    QCOMPARE(modeOf(intakeLogPath(dataRoot())), 0604);
}

// A symbolic link planted under a staged file's name is not followed: the
// closing fails with every file as it was, and the linked file is untouched.
void TestDailyClosing::stagedFileIsNeverOpenedThroughALink()
{
    TestEnv env;
    seedTypicalDay();
    const QString victim = env.workingDir() + QStringLiteral("/elsewhere.dat");
    TestEnv::writeBytes(victim, QByteArray("not to be touched"));
    // The first argument is the target and the second the link's own name. The link takes the name
    // under which the new product sheet is staged, so opening that name for writing in the
    // ordinary way would overwrite the target.
    QVERIFY(QFile::link(victim, sideFilePath(productFilePath(dataRoot()), SideFile::Staged)));
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());

    ScriptedDialogs dialogs;
    // The third box is the failure message: the trouble shows only after the confirmation and the
    // date, when the files are being written.
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    QVERIFY(!closing::dailyClosing(csaposInput()).zarasKesz);

    // Only the opening sentence is fixed here, which leaves the rest of the message free to give
    // details.
    QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("A zárás nem sikerült, az adatok nem változtak.")));
    QCOMPARE(TestEnv::bytes(victim), QByteArray("not to be touched"));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
}

// Runs on a QCoreApplication without a display, which is enough because scripted answers take the
// place of real boxes. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestDailyClosing)
#include "tst_dailyclosing.moc"
