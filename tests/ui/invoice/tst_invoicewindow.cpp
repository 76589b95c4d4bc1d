// "Számla beolvasása": its controls, the lines with their matches, the
// worker's corrections and the booking, the file chooser through the
// dialogs, and the files of --szamla.

#include "ui/invoice/importedinvoiceswindow.h"
#include "ui/invoice/invoiceimportwindow.h"

#include "app/session.h"
#include "core/cashfile.h"
#include "core/fileops.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "invoice/sidefiles.h"
#include "stock/barcodes.h"

#include "support/builders.h"
#include "support/controltree.h"
#include "support/modalhelper.h"
#include "support/recordedreport.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace pultavo;
using namespace pultavo::test;

namespace {

QString fixture(const QString& name) { return QStringLiteral(INVOICES_DIR "/") + name; }

// Gives the stock that the booking test counts from: product 0 has 4 left and product 1 has 6.
// Only the first has a barcode, so an invoice line for the second stays unmatched until a product
// is picked by hand.
void seed(const DataRoot& root)
{
    TestEnv::writeBytes(productFilePath(root),
                        ProductBuilder(QStringLiteral("Dreher 0,5"), QStringLiteral("üveg")).opening(10).total(10).remaining(4).build().toBytes()
                            + ProductBuilder(QStringLiteral("Bikavér"), QStringLiteral("üveg")).opening(6).total(6).remaining(6).build().toBytes());
    TestEnv::writeBytes(stock::barcodeFilePath(root),
                        stock::barcodeFileImage({{QStringLiteral("5996123456786"), QStringLiteral("Dreher 0,5")}}));
}

template <typename T> T* child(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }

// Reads a top-level row, counted from 0. The row must exist, because topLevelItem returns null
// past the end and the result is used unchecked.
QString cell(QWidget* w, const char* list, int row, int column)
{
    return child<QTreeWidget>(w, list)->topLevelItem(row)->text(column);
}

void pickLine(QWidget* w, int row)
{
    auto* lines = child<QTreeWidget>(w, "lvTetelek");
    lines->setCurrentItem(lines->topLevelItem(row));
}

// Corrects one line the way the worker does. The line is picked first because the fields below
// apply to the current line, and nothing changes in the list until the button is clicked. The
// product must match an entry of the combo box exactly: findText gives -1 otherwise, which leaves
// no product selected. The quantity field is not touched, so the quantity follows from the factor.
void correct(QWidget* w, int row, const QString& product, const QString& factor)
{
    pickLine(w, row);
    auto* products = child<QComboBox>(w, "cmbTermek");
    products->setCurrentIndex(products->findText(product));
    child<QLineEdit>(w, "txSzorzo")->setText(factor);
    QTest::mouseClick(child<QPushButton>(w, "cmdAtvesz"), Qt::LeftButton);
}

// The order of the members matters: the session is built from the environment and the dialogs, so
// both come before it and are destroyed after it. The product and barcode files are written in the
// constructor's body, when the session already exists but no window has been opened.
struct Venue {
    TestEnv env;
    ScriptedDialogs dialogs;
    app::Session session{env.root(), dialogs, fileOps(), env.clock(), access::LoginState{QStringLiteral("Admin"), 1, 979}};
    Venue() { seed(env.root()); }
};

} // namespace

class TestInvoiceWindow : public QObject {
    Q_OBJECT

private slots:
    void controls()
    {
        Venue v;
        ui::InvoiceImportWindow w(v.session, {fixture("normal.xml")});
        QVERIFY(matchesGolden(w, QStringLiteral(GOLDEN_DIR "/frmSzamlaBeolvasas.txt")));
    }

