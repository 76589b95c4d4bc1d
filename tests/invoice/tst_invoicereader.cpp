// The invoice reader: every category, the query answer's two forms, foreign
// currency, a modification and a cancellation, and each refusal naming the
// file, the line and the element.

#include "invoice/reader.h"

#include <QFile>
#include <QTest>

using namespace pultavo;
using namespace pultavo::invoice;

namespace {

// A missing file ends the whole run at once. Returning empty bytes would let a refusal test see a
// refusal for the wrong reason.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(INVOICES_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// For the tests that expect an invoice to be readable. A refusal is printed and an empty invoice
// returned, so the log holds the reader's reason next to the comparison that then fails.
Invoice read(const QString& name)
{
    const ReadResult r = readInvoice(name, fixture(name));
    if (!r.invoice) qWarning("%s", qPrintable(r.problem.text()));
    return r.invoice.value_or(Invoice{});
}

// Dereferences without a check, so it is meant for values that fromDouble accepts.
Currency units(double v) { return *Currency::fromDouble(v); }

// The line (from 1) of the first occurrence of `needle`.
qint64 lineOf(const QByteArray& bytes, const QByteArray& needle)
{
    const qsizetype at = bytes.indexOf(needle);
    return at < 0 ? -1 : bytes.left(at).count('\n') + 1;
}

} // namespace

