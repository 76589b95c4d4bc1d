// Every report family through the real Qt printer into a PDF file: the
// texts stand on the right pages at the right places (within half a
// millimetre, read back with pdftotext -bbox). The print preview shows and
// prints the same pages; a job that fails leaves nothing behind; the main
// window's print menu prints the list in the order it shows.

#include "support/pdfwords.h"

#include "support/startfixture.h"

#include "print/cashlist.h"
#include "print/intakelist.h"
#include "print/ordersheet.h"
#include "print/shiftreport.h"
#include "print/stocklists.h"
#include "print/turnover.h"
#include "ui/print/painterdevice.h"
#include "ui/print/previewdialog.h"
#include "ui/print/printjob.h"

#include "cashbook/cashlist.h"
#include "closing/closingfiles.h"
#include "closing/shiftaccount.h"
#include "core/productfile.h"
#include "core/settings.h"
#include "support/modalhelper.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFontInfo>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QScrollBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using namespace pultavo;
using namespace pultavo::print;
using namespace pultavo::test;

namespace {

// Where the first word of a text must stand, in millimetres of the page.
struct Expected {
    int page;
    QString word;
    double x, y;
};

// The painter device, keeping where each text's first word should stand;
// it can also fail its n-th text.
class TeeDevice : public ui::PainterDevice {
public:
    TeeDevice(QPrinter& printer) : PainterDevice(printer), printer_(printer) {}
    QList<Expected> expected;
    int pages = 1;
    int failAt = 0;

    bool text(double x, double y, const QString& text) override
    {
        if (failAt > 0 && ++drawn_ >= failAt) return false;
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) {
            const QRectF area = printer_.pageLayout().paintRect(QPageLayout::Millimeter);
            const qsizetype lead = text.indexOf(trimmed.at(0));
            expected << Expected{pages, trimmed.section(u' ', 0, 0), area.left() + x + textWidth(text.left(lead)),
                                 area.top() + y};
        }
        return PainterDevice::text(x, y, text);
    }
    bool newPage() override
    {
        ++pages;
        return PainterDevice::newPage();
    }

private:
    QPrinter& printer_;
    int drawn_ = 0;
};

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(6, 5, 6, 5), QPageLayout::Millimeter);
    return printer;
}

// The words that no expected place accounts for are ignored; every expected
// word must be found on its page within half a millimetre.
QString missing(const QList<Expected>& expected, const PdfText& pdf)
{
    for (const Expected& e : expected) {
        bool found = false;
        QString nearest;
        for (const PdfWord& w : pdf.words) {
            if (w.page != e.page || w.text != e.word) continue;
            if (qAbs(w.x - e.x) <= 0.5 && qAbs(w.y - e.y) <= 0.5) {
                found = true;
                break;
            }
            nearest = QStringLiteral(" (found at %1, %2)").arg(w.x, 0, 'f', 2).arg(w.y, 0, 'f', 2);
        }
        if (!found)
            return QStringLiteral("page %1: \"%2\" at %3, %4%5")
                .arg(e.page).arg(e.word).arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2).arg(nearest);
    }
    return {};
}

using Report = std::function<PrintResult(ReportDevice&)>;

KeszletRekord product(int i)
{
    return record({QStringLiteral("Termék%1").arg(i), double(i), 2, double(i + 2), double(i % 9), 0,
                   double(100 + i), 0, 5});
}

Currency amount(double value) { return *Currency::fromDouble(value); }

TurnoverInput turnover(int rows)
{
    TurnoverInput in;
    for (int i = 1; i <= rows; ++i) {
        closing::ProductRow row;
        row.name = QStringLiteral("Sör %1").arg(i);
        row.rec = i;
        row.nyito = amount(i + 0.5);
        row.osszesen = amount(i + 0.5);
        row.maradvany = amount(1);
        row.fogyas = amount(12.5);
        row.egysegar = amount(450);
        row.ertek = amount(5625);
        in.shown.rows << row;
    }
    in.shown.year = 2012;
    in.shown.label2 = closing::Period{closing::Period::Kind::Closing,
                                      closing::entryOf(2012, QStringLiteral("Csapos03052207.zar")), std::nullopt};
    in.shown.napok = 1;
    in.shown.ertek = amount(1234567);
    in.worker = QStringLiteral("Csapos");
    return in;
}

