// Storing a new product: the input checks, where the record goes, what it
// holds, the unit list, and what a failing disk leaves behind.

#include "support/failingfileops.h"
#include "support/productfixture.h"
#include "support/scripteddialogs.h"
#include "stock/newproduct.h"
#include "support/testenv.h"

#include "core/oledate.h"
#include "core/journal.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QDir>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Drives storeNewProduct with the texts of the entry boxes and compares the outcome with what the
// product and unit files then hold. The checks run first: a refused entry gives a message and the
// box to focus, and writes nothing. An accepted one goes before the selected record or to the end,
// and a unit not yet listed joins the unit list. Two loops make the first disk change fail, then
// the second and so on, and ask that both files end up new or both old, after recovery where a
// journal is left. The selection goes in as a number and comes back in the outcome.
Q_DECLARE_METATYPE(pultavo::stock::NewProductBox)
Q_DECLARE_METATYPE(pultavo::stock::NewProductEntry)
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

namespace {

const QString Refused = QStringLiteral("\r\nÍgy nem rögzíthető!\r\n");

// The defaults make a valid entry, so a row spells out only what it tests. The unit comes last
// here but second in NewProductEntry, and the reordering happens in this one place.
stock::NewProductEntry entry(const QString& name, const QString& quantity = "5", const QString& price = "100",
            const QString& minimum = "", const QString& unit = "liter")
{
    return stock::NewProductEntry{name, unit, quantity, price, minimum};
}

QList<KeszletRekord> threeProducts()
{
    return {product("Első", 1, 0), product("Második", 2, 0), product("Harmadik", 3, 0)};
}

QString unitsPath() { return dataRoot().inWorkingDir(QString::fromLatin1(EgysegekDat)); }

// Gives the bytes of one unit record, so a test can lay down the unit file directly, without going
// through appendUnit.
QByteArray unitRecord(const QString& unit)
{
    EgysegRekord rec;
    rec.Egyseg = unit;
    return rec.toBytes();
}

} // namespace

class TestNewProduct : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void minimumBox_data();
    void minimumBox();
    void firstProductIntoEmptyFile();
    void placement_data();
    void placement();
    void secondProductGoesBeforeTheFirstNewOne();
    void priceRule_data();
    void priceRule();
    void unitList_data();
    void unitList();
    void failingDiskStoresAllOrNothing();
    void productAndNewUnitAreOneChange_data();
    void productAndNewUnitAreOneChange();
    void unreadableProductFileIsNotReplaced();
};

void TestNewProduct::refusals_data()
{
    QTest::addColumn<stock::NewProductEntry>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<stock::NewProductBox>("focus");
    const QString noName = "Nincs megnevezés!" + Refused;
    const QString noQuantity = "Nincs mennyiség!" + Refused;
    const QString noPrice = "Nincs egységár!" + Refused;
    const QString tooLarge = "A beírt szám túl nagy!" + Refused;
    QTest::newRow("empty name") << entry("") << noName << stock::NewProductBox::Megnevezes;
    QTest::newRow("name of spaces") << entry("   ") << noName << stock::NewProductBox::Megnevezes;
    // All four boxes are bad here, so the message and the focus show which check comes first.
    QTest::newRow("name checked first") << entry("", "", "", "x") << noName << stock::NewProductBox::Megnevezes;
    QTest::newRow("quantity 0") << entry("Sör", "0") << noQuantity << stock::NewProductBox::Vetelezes;
    QTest::newRow("quantity 0,00") << entry("Sör", "0,00") << noQuantity << stock::NewProductBox::Vetelezes;
    QTest::newRow("quantity of letters") << entry("Sör", "abc") << noQuantity << stock::NewProductBox::Vetelezes;
    QTest::newRow("quantity empty") << entry("Sör", "") << noQuantity << stock::NewProductBox::Vetelezes;
    // Four decimals are kept, so 0,00001 becomes 0 and is refused like a typed 0.
    QTest::newRow("quantity below storable") << entry("Sör", "0,00001") << noQuantity << stock::NewProductBox::Vetelezes;
    QTest::newRow("quantity before price") << entry("Sör", "", "") << noQuantity << stock::NewProductBox::Vetelezes;
    QTest::newRow("price empty") << entry("Sör", "5", "") << noPrice << stock::NewProductBox::Egysar;
    QTest::newRow("price 0") << entry("Sör", "5", "0") << noPrice << stock::NewProductBox::Egysar;
    QTest::newRow("price of letters") << entry("Sör", "5", "ár") << noPrice << stock::NewProductBox::Egysar;
    // A currency value is a 64-bit count of ten-thousandths and ends at 922 337 203 685 477,5807;
    // this quantity is above that. It has its own message, apart from the one for text that is no
    // number. The blanks are taken as digit grouping.
    QTest::newRow("quantity too large")
        << entry("Sör", "1 000 000 000 000 000") << tooLarge << stock::NewProductBox::Vetelezes;
    QTest::newRow("price too large")
        << entry("Sör", "5", "-9999999999999999") << tooLarge << stock::NewProductBox::Egysar;
    // Just past the upper end of the range, by less than one. The minimum is refused only for its
    // size; text that is no number is stored as 0 instead, as minimumBox shows.
    QTest::newRow("minimum too large")
        << entry("Sör", "5", "100", "922337203685478") << tooLarge << stock::NewProductBox::Minimum;
    QTest::newRow("quantity with two points") << entry("Sör", "1.2.3") << noQuantity << stock::NewProductBox::Vetelezes;
    // A point is accepted in place of the decimal comma, but not beside one: "1.250,5" is not read
    // as 1250,5 and counts as no price.
    QTest::newRow("price with a point and a comma") << entry("Sör", "5", "1.250,5") << noPrice << stock::NewProductBox::Egysar;
}

