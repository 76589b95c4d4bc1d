// Supplier invoices booked as intake at the application layer: the lines
// of a typed delivery's rules, the dates, discounts, services and lines
// without a quantity, the same invoice twice, a modification and a
// cancellation, foreign currency into the cash book, and the whole change
// all or nothing when any file call fails or the process dies there.

#include "app/invoiceimport.h"
#include "app/session.h"
#include "app/startup.h"

#include "core/cashfile.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"
#include "stock/barcodes.h"

#include "support/builders.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "support/userfixture.h"

#include <QFile>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;
using invoice::LineMatch;
using invoice::MatchSource;

namespace {

QString fixture(const QString& name) { return QStringLiteral(INVOICES_DIR "/") + name; }

const QString Dreher = QStringLiteral("Dreher 0,5");
const QString Bikaver = QStringLiteral("Bikavér");
const QString Kave = QStringLiteral("Kávé szemes");
const QString Tej = QStringLiteral("Tej");
const QString Keg = QStringLiteral("Csapolt sör");

// The sheet of a venue mid-period: the beer counted (6 sold), the wine
// with an intake already typed today.
void seedSheet(const DataRoot& root)
{
    // The order of the records matters: the cancellation test writes the milk back by its
    // position, 4, counted from one. The figures agree with each other, as the bookings are
    // checked against them: the beer's 10 less 4 remaining is 6 sold, at 600 each 3600; the wine's
    // 6 opening and 5 intake make 11.
    const QList<KeszletRekord> sheet = {
        ProductBuilder(Dreher, QStringLiteral("üveg")).opening(10).total(10).remaining(4).consumption(6).unitPrice(600).value(3600).build(),
        ProductBuilder(Bikaver, QStringLiteral("üveg")).opening(6).intake(5).total(11).remaining(11).unitPrice(2500).build(),
        ProductBuilder(Kave, QStringLiteral("kg")).opening(1).total(1).remaining(1).unitPrice(9000).build(),
        ProductBuilder(Tej, QStringLiteral("l")).opening(2).total(2).remaining(2).unitPrice(500).build(),
        ProductBuilder(Keg, QStringLiteral("dl")).opening(100).total(100).remaining(40).consumption(60).unitPrice(120).value(7200).build(),
    };
    QByteArray bytes;
    for (const KeszletRekord& r : sheet) bytes += r.toBytes();
    TestEnv::writeBytes(productFilePath(root), bytes);
    // Only the beer has a barcode on file. The other products can be matched by a correction or by
    // a mapping remembered from an earlier import.
    TestEnv::writeBytes(stock::barcodeFilePath(root), stock::barcodeFileImage({{QStringLiteral("5996123456786"), Dreher}}));
}

// Names are compared trimmed, as a record's text field may come back padded. A missing product
// ends the whole run, so callers can use the record without checking it.
KeszletRekord product(const DataRoot& root, const QString& name)
{
    for (const KeszletRekord& r : readProducts(root))
        if (r.Megnevezes.trimmed() == name) return r;
    qFatal("no product %s", qPrintable(name));
}

Currency c(double v) { return cur(v); }

// The worker's choices: every line as matched, with these corrections
// (line index -> product and factor), all remembered.
app::InvoiceImportRequest request(const app::InvoicePreview& preview,
                                  const QMap<std::pair<int, int>, std::pair<QString, double>>& corrections = {},
                                  bool toCashBook = false)
{
    app::InvoiceImportRequest r;
    r.toCashBook = toCashBook;
    for (int i = 0; i < preview.items.size(); ++i) {
        const app::InvoicePreviewItem& item = preview.items.at(i);
        // Every invoice of the preview is passed on, even one marked as already imported or
        // lacking its original. The refusals tested below therefore come from the import itself
        // and not from a filter here. The position in this list is also the invoice index that the
        // line choices refer to, so none may be skipped.
        r.invoices.append(item.invoice);
        for (int l = 0; l < item.invoice.lines.size(); ++l) {
            LineMatch m = item.matches.at(l);
            // A correction is keyed by invoice index and line index, both from zero. The match is
            // worked out anew with the factor, so its quantity changes too: 2 cartons with factor
            // 24 become 48 bottles. A line with no correction keeps the match of the preview,
            // which may be none.
            if (const auto fix = corrections.find({i, l}); fix != corrections.end())
                m = *invoice::rematched(item.invoice.lines.at(l), m, fix->first, c(fix->second));
            r.lines.append({i, l, m, true});
        }
    }
    return r;
}

// A fresh data folder with a session on it. The session is built from the members above it, so it
// has to stay declared after them. Each Venue starts from the same sheet, which lets the failure
// tests compare the files of one Venue with those of another.
struct Venue {
    TestEnv env;
    ScriptedDialogs dialogs;
    FailingFileOps files;
    app::Session session{env.root(), dialogs, files, env.clock(), access::LoginState{QStringLiteral("Admin"), 1, 979}};
    Venue() { seedSheet(env.root()); }

