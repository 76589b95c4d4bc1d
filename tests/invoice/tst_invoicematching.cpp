// The matching of invoice lines to the sheet's products and the two side
// files it keeps: their records to the byte, the key a line is remembered
// by, and the order of the matching.

#include "invoice/matching.h"
#include "invoice/sidefiles.h"

#include "core/oledate.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

using namespace pultavo;
using namespace pultavo::invoice;
using namespace pultavo::test;

namespace {

// The result is dereferenced unchecked, so the value has to be one that fromDouble accepts.
Currency units(double v) { return *Currency::fromDouble(v); }

// A quantity of nullopt leaves the field unset, which is a different input from 0. The default
// price is positive because a negative one turns the line into a discount.
InvoiceLine line(QList<ProductCode> codes, std::optional<double> quantity, double price = 100,
                 LineNature nature = LineNature::Product, const QString& description = QStringLiteral("Áru"))
{
    InvoiceLine l;
    l.codes = std::move(codes);
    if (quantity) l.quantity = units(*quantity);
    l.unitPrice = units(price);
    l.nature = nature;
    l.description = description;
    return l;
}

Invoice from(const QString& taxNumber)
{
    Invoice inv;
    inv.supplierTaxNumber = taxNumber;
    return inv;
}

// The data the matching rows rely on. One barcode leads to a product on the sheet and the other to
// one that is not there. The mappings all belong to supplier 12345678, and the last one names a
// product missing from the list, so both ways of finding a product can end in nothing.
MatchContext venue()
{
    MatchContext c;
    c.products = {QStringLiteral("Dreher 0,5"), QStringLiteral("Bikavér"), QStringLiteral("Csapolt sör")};
    c.barcodes = {{QStringLiteral("5996123456786"), QStringLiteral("Dreher 0,5")},
                  {QStringLiteral("4006381333931"), QStringLiteral("Törölt termék")}};
    c.mappings = {
        {QStringLiteral("12345678"), Mapping::Code, QStringLiteral("OWN:KEG30"), true, QStringLiteral("Csapolt sör"),
         units(300)},
        {QStringLiteral("12345678"), Mapping::Code, QStringLiteral("EAN:5996123456786"), true,
         QStringLiteral("Dreher 0,5"), units(24)},
        {QStringLiteral("12345678"), Mapping::Description, QStringLiteral("Betétdíj rekesz"), false, QString(),
         units(1)},
        {QStringLiteral("12345678"), Mapping::Code, QStringLiteral("OWN:GONE"), true, QStringLiteral("Régi bor"),
         units(1)},
    };
    return c;
}

} // namespace

// Lets the two types be stored as columns of test data. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(pultavo::invoice::InvoiceLine)
Q_DECLARE_METATYPE(pultavo::invoice::ProductCode)

class TestInvoiceMatching : public QObject {
    Q_OBJECT

private slots:
    // Fixes the layout on disk: the tax number at 0, the letter of the kind at 8, the key from 9
    // in 50 bytes, the stock letter at 59, the product from 60 and the factor from 90. Moving a
    // field would make files already written unreadable.
    void mappingRecordToTheByte()
    {
        const Mapping m{QStringLiteral("12345678"), Mapping::Description, QStringLiteral("Szőlőlé 1 l"), true,
                        QStringLiteral("Szőlőlé"), units(10)};
        const QByteArray bytes = m.toBytes();
        QCOMPARE(bytes.size(), Mapping::Size);
        QCOMPARE(bytes.left(8), QByteArray("12345678"));
        QCOMPARE(bytes.at(8), 'L');
        // One byte for each character gives 11 bytes, where UTF-8 would take more and push the
        // later offsets on. A hex escape in C++ runs on over any hex digit that follows; here an
        // "l" or a blank ends it.
        QCOMPARE(bytes.mid(9, 11), QByteArray("Sz\xF5l\xF5l\xE9 1 l")); // code page 1250
        // The key starts at 9 and its 11 bytes end before 20, so 39 blanks fill the field up to
        // the letter at 59.
        QCOMPARE(bytes.mid(20, 39), QByteArray(39, ' '));
        QCOMPARE(bytes.at(59), 'T');
        QCOMPARE(bytes.mid(60, 7), QByteArray("Sz\xF5l\xF5l\xE9"));
        // The factor is stored as its raw scaled integer: 10 × 10 000 = 100 000.
        QCOMPARE(qFromLittleEndian<qint64>(bytes.constData() + 90), qint64(100000));
        // Equality also shows that the padding blanks are taken off again on reading.
        QCOMPARE(Mapping::fromBytes(bytes.constData()), m);
        // The product name and the factor stay filled in, and the round trip must give them back
        // even for a record marked as not stock.
        Mapping nonStock = m;
        nonStock.stock = false;
        QCOMPARE(nonStock.toBytes().at(59), 'N');
        QCOMPARE(Mapping::fromBytes(nonStock.toBytes().constData()), nonStock);
    }