// The reader gets its bytes and a file name directly, so most of these tests need no data
// directory. A refusal is made by altering one place in a good fixture, which leaves that change
// as the one reason the invoice can be turned down.
class TestInvoiceReader : public QObject {
    Q_OBJECT

private slots:
    void categories_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QDate>("delivery");
        QTest::addColumn<int>("lines");
        // A streamed value has to have exactly the type of its column. That is why the rows wrap
        // the totals in qint64 and turn the categories into int.
        QTest::addColumn<qint64>("forints");
        QTest::newRow("normal") << "normal.xml" << int(Category::Normal) << "INV-2027-001" << "12345678"
                                << QDate(2027, 1, 2) << 5 << qint64(30988);
        QTest::newRow("simplified") << "simplified.xml" << int(Category::Simplified) << "NY-0042" << "87654321"
                                    << QDate(2027, 1, 3) << 2 << qint64(17488);
        QTest::newRow("aggregate") << "aggregate.xml" << int(Category::Aggregate) << "GY-2027/01" << "12345678"
                                   << QDate(2027, 1, 11) << 2 << qint64(91440);
        // 99.06 EUR at 395.5: the HUF total the file gives, 39 178.23.
        QTest::newRow("foreign currency") << "foreign.xml" << int(Category::Normal) << "AT-7781" << "23456789"
                                          << QDate(2027, 1, 5) << 1 << qint64(39178);
    }
    void categories()
    {
        QFETCH(QString, file);
        QFETCH(int, category);
        QFETCH(QString, number);
        QFETCH(QString, supplier);
        QFETCH(QDate, delivery);
        QFETCH(int, lines);
        QFETCH(qint64, forints);
        const ReadResult r = readInvoice(file, fixture(file));
        // On a refusal the reader's own message becomes the failure text. The check also has to
        // come before the invoice is dereferenced below.
        QVERIFY2(r.invoice, qPrintable(r.problem.text()));
        QCOMPARE(int(r.invoice->category), category);
        QCOMPARE(r.invoice->number, number);
        QCOMPARE(r.invoice->supplierTaxNumber, supplier);
        QCOMPARE(r.invoice->deliveryDate, delivery);
        QCOMPARE(r.invoice->lines.size(), lines);
        QCOMPARE(r.invoice->grossForints(), std::optional<std::int64_t>(forints));
        // The invoice carries the name that was passed in, which the messages and the user later
        // see.
        QCOMPARE(r.invoice->file, file);
    }

    void normalInvoiceLines()
    {
        const Invoice inv = read(QStringLiteral("normal.xml"));
        QCOMPARE(inv.supplierName, QStringLiteral("Italnagyker Kft."));
        QCOMPARE(inv.issueDate, QDate(2027, 1, 2));
        QCOMPARE(inv.currency, QStringLiteral("HUF"));
        QVERIFY(!inv.isModification());
        const InvoiceLine& beer = inv.lines.at(0);
        QCOMPARE(beer.lineNumber, 1);
        // Both codes are kept, in the order of the file and with their categories. The reader does
        // not choose between them; that is left to the matching.
        QCOMPARE(beer.codes, (QList<ProductCode>{{"EAN", "5996123456786"}, {"VTSZ", "22030001"}}));
        QCOMPARE(beer.quantity, units(2));
        QCOMPARE(beer.unit, QStringLiteral("CARTON"));
        QCOMPARE(beer.unitPrice, units(7200));
        QCOMPARE(beer.netAmount, units(14400));
        // 2 × 7 200 = 14 400 net, and with 27 percent tax 18 288 gross.
        QCOMPARE(beer.grossAmount, units(18288));
        QCOMPARE(beer.description, QStringLiteral("Dreher sör 0,5 l üveg"));
        QVERIFY(!beer.isDiscount());
        QCOMPARE(inv.lines.at(1).codes, (QList<ProductCode>{{"OWN", "BOR-01"}}));
        // Three cases that must stay apart: a discount, then a line that is not stock and yet no
        // discount, then one that is not stock and has no quantity at all.
        QVERIFY(inv.lines.at(2).isDiscount());
        QVERIFY(inv.lines.at(3).isNonStock());
        QVERIFY(!inv.lines.at(3).isDiscount());
        QVERIFY(inv.lines.at(4).isNonStock());
        // An element that is absent leaves the optional empty. It must not become zero, because a
        // quantity of zero is something the file can say.
        QVERIFY(!inv.lines.at(4).quantity);
        QVERIFY(!inv.lines.at(4).grossAmount);
    }

    void aggregateLinesBookOnTheirOwnDates()
    {
        const Invoice inv = read(QStringLiteral("aggregate.xml"));
        // The two lines of one aggregate invoice fall on 4 and 11 January, so booking both on the
        // invoice's delivery date, the 11th, would put the first a week late.
        QCOMPARE(inv.bookingDate(inv.lines.at(0)), QDate(2027, 1, 4));
        QCOMPARE(inv.bookingDate(inv.lines.at(1)), QDate(2027, 1, 11));
        QCOMPARE(inv.lines.at(0).unit, QStringLiteral("hordó 30 l")); // OWN: unitOfMeasureOwn
        // The lines of a normal invoice take the date of the invoice as a whole.
        const Invoice normal = read(QStringLiteral("normal.xml"));
        QCOMPARE(normal.bookingDate(normal.lines.at(0)), QDate(2027, 1, 2));
    }

    void foreignCurrencyKeepsBothFigures()
    {
        const Invoice inv = read(QStringLiteral("foreign.xml"));
        QCOMPARE(inv.currency, QStringLiteral("EUR"));
        QCOMPARE(inv.exchangeRate, units(395.5));
        QCOMPARE(inv.lines.at(0).quantity, units(12));
        QCOMPARE(inv.lines.at(0).unitPrice, units(6.5));
        // 6.5 EUR × 395.5 = 2 570.75 forints. The price in the invoice's currency and the one in
        // forints are kept side by side, and neither overwrites the other.
        QCOMPARE(inv.lines.at(0).unitPriceHUF, units(2570.75));
        // 12 × 6.5 = 78 net, and with 27 percent tax 99.06 EUR.
        QCOMPARE(inv.grossTotal, units(99.06));
        // Without the HUF total the rate gives it.
        Invoice noHuf = inv;
        // Forces the second way to the forint amount: 99.06 × 395.5 = 39 178.23, given as 39 178
        // whole forints, the same as from the file's own total.
        noHuf.grossTotalHUF.reset();
        QCOMPARE(noHuf.grossForints(), std::optional<std::int64_t>(39178));
        // With neither a forint total nor a rate the amount is unknown. The answer is then empty,
        // so 99.06 EUR can never pass for 99 forints.
        noHuf.exchangeRate.reset();
        QVERIFY(!noHuf.grossForints());
    }

    void modificationAndCancellationReferTheOriginal_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("original");
        QTest::addColumn<int>("firstReference");
        QTest::addColumn<int>("firstOperation");
        QTest::addColumn<double>("firstQuantity");
        QTest::addColumn<qint64>("forints");
        QTest::newRow("modification") << "modification.xml" << "INV-2027-001" << 2 << int(LineOperation::Modify)
                                      << -2.0 << qint64(3810);
        // The total is the exact negative of the 17 488 forints of NY-0042, the simplified invoice
        // it cancels. Its lines still come marked as Modify, so the operation does not tell a
        // cancellation from a modification.
        QTest::newRow("cancellation") << "cancellation.xml" << "NY-0042" << 1 << int(LineOperation::Modify) << -2.0
                                      << qint64(-17488);
    }
    void modificationAndCancellationReferTheOriginal()
    {
        QFETCH(QString, file);
        QFETCH(QString, original);
        QFETCH(int, firstReference);
        QFETCH(int, firstOperation);
        QFETCH(double, firstQuantity);
        QFETCH(qint64, forints);
        const Invoice inv = read(file);
        // Both kinds answer yes here, a cancellation being read as a modification that refers to
        // an earlier invoice.
        QVERIFY(inv.isModification());
        QCOMPARE(inv.originalInvoiceNumber, original);
        QCOMPARE(inv.modificationIndex, std::optional<int>(1));
        QCOMPARE(inv.lines.at(0).lineNumberReference, std::optional<int>(firstReference));
        QCOMPARE(int(inv.lines.at(0).operation), firstOperation);
        QCOMPARE(inv.lines.at(0).quantity, units(firstQuantity));
        QVERIFY(!inv.lines.at(0).isDiscount()); // a negative quantity is a reversal
        QCOMPARE(inv.grossForints(), std::optional<std::int64_t>(forints));
    }

    void queryAnswerCarriesTheSameInvoice_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("base64 and gzip") << "answer-gzip.xml";
        QTest::newRow("base64 only") << "answer-plain.xml";
    }
    void queryAnswerCarriesTheSameInvoice()
    {
        QFETCH(QString, file);
        // The plain invoice file is the yardstick, so changing that fixture means rebuilding the
        // two answers that carry it.
        const Invoice direct = read(QStringLiteral("normal.xml"));
        const Invoice answer = read(file);
        QCOMPARE(answer.number, direct.number);
        QCOMPARE(answer.supplierTaxNumber, direct.supplierTaxNumber);
        // Has to stand before the loop. A failed comparison leaves the test at once, so the loop
        // never asks the answer for a line it does not have.
        QCOMPARE(answer.lines.size(), direct.lines.size());
        for (qsizetype i = 0; i < direct.lines.size(); ++i) {
            QCOMPARE(answer.lines.at(i).quantity, direct.lines.at(i).quantity);
            QCOMPARE(answer.lines.at(i).grossAmount, direct.lines.at(i).grossAmount);
            QCOMPARE(answer.lines.at(i).description, direct.lines.at(i).description);
        }
        QCOMPARE(answer.grossForints(), direct.grossForints());
        // The name is that of the answer file on disk, as the invoice inside has no file of its
        // own.
        QCOMPARE(answer.file, file);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("base");
        // Plain literals would be streamed as QString, so the byte columns need their values
        // wrapped in QByteArray, even the empty one that deletes the found text.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("lineAt"); // the text on the line named
        QTest::addColumn<QString>("element");
        const QByteArray quantity = "<quantity>6</quantity>";
        // A namespace that has nothing to do with the invoice schema is one kind of refusal. The
        // rows below keep the schema's name and change just its version, which gets a kind of its
        // own so that the message can say which version the file has.
        QTest::newRow("other namespace") << "normal.xml" << QByteArray("http://schemas.nav.gov.hu/OSA/3.0/data")
                                         << QByteArray("urn:example:invoice") << int(ReadProblem::Namespace)
                                         << QByteArray("<InvoiceData") << "InvoiceData";
        QTest::newRow("version 2.0") << "normal.xml" << QByteArray("OSA/3.0/data") << QByteArray("OSA/2.0/data")
                                     << int(ReadProblem::Version) << QByteArray("<InvoiceData") << "InvoiceData";
        QTest::newRow("version 1.0") << "normal.xml" << QByteArray("OSA/3.0/data") << QByteArray("OSA/1.0/data")
                                     << int(ReadProblem::Version) << QByteArray("<InvoiceData") << "InvoiceData";
        // The wrong end tag sets the line, while the element named is the one still open there. A
        // reader of the message sees both what was closed badly and where.
        QTest::newRow("malformed XML") << "normal.xml" << QByteArray("</invoiceLines>") << QByteArray("</invoiceLine>")
                                       << int(ReadProblem::Malformed) << QByteArray("</invoiceLine>") << "invoiceLines";
        // An absent element has no line, so the problem points to the line of the parent that
        // should hold it and names the child.
        QTest::newRow("missing supplier name")
            << "normal.xml" << QByteArray("<supplierName>Italnagyker Kft.</supplierName>") << QByteArray()
            << int(ReadProblem::Missing) << QByteArray("<supplierInfo>") << "supplierName";
        QTest::newRow("missing tax number")
            << "normal.xml" << QByteArray("<base:taxpayerId>12345678</base:taxpayerId>") << QByteArray()
            << int(ReadProblem::Missing) << QByteArray("<supplierTaxNumber>") << "taxpayerId";
        // The parent here is the root element, so the line reported is that of InvoiceData.
        QTest::newRow("missing invoice number") << "normal.xml" << QByteArray("<invoiceNumber>INV-2027-001</invoiceNumber>")
                                                << QByteArray() << int(ReadProblem::Missing) << QByteArray("<InvoiceData")
                                                << "invoiceNumber";
        // The date is required on the lines of an aggregate invoice, because the booking day of
        // each line comes from it.
        QTest::newRow("missing aggregate line date")
            << "aggregate.xml" << QByteArray("<lineDeliveryDate>2027-01-04</lineDeliveryDate>") << QByteArray()
            << int(ReadProblem::Missing) << QByteArray("<aggregateInvoiceLineData>") << "lineDeliveryDate";
        QTest::newRow("quantity in words") << "normal.xml" << quantity << QByteArray("<quantity>hat</quantity>")
                                           << int(ReadProblem::NotANumber) << QByteArray("<quantity>hat") << "quantity";
        // The schema writes decimals with a point. A comma is refused outright, since a lenient
        // reading could give 6 or 65 in place of 6.5.
        QTest::newRow("quantity with a comma") << "normal.xml" << quantity << QByteArray("<quantity>6,5</quantity>")
                                               << int(ReadProblem::NotANumber) << QByteArray("<quantity>6,5")
                                               << "quantity";
        // An empty element is refused although a missing one is allowed: the last line of the same
        // fixture has no quantity and is read without complaint.
        QTest::newRow("empty quantity") << "normal.xml" << quantity << QByteArray("<quantity></quantity>")
                                        << int(ReadProblem::NotANumber) << QByteArray("<quantity></") << "quantity";
        QTest::newRow("price with a blank") << "normal.xml" << QByteArray("<unitPrice>1500</unitPrice>")
                                            << QByteArray("<unitPrice>1 500</unitPrice>") << int(ReadProblem::NotANumber)
                                            << QByteArray("<unitPrice>1 500") << "unitPrice";
        // Twenty digits are beyond a 64-bit integer even before the scaling by 10 000, so a
        // well-formed number can be refused as not a number too.
        QTest::newRow("amount out of range")
            << "normal.xml" << QByteArray("<lineNetAmount>9000</lineNetAmount>")
            << QByteArray("<lineNetAmount>99999999999999999999</lineNetAmount>") << int(ReadProblem::NotANumber)
            << QByteArray("<lineNetAmount>9999") << "lineNetAmount";
        // The shape of the date is right and the day does not exist. It must not slide over to 2
        // March.
        QTest::newRow("impossible date") << "normal.xml" << QByteArray("<invoiceIssueDate>2027-01-02")
                                         << QByteArray("<invoiceIssueDate>2027-02-30") << int(ReadProblem::NotADate)
                                         << QByteArray("<invoiceIssueDate>") << "invoiceIssueDate";
        QTest::newRow("unknown category") << "normal.xml" << QByteArray(">NORMAL<") << QByteArray(">SPECIAL<")
                                          << int(ReadProblem::UnknownValue) << QByteArray("<invoiceCategory>")
                                          << "invoiceCategory";
        // The version of the answer's own namespace is checked separately from that of the invoice
        // it carries.
        QTest::newRow("answer of another version")
            << "answer-gzip.xml" << QByteArray("OSA/3.0/api") << QByteArray("OSA/2.0/api") << int(ReadProblem::Version)
            << QByteArray("<QueryInvoiceDataResponse") << "QueryInvoiceDataResponse";
        // Neither "*" nor "!" belongs to the base64 alphabet. A lenient decoder would skip them
        // and read the rest as if nothing had happened.
        QTest::newRow("answer not base64") << "answer-gzip.xml" << QByteArray("<invoiceData>H4sI")
                                           << QByteArray("<invoiceData>*!H4sI") << int(ReadProblem::BadContent)
                                           << QByteArray("<invoiceData>") << "invoiceData";
        // The flag is what was changed, but the element named is invoiceData, because the fault
        // shows itself when its content is unpacked.
        QTest::newRow("answer says gzip, is not")
            << "answer-plain.xml" << QByteArray("<compressedContentIndicator>false")
            << QByteArray("<compressedContentIndicator>true") << int(ReadProblem::BadContent)
            << QByteArray("<invoiceData>") << "invoiceData";
    }
    void refused()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, kind);
        QFETCH(QByteArray, lineAt);
        QFETCH(QString, element);
        QByteArray bytes = fixture(base);
        // Stops the row if a fixture no longer holds the text to be changed; otherwise the
        // unaltered file would be read and the failure would mislead.
        QVERIFY(bytes.contains(from));
        // Replaces the first occurrence and no other, so exactly one place in the file is wrong.
        bytes.replace(bytes.indexOf(from), from.size(), to);
        const ReadResult r = readInvoice(QStringLiteral("januar.xml"), bytes);
        QVERIFY(!r.invoice);
        QCOMPARE(int(r.problem.kind), kind);
        QCOMPARE(r.problem.element, element);
        // Worked out from the altered bytes, so the fixtures can gain or lose lines without any
        // numbers to correct here. The text searched for has to occur first at the place meant, as
        // later occurrences are not looked at.
        const qint64 line = lineOf(bytes, lineAt);
        QCOMPARE(r.problem.line, line);
        const QString text = r.problem.text();
        // The name in the message is the one passed in, not that of the fixture the bytes came
        // from.
        QVERIFY2(text.startsWith(QStringLiteral("januar.xml, %1. sor").arg(line)), qPrintable(text));
        QVERIFY2(text.contains(u'<' + element + u'>'), qPrintable(text));
    }

    void messagesNameWhatIsWrong()
    {
        QByteArray bytes = fixture(QStringLiteral("normal.xml"));
        bytes.replace("<supplierName>Italnagyker Kft.</supplierName>", "");
        // The 9 here and the 2 in the last message are written out, so inserting a line near the
        // top of normal.xml breaks these two comparisons.
        QCOMPARE(readInvoice(QStringLiteral("a.xml"), bytes).problem.text(),
                 QStringLiteral("a.xml, 9. sor: hiányzik a(z) <supplierName> elem a(z) <supplierInfo> elemből."));
        // Loaded again because the replacement changed the bytes in place, and a second fault
        // would otherwise be hidden behind the first.
        bytes = fixture(QStringLiteral("normal.xml"));
        bytes.replace("<quantity>6</quantity>", "<quantity>hat</quantity>");
        QCOMPARE(readInvoice(QStringLiteral("a.xml"), bytes).problem.text(),
                 QStringLiteral("a.xml, %1. sor, <quantity> elem: „hat” nem szám.").arg(lineOf(bytes, "<quantity>hat")));
        bytes = fixture(QStringLiteral("normal.xml"));
        bytes.replace("OSA/3.0/data", "OSA/2.0/data");
        QCOMPARE(readInvoice(QStringLiteral("a.xml"), bytes).problem.text(),
                 QStringLiteral("a.xml, 2. sor, <InvoiceData> elem: az Online Számla 2.0 változatának fájlja; csak a "
                                "3.0 változat olvasható be."));
    }

    void embeddedInvoiceRefusalNamesItsOwnLine()
    {
        // A refused part inside the answer's invoice: the line is the embedded document's.
        QByteArray inner = fixture(QStringLiteral("normal.xml"));
        inner.replace("<quantity>6</quantity>", "<quantity>x</quantity>");
        const QByteArray answer = "<?xml version=\"1.0\"?>\n<QueryInvoiceDataResponse xmlns=\""
                                  + QByteArray(ApiNamespace) + "\"><invoiceDataResult><invoiceData>" + inner.toBase64()
                                  + "</invoiceData><compressedContentIndicator>false</compressedContentIndicator>"
                                    "</invoiceDataResult></QueryInvoiceDataResponse>";
        const ReadResult r = readInvoice(QStringLiteral("v.xml"), answer);
        QVERIFY(!r.invoice);
        QCOMPARE(int(r.problem.kind), int(ReadProblem::NotANumber));
        QVERIFY(r.problem.embedded);
        // Counted in the altered inner invoice before it was encoded, which is the document the
        // user has to look into.
        QCOMPARE(r.problem.line, lineOf(inner, "<quantity>x"));
        QVERIFY(r.problem.text().startsWith(QStringLiteral("v.xml (a benne küldött számla %1. sora)").arg(r.problem.line)));
    }

    void missingFileIsUnreadable()
    {
        // This entry point opens the file itself, where readInvoice is handed the bytes. A failure
        // to open comes back through the same ReadResult, so a caller has one kind of refusal to
        // handle.
        const ReadResult r = readInvoiceFile(QStringLiteral("/nonexistent/szamla.xml"));
        QVERIFY(!r.invoice);
        QCOMPARE(int(r.problem.kind), int(ReadProblem::Unreadable));
        // Checked up to the colon, since the reason after it may differ between systems.
        QVERIFY(r.problem.text().startsWith(QStringLiteral("A(z) /nonexistent/szamla.xml fájl nem olvasható: ")));
    }
};

// Runs without an application object, so the reader has to work with no event loop behind it.
QTEST_APPLESS_MAIN(TestInvoiceReader)
#include "tst_invoicereader.moc"