// A system printer's page: A4 with the margins Qt gives it, not the narrow
// ones of the placement test.
std::unique_ptr<QPrinter> a4Printer(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

bool overlap(double a1, double a2, double b1, double b2, double slack) { return a1 + slack < b2 && b1 + slack < a2; }

// Words whose boxes cross each other, and words a ruled line runs through:
// a rule across, and with `columnRules` one between columns too (the calls
// are in millimetres of the printable area, `origin` its corner).
QString collisions(const PdfText& pdf, const QList<DrawCall>& calls, QPointF origin, bool columnRules)
{
    constexpr double Slack = 0.05;
    for (int i = 0; i < pdf.words.size(); ++i) {
        const PdfWord& a = pdf.words[i];
        for (int j = i + 1; j < pdf.words.size(); ++j) {
            const PdfWord& b = pdf.words[j];
            if (a.page == b.page && overlap(a.x, a.x2, b.x, b.x2, Slack) && overlap(a.y, a.y2, b.y, b.y2, Slack))
                return QStringLiteral("page %1: \"%2\" at %3 over \"%4\" at %5")
                    .arg(a.page).arg(a.text).arg(a.y, 0, 'f', 2).arg(b.text).arg(b.y, 0, 'f', 2);
        }
        for (const DrawCall& c : calls) {
            if (c.kind != DrawCall::Line || c.page != a.page) continue;
            if (c.y1 == c.y2) {
                const double y = origin.y() + c.y1;
                if (a.y + Slack < y && y < a.y2 - Slack && overlap(a.x, a.x2, origin.x() + c.x1, origin.x() + c.x2, 0))
                    return QStringLiteral("page %1: the rule at %2 runs through \"%3\" (%4 - %5)")
                        .arg(a.page).arg(y, 0, 'f', 2).arg(a.text).arg(a.y, 0, 'f', 2).arg(a.y2, 0, 'f', 2);
            } else if (columnRules && c.x1 == c.x2) {
                const double x = origin.x() + c.x1;
                if (a.x + Slack < x && x < a.x2 - Slack && overlap(a.y, a.y2, origin.y() + c.y1, origin.y() + c.y2, 0))
                    return QStringLiteral("page %1: the column rule at %2 runs through \"%3\" (%4 - %5)")
                        .arg(a.page).arg(x, 0, 'f', 2).arg(a.text).arg(a.x, 0, 'f', 2).arg(a.x2, 0, 'f', 2);
            }
        }
    }
    return {};
}

// The pages that lack the page line ("1. Oldal …") of their header.
QList<int> pagesWithoutHeader(const PdfText& pdf)
{
    QList<int> missing;
    for (int page = 1; page <= pdf.pages; ++page) {
        bool found = false;
        for (const PdfWord& w : pdf.words) found |= w.page == page && w.text == u"Oldal";
        if (!found) missing << page;
    }
    return missing;
}

QStringList cashLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("2026.03.05      %1  tej %2                          %3").arg(i * 10).arg(i).arg(i);
    return lines;
}

IntakeListInput intakeLog(int count)
{
    IntakeListInput intake;
    for (int i = 1; i <= count; ++i)
        intake.rows << IntakeRow{QStringLiteral("Kóla%1").arg(i), QStringLiteral("rekesz"),
                                 QStringLiteral("%1,00").arg(i, 9), QStringLiteral("2026.03.05")};
    return intake;
}

