// The closings archive: the closings list, the four views of ListView1 and
// their labels, and the deletion of closings with its password step.

#include "support/archivefixture.h"

#include "access/access.h"
#include "closing/archivedelete.h"
#include "closing/archivelist.h"
#include "closing/archivetext.h"
#include "closing/archiveview.h"
#include "closing/closingfiles.h"
#include "core/journal.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace pultavo;
using namespace pultavo::closing;
using namespace pultavo::test;

namespace {

// Gives one column as shown, in the view's row order. The kind goes along because the same figure
// is formatted by view: a consumption of 6 is "     6,00" in a single closing and "6" in a
// turnover.
QStringList column(const ArchiveView& view, int c)
{
    QStringList out;
    for (const ProductRow& r : view.rows) out << cellText(view.kind, r, c);
    return out;
}

// File names carry month, day, hour and minute but no year, so the year is supplied here:
// Anna03012200.zar becomes 1 March 2026, 22:00.
ClosingEntry entry(const QString& name) { return entryOf(2026, name); }

// Feeds a turnover from memory, without a file. The closing is a local whose address is good only
// during add(), so the caller asks for result() later without keeping the records.
void addClosing(FullTurnover& full, const ClosingEntry& e, const QList<ZarasRekord>& records)
{
    const Closing c{e, records};
    full.add(e, &c);
}

// A closing of the first of March, as read from its file.
Closing archivedClosing(const QList<ZarasRekord>& records, const QString& name = QStringLiteral("Anna03012200.zar"))
{
    return Closing{entry(name), records};
}

// Two closings of the same three products, consumption 2, 0, 5 and 1, 4, 0.
void writeTwoClosings()
{
    writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2), sold("Bor", 0), sold("Kóla", 5)});
    writeClosing("2026", "Bela03022200.zar", {sold("Sör", 1), sold("Bor", 4), sold("Kóla", 0)});
}

// Keeps the order and the repeats of the names, since the order of the closings decides which one
// counts as the last.
QList<ClosingEntry> entries(const QStringList& names)
{
    QList<ClosingEntry> out;
    for (const QString& n : names) out << entry(n);
    return out;
}

} // namespace

// The dying rows of yearDeletionIsAllOrNothing have a Mode column, which needs the type known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(pultavo::test::FailingFileOps::Mode)

