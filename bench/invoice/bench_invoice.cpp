// A month of supplier invoices: 60 files of 2 000 lines in all, each line
// mapped to one of 400 products. Read, matched and shown in "Számla
// beolvasása"; booked through the application layer; and, for comparison,
// the same intake as the typed entry computes it, stored as one
// all-or-nothing change of the product file.

#include "ui/invoice/invoiceimportwindow.h"

#include "app/invoiceimport.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "core/recordfile.h"
#include "invoice/sidefiles.h"
#include "stock/entry.h"
#include "benchdata/widgetsmain.h"
#include "support/cancellingdialogs.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace pultavo;

namespace {

// The lines don't divide evenly: 2000 / 60 is 33 with 20 left over, so the first 20 files get 34
// lines and the other 40 get 33, which makes 680 + 1320 = 2000.
constexpr int Files = 60;
constexpr int Lines = 2000;
constexpr int Products = 400;

QString productName(int i) { return QStringLiteral("Termék %1 üveges").arg(i); }

// firstLine is the running number of the file's first line over the whole month, so the products
// go on from one file to the next instead of starting again at A0. Each of the 400 products turns
// up on five of the 2000 lines, with the same quantity every time, since 400 is a multiple of 5:
// A7 has 1 + 7 % 5 = 3.
QByteArray invoiceXml(int file, int firstLine, int lines)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/data\" "
                   "xmlns:base=\"http://schemas.nav.gov.hu/OSA/3.0/base\">\n";
    // The remainder by 28 keeps the day valid in January, and two digits are needed for the date
    // form: file 30 gives 1 + 30 % 28 = 3, so 2027-01-03. The supplier number is a 1 and seven
    // padded digits, 10000003 for file 3, and has to agree with the numbers in Month's mappings.
    x += "<invoiceNumber>SZ-" + QByteArray::number(file) + "</invoiceNumber><invoiceIssueDate>2027-01-"
         + QByteArray::number(1 + file % 28).rightJustified(2, '0') + "</invoiceIssueDate>\n<invoiceMain><invoice>"
         + "<invoiceHead><supplierInfo><supplierTaxNumber><base:taxpayerId>1" + QByteArray::number(file % 6).rightJustified(7, '0')
         + "</base:taxpayerId></supplierTaxNumber><supplierName>Nagyker " + QByteArray::number(file % 6)
         + " Kft.</supplierName></supplierInfo><invoiceDetail><invoiceCategory>NORMAL</invoiceCategory>"
           "<invoiceDeliveryDate>2027-01-05</invoiceDeliveryDate><currencyCode>HUF</currencyCode>"
           "<exchangeRate>1</exchangeRate></invoiceDetail></invoiceHead>\n<invoiceLines>\n";
    for (int l = 0; l < lines; ++l) {
        // Only the line number in the XML restarts at 1 in each file; code, description and
        // quantity follow n.
        const int n = firstLine + l;
        x += "<line><lineNumber>" + QByteArray::number(l + 1) + "</lineNumber><productCodes><productCode>"
             "<productCodeCategory>OWN</productCodeCategory><productCodeOwnValue>A" + QByteArray::number(n % Products)
             + "</productCodeOwnValue></productCode></productCodes><lineNatureIndicator>PRODUCT</lineNatureIndicator>"
               "<lineDescription>Áru " + QByteArray::number(n) + "</lineDescription><quantity>" + QByteArray::number(1 + n % 5)
             + "</quantity><unitOfMeasure>CARTON</unitOfMeasure><unitPrice>1200</unitPrice><lineAmountsNormal>"
               "<lineNetAmountData><lineNetAmount>1200</lineNetAmount><lineNetAmountHUF>1200</lineNetAmountHUF>"
               "</lineNetAmountData><lineGrossAmountData><lineGrossAmountNormal>1524</lineGrossAmountNormal>"
               "<lineGrossAmountNormalHUF>1524</lineGrossAmountNormalHUF></lineGrossAmountData></lineAmountsNormal></line>\n";
    }
    x += "</invoiceLines><invoiceSummary><summaryGrossData><invoiceGrossAmount>100000</invoiceGrossAmount>"
         "</summaryGrossData></invoiceSummary></invoice></invoiceMain></InvoiceData>\n";
    return x;
}

struct Month {
    test::TestEnv env;
    QStringList files;
    QByteArray sheet;

    // Writes the mappings and the invoice files once; booking changes neither in the benchmarks,
    // so reset() has only the sheet and the list of imported invoices to put back.
    Month()
    {
        QList<KeszletRekord> recs;
        for (int i = 0; i < Products; ++i) {
            KeszletRekord r;
            r.Megnevezes = productName(i);
            r.Egyseg = QStringLiteral("üveg");
            r.NyitoKeszlet = r.Osszesen = *Currency::fromUnits(10);
            r.Maradvany = *Currency::fromUnits(4);
            recs.append(r);
        }
        // Kept as finished bytes, so every reset() stores exactly the same sheet without building
        // the records again.
        sheet = TypedRecordFile<KeszletRekord>::image(recs);
        QList<invoice::Mapping> mappings;
        // Six suppliers times 400 codes make 2400 mappings, one for any pair invoiceXml() can
        // write. The code carries its category in front, "OWN:A7", and the name must be spelled as
        // in the sheet, hence productName() in both places.
        for (int s = 0; s < 6; ++s)
            for (int i = 0; i < Products; ++i)
                mappings.append({QStringLiteral("1%1").arg(s, 7, 10, QLatin1Char('0')), invoice::Mapping::Code,
                                 QStringLiteral("OWN:A%1").arg(i), true, productName(i), *Currency::fromUnits(12)});
        test::TestEnv::writeBytes(invoice::mappingFilePath(env.root()), invoice::mappingFileImage(mappings));
        // line adds up the counts given out so far: file 20, the first with 33 lines, starts at 20
        // * 34 = 680.
        for (int f = 0, line = 0; f < Files; ++f) {
            const int count = Lines / Files + (f < Lines % Files ? 1 : 0);
            const QString path = env.workingDir() + QStringLiteral("/szamla%1.xml").arg(f);
            test::TestEnv::writeBytes(path, invoiceXml(f, line, count));
            files.append(path);
            line += count;
        }
        reset();
    }
    // The sheet as before any booking, no invoice imported.
    void reset()
    {
        test::TestEnv::writeBytes(productFilePath(env.root()), sheet);
        QFile::remove(invoice::importedFilePath(env.root()));
    }
};