// A year of the shift account in which every list is full and every text
// long: workers with long names take turns, every product is short and
// opens with other stock than the shift before left, cash is handed in.
closing::ShiftYear crowdedYear(int closings)
{
    const QStringList workers{QStringLiteral("Kovácsné Szabó Erzsébet"), QStringLiteral("Nagy Ferenc"),
                              QStringLiteral("Horváth-Kiss Zsuzsanna")};
    QList<closing::ReadClosing> read;
    closing::HandedInFile cash;
    for (int d = 0; d < closings; ++d) {
        const QString worker = workers.at(d % workers.size());
        closing::Closing closing;
        closing.entry = closing::entryOf(
            2026, *closing::closingFileName(worker, QDate(2026, 1, 1).addDays(d), QTime(22, 15)));
        ZarasRekord r;
        r.Megnevezes = QStringLiteral("Szentkirályi szénsavas víz 1,5");
        r.NyitoKeszlet = amount(1200 + d);
        r.Osszesen = amount(123456.5);
        r.Maradvany = amount(1100.25);
        r.Fogyas = amount(12.5);
        r.Egysegar = amount(12450);
        r.Ertek = amount(155625);
        r.Dolgozo = worker;
        r.Napok = 1;
        closing.records << r;
        read << closing::ReadClosing{closing.entry, closing};
        cash.records << closing::HandedInRecord{2026, closing.entry.fileName, worker, amount(1234567), 1200000, 0};
    }
    return closing::analyseShifts(2026, read, cash);
}

Report shiftList(int list, int closings)
{
    return Report([=](ReportDevice& d) {
        const closing::ShiftYear year = crowdedYear(closings);
        const closing::ShiftAccount account = closing::shiftAccount(year, {});
        const closing::ShiftTable tables[] = {closing::workerTable(year, account), closing::shortageTable(year, account),
                                       closing::breakTable(year, account)};
        return printShiftReport({closing::periodTitle(2026, {}), QStringLiteral("Lista"), tables[list]}, d);
    });
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    // Run under a chosen set of the system's faces (FONTCONFIG_FILE, see
    // CMakeLists.txt), the set must be the one in use: the stand-in for the
    // printer's own face is then that set's.
    void initTestCase()
    {
        const QString expected = qEnvironmentVariable("PULTAVO_EXPECT_FACE");
        if (expected.isEmpty()) return;
        // Qt adds the foundry ("Nimbus Sans [UKWN]") where two share a family.
        const QString family = QFontInfo(ui::reportFont({})).family();
        QVERIFY2(family == expected || family.startsWith(expected + QStringLiteral(" [")), qPrintable(family));
    }
    void init()
    {
        env_ = std::make_unique<TestEnv>();
        resetSession();
        // The line reports print in the face the run left; fix it, so that
        // the page count does not hang on the system's stand-in for Arial.
        session().font.name = QStringLiteral("DejaVu Sans");
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
            r.AlapNyomtato = -1;
            r.BetuTipusSzoveg = QStringLiteral("DejaVu Sans");
            r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
            r.BoltNeve = QStringLiteral("Kispipa");
            r.ArJel = 1;
        }));
        ui::PrintJob::setPrinterFactory({});
        ui::setPreviewBeforePrint(false);
    }
    void cleanup()
    {
        ui::PrintJob::setPrinterFactory({});
        env_.reset();
    }

    void textsStandInPlace_data();
    void textsStandInPlace();
    void unwritableFileSendsNothing();
    void failureWhileDrawingLeavesNoFile();
    void previewShowsAndPrintsTheSamePages();
    void previewDrawsThePagesInView();
    void jobWithoutPrinter();
    void realDeviceLayout_data();
    void realDeviceLayout();
    void intakeCaptionsOverTheirColumns();
    void cashLinesWholeAfterAnotherReport();
    void pictureFillsItsBox();
    void printMenu();

private:
    std::unique_ptr<TestEnv> env_;
};