// A refused entry shows its message and stores nothing: the product file,
// the unit list and the selection stay as they were.
void TestNewProduct::refusals()
{
    QFETCH(stock::NewProductEntry, input);
    QFETCH(QString, text);
    QFETCH(stock::NewProductBox, focus);
    TestEnv env;
    writeProducts(threeProducts());
    const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
    // Any valid record number other than the one a successful store would return makes no
    // difference here; the check at the end only asks that the same number comes back.
    int kijelolt = 2;

    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);

    const stock::NewProductOutcome out = stock::storeNewProduct(input, true, kijelolt);

    QVERIFY(!out.stored);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.last().message.text, text);
    QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
    QCOMPARE(dialogs.last().message.buttons, Buttons::Ok);
    QCOMPARE(dialogs.last().message.icon, Icon::Exclamation);
    QCOMPARE(out.focus, focus);
    QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);
    // The entries carry the unit "liter" and no unit file was written, so an empty list shows that
    // the unit was not added ahead of the refusal.
    QVERIFY(readUnits(dataRoot()).isEmpty());
    QCOMPARE(out.kijeloltTetel, 2);
}

// The raw values count ten-thousandths, so 2,5 is 25000. A negative minimum is kept as typed, not
// raised to 0.
void TestNewProduct::minimumBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("decimal comma") << "2,5" << qint64(25000);
    QTest::newRow("point for the comma") << "2.5" << qint64(25000);
    QTest::newRow("blanks around") << " 3 " << qint64(30000);
    QTest::newRow("negative") << "-1" << qint64(-10000);
    // Not a number: stored as 0, without a word (the three checks are the only messages).
    QTest::newRow("letters") << "sok" << qint64(0);
    QTest::newRow("a number and its unit") << "3 db" << qint64(0);
}

void TestNewProduct::minimumBox()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    TestEnv env;
    int kijelolt = 0;
    ScriptedDialogs dialogs; // a message would fail the test
    QVERIFY(stock::storeNewProduct(entry("Sör", "5", "100", text), false, kijelolt).stored);
    QVERIFY(dialogs.asked().isEmpty());
    QCOMPARE(readProduct(dataRoot(), 1)->Minimum.raw(), raw);
}

// The first stock enters as an intake of today: opening 0, intake, total and
// remainder all the quantity, nothing consumed.
void TestNewProduct::firstProductIntoEmptyFile()
{
    TestEnv env; // today is 2026-03-05, 22:07
    int kijelolt = 0;
    ScriptedDialogs dialogs; // a message would fail the test
    // Before the selected record is asked for, but 0 means that nothing is selected, so the
    // product goes to the end, which in an empty file is record 1.
    const stock::NewProductOutcome out =
        stock::storeNewProduct(entry("Csapolt sör", "12,5", "450", "3", "korsó"), true, kijelolt);

    QVERIFY(out.stored);
    QVERIFY(dialogs.asked().isEmpty());
    QCOMPARE(out.target, 1);
    QCOMPARE(out.kijeloltTetel, 1);
    QCOMPARE(productCount(dataRoot()), 1);
    const KeszletRekord rec = readProduct(dataRoot(), 1).optional().value();
    QCOMPARE(rec.Megnevezes, QStringLiteral("Csapolt sör"));
    QCOMPARE(rec.Egyseg, QStringLiteral("korsó"));
    // The raw amounts are ten-thousandths: the quantity 12,5 appears as 125000 in intake, total
    // and remainder alike, so the total equals opening plus intake and the consumption is 0.
    QCOMPARE(rec.NyitoKeszlet.raw(), 0);
    QCOMPARE(rec.Vetelezes.raw(), 125000);
    QCOMPARE(rec.Osszesen.raw(), 125000);
    QCOMPARE(rec.Maradvany.raw(), 125000);
    QCOMPARE(rec.Fogyas.raw(), 0);
    QCOMPARE(rec.Ertek.raw(), 0);
    QCOMPARE(rec.Egysegar.raw(), 4500000);
    QCOMPARE(rec.Minimum.raw(), 30000);
    // Days are counted from 30 December 1899: 1 January 2026 is day 46023, and 5 March is 63 days
    // later.
    QCOMPARE(rec.VetelezesDatum, 46086.0); // the date alone, no time of day
}