    void invoicesAndLinesShowTheirMatch()
    {
        Venue v;
        // An invoice file whose root element has the namespace of schema 1.0, which the import
        // refuses. It stands between two good files to show that one bad file does not stop those
        // after it.
        TestEnv::writeBytes(v.env.workingDir() + QStringLiteral("/regi.xml"),
                            "<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/1.0/data\"/>");
        ui::InvoiceImportWindow w(v.session, {fixture("normal.xml"), v.env.workingDir() + QStringLiteral("/regi.xml"),
                                              fixture("modification.xml")});
        QCOMPARE(cell(&w, "lvSzamlak", 0, 0), QStringLiteral("Italnagyker Kft."));
        QCOMPARE(cell(&w, "lvSzamlak", 0, 1), QStringLiteral("INV-2027-001"));
        QCOMPARE(cell(&w, "lvSzamlak", 0, 4), QStringLiteral("30988"));
        QCOMPARE(cell(&w, "lvSzamlak", 0, 5), QStringLiteral("új"));
        // The refused file gets no row, so the third file is in row 1. The refusal appears in the
        // label instead, with the file's name, the line and the element.
        QCOMPARE(cell(&w, "lvSzamlak", 1, 5), QStringLiteral("módosítja: INV-2027-001"));
        QVERIFY(child<QLabel>(&w, "lbHibak")->text().contains(QStringLiteral("regi.xml, 1. sor, <InvoiceData> elem: az Online Számla 1.0")));
        QCOMPARE(cell(&w, "lvTetelek", 0, 4), QStringLiteral("Dreher 0,5"));
        QCOMPARE(cell(&w, "lvTetelek", 0, 7), QStringLiteral("vonalkód"));
        QCOMPARE(cell(&w, "lvTetelek", 0, 6), QStringLiteral("2"));
        QCOMPARE(cell(&w, "lvTetelek", 1, 7), QStringLiteral("válassz terméket"));
        QCOMPARE(cell(&w, "lvTetelek", 2, 7), QStringLiteral("engedmény: nem készlet"));
        QCOMPARE(cell(&w, "lvTetelek", 3, 7), QStringLiteral("nem készletáru"));
        QCOMPARE(cell(&w, "lvTetelek", 4, 7), QStringLiteral("nincs mennyiség"));
        // A carton of 24: the quantity to book follows the factor.
        correct(&w, 0, QStringLiteral("Dreher 0,5"), QStringLiteral("24"));
        QCOMPARE(cell(&w, "lvTetelek", 0, 5), QStringLiteral("24"));
        // The invoice's quantity times the factor: 2 × 24 = 48.
        QCOMPARE(cell(&w, "lvTetelek", 0, 6), QStringLiteral("48"));
        QCOMPARE(cell(&w, "lvTetelek", 0, 7), QStringLiteral("kiválasztva"));
        // A quantity typed over it counts as what arrived.
        pickLine(&w, 0);
        child<QLineEdit>(&w, "txMennyiseg")->setText(QStringLiteral("47"));
        QTest::mouseClick(child<QPushButton>(&w, "cmdAtvesz"), Qt::LeftButton);
        QCOMPARE(cell(&w, "lvTetelek", 0, 6), QStringLiteral("47"));
    }

    void importDrivenThroughTheDialogs()
    {
        Venue v;
        v.dialogs.expectOpenFiles(QStringList{fixture("normal.xml")});
        v.dialogs.expectMessage(Answer::Ok);
        // Has to be set before the import starts, since importInvoiceFiles returns only after the
        // window has closed. These steps run while that window is open.
        onNextModal([](QWidget* w) {
            correct(w, 0, QStringLiteral("Dreher 0,5"), QStringLiteral("24"));
            correct(w, 1, QStringLiteral("Bikavér"), QStringLiteral("1"));
            // With the tick, the booking also writes the invoice's amount to the cash book, which
            // is checked further down.
            child<QCheckBox>(w, "chkPenztar")->setChecked(true);
            QTest::mouseClick(child<QPushButton>(w, "cmdBevetelezes"), Qt::LeftButton);
        });
        // An empty list of files makes the import ask for them, which uses up the answer queued
        // above.
        QVERIFY(ui::importInvoiceFiles(v.session, {}, nullptr));
        QCOMPARE(v.dialogs.asked().at(0).openFiles.filters.first(), QStringLiteral("Online Számla számla (*.xml)"));
        QCOMPARE(v.dialogs.last().message.text, QStringLiteral("1 számla bevételezve, 2 tétel."));
        const QList<KeszletRekord> sheet = readProducts(v.env.root());
        // Dreher had 4 left and 2 cartons of 24 arrive: 4 + 48 = 52. Bikavér goes from 6 to 12,
        // with 6 pieces at a factor of 1.
        QCOMPARE(sheet.at(0).Maradvany, cur(52));
        QCOMPARE(sheet.at(1).Maradvany, cur(12));
        // The cash book gets the amount of the whole invoice, 30988, as the list of invoices shows
        // it, and not a sum for each line.
        QCOMPARE(readCashRecords(v.env.root(), CashBook::Elvitel).records.at(0).Osszeg, 30988);
        QCOMPARE(invoice::readImported(v.env.root())->size(), 1);
        // The tick is remembered for the next window.
        ui::InvoiceImportWindow next(v.session, {fixture("normal.xml")});
        QVERIFY(child<QCheckBox>(&next, "chkPenztar")->isChecked());
        // The same file is opened again after the booking. The window recognises the invoice from
        // the record of imported ones.
        QCOMPARE(cell(&next, "lvSzamlak", 0, 5), QStringLiteral("már bevételezve"));
        // On the first reading this line was matched by its barcode. Now the worker's earlier
        // choice is named as the source, so a remembered correction comes before the barcode.
        QCOMPARE(cell(&next, "lvTetelek", 0, 7), QStringLiteral("megjegyzett"));
    }