void TestPrintPdf::textsStandInPlace_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("pages");
    const QString w = QStringLiteral("Csapos");
    QList<int> recs;
    for (int i = 1; i <= 60; ++i) recs << i;
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QStringLiteral("2026.03.05      %1  tej %2").arg(i * 10).arg(i);
    IntakeListInput intake;
    for (int i = 1; i <= 60; ++i)
        intake.rows << IntakeRow{QStringLiteral("Kóla%1").arg(i), QStringLiteral("rekesz"),
                                 QStringLiteral("     %1,00").arg(i), QStringLiteral("2026.03.05")};
    auto stock = [=](StockList kind) {
        return Report([=](ReportDevice& d) { return printStockList(dataRoot(), kind, recs, w, d); });
    };
    QTest::newRow("opening stock") << stock(StockList::Opening) << 2;
    QTest::newRow("closing stock") << stock(StockList::Closing) << 2;
    QTest::newRow("empty list") << stock(StockList::Empty) << 2;
    QTest::newRow("shopping list") << stock(StockList::Shopping) << 1;
    QTest::newRow("single closing") << Report([](ReportDevice& d) { return printSingleClosing(turnover(60), d); }) << 2;
    QTest::newRow("turnover") << Report([](ReportDevice& d) { return tobbNapPrint(turnover(60), d); }) << 2;
    QTest::newRow("expenses") << Report([=](ReportDevice& d) {
        return printCashList({CashList::Expenses, lines, QStringLiteral("6 000 Ft."), QStringLiteral("0 Ft.")}, d);
    }) << 2;
    QTest::newRow("invoices") << Report([=](ReportDevice& d) {
        return printCashList({CashList::Invoices, lines.mid(0, 5), QStringLiteral("150 Ft."), {}}, d);
    }) << 1;
    QTest::newRow("intake log") << Report([=](ReportDevice& d) { return printIntakeList(intake, d); }) << 2;
    QList<OrderRow> order;
    for (int i = 1; i <= 60; ++i)
        order << OrderRow{QStringLiteral("Sör%1").arg(i), QStringLiteral("üveg"), *Currency::fromUnits(i % 20),
                          *Currency::fromUnits(48), i % 3 != 0, *Currency::fromUnits(i % 2 ? 24 : 0),
                          *Currency::fromUnits(48 - i % 20)};
    QTest::newRow("order sheet") << Report([=](ReportDevice& d) { return printOrderSheet(order, w, d); }) << 2;
}

void TestPrintPdf::textsStandInPlace()
{
    QFETCH(Report, report);
    QFETCH(int, pages);
    QList<KeszletRekord> products;
    for (int i = 1; i <= 60; ++i) products << product(i);
    QVERIFY(replaceProducts(dataRoot(), products));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    auto printer = pdfPrinter(path);
    TeeDevice device(*printer);
    {
        ScriptedDialogs none;
        QVERIFY(report(device).printed);
    }
    QCOMPARE(device.pages, pages);
    const PdfText pdf = readPdf(path);
    QVERIFY2(pdf.ok, "pdftotext could not read the file");
    QCOMPARE(pdf.pages, pages);
    QVERIFY(device.expected.size() > 10);
    const QString wrong = missing(device.expected, pdf);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPrintPdf::unwritableFileSendsNothing()
{
    QVERIFY(replaceProducts(dataRoot(), {product(1)}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nincs/report.pdf"));
    auto printer = pdfPrinter(path);
    ui::PainterDevice device(*printer);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    QVERIFY(!printStockList(dataRoot(), StockList::Closing, {1}, QStringLiteral("Csapos"), device).printed);
    QVERIFY(dialogs.last().message.text.contains(QStringLiteral("Hibakód száma : 68")));
    QVERIFY(!QFile::exists(path));
}

void TestPrintPdf::failureWhileDrawingLeavesNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    auto printer = pdfPrinter(path);
    TeeDevice device(*printer);
    device.failAt = 70; // on the second page
    IntakeListInput intake;
    for (int i = 1; i <= 60; ++i) intake.rows << IntakeRow{QStringLiteral("Kóla"), {}, {}, {}};
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok); // the run-time error message
    const PrintResult result = printIntakeList(intake, device);
    QVERIFY(!result.printed);
    QCOMPARE(result.failure->code, 482);
    QCOMPARE(device.pages, 2);
    QVERIFY(!QFile::exists(path));
}

void TestPrintPdf::previewShowsAndPrintsTheSamePages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preview.pdf"));
    ui::PrintJob::setPrinterFactory([&](const QString&) { return pdfPrinter(path); });
    ui::setPreviewBeforePrint(true);
    int shownPages = -1;
    bool previewed = false;
    const QString copy = dir.filePath(QStringLiteral("copy"));
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ui::PreviewDialog*>(modal);
        if (!dialog) return;
        previewed = true;
        // The PDF button asks where through the dialogs, and writes there.
        auto* pdfButton = dialog->findChild<QAction*>(QStringLiteral("mnuPdfMentes"));
        QVERIFY(pdfButton);
        pdfButton->trigger();
        shownPages = dialog->pageCount();
        // Nothing reaches the printer from the preview alone.
        QVERIFY(!QFile::exists(path));
        dialog->findChild<QAction*>(QStringLiteral("mnuNyomtatas"))->trigger();
        QVERIFY(!dialog->isVisible());
    });
    ui::PrintJob job;
    ScriptedDialogs dialogs;
    dialogs.expectSaveFile(SaveFileAnswer{copy, 0});
    QVERIFY(tobbNapPrint(turnover(60), job).printed);
    QVERIFY(previewed);
    QCOMPARE(dialogs.last().saveFile.filters, QStringList{QStringLiteral("PDF fájl (*.pdf)")});
    QCOMPARE(shownPages, 2);
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.pages, 2);
    int rows = 0;
    for (const PdfWord& w : pdf.words) rows += w.text == u"Sör";
    QCOMPARE(rows, 60);

    // The PDF button wrote the very same calls (its name given the suffix).
    const PdfText again = readPdf(copy + QStringLiteral(".pdf"));
    QCOMPARE(again.pages, 2);
    QCOMPARE(again.words.size(), pdf.words.size());
    QVERIFY2(job.doneText().startsWith(QStringLiteral("Kinyomtatva")), qPrintable(job.doneText()));
}