void TestNewProduct::placement_data()
{
    QTest::addColumn<bool>("beforeSelected");
    QTest::addColumn<int>("kijelolt");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("target");
    // Shared by the three rows where the product is appended: the end was chosen, nothing is
    // selected, or the selection lies past the last of the three records. The new record is then
    // number 4.
    const QStringList atEnd{"Első", "Második", "Harmadik", "Új"};
    // The new record takes the number of the selected one, so Második moves from 2 to 3 and the
    // records before it stay put.
    QTest::newRow("before record 2") << true << 2 << QStringList{"Első", "Új", "Második", "Harmadik"} << 2;
    QTest::newRow("before record 1") << true << 1 << QStringList{"Új", "Első", "Második", "Harmadik"} << 1;
    QTest::newRow("before the last") << true << 3 << QStringList{"Első", "Második", "Új", "Harmadik"} << 3;
    QTest::newRow("end chosen, row selected") << false << 2 << atEnd << 4;
    QTest::newRow("before chosen, nothing selected") << true << 0 << atEnd << 4;
    QTest::newRow("selection beyond the end") << true << 4 << atEnd << 4;
}

// The new product lands where asked and becomes the selected record.
void TestNewProduct::placement()
{
    QFETCH(bool, beforeSelected);
    QFETCH(int, kijelolt);
    QFETCH(QStringList, order);
    QFETCH(int, target);
    TestEnv env;
    writeProducts(threeProducts());

    const stock::NewProductOutcome out = stock::storeNewProduct(entry("Új"), beforeSelected, kijelolt);

    QVERIFY(out.stored);
    QCOMPARE(productNames(), order);
    QCOMPARE(out.target, target);
    QCOMPARE(out.kijeloltTetel, target);
    // The records moved up keep every field.
    const KeszletRekord moved = readProducts(dataRoot()).at(order.indexOf("Második"));
    QCOMPARE(moved.toBytes(), product("Második", 2, 0).toBytes());
}

// The first store leaves the new record selected as number 2. Passing that selection on puts the
// second product in front of the first, so products entered one after another this way stand in
// reverse order of entry.
void TestNewProduct::secondProductGoesBeforeTheFirstNewOne()
{
    TestEnv env;
    writeProducts(threeProducts());
    const stock::NewProductOutcome first = stock::storeNewProduct(entry("Új 1"), true, 2);
    QVERIFY(first.stored);
    const stock::NewProductOutcome second = stock::storeNewProduct(entry("Új 2"), true, first.kijeloltTetel);
    QVERIFY(second.stored);
    QCOMPARE(productNames(), (QStringList{"Első", "Új 2", "Új 1", "Második", "Harmadik"}));
    QCOMPARE(second.kijeloltTetel, 2);
}

void TestNewProduct::priceRule_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("box");
    QTest::addColumn<qint64>("raw");
    // A typed 0 is refused, but 0,5 passes the price check and is stored as 0, because only the
    // part before the comma decides. The outcome's box text becomes "0", so the form shows what
    // was stored.
    QTest::newRow("below one forint") << "0,5" << "0" << qint64(0);
    QTest::newRow("negative below one") << "-0,5" << "0" << qint64(0);
    QTest::newRow("with decimals") << "12,5" << "12,5" << qint64(125000);
    QTest::newRow("whole") << "450" << "450" << qint64(4500000);
    // The box keeps the blank as typed while the stored value is 1250, raw 12 500 000.
    QTest::newRow("grouped") << "1 250" << "1 250" << qint64(12500000);
}

// A price whose leading number reads as 0 is stored as 0, and the box says so.
void TestNewProduct::priceRule()
{
    QFETCH(QString, price);
    QFETCH(QString, box);
    QFETCH(qint64, raw);
    TestEnv env;
    int kijelolt = 0;
    const stock::NewProductOutcome out = stock::storeNewProduct(entry("Kávé", "1", price), false, kijelolt);
    QVERIFY(out.stored);
    QCOMPARE(out.priceBox, box);
    QCOMPARE(readProduct(dataRoot(), 1)->Egysegar.raw(), raw);
}