    // The invoice number fills 50 bytes from 8 to 57, the date follows as a double at 58, a 32-bit
    // integer at 66 and the raw gross amount at 70, here 30 988 × 10 000 = 309 880 000.
    void importedRecordToTheByte()
    {
        const ImportedInvoice r{QStringLiteral("12345678"), QStringLiteral("INV-2027-001"), QDate(2027, 1, 2), 3,
                                units(30988)};
        const QByteArray bytes = r.toBytes();
        QCOMPARE(bytes.size(), ImportedInvoice::Size);
        QCOMPARE(bytes.mid(8, 12), QByteArray("INV-2027-001"));
        double ole;
        // Copied out byte by byte because offset 58 is not aligned for a double.
        std::memcpy(&ole, bytes.constData() + 58, 8);
        QCOMPARE(ole, toOleDate(QDate(2027, 1, 2)));
        QCOMPARE(qFromLittleEndian<std::int32_t>(bytes.constData() + 66), 3);
        QCOMPARE(qFromLittleEndian<qint64>(bytes.constData() + 70), qint64(309880000));
        QCOMPARE(ImportedInvoice::fromBytes(bytes.constData()), r);
    }

    void sideFilesReadWholeRecordsAndAreNotMadeByReading()
    {
        TestEnv env;
        // A missing file reads as an empty list and is no error. The next check makes sure that
        // reading did not create it.
        QVERIFY(readMappings(env.root())->isEmpty());
        QVERIFY(!QFile::exists(mappingFilePath(env.root())));
        const ImportedInvoice a{QStringLiteral("12345678"), QStringLiteral("A-1"), QDate(2027, 1, 2), 1, units(5)};
        // Ten stray bytes after one whole record are less than a record, so the reader has to
        // return the first one and drop the tail.
        TestEnv::writeBytes(importedFilePath(env.root()), a.toBytes() + QByteArray(10, 'x'));
        const FileResult<QList<ImportedInvoice>> imported = readImported(env.root());
        QVERIFY(imported.ok());
        QCOMPARE(*imported, QList<ImportedInvoice>{a});
        QVERIFY(isImported(*imported, QStringLiteral("12345678"), QStringLiteral("A-1")));
        // An invoice is known by supplier and number together, since two suppliers may both issue
        // an A-1.
        QVERIFY(!isImported(*imported, QStringLiteral("87654321"), QStringLiteral("A-1")));
    }