// A long report opens at once: the preview draws the pages in view, and a
// page further down only when it is scrolled to; what it draws is the page.
void TestPrintPdf::previewDrawsThePagesInView()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ui::PrintJob::setPrinterFactory([&](const QString&) { return pdfPrinter(path); });
    ui::setPreviewBeforePrint(true);
    int pages = 0, drawnAtOpen = 0;
    bool inked = false, lastAtOpen = true, lastAtEnd = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ui::PreviewDialog*>(modal);
        if (!dialog) return;
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
        pages = dialog->pageCount();
        drawnAtOpen = dialog->pagesDrawn();
        lastAtOpen = dialog->pageDrawn(pages - 1);
        auto* area = dialog->findChild<QScrollArea*>();
        const QImage first = area->widget()->layout()->itemAt(0)->widget()->grab().toImage();
        for (int y = 0; y < first.height() && !inked; ++y)
            for (int x = 0; x < first.width() && !inked; ++x) inked = qGray(first.pixel(x, y)) < 128;
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        lastAtEnd = dialog->pageDrawn(pages - 1);
        dialog->reject();
    });
    ui::PrintJob job;
    ScriptedDialogs none;
    QVERIFY(tobbNapPrint(turnover(57 * 20), job).printed);
    QCOMPARE(pages, 21);
    QVERIFY2(drawnAtOpen >= 1 && drawnAtOpen <= 4, qPrintable(QString::number(drawnAtOpen)));
    QVERIFY(inked);
    QVERIFY(!lastAtOpen);
    QVERIFY(lastAtEnd);
    QVERIFY(!QFile::exists(path)); // closed without printing
    QCOMPARE(job.doneText(), QString());
}

void TestPrintPdf::jobWithoutPrinter()
{
    ui::PrintJob::setPrinterFactory([](const QString&) { return nullptr; });
    ui::PrintJob job;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Ok);
    QVERIFY(!tobbNapPrint(turnover(3), job).printed);
    QCOMPARE(dialogs.last().message.text,
             QStringLiteral("Nincs alapértelmezett nyomtató.\r\nHibakód száma : 68\r\n Ellenőrízze a nyomtatót."));
    QVERIFY(job.calls().isEmpty());
}