void TestNewProduct::unitList_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("new unit") << true << QStringList{"liter"} << "db" << QStringList{"liter", "db"};
    QTest::newRow("known unit") << true << QStringList{"liter", "db"} << "liter" << QStringList{"liter", "db"};
    QTest::newRow("compared trimmed") << true << QStringList{"liter"} << "  liter " << QStringList{"liter"};
    QTest::newRow("case counts") << true << QStringList{"db"} << "Db" << QStringList{"db", "Db"};
    QTest::newRow("stored trimmed") << true << QStringList{} << " pohár " << QStringList{"pohár"};
    // An empty unit counts as a unit like the others: it is added once, and the next row finds it
    // again from two blanks, since texts are trimmed before they are compared.
    QTest::newRow("empty text") << true << QStringList{"liter"} << "" << QStringList{"liter", ""};
    QTest::newRow("known empty unit") << true << QStringList{""} << "  " << QStringList{""};
    QTest::newRow("missing file") << false << QStringList{} << "db" << QStringList{"db"};
}

void TestNewProduct::unitList()
{
    QFETCH(bool, fileExists);
    QFETCH(QStringList, stored);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    TestEnv env;
    // An empty file and a missing one are separate cases. The missing-file row has no stored
    // units, so the loop below does not create the file for it.
    if (fileExists) TestEnv::writeBytes(unitsPath(), QByteArray());
    for (const QString& unit : stored) QVERIFY(appendUnit(dataRoot(), unit));

    int kijelolt = 0;
    QVERIFY(stock::storeNewProduct(entry("Sör", "5", "100", "", typed), false, kijelolt).stored);

    QCOMPARE(readUnits(dataRoot()), after);
    // readUnits returns trimmed texts, so the size is checked too: the file must hold exactly one
    // fixed-size record for each unit, with nothing left over.
    QCOMPARE(TestEnv::bytes(unitsPath()).size(), after.size() * EgysegRekord::Size);
    // The product keeps the unit as typed (read back trimmed).
    QCOMPARE(readProduct(dataRoot(), 1)->Egyseg, typed.trimmed());
}

// Whichever change to the disk fails, the product and its new unit are
// either stored whole, the product selected, or not stored at all with the
// selection unchanged; a change whose journal stayed is finished by the next
// start, as its message says.
void TestNewProduct::failingDiskStoresAllOrNothing()
{
    const QStringList stored{"Első", "Új", "Második", "Harmadik"};
    bool sawRefusal = false;
    // The loop has no fixed end, as the number of disk changes is not known here. It stops after
    // the first pass in which the store finished with fewer changes than failAt, so that nothing
    // failed.
    for (int failAt = 1;; ++failAt) {
        TestEnv env;
        writeProducts(threeProducts());
        // The unit file exists without "db", so this store has to change both files, and a failure
        // can fall between the two.
        TestEnv::writeBytes(unitsPath(), unitRecord("liter"));
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        const QByteArray unitsBefore = TestEnv::bytes(unitsPath());
        int kijelolt = 2;
        // Set up only after the files are written, so that the preparation neither fails nor uses
        // up the count of changes.
        FailingFileOps ops(failAt);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok); // asked only when the product is not stored

        const stock::NewProductOutcome out = stock::storeNewProduct(entry("Új", "5", "100", "", "db"), true, kijelolt);
        // The scripted answer is used up only if a message came, so nothing pending means the user
        // was told. Clearing then drops an answer that was not needed; last() is still read below.
        const bool told = dialogs.pending() == 0;
        dialogs.clear();

        const QString where = QStringLiteral("failing change %1").arg(failAt);
        // The journal tells the two failures apart. If it stayed, the change is only unfinished
        // and recovery has to complete it; if there is none, the files must still be as they were.
        const bool pending = productJournal(dataRoot()).exists();
        if (out.stored) {
            QVERIFY2(productNames() == stored, qPrintable(where));
            QCOMPARE(readUnits(dataRoot()), QStringList({"liter", "db"}));
            QVERIFY2(!told, qPrintable(where));
        } else if (pending) {
            QVERIFY2(told, qPrintable(where));
            QCOMPARE(dialogs.last().message.text,
                     QStringLiteral("A termék rögzítése nem fejeződött be!\r\nA program következő indításakor "
                                    "befejeződik.\r\n"));
            // Failing is switched off first, so the recovery can write as it would at the next
            // start.
            ops.failAt(0);
            QVERIFY(recoverJournals(dataRoot()));
            QVERIFY2(productNames() == stored, qPrintable(where));
            QCOMPARE(readUnits(dataRoot()), QStringList({"liter", "db"}));
        } else {
            sawRefusal = true;
            QVERIFY2(told, qPrintable(where));
            QCOMPARE(dialogs.last().message.text,
                     QStringLiteral("A készletfájl nem írható!\r\nA termék nem lett rögzítve.\r\n"));
            QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
            QVERIFY2(TestEnv::bytes(productFilePath(dataRoot())) == before, qPrintable(where));
            QVERIFY2(TestEnv::bytes(unitsPath()) == unitsBefore, qPrintable(where));
            QCOMPARE(out.kijeloltTetel, 2);
        }
        if (ops.calls() < failAt) {
            QVERIFY2(out.stored && !told, qPrintable(where));
            break;
        }
    }
    // Without this the test could pass even if no failure ever led to a refusal and that branch
    // had never been checked.
    QVERIFY(sawRefusal);
}