    void lineKey_data()
    {
        QTest::addColumn<QList<ProductCode>>("codes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        // The code that should win stands second in this row and in the two after it, so taking
        // the first code of the list would fail.
        QTest::newRow("own code before EAN") << QList<ProductCode>{{"EAN", "5996123456786"}, {"OWN", "B1"}}
                                             << int(Mapping::Code) << "OWN:B1";
        QTest::newRow("EAN before a customs class") << QList<ProductCode>{{"VTSZ", "2203"}, {"EAN", "5996123456786"}}
                                                    << int(Mapping::Code) << "EAN:5996123456786";
        QTest::newRow("another article code") << QList<ProductCode>{{"VTSZ", "2203"}, {"CUSTOM", "X9"}}
                                              << int(Mapping::Code) << "CUSTOM:X9";
        // The customs class is passed over as if the line had no code, so the line is remembered
        // by its description.
        QTest::newRow("a customs class only: the description")
            << QList<ProductCode>{{"VTSZ", "2203"}} << int(Mapping::Description) << "Sör  hordó";
        QTest::newRow("no code: the description") << QList<ProductCode>{} << int(Mapping::Description) << "Sör  hordó";
    }
    void lineKey()
    {
        QFETCH(QList<ProductCode>, codes);
        QFETCH(int, kind);
        QFETCH(QString, key);
        InvoiceLine l = line(codes, 1);
        l.description = QStringLiteral("  Sör  hordó ");
        // The namespace is needed because this test method has the same name and would hide the
        // function.
        const auto [k, text] = invoice::lineKey(l);
        QCOMPARE(int(k), kind);
        // The description is kept with its blanks made single.
        QCOMPARE(text, kind == Mapping::Description ? QStringLiteral("Sör hordó") : key);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<InvoiceLine>("line");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("product");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("quantity"); // -1: none
        QTest::addColumn<bool>("books");
        const QString ours = QStringLiteral("12345678");
        // The barcode table knows this EAN too, but it would give a factor of 1 and a quantity of
        // 2. The expected 2 × 24 = 48 shows that the supplier's mapping is asked first.
        QTest::newRow("mapping with a factor: 1 carton = 24") << ours << line({{"EAN", "5996123456786"}}, 2)
                                                              << int(MatchSource::Mapping) << "Dreher 0,5" << 24.0
                                                              << 48.0 << true;
        // 0.5 × 300 = 150, so a broken quantity is multiplied as it stands and not rounded first.
        QTest::newRow("30 l keg: 0.1 hl = 300 dl, own code") << ours << line({{"OWN", "KEG30"}}, 0.5)
                                                             << int(MatchSource::Mapping) << "Csapolt sör" << 300.0
                                                             << 150.0 << true;
        // Supplier 99999999 has no mapping, so the same EAN falls through to the barcode table
        // with factor 1.
        QTest::newRow("another supplier: the barcode") << QStringLiteral("99999999")
                                                       << line({{"EAN", "5996123456786"}}, 2)
                                                       << int(MatchSource::Barcode) << "Dreher 0,5" << 1.0 << 2.0
                                                       << true;
        // The barcode is found, but its product is not on the sheet. The line stays unmatched and
        // books nothing, though it keeps its quantity of 2 for a later choice.
        QTest::newRow("barcode of a product not on the sheet") << ours << line({{"EAN", "4006381333931"}}, 2)
                                                               << int(MatchSource::Unmatched) << "" << 1.0 << 2.0
                                                               << false;
        // The mapping for OWN:GONE exists but names a product no longer listed, so neither its
        // product nor its factor is taken over.
        QTest::newRow("mapped product gone: the worker picks") << ours << line({{"OWN", "GONE"}}, 3)
                                                               << int(MatchSource::Unmatched) << "" << 1.0 << 3.0
                                                               << false;
        // The line has two blanks inside the description and the mapping has one; they meet
        // because the key is made with single blanks.
        QTest::newRow("mapped as nem készletáru by description")
            << ours << line({}, 2, 1500, LineNature::Product, QStringLiteral("Betétdíj  rekesz"))
            << int(MatchSource::NonStock) << "" << 1.0 << -1.0 << false;
        QTest::newRow("service line") << ours << line({}, 1, 2000, LineNature::Service) << int(MatchSource::NonStock)
                                      << "" << 1.0 << -1.0 << false;
        QTest::newRow("other line") << ours << line({{"OWN", "X"}}, 1, 2000, LineNature::Other)
                                    << int(MatchSource::NonStock) << "" << 1.0 << -1.0 << false;
        // The EAN has a mapping to a product on the sheet, yet the negative price decides first
        // and nothing is booked.
        QTest::newRow("discount: negative price") << ours << line({{"EAN", "5996123456786"}}, 2, -500)
                                                  << int(MatchSource::Discount) << "" << 1.0 << -1.0 << false;
        // Zero and a missing quantity end the same way, again before the mapping of this EAN is
        // used.
        QTest::newRow("zero quantity") << ours << line({{"EAN", "5996123456786"}}, 0) << int(MatchSource::NoQuantity)
                                       << "" << 1.0 << -1.0 << false;
        QTest::newRow("no quantity") << ours << line({{"EAN", "5996123456786"}}, std::nullopt)
                                     << int(MatchSource::NoQuantity) << "" << 1.0 << -1.0 << false;
        // A negative quantity at a positive price is a return of goods: -1 × 24 = -24 is booked,
        // and the line is not taken for a discount.
        QTest::newRow("a reversal books negative") << ours << line({{"EAN", "5996123456786"}}, -1)
                                                   << int(MatchSource::Mapping) << "Dreher 0,5" << 24.0 << -24.0
                                                   << true;
    }
    void matching()
    {
        QFETCH(QString, supplier);
        // From here on this name hides the helper function line() in the method.
        QFETCH(InvoiceLine, line);
        QFETCH(int, source);
        QFETCH(QString, product);
        QFETCH(double, factor);
        QFETCH(double, quantity);
        QFETCH(bool, books);
        const LineMatch m = matchLine(venue(), from(supplier), line);
        QCOMPARE(int(m.source), source);
        QCOMPARE(m.product, product);
        QCOMPARE(m.factor, units(factor));
        // The value -1 stands for no quantity, so no row may expect a real quantity of -1.
        // Comparing the doubles directly works because -1 is represented exactly.
        if (quantity == -1.0) QVERIFY(!m.quantity);
        else QCOMPARE(m.quantity, units(quantity));
        QCOMPARE(m.books(), books);
    }

    void correctionFollowsTheFactor()
    {
        const InvoiceLine l = line({{"OWN", "NEW"}}, 2);
        const LineMatch unmatched = matchLine(venue(), from(QStringLiteral("12345678")), l);
        // The booked quantity is worked out anew from the line with the chosen factor: 2 × 6 = 12.
        const std::optional<LineMatch> picked = rematched(l, unmatched, QStringLiteral("Bikavér"), units(6));
        QVERIFY(picked);
        QCOMPARE(int(picked->source), int(MatchSource::Chosen));
        QCOMPARE(picked->quantity, units(12));
        QVERIFY(picked->books());
        // An empty product name is the worker's way of saying that the line is not stock. It has
        // to undo an earlier choice as well, which is why this starts from the picked match.
        const std::optional<LineMatch> none = rematched(l, *picked, QString(), units(1));
        QCOMPARE(int(none->source), int(MatchSource::NonStock));
        QVERIFY(!none->books());
        // Twice the largest raw value does not fit in 64 bits. The correction is then refused with
        // an empty optional, and no wrapped quantity comes back.
        QVERIFY(!rematched(l, unmatched, QStringLiteral("Bikavér"), Currency::fromRaw(INT64_MAX)));
    }

    void remembering()
    {
        const Mapping first{QStringLiteral("12345678"), Mapping::Code, QStringLiteral("OWN:B1"), true,
                            QStringLiteral("Bikavér"), units(1)};
        Mapping changed = first;
        changed.factor = units(6);
        const Mapping other{QStringLiteral("87654321"), Mapping::Code, QStringLiteral("OWN:B1"), true,
                            QStringLiteral("Dreher 0,5"), units(1)};
        // The third call has the supplier, kind and key of the first, so it replaces that entry in
        // place and the list keeps two. The other supplier's entry survives although its key is
        // also OWN:B1.
        const QList<Mapping> all = withMapping(withMapping(withMapping({}, first), other), changed);
        // The parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(all, (QList<Mapping>{changed, other}));
        QCOMPARE(findMapping(all, QStringLiteral("87654321"), line({{"OWN", "B1"}}, 1)), std::optional<Mapping>(other));
        QVERIFY(!findMapping(all, QStringLiteral("11111111"), line({{"OWN", "B1"}}, 1)));
    }
};

// No application object is created, so the code tested here must not count on an event loop.
QTEST_APPLESS_MAIN(TestInvoiceMatching)
#include "tst_invoicematching.moc"