void TestPrintPdf::printMenu()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.pdf"));
    ui::PrintJob::setPrinterFactory([&](const QString&) { return pdfPrinter(path); });
    env_.reset(); // the window's fixture brings its own folders
    StartFixture f;
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.AlapNyomtato = -1; }));
    f.writeProducts({{QStringLiteral("Zsemle"), 1, 0, 1, 1, 0, 50, 0, 0},
                     {QStringLiteral("Alma"), 2, 0, 2, 2, 0, 80, 0, 0}});
    ui::Start& w = f.open();
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuPrint"));
    QVERIFY(menu);
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("&Nyitó készlet"), QStringLiteral("&Záró készlet"),
                                    QStringLiteral("Ür&es lista"), QStringLiteral("&Beszerzendő áruk"),
                                    QStringLiteral("Nyomtatási kép nyomtatás előtt")}));
    auto* preview = w.findChild<QAction*>(QStringLiteral("mnuElonezet"));
    QVERIFY(preview && preview->isCheckable() && !preview->isChecked());

    // The list sorted by name: Alma before Zsemle on the paper.
    auto* sort = w.findChild<QCheckBox*>(QStringLiteral("ChkRendezes"));
    QVERIFY(sort);
    sort->setChecked(true);
    w.findChild<QAction*>(QStringLiteral("mnuZaroKeszlet"))->trigger();
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    QStringList names;
    for (const PdfWord& word : pdf.words)
        if (word.text == u"Alma" || word.text == u"Zsemle") names << word.text;
    QCOMPARE(names, (QStringList{QStringLiteral("Alma"), QStringLiteral("Zsemle")}));
    bool worker = false;
    for (const PdfWord& word : pdf.words) worker |= word.text == f.label("lbBelepett");
    QVERIFY(worker);
    // The status line, hidden before, says the list went to the printer.
    auto* line = w.findChild<QLabel*>(QStringLiteral("lbUzenet"));
    QVERIFY(line);
    QVERIFY2(line->text().startsWith(QStringLiteral("Kinyomtatva")), qPrintable(line->text()));
    QVERIFY(line->isVisible());
}

// Every report through the program's printing (the print job, replayed onto
// a PDF printer with A4's own margins) in the faces a new installation
// prints with: the page breaks fall where the reports count them, every
// page has its header, no text stands over another or under a rule.
void TestPrintPdf::realDeviceLayout_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("pages");
    // Whether no word crosses a rule between columns either. The stock
    // lists and the single closing keep the old places of their headings,
    // where "Vételezés" in bold runs over its column's rule.
    QTest::addColumn<bool>("columnRules");
    QList<int> recs;
    for (int i = 1; i <= 60; ++i) recs << i;
    auto stock = [=](StockList kind) {
        return Report(
            [=](ReportDevice& d) { return printStockList(dataRoot(), kind, recs, QStringLiteral("Csapos"), d); });
    };
    auto expenses = [](int lines) {
        return Report([=](ReportDevice& d) {
            return printCashList({CashList::Expenses, cashLines(lines), QStringLiteral("6 000 Ft."),
                                  QStringLiteral("0 Ft.")}, d);
        });
    };
    auto intake = [](int rows) {
        return Report([=](ReportDevice& d) { return printIntakeList(intakeLog(rows), d); });
    };
    QTest::newRow("expenses, 51 lines") << expenses(51) << 1 << true;
    QTest::newRow("expenses, 52 lines: the totals on a page of their own") << expenses(52) << 2 << true;
    QTest::newRow("expenses, 53 lines") << expenses(53) << 2 << true;
    QTest::newRow("expenses, 1 000 lines") << expenses(1000) << 20 << true;
    QTest::newRow("revenues") << Report([](ReportDevice& d) {
        return printCashList({CashList::Revenues, cashLines(60), QStringLiteral("600 Ft."), {}}, d);
    }) << 2 << true;
    QTest::newRow("invoices") << Report([](ReportDevice& d) {
        return printCashList({CashList::Invoices, cashLines(5), QStringLiteral("150 Ft."), {}}, d);
    }) << 1 << true;
    QTest::newRow("intake log, 54 rows") << intake(54) << 1 << true;
    QTest::newRow("intake log, 55 rows: a header page follows") << intake(55) << 2 << true;
    QTest::newRow("intake log, 120 rows") << intake(120) << 3 << true;
    QTest::newRow("opening stock") << stock(StockList::Opening) << 2 << false;
    QTest::newRow("closing stock") << stock(StockList::Closing) << 2 << false;
    QTest::newRow("empty list") << stock(StockList::Empty) << 2 << false;
    QTest::newRow("shopping list") << stock(StockList::Shopping) << 1 << true;
    QTest::newRow("single closing") << Report([](ReportDevice& d) { return printSingleClosing(turnover(60), d); }) << 2 << false;
    QTest::newRow("turnover") << Report([](ReportDevice& d) { return tobbNapPrint(turnover(60), d); }) << 2 << true;
    QTest::newRow("shift account: workers, long names and sums") << shiftList(0, 3) << 1 << true;
    QTest::newRow("shift account: shortages") << shiftList(1, 60) << 2 << true;
    QTest::newRow("shift account: continuity, ten columns") << shiftList(2, 60) << 2 << true;
}