    app::InvoicePreview preview(const QStringList& names)
    {
        QStringList paths;
        for (const QString& n : names) paths.append(fixture(n));
        return app::previewInvoices(session, paths);
    }
    // The normal invoice, the beer's carton counted as 24 bottles, the
    // wine picked by the worker.
    app::InvoiceImportOutcome bookNormal()
    {
        return app::importInvoices(session, request(preview({"normal.xml"}), {{{0, 0}, {Dreher, 24}}, {{0, 1}, {Bikaver, 1}}}));
    }
    QByteArray bytes(const QString& path) const { return TestEnv::bytes(path); }
    // The files an import may change, in a fixed order, so that comparing two lists compares the
    // whole stored state. A file added to the import's writes belongs here too, or the
    // all-or-nothing tests would not notice it left half done.
    QList<QByteArray> dataFiles() const
    {
        const DataRoot root = env.root();
        return {bytes(productFilePath(root)), bytes(invoice::importedFilePath(root)),
                bytes(invoice::mappingFilePath(root)), bytes(cashBookPath(root, CashBook::Elvitel))};
    }
};

} // namespace

class TestInvoiceImport : public QObject {
    Q_OBJECT

private slots:
    void previewMatchesAndTellsWhatItCannotRead()
    {
        Venue v;
        QFile bad(v.env.workingDir() + QStringLiteral("/rossz.xml"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // An invoice of an older schema version, otherwise empty. It has to be refused for its
        // version and not for its missing content, and it must not stop the good invoice in the
        // same batch from being previewed.
        bad.write("<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/2.0/data\"/>");
        bad.close();
        const app::InvoicePreview p = app::previewInvoices(v.session, {fixture("normal.xml"), bad.fileName()});
        QCOMPARE(p.items.size(), 1);
        QCOMPARE(p.refused.size(), 1);
        QCOMPARE(int(p.refused.at(0).kind), int(invoice::ReadProblem::Version));
        QCOMPARE(p.products.size(), 5);
        const QList<LineMatch>& m = p.items.at(0).matches;
        // The five lines of normal.xml each show a different outcome of the matching. Other tests
        // rely on these positions: 0 is the beer, 1 the wine, 2 the discount, 4 the line without a
        // quantity.
        QCOMPARE(int(m.at(0).source), int(MatchSource::Barcode)); // EAN in vonalkod.dat
        QCOMPARE(m.at(0).product, Dreher);
        QCOMPARE(int(m.at(1).source), int(MatchSource::Unmatched));
        QCOMPARE(int(m.at(2).source), int(MatchSource::Discount));
        QCOMPARE(int(m.at(3).source), int(MatchSource::NonStock));
        QCOMPARE(int(m.at(4).source), int(MatchSource::NoQuantity));
        QVERIFY(!p.items.at(0).alreadyImported);
    }

    void linesBookAsTypedIntake()
    {
        Venue v;
        const app::InvoiceImportOutcome out = v.bookNormal();
        QVERIFY2(out.booked(), qPrintable(out.message()));
        QCOMPARE(out.linesBooked, 2);
        // 2 cartons of 24: the total and the remainder grow by 48, the sale counted stays.
        const KeszletRekord beer = product(v.env.root(), Dreher);
        // The intake raises the total and the remainder alike, so their difference, the sale
        // already counted, must not move: 58 less 52 is still 6, and at 600 each the value is
        // still 3600.
        QCOMPARE(beer.Vetelezes, c(48));
        QCOMPARE(beer.Osszesen, c(58));
        QCOMPARE(beer.Maradvany, c(52));
        QCOMPARE(beer.Fogyas, c(6));
        QCOMPARE(beer.Ertek, c(3600));
        QCOMPARE(beer.NyitoKeszlet, c(10));
        // The stamp is the date from the invoice, not the day of the import: the venue's clock
        // stands in March 2026.
        QCOMPARE(oleDateToDate(beer.VetelezesDatum), QDate(2027, 1, 2));
        // The wine had 5 typed today: the invoice's 6 come on top.
        const KeszletRekord wine = product(v.env.root(), Bikaver);
        QCOMPARE(wine.Vetelezes, c(11));
        QCOMPARE(wine.Osszesen, c(17));
        QCOMPARE(wine.Maradvany, c(17));
        // Nothing else moved: not the coffee, not for the discount, the fee or the empties.
        QCOMPARE(product(v.env.root(), Kave).Maradvany, c(1));
        QCOMPARE(readProducts(v.env.root()).size(), 5);
        const QList<invoice::ImportedInvoice> imported = *invoice::readImported(v.env.root());
        QCOMPARE(imported, (QList<invoice::ImportedInvoice>{
                               {QStringLiteral("12345678"), QStringLiteral("INV-2027-001"), QDate(2027, 1, 2), 2, c(30988)}}));
        QVERIFY(!QFile::exists(cashBookPath(v.env.root(), CashBook::Elvitel))); // no tick
    }

    void choicesAreRememberedPerSupplier()
    {
        Venue v;
        QVERIFY(v.bookNormal().booked());
        const QList<invoice::Mapping> mappings = *invoice::readMappings(v.env.root());
        QVERIFY(mappings.contains(invoice::Mapping{QStringLiteral("12345678"), invoice::Mapping::Code,
                                                   QStringLiteral("OWN:BOR-01"), true, Bikaver, c(1)}));
        // A line with a code is remembered by that code, with the factor picked. The delivery fee
        // below is remembered by its description instead, as a line that is not stock, with no
        // product and factor 1.
        QVERIFY(mappings.contains(invoice::Mapping{QStringLiteral("12345678"), invoice::Mapping::Code,
                                                   QStringLiteral("EAN:5996123456786"), true, Dreher, c(24)}));
        QVERIFY(mappings.contains(invoice::Mapping{QStringLiteral("12345678"), invoice::Mapping::Description,
                                                   QStringLiteral("Szállítási díj"), false, QString(), c(1)}));
        // Read again, the lines match by the mapping with its factor.
        const app::InvoicePreview again = v.preview({"normal.xml"});
        QVERIFY(again.items.at(0).alreadyImported);
        // On the first preview this line matched by its barcode. Now the remembered mapping wins
        // over the barcode file, and it has to, since the mapping carries the factor: 2 cartons
        // come back as 48 bottles with no correction given.
        QCOMPARE(int(again.items.at(0).matches.at(0).source), int(MatchSource::Mapping));
        QCOMPARE(again.items.at(0).matches.at(0).quantity, c(48));
        QCOMPARE(again.items.at(0).matches.at(1).product, Bikaver);
    }

    void sameInvoiceTwiceIsRefusedByName_data()
    {
        QTest::addColumn<bool>("sameBatch");
        QTest::newRow("imported before") << false;
        QTest::newRow("twice in one batch") << true;
    }
    void sameInvoiceTwiceIsRefusedByName()
    {
        QFETCH(bool, sameBatch);
        Venue v;
        if (!sameBatch) QVERIFY(v.bookNormal().booked());
        // Taken after the first booking, so equality below means that the refused import added
        // nothing to it. In the row with both files in one batch nothing was booked before, and
        // the refusal of the second must keep the first out as well.
        const QList<QByteArray> before = v.dataFiles();
        // The two files hold the same invoice in different forms, so the repeat has to be
        // recognised by the invoice's own data and not by file name or content.
        const app::InvoicePreview p =
            v.preview(sameBatch ? QStringList{"normal.xml", "answer-gzip.xml"} : QStringList{"answer-gzip.xml"});
        QVERIFY(p.items.last().alreadyImported);
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, request(p));
        QCOMPARE(int(out.kind), int(app::InvoiceImportOutcome::AlreadyImported));
        QCOMPARE(out.message(), QStringLiteral("A(z) Italnagyker Kft. INV-2027-001 számlát már bevételezték; "
                                               "másodszor nem lehet."));
        QCOMPARE(v.dataFiles(), before);
    }

    void aggregateLinesBookOnTheirDeliveryDates_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<double>("intake");
        QTest::addColumn<QDate>("stamped");
        QTest::newRow("first delivery") << QList<int>{0} << 300.0 << QDate(2027, 1, 4);
        // The second delivery brings two kegs: 300 dl from the first line and 600 from the other
        // make 900. One product has one intake date, and the later delivery's stands.
        QTest::newRow("both deliveries") << QList<int>{0, 1} << 900.0 << QDate(2027, 1, 11);
    }
    void aggregateLinesBookOnTheirDeliveryDates()
    {
        QFETCH(QList<int>, lines);
        QFETCH(double, intake);
        QFETCH(QDate, stamped);
        Venue v;
        const app::InvoicePreview p = v.preview({"aggregate.xml"});
        app::InvoiceImportRequest r = request(p, {{{0, 0}, {Keg, 300}}, {{0, 1}, {Keg, 300}}}); // a 30 l keg: 300 dl
        // A line left out of the choices is not booked, though its invoice still is. This is how
        // the first row takes in one delivery of the two.
        r.lines.removeIf([&](const app::InvoiceLineChoice& ch) { return !lines.contains(ch.line); });
        QVERIFY(app::importInvoices(v.session, r).booked());
        const KeszletRekord keg = product(v.env.root(), Keg);
        QCOMPARE(keg.Vetelezes, c(intake));
        QCOMPARE(keg.Maradvany, c(40 + intake));
        QCOMPARE(oleDateToDate(keg.VetelezesDatum), stamped);
    }