    void importedInvoicesListAndExport()
    {
        Venue v;
        // Written directly, without running an import, so that this test depends only on the
        // file's format. It must be there before the window is constructed.
        TestEnv::writeBytes(invoice::importedFilePath(v.env.root()),
                            invoice::ImportedInvoice{QStringLiteral("12345678"), QStringLiteral("INV-2027-001"),
                                                     QDate(2027, 1, 2), 2, cur(30988)}.toBytes());
        ui::ImportedInvoicesWindow w(v.session);
        QVERIFY(matchesGolden(w, QStringLiteral(GOLDEN_DIR "/frmBeolvasottSzamlak.txt")));
        QCOMPARE(cell(&w, "ListView1", 0, 1), QStringLiteral("INV-2027-001"));
        QCOMPARE(cell(&w, "ListView1", 0, 2), shortDate(QDate(2027, 1, 2)));
        QCOMPARE(cell(&w, "ListView1", 0, 3), QStringLiteral("2"));
        QCOMPARE(cell(&w, "ListView1", 0, 4), QStringLiteral("30988"));
        const QString target = v.env.workingDir() + QStringLiteral("/szamlak.csv");
        v.dialogs.expectSaveFile(SaveFileAnswer{target, 1});
        w.findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
        const QByteArray csv = TestEnv::bytes(target);
        // The fields are separated by semicolons. The date between the two checked pieces is left
        // out of the comparison.
        QVERIFY2(csv.contains("12345678;INV-2027-001;"), csv.constData());
        QVERIFY2(csv.contains(";2;30988"), csv.constData());
    }

    void importedInvoicesPrint()
    {
        Venue v;
        const invoice::ImportedInvoice a{QStringLiteral("12345678"), QStringLiteral("INV-2027-001"),
                                         QDate(2027, 1, 2), 2, cur(30988)};
        const invoice::ImportedInvoice b{QStringLiteral("23456789"), QStringLiteral("AT-7781"), QDate(2027, 1, 5), 1,
                                         cur(1239178)};
        // The file is just the records one after another, so joining the bytes of two of them
        // gives a valid file with two invoices.
        TestEnv::writeBytes(invoice::importedFilePath(v.env.root()), a.toBytes() + b.toBytes());
        RecordedReport report;
        ui::ImportedInvoicesWindow w(v.session);
        w.findChild<QAction*>(QStringLiteral("mnuPrint"))->trigger();
        const QStringList texts = report.texts();
        QVERIFY2(texts.contains(QStringLiteral("    Beolvasott számlák")), qPrintable(texts.join(u'|')));
        const QStringList page = report.placed(1);
        // Finds where a text was placed. Each recorded line begins with x and y and ends with the
        // text in quotes; the opening quote in the comparison keeps a longer text with the same
        // ending from matching. The first two fields are returned, for example \"37.00 39.00\". A
        // text that was not printed gives an empty string, so the comparison fails.
        const auto at = [&](const QString& text) {
            for (const QString& line : page)
                if (line.endsWith(u'"' + text + u'"')) return line.section(u' ', 0, 1);
            return QString();
        };
        // The rows at 4 mm steps, each cell in its column.
        QCOMPARE(at(QStringLiteral("INV-2027-001")), QStringLiteral("37.00 39.00"));
        QCOMPARE(at(QStringLiteral("AT-7781")), QStringLiteral("37.00 43.00"));
        // Both amounts start at 157.00 because they are padded to twelve characters; the leading
        // blanks put their digits to the right, not a different x.
        QCOMPARE(at(QStringLiteral("      30 988")), QStringLiteral("157.00 39.00"));
        QCOMPARE(at(QStringLiteral("   1 239 178")), QStringLiteral("157.00 43.00"));
        QVERIFY2(texts.contains(QStringLiteral("Tételek száma: 2  ")), qPrintable(texts.join(u'|')));
    }

    void cancelledChooserOpensNothing()
    {
        Venue v;
        v.dialogs.expectOpenFiles(std::nullopt);
        // The chooser is the only dialog queued. Cancelling it must return false without opening
        // the window and without creating the file of imported invoices.
        QVERIFY(!ui::importInvoiceFiles(v.session, {}, nullptr));
        QVERIFY(!QFile::exists(invoice::importedFilePath(v.env.root())));
    }

    void commandLineFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QStringList{"pultavo"} << QStringList{};
        QTest::newRow("two files") << QStringList{"pultavo", "--szamla", "a.xml", "b.xml"} << QStringList{"a.xml", "b.xml"};
        // The list of files ends at the next option, so neither \"--adatok\" nor its value \"/x\"
        // is taken for an invoice.
        QTest::newRow("up to the next option")
            << QStringList{"pultavo", "--szamla", "a.xml", "--adatok", "/x"} << QStringList{"a.xml"};
        // The option with nothing after it gives an empty list, the same result as leaving it out.
        QTest::newRow("option without files") << QStringList{"pultavo", "--szamla"} << QStringList{};
    }
    void commandLineFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QCOMPARE(ui::invoiceFilesOption(arguments), files);
    }
};

QTEST_MAIN(TestInvoiceWindow)
#include "tst_invoicewindow.moc"