class TestArchive : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env_;

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // another's closings. The login is user 1, for whom deletions ask no password; a test about
    // other users sets its own login afterwards.
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        access::loginState() = access::LoginState{QStringLiteral("Admin"), 1, 4321};
    }
    // Runs after a failed row as well, so a login set by one row does not reach the next.
    void cleanup()
    {
        access::loginState() = access::LoginState{};
        env_.reset();
    }

    // A product is flagged when its stock changed although nothing was sold: 15 in all and 12 left
    // with consumption 0 is 3 short, 18 left is 3 over. The Shortage values go into the table as
    // int, so that type needs no declaration to Qt.
    void shortageCheck_data()
    {
        QTest::addColumn<double>("osszesen");
        QTest::addColumn<double>("maradvany");
        QTest::addColumn<double>("fogyas");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("hiany");
        QTest::newRow("shortage 15/12/0") << 15.0 << 12.0 << 0.0 << true << int(Shortage::Missing);
        QTest::newRow("surplus 15/18/0") << 15.0 << 18.0 << 0.0 << true << int(Shortage::Surplus);
        QTest::newRow("sold 15/12/3") << 15.0 << 12.0 << 3.0 << false << int(Shortage::None);
        // 15 less 3 sold would leave 12, not 5, yet the row is not flagged: with consumption above
        // zero the figures are not compared.
        QTest::newRow("sold, figures off 15/5/3") << 15.0 << 5.0 << 3.0 << false << int(Shortage::None);
        QTest::newRow("unchanged 15/15/0") << 15.0 << 15.0 << 0.0 << false << int(Shortage::None);
    }
    void shortageCheck()
    {
        QFETCH(double, osszesen);
        QFETCH(double, maradvany);
        QFETCH(double, fogyas);
        // Víz stands first as an ordinary sale, so the product under test is row 1 and the check
        // on row 0 shows that the red mark belongs to a row, not to the whole view.
        const ArchiveView v = singleView(archivedClosing({sold("Víz", 1), zar("Sör", osszesen, maradvany, fogyas)}));
        QTEST(v.rows[1].red, "red");
        QVERIFY(!v.rows[0].red);
        QTEST(int(v.shortage.value()), "hiany");
    }

    // Sör is short and Bor is over, and the label takes the later of the two. Víz follows without
    // a flag and must not reset it.
    void lastFlaggedProductNamesTheLabel()
    {
        const ArchiveView v = singleView(archivedClosing({zar("Sör", 15, 12, 0), zar("Bor", 15, 18, 0), sold("Víz", 1)}));
        QCOMPARE(v.shortage, Shortage::Surplus);
        QCOMPARE(shortageCaption(*v.shortage), QStringLiteral("Többlet!"));
        QCOMPARE(shortageCaption(Shortage::Missing), QStringLiteral("HIÁNY!"));
        QCOMPARE(periodText(*v.label2), QStringLiteral("2026.03.01."));
    }

    // Follows zeros, padding and large numbers through one closing. Zero is shown as a figure for
    // the opening and remaining stock, but as a single blank for purchases, consumption and value,
    // so a changed format in one column is not a change for the others.
    void singleViewCells()
    {
        ZarasRekord r = zar("Sör", 15, 0, 0, 350, 0, 2);
        // Sets the opening stock to zero, to show that this column prints the 0 where the
        // purchases print a blank.
        r.NyitoKeszlet = Currency();
        ZarasRekord bor = zar("Bor", 10, 4, 6, 1234567.5, 1234567.5, 2);
        bor.Vetelezes = cur(3);
        bor.VetelezesDatum = 46086; // 2026-03-05
        const ArchiveView v = singleView(archivedClosing({r, bor}));
        // Takes the cells by row and column from the one view, so text and value below speak of
        // the same records.
        const auto cell = [&](int row, int column) { return cellText(v.kind, v.rows[row], column); };
        QCOMPARE(cell(0, ColNyito), QStringLiteral("        0"));
        QCOMPARE(cell(0, ColVetelezes), QStringLiteral(" "));
        QCOMPARE(cell(0, ColDatum), QStringLiteral(" "));
        // Figures are padded on the left to nine characters: five blanks and "0,00" here, three
        // blanks and "350,00" for the price.
        QCOMPARE(cell(0, ColMarad), QStringLiteral("     0,00"));
        QCOMPARE(cell(0, ColFogyas), QStringLiteral(" "));
        QCOMPARE(cell(0, ColEgysar), QStringLiteral("   350,00"));
        QCOMPARE(cell(0, ColErtek), QStringLiteral(" "));
        QCOMPARE(cell(1, ColVetelezes), QStringLiteral("     3,00"));
        QCOMPARE(cell(1, ColDatum), QStringLiteral("2026.03.05"));
        QCOMPARE(cell(1, ColFogyas), QStringLiteral("     6,00"));
        // Twelve characters: shown as they are, without padding.
        QCOMPARE(cell(1, ColEgysar), QStringLiteral("1 234 567,50"));
        // Rec is the product's place in the closing counted from 1, so row index 1 shows 2.
        QCOMPARE(cell(1, ColRec), QStringLiteral("2"));
        // The same rows as numbers: a blank cell has no value, a shown one its figure.
        QCOMPARE(cellValue(v.kind, v.rows[0], ColNyito), std::optional<Currency>(Currency()));
        QCOMPARE(cellValue(v.kind, v.rows[0], ColVetelezes), std::nullopt);
        QCOMPARE(cellValue(v.kind, v.rows[1], ColErtek), std::optional<Currency>(cur(1234567.5)));
        QCOMPARE(v.napok, std::optional<int>(2));
        // The stock value is what is left times the price, summed: 0 × 350 + 4 × 1 234 567,50 = 4
        // 938 270. The turnover below it is shown in whole forints, 1 234 567,50 as 1 234 568.
        QCOMPARE(stockValueText(v.keszletertek.value()), QStringLiteral("4 938 270,-Ft"));
        QCOMPARE(valueText(v.ertek.value()), QStringLiteral("1 234 568,-Ft"));
    }

    // The width is nine characters: one character gets eight blanks, eight characters get one.
    // Longer text is not cut, and an empty text stays empty instead of becoming nine blanks.
    void rightAlignedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one character") << "5" << "        5";
        QTest::newRow("eight characters") << "1 234,50" << " 1 234,50";
        QTest::newRow("twelve characters unpadded") << "1 234 567,50" << "1 234 567,50";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void rightAlignedText()
    {
        QFETCH(QString, text);
        QTEST(rightAligned(text), "shown");
    }

    // Both ways of summing have to agree when the closings list the same products in the same
    // order.
    void sumsAcrossTwoClosings_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full turnover") << true;
        QTest::newRow("selected turnover") << false;
    }
    void sumsAcrossTwoClosings()
    {
        QFETCH(bool, full);
        writeTwoClosings();
        const QStringList names{"Anna03012200.zar", "Bela03022200.zar"};
        const ArchiveView v = full ? loadFull(entries(names), false, QString()) : loadSelected("2026", names);
        QCOMPARE(column(v, ColMegnevezes), QStringList({"Sör", "Bor", "Kóla"}));
        // Sör 2 + 1, Bor 0 + 4, Kóla 5 + 0. At 100 each the 12 sold make the 1 200 checked below.
        // A turnover has no opening stock to show, so that column is blank.
        QCOMPARE(column(v, ColFogyas), QStringList({"3", "4", "5"}));
        QCOMPARE(column(v, ColNyito), QStringList({" ", " ", " "}));
        QCOMPARE(v.napok, std::optional<int>(2));
        QCOMPARE(valueText(v.ertek.value()), QStringLiteral("1 200,-Ft"));
        // The last closing of the list becomes the current file, not the first.
        QCOMPARE(v.currentFile, env_->programDir() + QStringLiteral("/2026/Bela03022200.zar"));
    }

    // Bor is listed in both closings but sold in neither, so its consumption and value are blank
    // rather than 0. The period puts the later day first, as the full view does elsewhere.
    void productWithoutConsumptionIsBlank()
    {
        FullTurnover full;
        addClosing(full, entry("Anna03012200.zar"), {sold("Sör", 2), sold("Bor", 0)});
        addClosing(full, entry("Anna03022200.zar"), {sold("Sör", 1), sold("Bor", 0)});
        const ArchiveView v = full.result();
        QCOMPARE(column(v, ColFogyas), QStringList({"3", " "}));
        QCOMPARE(column(v, ColErtek), QStringList({"300,00", " "}));
        QCOMPARE(periodText(v.label2.value()), QStringLiteral("2026.03.02. - 2026.03.01."));
    }

    // Products that first turn up in a later closing go above those already listed, keeping their
    // own order among themselves: Pálinka and Gin rise over Sör and Bor, then Rum over all four.
    void productAppendedBetweenClosingsTopsFullView()
    {
        FullTurnover full;
        addClosing(full, entry("Anna03012200.zar"), {sold("Sör", 2), sold("Bor", 1)});
        addClosing(full, entry("Anna03022200.zar"), {sold("Sör", 1), sold("Bor", 1), sold("Pálinka", 4), sold("Gin", 1)});
        addClosing(full, entry("Anna03032200.zar"), {sold("Sör", 1), sold("Bor", 1), sold("Pálinka", 1), sold("Gin", 1),
                                                     sold("Rum", 7)});
        const ArchiveView v = full.result();
        QCOMPARE(column(v, ColMegnevezes), QStringList({"Rum", "Pálinka", "Gin", "Sör", "Bor"}));
        QCOMPARE(column(v, ColFogyas), QStringList({"7", "5", "2", "4", "3"}));
        // Rec keeps the place in the last closing, not the place in the view: Rum is the fifth
        // record there and stands on top here.
        QCOMPARE(column(v, ColRec), QStringList({"5", "3", "4", "1", "2"}));
    }

    // A product is known by its name wherever it stands: moved, renamed or
    // listed twice, each name keeps its own sum.
    void rowsAndSumsByName_data()
    {
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("fogyas");
        QTest::addColumn<QStringList>("rec");
        // First closing: Sör 2, Bor 1; the second sells 4 and 3 at positions 1 and 2.
        QTest::newRow("same order") << QStringList({"Sör", "Bor"}) << QStringList({"Sör", "Bor"})
                                    << QStringList({"6", "4"}) << QStringList({"1", "2"});
        // The second closing sells Bor 4 and Sör 3, so Sör has 2 + 3 and Bor 1 + 4. The rows stay
        // in the first closing's order, while Rec takes the newer places, 2 and 1.
        QTest::newRow("swapped positions") << QStringList({"Bor", "Sör"}) << QStringList({"Sör", "Bor"})
                                           << QStringList({"5", "5"}) << QStringList({"2", "1"});
        // The new name starts its own sum of 4, and Sör keeps its 2 and its old place. Two rows
        // therefore show Rec 1, so Rec does not identify a row.
        QTest::newRow("renamed product goes on top") << QStringList({"Sör 0,5", "Bor"})
                                                     << QStringList({"Sör 0,5", "Sör", "Bor"})
                                                     << QStringList({"4", "2", "4"}) << QStringList({"1", "1", "2"});
        // Both records add to the one row, 1 + 4 + 3 = 8, and Rec is the later of the two places.
        // Sör is absent from this closing and keeps its 2.
        QTest::newRow("one name twice") << QStringList({"Bor", "Bor"}) << QStringList({"Sör", "Bor"})
                                        << QStringList({"2", "8"}) << QStringList({"1", "2"});
        // Names are compared letter for letter, so "sör" is a new product beside "Sör", unlike
        // workers' names, which are matched without regard to case.
        QTest::newRow("case as stored") << QStringList({"sör", "Bor"}) << QStringList({"sör", "Sör", "Bor"})
                                        << QStringList({"4", "2", "4"}) << QStringList({"1", "1", "2"});
    }
    void rowsAndSumsByName()
    {
        QFETCH(QStringList, second);
        FullTurnover full;
        addClosing(full, entry("Anna03012200.zar"), {sold("Sör", 2), sold("Bor", 1)});
        // The quantities belong to the positions and not to the names: whatever stands first sells
        // 4, whatever stands second sells 3.
        addClosing(full, entry("Anna03022200.zar"), {sold(second[0], 4), sold(second[1], 3)});
        const ArchiveView v = full.result();
        QTEST(column(v, ColMegnevezes), "names");
        QTEST(column(v, ColFogyas), "fogyas");
        QTEST(column(v, ColRec), "rec");
    }

    // Closing 1 sells Sör 2, Kóla 4, Víz 5; Kóla is deleted; closing 2 sells
    // Sör 1, Víz 3. Víz sold 8 in every turnover, and the values of the rows
    // add up to the stored values of lbErtek. The rows: the full view in
    // the order the products appeared, the selected view in the last
    // closing's order with Kóla after it; the worker view takes the
    // closings in directory order, so only its sums are fixed.
    void deletedProductKeepsTheSumsApart_data()
    {
        // The kind goes as int, since ViewKind is not declared to Qt's meta-type system in this
        // file.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("fogyas");
        QTest::newRow("full") << int(ViewKind::Full) << QStringList({"Sör", "Kóla", "Víz"})
                              << QStringList({"3", "4", "8"});
        QTest::newRow("selected") << int(ViewKind::Selected) << QStringList({"Sör", "Víz", "Kóla"})
                                  << QStringList({"3", "8", "4"});
        // An empty order means that the row order is not checked for this view; the sums by name
        // and the totals still are.
        QTest::newRow("worker") << int(ViewKind::Worker) << QStringList() << QStringList();
    }
    void deletedProductKeepsTheSumsApart()
    {
        QFETCH(int, kind);
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2, 300), sold("Kóla", 4, 250), sold("Víz", 5, 120)});
        writeClosing("2026", "Anna03022200.zar", {sold("Sör", 1, 300), sold("Víz", 3, 120)});
        const QStringList names{"Anna03012200.zar", "Anna03022200.zar"};
        const ArchiveView v = kind == int(ViewKind::Full)       ? loadFull(entries(names), false, QString())
                       : kind == int(ViewKind::Selected) ? loadSelected("2026", names)
                                                         : loadWorker("2026", "Anna").view;
        QCOMPARE(int(v.kind), kind);
        QFETCH(QStringList, order);
        if (!order.isEmpty()) {
            QCOMPARE(column(v, ColMegnevezes), order);
            QTEST(column(v, ColFogyas), "fogyas");
        }
        // Gathered by name, so the comparison does not depend on the order of the rows. From here
        // on this map hides the helper sold(), which the closings above were built with.
        QMap<QString, QString> sold;
        for (const ProductRow& row : v.rows) sold.insert(row.name, cellText(v.kind, row, ColFogyas));
        QCOMPARE(sold, (QMap<QString, QString>{{"Sör", "3"}, {"Kóla", "4"}, {"Víz", "8"}}));
        Currency values;
        // A blank cell has no value and counts as zero. The total is 900 + 1 000 + 960 = 2 860,
        // and it must match the sum of the values stored in the closings, as no price changed
        // between them.
        for (const ProductRow& row : v.rows) values += cellValue(v.kind, row, ColErtek).value_or(Currency());
        QCOMPARE(values, cur(3 * 300 + 4 * 250 + 8 * 120));
        QCOMPARE(valueText(values), valueText(v.ertek.value()));
    }

    // A row's value is its whole consumption at the last closing's price, (2 + 3) × 350 = 1 750,
    // while the total adds what each closing stored, 600 + 1 050 = 1 650. Once a price has
    // changed, the rows no longer add up to the total.
    void lastClosingPricesAgainstStoredValues_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full") << true;
        QTest::newRow("selected") << false;
    }
    void lastClosingPricesAgainstStoredValues()
    {
        QFETCH(bool, full);
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2, 300)});
        writeClosing("2026", "Anna03022200.zar", {sold("Sör", 3, 350)});
        const QStringList names{"Anna03012200.zar", "Anna03022200.zar"};
        const ArchiveView v = full ? loadFull(entries(names), false, QString()) : loadSelected("2026", names);
        QCOMPARE(column(v, ColEgysar), QStringList({"   350,00"}));
        QCOMPARE(column(v, ColErtek), QStringList({"1 750,00"}));
        QCOMPARE(valueText(v.ertek.value()), QStringLiteral("1 650,-Ft"));
    }

    // With the filter on, a month that is empty, not a number or without closings takes nothing:
    // no rows, and an empty text for the days. March and April each find their one closing.
    void monthFilter_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("fogyas");
        QTest::addColumn<QString>("napok");
        QTest::newRow("empty month box sums nothing") << "" << QStringList() << "";
        QTest::newRow("not a number") << "márc" << QStringList() << "";
        QTest::newRow("March") << "3" << QStringList({"2"}) << "1";
        QTest::newRow("April") << "4" << QStringList({"5"}) << "1";
        QTest::newRow("May: none") << "5" << QStringList() << "";
    }
    void monthFilter()
    {
        QFETCH(QString, month);
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Anna04012200.zar", {sold("Sör", 5)});
        const QList<ClosingEntry> list = lista2Feltoltes("2026").entries;
        // The second argument switches the filter on; the other tests pass false and an empty
        // month to sum the whole list.
        const ArchiveView v = loadFull(list, true, month);
        QTEST(column(v, ColFogyas), "fogyas");
        QTEST(daysText(v.napok), "napok");
        // With no closing taken lbErtek keeps what it showed.
        QCOMPARE(v.ertek.has_value(), !v.rows.isEmpty());
    }

    // The closings are listed in the order they were made, the night's
    // closing after midnight after the day shift it follows, whatever order
    // the folder gives: "Teljes forgalom" then runs from the first made to
    // the last. A closing whose records tell no day stands by its name.
    void closingsListedInTheOrderMade()
    {
        // The helper returns the night's files in the order they were made, which the expected
        // list below takes over as it stands.
        const QStringList night = writeNightShift();
        ZarasRekord early = sold("Sör", 1);
        // Gives this closing the day its name also tells, 4 March, so it has to come before the
        // night shift that follows on the 5th.
        early.ZarasDatum = toOleDate(QDate(2026, 3, 4));
        writeClosing("2026", "Anna03040900.zar", {early});
        // Written out of order on purpose, with 7 March before 1 March, so that the order in which
        // the files were created cannot pass for the expected one.
        for (const char* name : {"Bela03071200.zar", "Kati03011200.zar", "Kati03081200.zar"})
            writeClosing("2026", name, {sold("Sör", 1)});
        const QStringList made = QStringList{"Kati03011200.zar", "Anna03040900.zar"} + night
                                 + QStringList{"Bela03071200.zar", "Kati03081200.zar"};
        const auto names = [](const QList<ClosingEntry>& entries) {
            QStringList out;
            for (const ClosingEntry& e : entries) out << e.fileName;
            return out;
        };
        const QList<ClosingEntry> list = lista2Feltoltes("2026").entries;
        QCOMPARE(names(list), made);
        // A single worker's list keeps the same order, with the two closings of the night shift
        // between those of the 1st and the 8th.
        QCOMPARE(names(workerClosings("2026", "Kati")),
                 (QStringList{"Kati03011200.zar", "Kati03052200.zar", "Kati03062200.zar", "Kati03081200.zar"}));
        const ArchiveView v = loadFull(list, false, QString());
        QVERIFY(v.label2);
        QCOMPARE(periodText(*v.label2), QStringLiteral("2026.03.08. - 2026.03.01."));
    }

    // A last closing without records holds none of the products summed
    // before it: they follow it, so the rows still add up to lbErtek.
    void zeroRecordClosingLastInLista1()
    {
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Anna03022200.zar", {});
        const ArchiveView v = loadSelected("2026", {"Anna03012200.zar", "Anna03022200.zar"});
        QCOMPARE(column(v, ColMegnevezes), QStringList({"Sör"}));
        QCOMPARE(valueText(v.ertek.value()), QStringLiteral("200,-Ft"));
        // The closing without records adds no day, so one is counted and not two. The period has a
        // value but shows ten blanks, which is neither an empty text nor a missing label.
        QCOMPARE(v.napok, std::optional<int>(1));
        QCOMPARE(periodText(v.label2.value()), QString(10, u' '));
    }

    // The selected list may name files that are gone or name one twice. A missing file is passed
    // over wherever it stands, and a repeat is not merged: 2 + 2 gives 4 and 400 Ft. An empty list
    // still shows a total of 0.
    void deletedFileInLista1AddsNothing_data()
    {
        QTest::addColumn<QStringList>("lista1");
        QTest::addColumn<QStringList>("fogyas");
        QTest::addColumn<QString>("ertek");
        QTest::newRow("deleted last") << QStringList({"Anna03012200.zar", "Nincs03022200.zar"})
                                      << QStringList({"2"}) << "200,-Ft";
        QTest::newRow("deleted first") << QStringList({"Nincs03022200.zar", "Anna03012200.zar"})
                                       << QStringList({"2"}) << "200,-Ft";
        QTest::newRow("listed twice adds twice") << QStringList({"Anna03012200.zar", "Anna03012200.zar"})
                                                 << QStringList({"4"}) << "400,-Ft";
        QTest::newRow("empty Lista1") << QStringList() << QStringList() << "0,-Ft";
        QTest::newRow("outside the folder") << QStringList({"../Anna03012200.zar"}) << QStringList() << "0,-Ft";
    }
    void deletedFileInLista1AddsNothing()
    {
        QFETCH(QStringList, lista1);
        writeClosing("2026", "Anna03012200.zar", {sold("Sör", 2)});
        // A namesake in another year's folder, with 9 sold, so that a closing read from the wrong
        // year would show in the sum.
        writeClosing("2025", "Anna03012200.zar", {sold("Sör", 9)});
        const ArchiveView v = loadSelected("2026", lista1);
        QTEST(column(v, ColFogyas), "fogyas");
        QTEST(valueText(v.ertek.value()), "ertek");
        // Reading a name that has no file must not leave an empty one behind, as opening it for
        // writing would.
        QVERIFY(!QFileInfo::exists(env_->programDir() + QStringLiteral("/2026/Nincs03022200.zar")));
    }

    // Of 600 products only the last one sells, 3 in each closing, so the 6 in the last row shows
    // that the list was neither cut short nor shifted on the way. The three turnovers are checked
    // alike.
    void noCeilingAt500Products()
    {
        QList<ZarasRekord> big;
        for (int i = 1; i <= 600; ++i) big << sold(QStringLiteral("Termék %1").arg(i), i == 600 ? 3 : 0);
        writeClosing("2026", "Anna03012200.zar", big);
        writeClosing("2026", "Anna03022200.zar", big);
        const QStringList names{"Anna03012200.zar", "Anna03022200.zar"};
        for (const ArchiveView& v : {loadFull(entries(names), false, QString()), loadSelected("2026", names),
                              loadWorker("2026", "Anna").view}) {
            QCOMPARE(v.rows.size(), 600);
            QCOMPARE(cellText(v.kind, v.rows.last(), ColFogyas), QStringLiteral("6"));
            QCOMPARE(v.rows.last().rec, 600);
        }
    }

    // An export's title says what the list sums: a worker's turnover the
    // worker and the days of the closings read (Label2 is left stale by
    // that view), the selected turnover each closing.
    void exportTitles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("summed");
        QTest::addColumn<QString>("title");
        // The later closing stands first on purpose: the selected title keeps this order, while
        // the worker's title has to sort its days.
        const QStringList two{"Esti03052207.zar", "Anna03012130.zar"};
        QTest::newRow("single") << int(ViewKind::Single) << two << "Zárás 2026.03.05.";
        QTest::newRow("full") << int(ViewKind::Full) << two << "Forgalom 2026.03.05. - 2026.03.01.";
        QTest::newRow("selected") << int(ViewKind::Selected) << two
                                  << "Kijelölt zárások forgalma: 2026.03.05. 22:07 Esti, 2026.03.01. 21:30 Anna";
        QTest::newRow("selected, none") << int(ViewKind::Selected) << QStringList() << "Kijelölt zárások forgalma";
        // The first day is taken from the second closing in the list, 10 January, and the last
        // from the first one, 5 March, so the span is sought among all three and not read off the
        // ends.
        QTest::newRow("worker") << int(ViewKind::Worker) << QStringList{"Esti03052207.zar", "Esti01102200.zar", "Esti02012200.zar"}
                                << "Forgalom – Esti, 2026.01.10. – 2026.03.05.";
        QTest::newRow("worker, one day") << int(ViewKind::Worker) << QStringList{"Esti03052207.zar"}
                                         << "Forgalom – Esti, 2026.03.05.";
        QTest::newRow("worker, no closing") << int(ViewKind::Worker) << QStringList() << "Forgalom – Esti";
    }
    void exportTitles()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, summed);
        // Filled in by hand in place of a loaded view. The single and full titles come from
        // label2, the other two from the closings passed in, so each row shows which source its
        // kind uses.
        Shown shown;
        shown.year = 2026;
        shown.kind = ViewKind(kind);
        // What Label2 shows: the last single or full view's period.
        if (shown.kind == ViewKind::Single) shown.label2 = Period{Period::Kind::Closing, entry("Esti03052207.zar"), std::nullopt};
        else shown.label2 = Period{Period::Kind::Range, entry("Anna03012130.zar"), entry("Esti03052207.zar")};
        // The worker's name is handed over for each kind, though only the worker's turnover puts
        // it in the title on its own account.
        QTEST(exportTitle(shown, entries(summed), QStringLiteral("Esti")), "title");
    }

    // The name has to match in full, so "Esti" does not bring in Estike's closing. Blanks around
    // it and the case of its letters make no difference, as " ESTI " shows.
    void workerTurnoverTakesOnlyThatWorker_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QStringList>("lista1");
        QTest::addColumn<QString>("fogyas");
        QTest::newRow("Esti, not Estike") << "Esti" << QStringList({"Esti03012200.zar"}) << "2";
        QTest::newRow("upper case") << " ESTI " << QStringList({"Esti03012200.zar"}) << "2";
        QTest::newRow("Estike") << "Estike" << QStringList({"Estike03022200.zar"}) << "5";
        QTest::newRow("nobody") << "Zoli" << QStringList() << "";
    }
    void workerTurnoverTakesOnlyThatWorker()
    {
        QFETCH(QString, worker);
        writeClosing("2026", "Esti03012200.zar", {sold("Sör", 2)});
        writeClosing("2026", "Estike03022200.zar", {sold("Sör", 5)});
        const WorkerView w = loadWorker("2026", worker);
        QTEST(w.lista1, "lista1");
        QFETCH(QString, fogyas);
        QCOMPARE(column(w.view, ColFogyas), fogyas.isEmpty() ? QStringList() : QStringList({fogyas}));
        // This view sets no period, so whoever shows it has to leave the old label or work out the
        // days from the closings.
        QVERIFY(!w.view.label2);
        // With no closing found the total is a real 0, unlike the filtered full view, where it has
        // no value at all.
        if (w.lista1.isEmpty()) QCOMPARE(valueText(w.view.ertek.value()), QStringLiteral("0,-Ft"));
    }

    // A proper year without a folder is an empty list, not a failure; a text that is no year is a
    // failure. "../." and "/tmp" are four characters long, so the length alone does not make a
    // year.
    void closingsListAndYearText_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("failed");
        QTest::newRow("2011 lists folder 2011") << "2011" << 1 << false;
        QTest::newRow("year without folder") << "2013" << 0 << false;
        QTest::newRow("three digits") << "201" << 0 << true;
        QTest::newRow("climbing out") << "../." << 0 << true;
        QTest::newRow("absolute") << "/tmp" << 0 << true;
    }
    void closingsListAndYearText()
    {
        QFETCH(QString, year);
        writeClosing("2011", "Esti Bar03052207.zar", {sold("Sör", 1)});
        writeClosing("2012", "Anna03052207.zar", {sold("Sör", 1)});
        const ClosingsList list = lista2Feltoltes(year);
        QTEST(int(list.entries.size()), "count");
        QTEST(list.failed, "failed");
        // Holds for each row, the proper year 2011 included: a closing's name may not lead into
        // another year's folder, even though the file it points to exists.
        QVERIFY(!closingPath(year, "../2012/Anna03052207.zar"));
        if (list.entries.size() == 1) {
            const ClosingEntry& e = list.entries[0];
            // The worker's name contains a blank and still parts cleanly from the eight digits: 03
            // 05 22 07 is 5 March, 22:07, with the year taken from the folder.
            QCOMPARE(e, (ClosingEntry{2011, "Esti Bar03052207.zar", "Esti Bar", "03052207"}));
            QCOMPARE(dateText(e), QStringLiteral("2011.03.05."));
            QCOMPARE(e.date(), std::optional<QDate>(QDate(2011, 3, 5)));
            QCOMPARE(e.time(), std::optional<QTime>(QTime(22, 7)));
        }
    }

    // The date and time a file name gives, where its digits make them.
    void entryFromFileName_data()
    {
        // Invalid dates and times stand for "none" in the table. The year is 2012, a leap year, so
        // 29 February is a date.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("month"); // 0: none
        QTest::newRow("as the closing writes it") << "Csapos03052207.zar" << QDate(2012, 3, 5) << QTime(22, 7) << 3;
        QTest::newRow("29 February of a leap year") << "Anna02292359.zar" << QDate(2012, 2, 29) << QTime(23, 59) << 2;
        // Date, time and month are worked out apart from each other: the impossible day leaves the
        // time 08:00 and the month 2 standing, so a month filter still finds such a closing.
        QTest::newRow("no 30 February") << "Anna02300800.zar" << QDate() << QTime(8, 0) << 2;
        QTest::newRow("no hour 24") << "Anna03052400.zar" << QDate(2012, 3, 5) << QTime() << 3;
        QTest::newRow("other form: space to the digits") << "Esti Bar0305.zar" << QDate() << QTime() << 0;
        QTest::newRow("no digits") << "Anna.zar" << QDate() << QTime() << 0;
    }
    void entryFromFileName()
    {
        QFETCH(QString, file);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(int, month);
        const ClosingEntry e = entryOf(2012, file);
        // value_or turns a missing part into the invalid date, invalid time or 0 of the table, so
        // one comparison serves both cases.
        QCOMPARE(e.date().value_or(QDate()), date);
        QCOMPARE(e.time().value_or(QTime()), time);
        QCOMPARE(e.month().value_or(0), month);
        QCOMPARE(inMonth(e, QStringLiteral("3")), month == 3);
        // The text shown has to be the one that parseClosingName gives, also for names in the
        // other form, where date() has no value.
        QCOMPARE(dateText(e), closing::parseClosingName(file, QStringLiteral("2012")).datum);
    }

    void startUpMakesAFolderItCannotList()
    {
        // A file where the year's folder should be: listing fails, the
        // folder cannot be made, and the start-up says the list failed.
        TestEnv::writeBytes(env_->programDir() + QStringLiteral("/2026"), "x");
        QVERIFY(startUpList("2026").failed);
        QFile::remove(env_->programDir() + QStringLiteral("/2026"));
        // With the obstacle gone the folder can be made, so the list is empty but not failed.
        const ClosingsList ok = startUpList("2026");
        QVERIFY(!ok.failed);
        QVERIFY(ok.entries.isEmpty());
    }

    // "asked" means that the question about the deletion is reached. The administrator comes to it
    // directly, another user only with the master password; a cancelled or wrong password ends the
    // command before it.
    void deletionPasswordStep_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QVariant>("password"); // invalid: cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("administrator, no prompt") << 1 << QVariant() << true << true;
        QTest::newRow("user cancels") << 2 << QVariant() << false << false;
        QTest::newRow("user gives wrong password") << 2 << QVariant(QStringLiteral("1")) << false << false;
        QTest::newRow("user gives master password") << 2 << QVariant(QStringLiteral("4321")) << true << true;
    }
    void deletionPasswordStep()
    {
        QFETCH(int, user);
        QFETCH(QVariant, password);
        QFETCH(bool, asked);
        QFETCH(bool, deleted);
        writeUsers({"Admin", "Juli"});
        access::loginState() = access::LoginState{QStringLiteral("Juli"), std::int16_t(user), 11};
        // Both commands run in one login, the single deletion and then the year's. The prompt is
        // scripted anew for each, so a password accepted for the first must not carry over to the
        // second.
        for (const bool year : {false, true}) {
            const QString file = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 1)});
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The file's time differs from its name, which says 1 March, 22:00. The question below
            // has to show 5 March, 22:07, so it takes the time of the file and leaves off the
            // seconds.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(22, 7, 41)), QFileDevice::FileModificationTime));
            f.close();
            ScriptedDialogs d;
            // The answers are scripted in the order the dialogs come: the password, the message
            // about a wrong one, then the question, each only where the row reaches it.
            if (user != 1) d.expectPassword(password.isValid() ? std::optional<QString>(password.toString()) : std::nullopt);
            if (password.isValid() && password.toString() == u"1") d.expectMessage(Answer::Ok);
            if (asked) d.expectMessage(Answer::Yes);
            const DeleteOutcome out = year ? deleteYear("2026") : deleteCurrent(file);
            QCOMPARE(out.refill, deleted);
            QCOMPARE(QFileInfo::exists(file), !deleted);
            if (user != 1) QCOMPARE(d.asked().first().title, QStringLiteral("Jelszó kérés Törléshez"));
            // The first dialog is the password prompt, so the message about the wrong password is
            // the second, at index 1.
            if (password.isValid() && password.toString() == u"1") {
                QCOMPARE(d.asked().at(1).message.text, QStringLiteral("Érvénytelen jelszó, próbáld újra!"));
                QCOMPARE(d.asked().at(1).message.title, QStringLiteral("HIBA!"));
            }
            if (asked) {
                const MessageRequest& q = d.last().message;
                QCOMPARE(q.title, QStringLiteral(" ZÁRÁS TÖRLÉSE"));
                QCOMPARE(q.buttons, Buttons::YesNo);
                QCOMPARE(q.icon, Icon::Question);
                QCOMPARE(q.text, year ? QStringLiteral("   Biztos hogy TÖRLÖD az\r\nÖSSZES zárást  \r\n2026. évben?")
                                      : QStringLiteral("   Biztos hogy TÖRLÖD a(z)\r\n \r\n2026.03.05 22:07 -i    zárást? \r\n"));
            }
            // An accepted password opens this one command only.
            if (user != 1 && password.isValid()) QCOMPARE(access::promptState().JelszoEredmeny, std::int16_t(access::Hibas));
        }
    }

    void answeringNoDeletesNothing()
    {
        const QString file = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 1)});
        ScriptedDialogs d;
        // One answer for each command: as the administrator is logged in, the question is the
        // first dialog both times.
        d.expectMessage(Answer::No).expectMessage(Answer::No);
        QVERIFY(!deleteCurrent(file).refill);
        QVERIFY(!deleteYear("2026").refill);
        QVERIFY(QFileInfo::exists(file));
    }

    // A path without a file and an empty path both end the command before the question, and the
    // list is not to be refilled.
    void deletingAGoneFileStopsAfterThePassword()
    {
        ScriptedDialogs d; // no question at all
        QVERIFY(!deleteCurrent(env_->programDir() + QStringLiteral("/2026/Nincs03012200.zar")).refill);
        QVERIFY(!deleteCurrent(QString()).refill);
    }

    void aFileThatCannotBeDeletedStaysAndIsReported()
    {
        const QString a = writeClosing("2026", "Anna03012200.zar", {sold("Sör", 1)});
        const QString b = writeClosing("2026", "Bela03012200.zar", {sold("Sör", 1)});
        // The single deletion runs first and fails, which leaves both files for the year's
        // deletion. That one fails on its first file and removes the other, so one is left in the
        // end.
        for (const bool year : {false, true}) {
            ScriptedDialogs d;
            d.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
            // The first closing file's removal fails.
            int removals = 0;
            // The counter starts again in each pass and rises only for .zar files, since the path
            // is tested before it is increased. Removals of other files go through without being
            // counted.
            FailingFileOps failing([&removals](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
                if (call.operation == QLatin1String("remove") && call.path.endsWith(QLatin1String(".zar"))
                    && ++removals == 1)
                    return FailingFileOps::Mode::Fail;
                return std::nullopt;
            });
            // refill is true even where the file stayed: it asks for the list to be read again and
            // does not say that the deletion succeeded.
            QVERIFY((year ? deleteYear("2026") : deleteCurrent(a)).refill);
            QCOMPARE(d.last().message.title, QStringLiteral("! HIBA !"));
            QVERIFY(d.last().message.text.contains(QStringLiteral("nem sikerült")));
        }
        // The year's deletion went on past the file it could not delete.
        QCOMPARE(int(QFileInfo::exists(a)) + int(QFileInfo::exists(b)), 1);
    }

    // The process dies (or the power fails) at every change of a year's
    // deletion: after the next start's recovery the year has all its
    // closings or none, and a deletion finished at the start is announced.
    void yearDeletionIsAllOrNothing_data()
    {
        // The rows are shared with other tests and bring the two columns fetched below, the way of
        // dying and whether the power fails.
        addDyingRows();
    }
    void yearDeletionIsAllOrNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, powerLoss);
        const QString year = env_->programDir() + QStringLiteral("/2026");
        const QStringList names{"Anna03012200.zar", "Bela03022200.zar", "Cili03032200.zar"};
        // sawNone and sawAll count deleted closings, not remaining ones: sawNone is set when all
        // three files are still there, sawAll when they are gone.
        bool sawNone = false, sawAll = false, sawFinished = false;
        // Each round dies one change later than the round before. The loop has no bound of its own
        // and ends when the deletion gets through without dying, that is when runDying returns 0.
        for (int n = 1;; ++n) {
            // Each round starts from the same three closings, with nothing left over from the last
            // death. In the first round the folder is not there yet, which removeRecursively also
            // counts as success.
            QVERIFY(QDir(year).removeRecursively());
            for (const QString& name : names) writeClosing("2026", name, {sold("Sör", 1)});
            const int code = FailingFileOps::runDying(n, mode, powerLoss, [] {
                ScriptedDialogs d;
                d.expectMessage(Answer::Yes);
                const bool refilled = deleteYear("2026").refill;
                d.clear();
                return refilled;
            });
            const QString where = QStringLiteral("died at change %1").arg(n);
            // An exit code other than these two would mean that the deletion went wrong by itself,
            // not through the death that was arranged.
            QVERIFY2(code == 0 || code == FailingFileOps::DiedExitCode, qPrintable(where));
            // The next start.
            const QStringList finished = finishYearDeletions(dataRoot());
            QVERIFY(recoverJournals(dataRoot()));
            const QStringList left = QDir(year).entryList(QDir::Files);
            if (code == 0) {
                QVERIFY2(left.isEmpty(), qPrintable(where + u' ' + left.join(u' ')));
                break;
            }
            // entryList sorts by name, as names is sorted, so the lists compare directly. One
            // closing missing fails this, and so does a stray file left beside them.
            QVERIFY2(left.isEmpty() || left == names, qPrintable(where + u' ' + left.join(u' ')));
            // Only a recorded deletion is finished, and only then announced.
            if (left == names) QVERIFY2(finished.isEmpty(), qPrintable(where));
            else QVERIFY2(finished.isEmpty() || finished == QStringList{"2026"}, qPrintable(where));
            sawFinished = sawFinished || !finished.isEmpty();
            (left.isEmpty() ? sawAll : sawNone) = true;
            QVERIFY2(!QFileInfo::exists(year + QStringLiteral("/torles.lista")), qPrintable(where));
        }
        // Without these three the test could pass on nothing: if the deletion never died, the loop
        // would end in its first round. Deaths must have been seen before the point of no return,
        // after it, and with a deletion finished at the start.
        QVERIFY(sawFinished);
        QVERIFY(sawNone);
        QVERIFY(sawAll);
    }

    // Takes the closings of the year asked for, the one without records included, and leaves the
    // foreign file, the folder itself and the year 2012.
    void deleteAllOfAnotherYear()
    {
        writeClosing("2011", "Anna03012200.zar", {sold("Sör", 1)});
        writeClosing("2011", "Bela03012200.zar", {});
        TestEnv::writeBytes(env_->programDir() + QStringLiteral("/2011/jegyzet.txt"), "x");
        writeClosing("2012", "Anna03012200.zar", {sold("Sör", 1)});
        ScriptedDialogs d;
        d.expectMessage(Answer::Yes);
        QVERIFY(deleteYear("2011").refill);
        QVERIFY(d.last().message.text.endsWith(QStringLiteral("\r\n2011. évben?")));
        QVERIFY(QFileInfo(env_->programDir() + QStringLiteral("/2011")).isDir());
        QCOMPARE(QDir(env_->programDir() + QStringLiteral("/2011")).entryList(QDir::Files), QStringList({"jegyzet.txt"}));
        QCOMPARE(lista2Feltoltes("2012").entries.size(), 1);
    }
};

// A QCoreApplication is enough, as the dialogs are scripted; the tests need no display.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