    void discountAndLinesWithoutQuantityNeverBook()
    {
        Venue v;
        app::InvoiceImportRequest r = request(v.preview({"normal.xml"}));
        // Even a window that sends a product for them books nothing.
        for (app::InvoiceLineChoice& ch : r.lines) {
            ch.match.product = Kave;
            if (ch.line == 2) ch.match.quantity = c(2); // the discount's quantity
            if (ch.line == 4) ch.match.quantity.reset();
            ch.remember = false;
        }
        r.lines.removeIf([](const app::InvoiceLineChoice& ch) { return ch.line != 2 && ch.line != 4; });
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, r);
        QVERIFY(out.booked());
        // The invoice counts as booked even when none of its lines reaches the stock: booked()
        // tells of the invoice, linesBooked of the lines.
        QCOMPARE(out.linesBooked, 0);
        QCOMPARE(product(v.env.root(), Kave).Maradvany, c(1));
        QCOMPARE(product(v.env.root(), Kave).Vetelezes, c(0));
    }

    void modificationBooksOnlyTheChange()
    {
        Venue v;
        // The first booking is needed twice over: it records the original that the modification
        // refers to, and it stores the mapping by which the wine's line is recognised. Two bottles
        // back then turn an intake of 11 into 9 and a remainder of 17 into 15.
        QVERIFY(v.bookNormal().booked());
        const app::InvoicePreview p = v.preview({"modification.xml"});
        QVERIFY(!p.items.at(0).needsOriginal);
        // The wine's line matches by the mapping remembered: 2 bottles go back.
        QCOMPARE(p.items.at(0).matches.at(0).quantity, c(-2));
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, request(p));
        QVERIFY2(out.booked(), qPrintable(out.message()));
        const KeszletRekord wine = product(v.env.root(), Bikaver);
        QCOMPARE(wine.Vetelezes, c(9));
        QCOMPARE(wine.Maradvany, c(15));
        QCOMPARE(out.linesBooked, 1); // the tonic is on no sheet: left unbooked
    }

    void modificationOfAnInvoiceNeverImportedNeedsTheOriginal()
    {
        Venue v;
        const QList<QByteArray> before = v.dataFiles();
        const app::InvoicePreview p = v.preview({"modification.xml"});
        QVERIFY(p.items.at(0).needsOriginal);
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, request(p));
        QCOMPARE(int(out.kind), int(app::InvoiceImportOutcome::OriginalMissing));
        QVERIFY(out.message().contains(QStringLiteral("INV-2027-001/M1")));
        QCOMPARE(v.dataFiles(), before);
        // With the original first in the same batch it goes through.
        const app::InvoicePreview both = v.preview({"normal.xml", "modification.xml"});
        QVERIFY(!both.items.at(1).needsOriginal);
        // The wine has to be picked for both invoices, because the matches were made in the
        // preview, before any mapping was stored. The order in the batch matters as well: the
        // original comes first. The result, 5 typed plus 6 less 2, is the same 9 as with two
        // separate imports.
        QVERIFY(app::importInvoices(v.session, request(both, {{{0, 1}, {Bikaver, 1}}, {{1, 0}, {Bikaver, 1}}})).booked());
        QCOMPARE(product(v.env.root(), Bikaver).Vetelezes, c(9));
    }

    void cancellationReversesAndAsksBeforeStockGoesBelowZero_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no: nothing changes") << int(Answer::No);
        QTest::newRow("yes: reversed") << int(Answer::Yes);
    }
    void cancellationReversesAndAsksBeforeStockGoesBelowZero()
    {
        QFETCH(int, answer);
        Venue v;
        const QMap<std::pair<int, int>, std::pair<QString, double>> pick{{{0, 0}, {Kave, 1}}, {{0, 1}, {Tej, 1}}};
        QVERIFY(app::importInvoices(v.session, request(v.preview({"simplified.xml"}), pick)).booked());
        QCOMPARE(product(v.env.root(), Tej).Maradvany, c(14));
        // Most of the milk is sold before the cancellation arrives.
        KeszletRekord milk = product(v.env.root(), Tej);
        // Only the remainder is lowered. The invoice brought 12 l, from 2 to 14; with 4 left,
        // taking 12 back gives the -8 that the question must name. The coffee goes back to 1, not
        // below zero, so it is not listed.
        milk.Maradvany = c(4);
        QVERIFY(writeProduct(v.env.root(), 4, milk));
        const QList<QByteArray> before = v.dataFiles();
        // Scripted only now, since the first import has nothing to ask. The cancellation gets no
        // corrections: its lines find the coffee and the milk through the mappings which that
        // import stored.
        v.dialogs.expectMessage(Answer(answer));
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, request(v.preview({"cancellation.xml"})));
        const Asked& asked = v.dialogs.last();
        QCOMPARE(asked.message.title, QStringLiteral(" FIGYELEM "));
        QCOMPARE(asked.message.text, QStringLiteral("A számlák után nulla alá menne a készlet:\nTej: -8 l\n\nMEHET ÍGY TOVÁBB?"));
        QCOMPARE(asked.message.defaultButton, std::optional<Answer>(Answer::No));
        if (Answer(answer) == Answer::No) {
            QCOMPARE(int(out.kind), int(app::InvoiceImportOutcome::Declined));
            QCOMPARE(v.dataFiles(), before);
            return;
        }
        QVERIFY(out.booked());
        QCOMPARE(product(v.env.root(), Kave).Maradvany, c(1));
        QCOMPARE(product(v.env.root(), Kave).Vetelezes, c(0));
        QCOMPARE(product(v.env.root(), Tej).Maradvany, c(-8));
    }

    void grossTotalsGoIntoTheInvoicesBookInForints()
    {
        Venue v;
        const app::InvoicePreview p = v.preview({"foreign.xml", "simplified.xml"});
        const app::InvoiceImportOutcome out = app::importInvoices(v.session, request(p, {}, true));
        QVERIFY(out.booked());
        const CashRead book = readCashRecords(v.env.root(), CashBook::Elvitel);
        QCOMPARE(book.records.size(), 2);
        const QString today = shortDate(v.env.clock().today());
        // The entries carry the day of the booking, taken from the session's clock, and not the
        // date of the invoice. They follow the order of the batch.
        QCOMPARE(book.records.at(0).Osszeg, 39178); // 99.06 EUR as the invoice gives it in forints
        QCOMPARE(book.records.at(0).Leiras.trimmed(), QStringLiteral("Vino Import Kft., AT-7781"));
        QCOMPARE(book.records.at(0).Datum.trimmed(), today);
        QCOMPARE(book.records.at(1).Osszeg, 17488);
        QCOMPARE(book.records.at(1).Leiras.trimmed(), QStringLiteral("Pörkölő Bt., NY-0042"));
        // The Prosecco is on no sheet and was not picked: the quantity books nothing.
        QCOMPARE(out.linesBooked, 0);
    }

    void reversedTotalsStayOutOfTheInvoicesBook()
    {
        // The invoices window lists and deletes only entries above zero: a
        // cancellation's negative total there could be neither seen nor taken back.
        Venue v;
        const QMap<std::pair<int, int>, std::pair<QString, double>> pick{{{0, 0}, {Kave, 1}}, {{0, 1}, {Tej, 1}}};
        QVERIFY(app::importInvoices(v.session, request(v.preview({"simplified.xml"}), pick, true)).booked());
        // No question is scripted, as none is due: nothing was sold in between, so the milk goes
        // from 14 back to 2 and the coffee to 1. The tick is set here too, so the missing entry is
        // due to the negative total and not to the request.
        QVERIFY(app::importInvoices(v.session, request(v.preview({"cancellation.xml"}), {}, true)).booked());
        const CashRead book = readCashRecords(v.env.root(), CashBook::Elvitel);
        QCOMPARE(book.records.size(), 1);
        QCOMPARE(book.records.at(0).Osszeg, 17488);
    }

    void cashBookTickIsRemembered()
    {
        Venue v;
        QVERIFY(!app::cashBookTickRemembered(v.session));
        QVERIFY(app::rememberCashBookTick(v.session, true));
        QVERIFY(app::cashBookTickRemembered(v.session));
        // Switching the tick off again shows that its value is stored, not merely that something
        // was once written.
        QVERIFY(app::rememberCashBookTick(v.session, false));
        QVERIFY(!app::cashBookTickRemembered(v.session));
    }

    void workerWithoutTheRightIsAskedForTheMasterPassword()
    {
        Venue v;
        writeUsers({user(QStringLiteral("Admin"), 4321), user(QStringLiteral("Pista"), 12)});
        // A second session on the same folder, since the Venue's own belongs to Admin. The preview
        // below still runs in Admin's session, so the right is tested at the import alone.
        const app::Session pista(v.env.root(), v.dialogs, v.files, v.env.clock(),
                                 access::LoginState{QStringLiteral("Pista"), 2, 12});
        const QList<QByteArray> before = v.dataFiles();
        // No value stands for a password box closed without an answer. The import must then end as
        // NoRight and leave the files alone.
        v.dialogs.expectPassword(std::nullopt);
        const app::InvoiceImportOutcome out = app::importInvoices(
            pista, request(v.preview({"normal.xml"}), {{{0, 0}, {Dreher, 24}}}));
        QCOMPARE(int(out.kind), int(app::InvoiceImportOutcome::NoRight));
        QCOMPARE(v.dataFiles(), before);
    }

    void everyFailingFileCallBooksAllOrNothing_data()
    {
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::newRow("fails") << FailingFileOps::Mode::Fail;
        QTest::newRow("fails after it took effect") << FailingFileOps::Mode::FailAfterEffect;
    }
    void everyFailingFileCallBooksAllOrNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        // A run without failures gives the two permitted states. They are compared below with the
        // files of other Venues, which works because each is seeded alike and uses the same
        // request.
        QList<QByteArray> before, after;
        {
            Venue v;
            before = v.dataFiles();
            QVERIFY(app::importInvoices(v.session, bookingWithCash(v)).booked());
            after = v.dataFiles();
        }
        QVERIFY(before != after);
        bool sawFailure = false;
        // Fails the first change, then the second, and so on, each time on a fresh Venue. The loop
        // has no fixed end: once n is past the last change the import makes, nothing fails, the
        // booking succeeds and the loop stops. New writes in the import are thus covered without
        // touching the test.
        for (int n = 1;; ++n) {
            Venue v;
            const app::InvoiceImportRequest r = bookingWithCash(v);
            // Set only after the preview is done, so that the failure strikes the import. It is
            // cleared straight after it, or the recovery below could be failed as well.
            v.files.failAt(n, mode);
            const app::InvoiceImportOutcome out = app::importInvoices(v.session, r);
            v.files.failAt(0);
            const QString where = QStringLiteral("change %1").arg(n);
            if (out.booked()) {
                QVERIFY2(v.dataFiles() == after, qPrintable(where));
                // Success at the very first change would mean that the rule never struck, and the
                // test would have proved nothing.
                QVERIFY2(n > 1, "no change was ever failed");
                break;
            }
            sawFailure = true;
            QCOMPARE(int(out.kind), int(app::InvoiceImportOutcome::NotStored));
            QVERIFY(!out.message().isEmpty());
            // What a failing change left is finished or taken back by the next start.
            QVERIFY2(app::openDataFolders() != nullptr, qPrintable(where));
            const QList<QByteArray> now = v.dataFiles();
            QVERIFY2(now == before || now == after, qPrintable(where));
            // The stricter half of the promise: if the failure does not say that it may have taken
            // effect, the worker will try again, so the old state must be back exactly. Otherwise
            // either whole state is accepted.
            if (!out.failure->mayHaveTakenEffect) QVERIFY2(now == before, qPrintable(where));
        }
        QVERIFY(sawFailure);
    }

    void aDyingRunBooksAllOrNothing_data()
    {
        QTest::addColumn<FailingFileOps::Mode>("mode");
        QTest::addColumn<bool>("powerLoss");
        QTest::newRow("killed") << FailingFileOps::Mode::Die << false;
        QTest::newRow("power cut") << FailingFileOps::Mode::Die << true;
        QTest::newRow("power cut in a write") << FailingFileOps::Mode::DieTorn << true;
    }
    void aDyingRunBooksAllOrNothing()
    {
        QFETCH(FailingFileOps::Mode, mode);
        QFETCH(bool, powerLoss);
        QList<QByteArray> before, after;
        {
            Venue v;
            before = v.dataFiles();
            QVERIFY(app::importInvoices(v.session, bookingWithCash(v)).booked());
            after = v.dataFiles();
        }
        bool sawBefore = false;
        for (int n = 1;; ++n) {
            Venue v;
            // Prepared before the child starts, so that the child does the import only and the
            // count of changes belongs to it.
            const app::InvoiceImportRequest r = bookingWithCash(v);
            const int code = FailingFileOps::runDying(n, mode, powerLoss, [&] {
                // The dying file layer the child installed.
                const app::Session dying(v.env.root(), v.dialogs, fileOps(), v.env.clock(), v.session.worker());
                return app::importInvoices(dying, r).booked();
            });
            const QString where = QStringLiteral("died at change %1").arg(n);
            QVERIFY2(code == 0 || code == FailingFileOps::DiedExitCode, qPrintable(where));
            // Plays the next start in the surviving process, on the folder as the dead child left
            // it. The files are compared only after this, since a half-written change is allowed
            // until then.
            QVERIFY2(app::openDataFolders() != nullptr, qPrintable(where));
            const QList<QByteArray> now = v.dataFiles();
            // Exit code 0 means that the child lived through the whole import, so n is past its
            // last change and the loop can end.
            if (code == 0) {
                QVERIFY2(now == after, qPrintable(where));
                break;
            }
            QVERIFY2(now == before || now == after, qPrintable(where));
            sawBefore = sawBefore || now == before;
        }
        // At least one death must have left the old state. Without this the test would also pass
        // if the child never died, or if only deaths after the booking was complete were tried.
        QVERIFY(sawBefore);
    }

private:
    // Two invoices, new mappings, the totals into the cash book: every file the import writes.
    static app::InvoiceImportRequest bookingWithCash(Venue& v)
    {
        // The corrections are keyed by the order of the two files: 0 is normal.xml, 1
        // aggregate.xml. Both failure tests use this request, so it should go on touching each
        // file that dataFiles() reads; dropping the cash book, for instance, would leave its
        // writes untested.
        return request(v.preview({"normal.xml", "aggregate.xml"}),
                       {{{0, 0}, {Dreher, 24}}, {{0, 1}, {Bikaver, 1}}, {{1, 0}, {Keg, 300}}, {{1, 1}, {Keg, 300}}}, true);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceImport)
#include "tst_invoiceimport.moc"