void TestPrintPdf::realDeviceLayout()
{
    QFETCH(Report, report);
    QFETCH(int, pages);
    QFETCH(bool, columnRules);
    // The faces of a new installation: the printer's own for texts, the
    // fixed-pitch one of the first Setup.dat for numbers.
    session().font.name.clear();
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
        r.BetuTipusSzoveg.clear();
        r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
    }));
    QList<KeszletRekord> products;
    for (int i = 1; i <= 60; ++i) products << product(i);
    QVERIFY(replaceProducts(dataRoot(), products));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QPointF origin;
    ui::PrintJob::setPrinterFactory([&](const QString&) {
        auto printer = a4Printer(path);
        origin = printer->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
        return printer;
    });
    ui::PrintJob job;
    {
        ScriptedDialogs none;
        QVERIFY(report(job).printed);
    }
    const PdfText pdf = readPdf(path);
    QVERIFY2(pdf.ok, "pdftotext could not read the file");
    QCOMPARE(pdf.pages, pages);
    QCOMPARE(pagesWithoutHeader(pdf), QList<int>());
    const QString wrong = collisions(pdf, job.calls(), origin, columnRules);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The expenses printed after a stock list, which leaves the fixed-pitch face
// of the numbers as the run's face (as on a new installation): every line
// stands at column 2 as the list shows it, its record number whole on the
// page, from record 1 to record 105.
void TestPrintPdf::cashLinesWholeAfterAnotherReport()
{
    session().font.name.clear();
    QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
        r.BetuTipusSzoveg.clear();
        r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
    }));
    QList<KeszletRekord> products;
    QList<int> recs;
    for (int i = 1; i <= 3; ++i) {
        products << product(i);
        recs << i;
    }
    QVERIFY(replaceProducts(dataRoot(), products));
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stock.pdf"));
    QPointF origin;
    double right = 0;
    ui::PrintJob::setPrinterFactory([&](const QString&) {
        auto printer = a4Printer(path);
        const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Millimeter);
        origin = paint.topLeft();
        right = paint.right();
        return printer;
    });
    {
        ui::PrintJob job;
        ScriptedDialogs none;
        QVERIFY(printStockList(dataRoot(), StockList::Opening, recs, QStringLiteral("Csapos"), job).printed);
    }
    QCOMPARE(session().font.name, QStringLiteral("DejaVu Sans Mono"));

    QStringList lines;
    for (int rec = 1; rec <= 105; ++rec)
        lines << cashbook::listLine({QStringLiteral("2026.03.05"), 1000 + rec, QStringLiteral("Jég").leftJustified(50)},
                                    rec, 50);
    path = dir.filePath(QStringLiteral("expenses.pdf"));
    ui::PrintJob job;
    {
        ScriptedDialogs none;
        QVERIFY(printCashList({CashList::Expenses, lines, QStringLiteral("105 Ft."), QStringLiteral("0 Ft.")}, job)
                    .printed);
    }
    // Column 2 is where the header's rule starts (the face is fixed-pitch,
    // bold or not).
    double column2 = -1;
    for (const DrawCall& c : job.calls())
        if (c.kind == DrawCall::Text && c.text.startsWith(u'_') && column2 < 0) column2 = c.x1;
    QVERIFY(column2 > 0);
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    // The words of one line stand at one height: the date at column 2, the
    // record number last and inside the page.
    for (int rec = 1; rec <= 105; ++rec) {
        const QString amount = QString::number(1000 + rec);
        const PdfWord* amountWord = nullptr;
        for (const PdfWord& w : pdf.words)
            if (w.text == amount) amountWord = &w;
        QVERIFY2(amountWord, qPrintable(amount));
        QList<PdfWord> line;
        for (const PdfWord& w : pdf.words)
            if (w.page == amountWord->page && qAbs(w.y - amountWord->y) < 0.5) line << w;
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
        QCOMPARE(line.first().text, QStringLiteral("2026.03.05"));
        QVERIFY2(qAbs(line.first().x - (origin.x() + column2)) < 0.5, qPrintable(QString::number(line.first().x)));
        QCOMPARE(line.last().text, QString::number(rec));
        QVERIFY2(line.last().x2 <= right + 0.05, qPrintable(QStringLiteral("record %1 ends at %2 past %3")
                                                                 .arg(rec).arg(line.last().x2).arg(right)));
    }
}