// The process dies, or the power fails, at every change of storing a
// product with a new unit: after the next start's recovery both are stored
// or neither is.
void TestNewProduct::productAndNewUnitAreOneChange_data()
{
    // Supplies the mode and powerLoss columns that the test fetches.
    addDyingRows();
}
void TestNewProduct::productAndNewUnitAreOneChange()
{
    QFETCH(FailingFileOps::Mode, mode);
    QFETCH(bool, powerLoss);
    const QStringList namesBefore{"Első", "Második", "Harmadik"};
    const QStringList namesAfter{"Első", "Második", "Harmadik", "Új"};
    bool sawBefore = false, sawAfter = false;
    for (int n = 1;; ++n) {
        TestEnv env;
        writeProducts(threeProducts());
        TestEnv::writeBytes(unitsPath(), unitRecord("liter"));
        // Code 0 means that the store ran to its end and reported success, DiedExitCode that it
        // was stopped at change n. Another code, such as that of a store that ended without
        // storing, fails the test.
        const int code = FailingFileOps::runDying(n, mode, powerLoss, [] {
            return stock::storeNewProduct(entry("Új", "5", "100", "", "db"), false, 0).stored;
        });
        const QString where = QStringLiteral("died at change %1").arg(n);
        QVERIFY2(code == 0 || code == FailingFileOps::DiedExitCode, qPrintable(where));
        // Runs after a completed store as well, where it must leave the result as it is.
        QVERIFY(recoverJournals(dataRoot()));
        const QStringList names = productNames();
        const QStringList units = readUnits(dataRoot());
        if (names == namesAfter) {
            QVERIFY2(units == QStringList({"liter", "db"}), qPrintable(where + u' ' + units.join(u',')));
            sawAfter = true;
        } else {
            QVERIFY2(names == namesBefore, qPrintable(where + u' ' + names.join(u',')));
            QVERIFY2(units == QStringList({"liter"}), qPrintable(where + u' ' + units.join(u',')));
            // The old names after code 0 would mean that the store reported a product which is not
            // in the file.
            QVERIFY2(code != 0, qPrintable(where));
            sawBefore = true;
        }
        if (code == 0) break;
    }
    // Seeing both states proves that the deaths fell on either side of the point from which
    // recovery completes the change instead of dropping it.
    QVERIFY(sawBefore);
    QVERIFY(sawAfter);
}

// A product file that cannot be read is never replaced by what little was read.
void TestNewProduct::unreadableProductFileIsNotReplaced()
{
    TestEnv env;
    // A folder in the file's place: its size reads as records that cannot be read.
    QVERIFY(QDir().mkpath(productFilePath(dataRoot())));
    // Where a folder reports no size it looks like an empty product file, and the failed read this
    // test needs cannot be produced.
    if (productCount(dataRoot()) == 0) QSKIP("folders have no size on this file system");
    int kijelolt = 0;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    const stock::NewProductOutcome out = stock::storeNewProduct(entry("Sör"), false, kijelolt);
    QVERIFY(!out.stored);
    QCOMPARE(dialogs.last().message.text,
             QStringLiteral("A készletfájl nem olvasható!\r\nA termék nem lett rögzítve.\r\n"));
    // The folder still being there shows that no new file was put in its place.
    QVERIFY(QFileInfo(productFilePath(dataRoot())).isDir());
    QCOMPARE(out.kijeloltTetel, 0);
}

// Runs without a GUI application, as the messages are answered by ScriptedDialogs. The moc include
// follows because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestNewProduct)
#include "tst_newproduct.moc"