// Nothing is asked while booking whole deliveries; a question would be answered Yes.
class Quiet : public test::CancellingDialogs {
public:
    Answer message(const MessageRequest&) override { return Answer::Yes; }
};
// Lives until the program ends, so it outlasts every session that is given it.
Quiet quiet;

// The session is built on the month's folder and clock, so the Month has to be declared before it
// and go after it, as in each benchmark here.
app::Session session(Month& m)
{
    return app::Session(m.env.root(), quiet, fileOps(), m.env.clock(), access::LoginState{QStringLiteral("Admin"), 1, 979});
}

// Accepts the preview as it stands. A line names its invoice by position, so invoices must be
// appended in the order of preview.items: {2, 0, ...} is the first line of the third invoice.
app::InvoiceImportRequest everything(const app::InvoicePreview& preview)
{
    app::InvoiceImportRequest r;
    for (int i = 0; i < preview.items.size(); ++i) {
        r.invoices.append(preview.items.at(i).invoice);
        for (int l = 0; l < preview.items.at(i).matches.size(); ++l) r.lines.append({i, l, preview.items.at(i).matches.at(l), false});
    }
    return r;
}

void BM_ReadMatchShow(benchmark::State& state)
{
    Month m;
    const app::Session s = session(m);
    for (auto _ : state) {
        // The window is built and destroyed within the timed body; it is not shown and no events
        // are processed, so painting has no part in the figure.
        ui::InvoiceImportWindow window(s, m.files);
        benchmark::DoNotOptimize(&window);
    }
    state.counters["lines"] = Lines;
}
BENCHMARK(BM_ReadMatchShow)->Unit(benchmark::kMillisecond);

void BM_BookInvoices(benchmark::State& state)
{
    Month m;
    const app::Session s = session(m);
    // Built once, outside the timing. It fits every round because reset() brings back the very
    // sheet the preview was made from.
    const app::InvoiceImportRequest request = everything(app::previewInvoices(s, m.files));
    for (auto _ : state) {
        const app::InvoiceImportOutcome out = app::importInvoices(s, request);
        // A booking that left lines out would look faster than it is.
        if (out.linesBooked != Lines) state.SkipWithError("not every line booked");
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BookInvoices)->Unit(benchmark::kMillisecond);

// The same deliveries typed: each line's intake through the entry's
// computation, then the sheet stored in one all-or-nothing change.
void BM_SameIntakeTyped(benchmark::State& state)
{
    Month m;
    const app::Session s = session(m);
    const app::InvoicePreview preview = app::previewInvoices(s, m.files);
    for (auto _ : state) {
        // Read anew in each round and inside the timing, since the last round's copy already holds
        // the deliveries.
        QList<KeszletRekord> sheet = readProducts(m.env.root());
        for (const app::InvoicePreviewItem& item : preview.items) {
            for (const invoice::LineMatch& match : item.matches) {
                // The position in the preview's product list serves as the index into the sheet,
                // so both must have the same order. Every code is mapped to a product of the
                // sheet, so the name should be found.
                const int at = int(preview.products.indexOf(match.product));
                stock::EntryBoxes boxes = stock::boxesFrom(sheet.at(at));
                // The delivery on top of the total so far, then the period's intake with it.
                boxes.nyitoKeszlet = boxes.keszlet;
                boxes.vetelezes = boxForm(*match.quantity);
                if (stock::applyIntake(boxes)) state.SkipWithError("refused");
                // For the sum the opening box held the total so far; now the stored opening stock
                // returns, and the intake becomes all that came in the period. With 3 a line, the
                // second delivery is saved as 3 + 3 = 6, not as 3.
                boxes.nyitoKeszlet = boxForm(sheet.at(at).NyitoKeszlet);
                boxes.vetelezes = boxForm(sheet.at(at).Vetelezes + *match.quantity);
                // Stored back into the list at once, because the product's next line, 400 lines
                // on, must start from this total. The date is the delivery date of the invoices.
                sheet[at] = *stock::recordToSave(sheet.at(at), boxes, stock::SaveKind::Intake, QDate(2027, 1, 5)).record;
            }
        }
        if (!replaceProductsWith(m.env.root(), sheet, {}, {})) state.SkipWithError("not stored");
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SameIntakeTyped)->Unit(benchmark::kMillisecond);

} // namespace

// A widget needs a QApplication, which BENCHMARK_MAIN would not make.
int main(int argc, char** argv) { return pultavo::bench::runWithWidgets(argc, argv); }