// The intake log's captions stand over the cells of their columns.
void TestPrintPdf::intakeCaptionsOverTheirColumns()
{
    session().font.name.clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("intake.pdf"));
    ui::PrintJob::setPrinterFactory([&](const QString&) { return a4Printer(path); });
    ui::PrintJob job;
    ScriptedDialogs none;
    QVERIFY(printIntakeList(intakeLog(3), job).printed);
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    // The lowest word of that text: the rows' dates stand below the page line's.
    auto xOf = [&](const QString& word) {
        double x = -1, y = -1;
        for (const PdfWord& w : pdf.words)
            if (w.text == word && w.y > y) std::tie(x, y) = std::pair(w.x, w.y);
        return x;
    };
    QVERIFY(qAbs(xOf(QStringLiteral("Megnevezés")) - xOf(QStringLiteral("Kóla1"))) < 0.5);
    QVERIFY(qAbs(xOf(QStringLiteral("egység")) - xOf(QStringLiteral("rekesz"))) < 0.5);
}

// A drawing of the windows (a chart) stands in its box on paper, scaled
// from its own units, its words still words: a picture 400 × 200 units
// with a word in two opposite corners, into a box of 160 × 80 mm.
void TestPrintPdf::pictureFillsItsBox()
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 400, 200), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 200, 100), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Bal"));
        painter.drawText(QRectF(200, 100, 200, 100), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Jobb"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.pdf"));
    auto printer = pdfPrinter(path);
    const QPointF origin = printer->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    ui::PainterDevice device(*printer);
    QVERIFY(device.begin({}));
    QVERIFY(device.picture(20, 50, 160, 80, QByteArray(picture.data(), picture.size())));
    QVERIFY(device.end());
    const PdfText pdf = readPdf(path);
    QVERIFY(pdf.ok);
    auto word = [&](const QString& text) {
        for (const PdfWord& w : pdf.words)
            if (w.text == text) return w;
        return PdfWord{};
    };
    // A unit is 0.4 mm: the words' boxes (a text line of 20 units is about
    // 9 mm) touch the box's corners within a millimetre and a half.
    const PdfWord left = word(QStringLiteral("Bal")), right = word(QStringLiteral("Jobb"));
    QVERIFY2(qAbs(left.x - (origin.x() + 20)) < 1.5 && qAbs(left.y - (origin.y() + 50)) < 1.5,
             qPrintable(QStringLiteral("Bal at %1, %2").arg(left.x).arg(left.y)));
    QVERIFY2(qAbs(right.x2 - (origin.x() + 180)) < 1.5 && qAbs(right.y2 - (origin.y() + 130)) < 1.5,
             qPrintable(QStringLiteral("Jobb ends at %1, %2").arg(right.x2).arg(right.y2)));
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
