// The main window: start-up, layout, sheet, sort, delete, new product, the
// daily closing and the ways out.

#include "support/startfixture.h"
#include "support/controltree.h"
#include "support/cuttexts.h"
#include "support/exportcsv.h"

#include "core/cashfile.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/settings.h"
#include "stock/sheet.h"
#include "support/failingfileops.h"
#include "ui/common/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <cmath>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// Each product is a name and eight figures: opening stock, intake, total, remainder, consumption,
// unit price, value and minimum. File order is Cukor, Alma, Bor and name order is Alma, Bor,
// Cukor, so a sorted list can be told from an unsorted one. Alma (1 against a minimum of 3) and
// Bor (3 against 3) count as short, Cukor (5 against 1) does not.
const QList<Product> ThreeProducts = {
    Product{QStringLiteral("Cukor"), 0, 0, 5, 5, 0, 100, 0, 1},
    Product{QStringLiteral("Alma"), 0, 0, 2, 1, 0, 200, 0, 3},
    Product{QStringLiteral("Bor"), 0, 0, 9, 3, 0, 50, 0, 3},
};

// Goes through the list's model from the top row down, so the names come in the order shown,
// sorted or not, rather than in the order of the file.
QStringList namesShown(const StartFixture& f)
{
    QStringList out;
    for (int r = 0; r < f.list()->model()->rowCount(); ++r) out << f.cell(r, stock::ColMegnevezes);
    return out;
}

// A missing action stops the whole test program with its name, so callers can use the result at
// once without checking for null.
QAction* action(QWidget& w, const char* name)
{
    auto* a = w.findChild<QAction*>(QString::fromUtf8(name));
    if (!a) qFatal("no action %s", name);
    return a;
}

// Reads the settings again at each call, so it gives what is stored at that moment. The figure is
// in twips, and the tests get 0 as long as no height has been stored.
int heightInSettings() { return readSettings(dataRoot()).AblakMagassag; }

// The contrast ratio of two colours (1 to 21), as accessibility guides define it.
double contrast(const QColor& a, const QColor& b)
{
    // Undoes the sRGB curve, since luminance adds up only for linear light: a channel of 0.5
    // becomes about 0.21. Very dark values lie on the straight part of the curve and are only
    // divided.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The brighter colour goes on top, so the order of the arguments does not matter. The added
    // 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21, two equal
    // colours give 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

// Each test builds a StartFixture of its own. Products and settings that the start-up should see
// are written before open(), and the answers to dialogs are queued before the step that asks,
// because the dialog comes up in the middle of that step. A slot ending in _data supplies the rows
// for the slot of the same name.
class TestStartWindow : public QObject {
    Q_OBJECT
private slots:
    // The empty captions of the text boxes are only placeholders: controls() compares a caption
    // for buttons and check boxes alone, while the tooltip is compared for every row, the empty
    // ones included.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("txNapok") << "txNapok" << "" << "ENTER -> Zárás";
        QTest::newRow("ChkRendezes") << "ChkRendezes" << "Rendezés" << "";
        QTest::newRow("chkVetelezes") << "chkVetelezes" << "Vételezés" << "Vételezéshez kipipálni.";
        QTest::newRow("txFogyott") << "txFogyott" << ""
                                   << "ENTER: maradványból levon,   F1: csak egységárral szoroz!";
        QTest::newRow("txMinimum") << "txMinimum" << "" << "Minimum készlet";
        QTest::newRow("cmdFelvitel") << "cmdFelvitel" << "Új Ár&u" << "";
        QTest::newRow("Command1") << "Command1" << "&Módosítás" << "";
        QTest::newRow("cmdDel") << "cmdDel" << "Sor &Törlés" << "";
        QTest::newRow("cmdVetelezes") << "cmdVetelezes" << "&Vételezés" << "";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        StartFixture f;
        ui::Start& w = f.open();
        auto* widget = w.findChild<QWidget*>(name);
        QVERIFY(widget);
        QTEST(widget->toolTip(), "tooltip");
        // QAbstractButton covers both push buttons and check boxes. The ampersand that marks the
        // shortcut letter is part of the text, so moving the letter also fails here.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
    }

    // Every control of the main window, its caption and tooltip, against
    // the listing kept beside the test.
    void controlListing()
    {
        StartFixture f;
        QVERIFY(matchesGolden(f.open(), QStringLiteral(GOLDEN_DIR "/Start.txt")));
    }

    // Checks the window as it is before any row is chosen: which controls are hidden, the fonts of
    // the amounts and figures, and the order of the bands from top to bottom.
    void layoutOfTheBands()
    {
        StartFixture f;
        ui::Start& w = f.open();
        // isHidden() reports the control's own state, so the check means that the control itself
        // was hidden and not just that some parent is out of sight.
        for (const char* hidden : {"txNyitoKeszlet", "txVetelezes", "txEgysar", "txMinimum", "txKeszlet",
                                   "txEladottErtek", "DTP1", "cmdVetelezes"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromUtf8(hidden))->isHidden(), hidden);
        for (const char* amount : {"lbErtek", "lbKészletérték", "lbKiadas", "lbLeadott"}) {
            auto* l = w.findChild<QLabel*>(QString::fromUtf8(amount));
            QVERIFY2(l, amount);
            QVERIFY(l->font().bold());
            QCOMPARE(l->font().pointSizeF(), 12.0);
            QVERIFY(l->alignment() & Qt::AlignRight);
        }
        for (const char* numberBox : {"txNyitoKeszlet", "txVetelezes", "txMaradvany", "txFogyott", "txEgysar",
                                      "txMinimum"}) {
            QVERIFY(f.box(numberBox)->font().bold());
            QCOMPARE(f.box(numberBox)->font().pointSizeF(), 9.75);
        }
        QVERIFY(f.box("txEgysar")->alignment() & Qt::AlignRight);
        // Entry row above the list, bottom band under it.
        QVERIFY(f.box("txMaradvany")->geometry().bottom() < f.list()->geometry().top());
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("cmdDel"))->geometry().top() > f.list()->geometry().bottom());
        QCOMPARE(f.list()->model()->columnCount(), 12);
        // Columns count from 0, so 9 is the tenth of the twelve.
        QCOMPARE(f.list()->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Érték"));
        // Sizes are given in twips, twentieths of a point, and go through the same conversion as
        // the window's own, so the comparison does not depend on the screen's resolution.
        QCOMPARE(w.width(), ui::twipsToPixels(12750));
    }

    // No shown control of the bottom band covers another: a caption hidden
    // under a check box reads as nonsense ("Eladások ás:").
    void bottomBandControlsDoNotOverlap()
    {
        StartFixture f;
        ui::Start& w = f.open();
        const int listBottom = f.list()->geometry().bottom();
        // The band is found by position rather than by a list of names: shown direct children of
        // the central widget that start below the list. A control added there later is therefore
        // checked too.
        QList<QWidget*> band;
        for (QWidget* c : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(&w) && c->geometry().top() > listBottom) band.append(c);
        // With an empty or nearly empty band the loops below would compare next to nothing and
        // pass, so a plausible number of controls is asked for first.
        QVERIFY(band.size() >= 10);
        for (int i = 0; i < band.size(); ++i)
            for (int j = i + 1; j < band.size(); ++j) {
                // A label's text may end before its box; compare what is drawn.
                auto drawn = [](QWidget* c) {
                    // Starts from the whole box. For a label it is then narrowed to the width of
                    // its text, from the side where the text does not begin; other controls count
                    // with their full box.
                    QRect r = c->geometry();
                    // A label that is not right-aligned is taken to start at its left edge: a box
                    // 100 pixels wide with 30 pixels of text counts as its first 30. qMin keeps
                    // the box's width when the text is longer.
                    if (auto* l = qobject_cast<QLabel*>(c); l && !(l->alignment() & Qt::AlignRight))
                        r.setWidth(qMin(r.width(), l->fontMetrics().horizontalAdvance(l->text())));
                    if (auto* l = qobject_cast<QLabel*>(c); l && (l->alignment() & Qt::AlignRight)) {
                        const int textWidth = l->fontMetrics().horizontalAdvance(l->text());
                        // Right-aligned text ends at the right edge, so the left edge moves
                        // instead: a box from 100 to 199 with 30 pixels of text counts from 169.
                        // qMax keeps the edge from moving out of the box.
                        r.setLeft(qMax(r.left(), r.right() - textWidth));
                    }
                    return r;
                };
                // Each pair is compared once, since j starts after i. Rectangles that only stand
                // side by side do not intersect; sharing a single pixel is enough to fail.
                QVERIFY2(!drawn(band[i]).intersects(drawn(band[j])),
                         qPrintable(band[i]->objectName() + u'/' + band[i]->property("text").toString() + " <> "
                                    + band[j]->objectName() + u'/' + band[j]->property("text").toString()));
            }
    }

    // At the default font the window keeps its designed size; with a
    // larger one it grows, so that no caption is cut and the whole menu bar
    // stays in sight.
    void nothingCutAtLargerFonts_data()
    {
        QTest::addColumn<qreal>("pointSize");
        QTest::newRow("9 points, the default") << 9.0;
        QTest::newRow("10 points") << 10.0;
        QTest::newRow("12 points") << 12.0;
    }

    void nothingCutAtLargerFonts()
    {
        QFETCH(qreal, pointSize);
        const QFont before = QApplication::font();
        QFont larger = before;
        larger.setPointSizeF(pointSize);
        // The font has to be in place before the fixture opens the window, because the layout is
        // measured as the window is built.
        QApplication::setFont(larger);
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        // Put back before the first check: a failed check returns from the function at once and
        // would otherwise leave the larger font to the tests that follow.
        QApplication::setFont(before);
        // The exact size holds only for the default font. The larger ones may make the window
        // grow, so for them just the uncut captions and the order of the bands are checked.
        if (pointSize == 9.0) QCOMPARE(w.size(), QSize(ui::twipsToPixels(12750), ui::twipsToPixels(10095)));
        const QStringList cut = cutCaptions(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QMenuBar* bar = w.menuBar();
        for (QAction* a : bar->actions())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(a)), qPrintable(a->text()));
        // The bands keep their order: the entry row above the list, the buttons under it.
        QVERIFY(f.box("txMaradvany")->geometry().bottom() < f.list()->geometry().top());
        QVERIFY(w.findChild<QWidget*>(QStringLiteral("cmdDel"))->geometry().top() > f.list()->geometry().bottom());
    }

    // Checks the captions of four menu entries, then that the calculator entry and F1 reach the
    // shell. The fixture's shell records these requests, so the test can count them.
    void menus()
    {
        StartFixture f;
        ui::Start& w = f.open();
        QCOMPARE(action(w, "mnuKilepes")->text(), QStringLiteral("&Kilépés"));
        QCOMPARE(action(w, "mnuCalc")->text(), QStringLiteral("&Számológép"));
        QCOMPARE(action(w, "mnuMinKeszletek")->text(), QStringLiteral("&Minimum készletek"));
        QCOMPARE(action(w, "mnuZaras")->text(), QStringLiteral("&Zárás"));
        action(w, "mnuCalc")->trigger();
        QCOMPARE(f.shell.calculators, 1);
        QTest::keyClick(&w, Qt::Key_F1);
        // The whole list is compared, so F1 must have opened exactly this one page and the
        // calculator entry before it none.
        QCOMPARE(f.shell.opened, QStringList{programFilesDir() + QStringLiteral("/Help/Pultavo.htm")});
    }

    // F1 in each window of the "Egyebek" menu opens that window's own help
    // page, which names the window in its title.
    void helpPagesOfTheWindows_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("barcodes") << "mnuVonalkodok" << "vonalkodok.htm" << "Vonalkódok";
        QTest::newRow("par levels") << "mnuRendelesiSzintek" << "rendelesiszintek.htm" << "Rendelési szintek";
        QTest::newRow("order sheet") << "mnuRendelolap" << "rendelolap.htm" << "Rendelőlap";
        QTest::newRow("shift account") << "mnuElszamolas" << "elszamolas.htm" << "Elszámolás";
    }

    void helpPagesOfTheWindows()
    {
        QFETCH(QString, menu);
        QFETCH(QString, page);
        QFETCH(QString, title);
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        QString opened;
        // The callback is set up before the menu entry is triggered, because the window is handled
        // while trigger() is still running. By the time it returns, the title has been noted and
        // the window closed.
        onNextModal([&](QWidget* modal) {
            opened = modal->windowTitle();
            // F1 reaches a window's shortcuts once it is the active one.
            modal->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), modal);
            // The key goes to the control that has the focus, as it would from a keyboard, or to
            // the window itself when no control has it.
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
            modal->close();
        });
        action(w, qPrintable(menu))->trigger();
        QCOMPARE(opened, title);
        QCOMPARE(f.shell.opened, QStringList{programFilesDir() + QStringLiteral("/Help/") + page});
        // The page is read from the source tree, so a help file that was renamed or is missing
        // fails here even though the shell only records the path.
        QFile source(QStringLiteral(PULTAVO_SOURCE_DIR "/Help/") + page);
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(page));
        QVERIFY(QString::fromUtf8(source.readAll()).contains(QStringLiteral("<title>Pultavo – ") + title));
    }

    // The stock sheet exported from "Egyebek": every product row with the
    // sheet's columns, the numbers plain with the decimal comma.
    void exportsTheSheet()
    {
        StartFixture f;
        // The second name contains the field separator and quotation marks, so it comes back whole
        // only if the export quotes it properly. Its price of 1200.5 would show a thousands
        // separator if the sheet's own formatting got into the file.
        f.writeProducts({{"Sör", 10, 5, 15, 3, 12, 350, 4200, 5}, {"Bor; \"vörös\"", 0, 0, 0, 0, 0, 1200.5, 0, 0}});
        ui::Start& w = f.open();
        QCOMPARE(action(w, "mnuExport")->text(), QStringLiteral("E&xportálás…"));
        const auto records = exportedCsv(w, f.dialogs);
        QVERIFY(records);
        // One record of headings and one for each of the two products.
        QCOMPARE(records->size(), 3);
        QStringList headings;
        for (int c = 0; c < stock::ColumnCount; ++c) headings << stock::columnHeader(c).trimmed();
        // The expected headings are taken from the sheet's own columns, so a column added or
        // renamed there is expected in the export without changing the test.
        QCOMPARE(records->at(0), headings);
        QCOMPARE(records->at(1).at(stock::ColMegnevezes), QStringLiteral("Sör"));
        QCOMPARE(records->at(2).at(stock::ColMegnevezes), QStringLiteral("Bor; \"vörös\""));
        QCOMPARE(records->at(1).at(stock::ColEgysar), QStringLiteral("350,00"));
        QCOMPARE(records->at(2).at(stock::ColEgysar), QStringLiteral("1200,50"));
    }

    // The sheet shows two places; the export keeps the stored figures, so
    // that remainder and consumption still add up to the total.
    void exportsTheStoredFigures()
    {
        StartFixture f;
        // 12.125 and 7.875 add up to 20. Rounded to two places they would be 12,13 and 7,88,
        // together 20,01, which is the difference the export has to avoid.
        f.writeProducts({{"Bor (dl)", 20, 0, 20, 12.125, 7.875, 800, 6300, 0}});
        ui::Start& w = f.open();
        QCOMPARE(f.list()->model()->index(0, stock::ColMarad).data().toString().trimmed(), QStringLiteral("12,13"));
        const auto records = exportedCsv(w, f.dialogs);
        QVERIFY(records);
        QCOMPARE(records->at(1).at(stock::ColMarad), QStringLiteral("12,125"));
        QCOMPARE(records->at(1).at(stock::ColFogyas), QStringLiteral("7,875"));
        // Figures without further decimals still come with two places.
        QCOMPARE(records->at(1).at(stock::ColOsszesen), QStringLiteral("20,00"));
    }

    // The widest text of each column, as the sheet formats it: the columns
    // are wide enough for them at the designed width of the window, and the
    // name column has the rest.
    void columnsFitTheirWidestTexts_data()
    {
        // The columns are passed as int, since the test table needs a type Qt knows. The name
        // column has no row here: it takes the room that is left and is checked along with each of
        // the others.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("widest");
        QTest::newRow("Nyitó") << int(stock::ColNyito) << "123 456,78";
        QTest::newRow("Vételezés") << int(stock::ColVetelezes) << "123 456,78";
        QTest::newRow("Dátum") << int(stock::ColDatum) << "2028.08.28";
        QTest::newRow("Összesen") << int(stock::ColOsszesen) << "123 456,78";
        QTest::newRow("Marad") << int(stock::ColMarad) << "123 456,78";
        QTest::newRow("Fogyás") << int(stock::ColFogyas) << "123 456,78";
        QTest::newRow("Egys.ár") << int(stock::ColEgysar) << "123 456,78";
        QTest::newRow("Érték") << int(stock::ColErtek) << "1 234 567,89";
        QTest::newRow("Minimum") << int(stock::ColMinimum) << "123 456,78";
        QTest::newRow("rec") << int(stock::ColRec) << "99999";
    }
    void columnsFitTheirWidestTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, widest);
        StartFixture f;
        const double big = 123456.78;
        // The same large figure goes into every field but the value, which gets a longer one, so
        // all columns are at their widest together and one cannot borrow room from another.
        f.writeProducts({Product{QStringLiteral("Világos sör 0,5 l"), big, big, big, big, big, big, 1234567.89, big}});
        ui::Start& w = f.open();
        QCOMPARE(w.width(), ui::twipsToPixels(12750));
        QTableView* list = f.list();
        // The figures shown are as long as the widest texts (the date is the fixture's own).
        if (column != stock::ColRec) QCOMPARE(f.cell(0, column).trimmed().size(), widest.trimmed().size());
        // Run at the designed width and again after widening. A failed check inside returns only
        // from the lambda; the test is still marked as failed.
        auto verifyFits = [&] {
            const QStringList cut = cutTexts(*list, column);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
            // The heading needs its room as well as the figures, so the column may not be narrower
            // than the header asks for.
            QVERIFY(list->columnWidth(column) >= list->horizontalHeader()->sectionSizeHint(column));
            QVERIFY(list->columnWidth(stock::ColMegnevezes)
                    >= list->horizontalHeader()->sectionSizeHint(stock::ColMegnevezes));
            // Every column is in sight: no scrolling sideways.
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        };
        verifyFits();
        // A wider window gives the names more room and keeps the figures whole.
        const int nameWidth = list->columnWidth(stock::ColMegnevezes);
        // The extra 200 pixels should go to the name column. verifyFits() runs again because a new
        // width sets out the columns anew.
        w.resize(w.width() + 200, w.height());
        verifyFits();
        QVERIFY(list->columnWidth(stock::ColMegnevezes) > nameWidth);
    }

    // A figure longer than the designed widths (a value of hundreds of
    // millions) widens its column instead of being cut.
    void longerFiguresWidenTheirColumn()
    {
        // Goes past the widest value of the previous test, first with a row present at start-up
        // and then with a longer one that arrives by a reload.
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Pezsgő"), 0, 9999, 9999, 9000, 999, 123456.78, 123333323.22, 10}});
        ui::Start& w = f.open();
        QTableView* list = f.list();
        QCOMPARE(f.cell(0, stock::ColErtek).trimmed(), QStringLiteral("123 333 323,22"));
        QCOMPARE(cutTexts(*list, stock::ColErtek).join(u'\n'), QString());
        // Rows that come with a reload are measured too.
        f.writeProducts({Product{QStringLiteral("Pezsgő"), 0, 0, 0, 0, 0, 1, 12345678901.5, 0}});
        w.beolvas();
        QCOMPARE(f.cell(0, stock::ColErtek).trimmed(), QStringLiteral("12 345 678 901,50"));
        QCOMPARE(cutTexts(*list, stock::ColErtek).join(u'\n'), QString());
    }

    // With a unit price of 1 the remainder is itself the stock value. The last label is sales less
    // expenses: 0 - 999 999 999 gives the longest negative amount.
    void amountLabelsFitTheLargestTotals_data()
    {
        QTest::addColumn<double>("ertek");
        QTest::addColumn<double>("maradvany");
        QTest::addColumn<int>("kiadas");
        QTest::addColumn<QStringList>("labels"); // lbErtek, lbKészletérték, lbKiadas, lbLeadott
        QTest::newRow("largest sales, negative stock value")
            << 999999999.0 << -999999999.0 << 0
            << QStringList{"999 999 999,-Ft", "-999 999 999,-Ft", "0 Ft.", "999 999 999 Ft."};
        QTest::newRow("largest expenses")
            << 0.0 << 999999999.0 << 999999999
            << QStringList{"0,-Ft", "999 999 999,-Ft", "999 999 999 Ft.", "-999 999 999 Ft."};
        // Beyond what the band was sized for: smaller figures, never cut ones.
        QTest::newRow("stock value beyond a billion")
            << 0.0 << 1234567890.0 << 0
            << QStringList{"0,-Ft", "1 234 567 890,-Ft", "0 Ft.", "0 Ft."};
        QTest::newRow("a thousand billion")
            << 0.0 << 922337203685.0 << 0
            << QStringList{"0,-Ft", "922 337 203 685,-Ft", "0 Ft.", "0 Ft."};
    }
    void amountLabelsFitTheLargestTotals()
    {
        QFETCH(double, ertek);
        QFETCH(double, maradvany);
        QFETCH(int, kiadas);
        QFETCH(QStringList, labels);
        StartFixture f;
        // The value is stored as given, although total and consumption are 0: the sales label adds
        // up the stored values and does not work them out from the other figures.
        f.writeProducts({Product{QStringLiteral("A"), 0, 0, 0, maradvany, 0, 1, ertek}});
        // The expense is dated with the day the fixture's window shows. A row with 0 writes no
        // entry at all, so the label is also tested with no expenses booked.
        if (kiadas) QVERIFY((!appendCashEntry(dataRoot(), CashBook::Kiadasok, CashEntry{QStringLiteral("2026.03.05"), kiadas, QStringLiteral("x")}).failed()));
        ui::Start& w = f.open();
        // The order must match the texts in the labels column, because both are read with the same
        // index.
        const char* names[] = {"lbErtek", "lbKészletérték", "lbKiadas", "lbLeadott"};
        for (int i = 0; i < 4; ++i) {
            auto* label = w.findChild<QLabel*>(QString::fromUtf8(names[i]));
            QCOMPARE(label->text(), labels.at(i));
            // The text is measured in the label's own font against the room inside it. The next
            // check makes sure that a label that was widened has not run out of the window.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(), names[i]);
            QVERIFY2(label->geometry().right() < w.centralWidget()->width(), names[i]);
        }
        // The amounts must find their place within the designed width; making the window wider is
        // not a way out.
        QCOMPARE(w.width(), ui::twipsToPixels(12750));
    }

    // When the sum of the values cannot be computed, the label says so instead of showing a wrong
    // amount, and so does the label that is worked out from it. The stock value has its own sum
    // and stays right.
    void overflowingTotalSaysSo()
    {
        StartFixture f;
        Product huge{QStringLiteral("Nagy")};
        f.writeProducts({Product{QStringLiteral("A"), 0, 0, 0, 1, 0, 100, 50}, huge});
        // A value near the end of the range: the sum of the two cannot be computed.
        KeszletRekord rec = f.stored(2);
        // Set through the raw integer, because a double cannot hold a number this close to the end
        // of the range exactly. Ten raw units are left, fewer than the other product's value of 50
        // needs, so the sum overflows.
        rec.Ertek = Currency::fromRaw(std::numeric_limits<std::int64_t>::max() - 10);
        QVERIFY(writeProduct(dataRoot(), 2, rec));
        f.open();
        QCOMPARE(f.label("lbErtek"), QStringLiteral("túl nagy"));
        QCOMPARE(f.label("lbLeadott"), QStringLiteral("túl nagy"));
        // One piece at 100 from the first product; the second has no remainder and adds nothing.
        QCOMPARE(f.label("lbKészletérték"), QStringLiteral("100,-Ft"));
    }

    // A fresh installation reads its window colour as black: the menu
    // captions must still stand out from the menu bar.
    void menuBarReadableOnAnyColour_data()
    {
        // The colours are written as blue, green, red, so 0x400000 is a dark blue. A value of -1
        // means that no settings are written.
        QTest::addColumn<int>("bgr");
        QTest::newRow("no Setup.dat: black") << -1;
        QTest::newRow("dark blue") << 0x400000;
        QTest::newRow("white") << 0xFFFFFF;
        QTest::newRow("mid grey") << 0x808080;
    }
    void menuBarReadableOnAnyColour()
    {
        QFETCH(int, bgr);
        StartFixture f;
        if (bgr >= 0) QVERIFY(updateSettings(dataRoot(), [bgr](BeallitasRekord& r) { r.FoAblakHatter = bgr; }));
        ui::Start& w = f.open();
        QMenuBar* bar = w.menuBar();
        const QPalette p = bar->palette();
        // 4.5 is the least contrast the accessibility guidelines accept for text of normal size.
        // Both text roles are checked because a style may draw the captions with either.
        QVERIFY(contrast(p.color(QPalette::Window), p.color(QPalette::ButtonText)) >= 4.5);
        QVERIFY(contrast(p.color(QPalette::Window), p.color(QPalette::WindowText)) >= 4.5);
        // What is drawn: the caption's strokes against the bar behind them.
        const QImage image = bar->grab().toImage();
        const QRect caption = bar->actionGeometry(action(w, "mnuKilepes"));
        // Taken close to the right end of the bar at half its height, away from the captions,
        // which start at the left.
        const QColor background = image.pixelColor(image.width() - 2, image.height() / 2);
        double strongest = 1;
        // Looks for the strongest contrast and not an average: the smoothed edges of the letters
        // mix with the background, and only the middle of a stroke has the full text colour. It
        // starts from 1, the ratio of two equal colours.
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                strongest = qMax(strongest, contrast(image.pixelColor(x, y), background));
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
    }

    // The stored colours have blue in the highest byte and red in the lowest, so 0x0000FF must
    // come out as red. The shop's name loses the spaces at both ends before it goes into the
    // title.
    void settingsLook()
    {
        StartFixture f;
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) {
            r.BoltNeve = QStringLiteral("  Sarok Büfé ");
            r.FoAblakHatter = 0x0000FF;   // red
            r.ArulistaSzin = 0xFF0000;    // blue
        }));
        ui::Start& w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pultavo program - Sarok Büfé"));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(255, 0, 0));
        // The check box has to follow the window's colour, or it would stand out as a patch in
        // another shade.
        QCOMPARE(w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->palette().color(QPalette::Window),
                 QColor(255, 0, 0));
        QCOMPARE(f.list()->palette().color(QPalette::Base), QColor(0, 0, 255));
    }

    // Without a settings file the shop's name is empty, the colour is 0, that is black, and the
    // window has its designed height. With no products the counters and amounts show zero instead
    // of staying blank.
    void freshInstallation()
    {
        StartFixture f;
        ui::Start& w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pultavo program - "));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(w.height(), ui::twipsToPixels(10095));
        QCOMPARE(w.findChild<QDateEdit*>(QStringLiteral("DTP1"))->date(), QDate(2026, 3, 5));
        QCOMPARE(f.label("lbBelepett"), QStringLiteral("Pista"));
        QCOMPARE(f.label("lbTetelNo"), QStringLiteral("0"));
        QCOMPARE(f.label("lbErtek"), QStringLiteral("0,-Ft"));
    }

    // A stored height counts only above 2000 twips. The rows 2000 and 2001 stand on the two sides
    // of that limit; 0 is what the settings hold before any height has been saved.
    void storedHeight_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("2000 is ignored") << 2000 << 10095;
        QTest::newRow("zero is ignored") << 0 << 10095;
        QTest::newRow("2001 is applied") << 2001 << 2001;
        QTest::newRow("a taller window") << 12000 << 12000;
    }
    void storedHeight()
    {
        QFETCH(int, stored);
        QFETCH(int, heightTwips);
        StartFixture f;
        // The settings keep the height in 16 bits, hence the cast. The rows of the table are well
        // inside that range.
        QVERIFY(updateSettings(dataRoot(), [stored](BeallitasRekord& r) { r.AblakMagassag = std::int16_t(stored); }));
        ui::Start& w = f.open();
        QCOMPARE(w.height(), ui::twipsToPixels(heightTwips));
    }

    // The list takes up a change of height, the controls under it move along, and the entry row
    // above stays where it is.
    void resizeMovesTheBottomBand()
    {
        StartFixture f;
        ui::Start& w = f.open();
        QWidget* del = w.findChild<QWidget*>(QStringLiteral("cmdDel"));
        QLabel* ertek = w.findChild<QLabel*>(QStringLiteral("lbErtek"));
        const QRect delBefore = del->geometry();
        const int boxTop = f.box("txMaradvany")->y();
        QCOMPARE(f.list()->height(), ui::twipsToPixels(7455));

        w.resize(w.width(), ui::twipsToPixels(9095));
        // The window became 1000 twips lower, from 10095 to 9095, and the list gives up just that
        // much: 7455 - 1000 = 6455.
        QCOMPARE(f.list()->height(), ui::twipsToPixels(6455));
        // The position is turned into twips, moved by 1000 and turned back, so that it is rounded
        // to whole pixels as a position given in twips is.
        QCOMPARE(del->y(), ui::twipsToPixels(ui::pixelsToTwips(delBefore.y()) - 1000));
        // The expected difference is 0: the amount and the button start at the same height and
        // must still do so after moving.
        QCOMPARE(ertek->y() - del->y(), ui::twipsToPixels(8730) - ui::twipsToPixels(8730));
        QCOMPARE(f.box("txMaradvany")->y(), boxTop);

        const QRect listAt9095 = f.list()->geometry();
        const QRect delAt9095 = del->geometry();
        // One twip below 5000 the layout is left alone: list and button keep their places from the
        // height of 9095 instead of being squeezed further.
        w.resize(w.width(), ui::twipsToPixels(4999));
        QCOMPARE(f.list()->geometry(), listAt9095);
        QCOMPARE(del->geometry(), delAt9095);
    }

    // The width is cut back to 17910 twips only while the height is at least 5000; under that the
    // resize is left as it came.
    void widthIsLimited()
    {
        StartFixture f;
        ui::Start& w = f.open();
        w.resize(ui::twipsToPixels(20000), w.height());
        QCOMPARE(w.width(), ui::twipsToPixels(17910));
        w.resize(ui::twipsToPixels(20000), ui::twipsToPixels(4000)); // below 5000 nothing changes
        QCOMPARE(w.width(), ui::twipsToPixels(20000));
    }

    // The question comes only when the setting is exactly 1 and at least one product's remainder
    // is at or below its minimum. An empty text in the last column stands for no question.
    void minimumQuestion_data()
    {
        QTest::addColumn<int>("minFigyel");
        QTest::addColumn<QList<Product>>("products");
        QTest::addColumn<QString>("question"); // empty: no question
        const QString two = QStringLiteral("Az árukészletből 2 áru a minimum készlet alatt van!\r\nMegtekinted a listát?");
        QTest::newRow("two of three short") << 1 << ThreeProducts << two;
        // Víz has 0 against a minimum of 0 and counts, since equal is already short; Cukor with 5
        // against 1 does not. That makes 1.
        QTest::newRow("remainder and minimum both 0 count")
            << 1 << QList<Product>{Product{QStringLiteral("Víz")}, ThreeProducts.at(0)}
            << QStringLiteral("Az árukészletből 1 áru a minimum készlet alatt van!\r\nMegtekinted a listát?");
        QTest::newRow("none short") << 1 << QList<Product>{ThreeProducts.at(0)} << QString();
        QTest::newRow("check off") << 0 << ThreeProducts << QString();
        QTest::newRow("any other value is off") << 2 << ThreeProducts << QString();
        QTest::newRow("no products") << 1 << QList<Product>{} << QString();
    }
    void minimumQuestion()
    {
        QFETCH(int, minFigyel);
        QFETCH(QList<Product>, products);
        QFETCH(QString, question);
        StartFixture f;
        f.writeProducts(products);
        QVERIFY(updateSettings(dataRoot(), [minFigyel](BeallitasRekord& r) { r.MinFigyel = std::int16_t(minFigyel); }));
        // The answer is queued only when a question should come; the rows without one check
        // instead that nothing was asked.
        if (!question.isEmpty()) f.dialogs.expectMessage(Answer::No);
        f.open();
        if (question.isEmpty()) {
            QVERIFY(f.dialogs.asked().isEmpty());
            return;
        }
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.title, QStringLiteral("Figyelem!"));
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(asked.icon, Icon::Information);
    }

    void minimumQuestionYesOpensTheList()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.MinFigyel = 1; }));
        f.dialogs.expectMessage(Answer::Yes);
        QString opened;
        // Set up before open(), because the question is asked during start-up and the list it
        // leads to opens before open() returns.
        onNextModal([&opened](QWidget* modal) {
            opened = modal->windowTitle();
            modal->close();
        });
        ui::Start& w = f.open();
        QCOMPARE(opened, QStringLiteral("Minimum alatti készlet"));
        QCOMPARE(f.label("lbTetelNo"), QStringLiteral("3"));
        QVERIFY(w.isVisible());
    }

    // The list of short products can stay open while the file changes, so the main window has to
    // read the file again when it closes, even though nothing was changed from the list itself.
    void minimumMenuReloadsAfterwards()
    {
        StartFixture f;
        f.writeProducts({ThreeProducts.at(0)});
        ui::Start& w = f.open();
        onNextModal([](QWidget* modal) {
            // Meanwhile the file changes; the main window shows it once the list closes.
            QVERIFY(appendProduct(dataRoot(), record(Product{QStringLiteral("Új")})));
            modal->close();
        });
        action(w, "mnuMinKeszletek")->trigger();
        QCOMPARE(f.label("lbTetelNo"), QStringLiteral("2"));
    }

    // The list is sorted only while the box is checked; a click on a heading then chooses the
    // column. The choice must outlive the reload after a save, and unchecking must bring back the
    // order of the file.
    void sortStaysAcrossReloads()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        QHeaderView* header = f.list()->horizontalHeader();
        auto* rendezes = w.findChild<QCheckBox*>(QStringLiteral("ChkRendezes"));

        emit header->sectionClicked(stock::ColMarad); // header clicks do nothing while unchecked
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Alma", "Bor"}));
        rendezes->setChecked(true);
        QCOMPARE(namesShown(f), QStringList({"Alma", "Bor", "Cukor"}));
        // Names and remainders give the same order at this point, so this step alone does not tell
        // them apart. The save below does: with Cukor at 0 it comes first by remainder, while by
        // name it would stay last.
        emit header->sectionClicked(stock::ColMarad);
        QCOMPARE(namesShown(f), QStringList({"Alma", "Bor", "Cukor"})); // 1, 3, 5

        // A row click works on the record number, not the position.
        f.clickRow(2);
        // The third row of the sorted list is Cukor, which is record 1 in the file. If the
        // position were used, the count typed next would be written to Bor.
        QCOMPARE(w.kijeloltTetel(), 1);
        QCOMPARE(f.box("txMegnevezes")->text(), QStringLiteral("Cukor"));
        f.type("txMaradvany", QStringLiteral("0"));
        f.enter("txMaradvany");
        QCOMPARE(f.stored(1).Maradvany, cur(0));
        // Reloaded, still sorted by the remainder.
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Alma", "Bor"}));

        rendezes->setChecked(false);
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Alma", "Bor"}));
        // The record number is padded to five characters, so the spaces belong to the expected
        // text.
        QCOMPARE(f.cell(0, stock::ColRec), QStringLiteral("    1"));
        f.window().beolvas();
        QCOMPARE(f.cell(2, stock::ColRec), QStringLiteral("    3"));
    }

    // Whatever changed keszlet.dat since the last load (a row stored by
    // another window, a product deleted or inserted), the reload shows the
    // file whole: every cell as a fresh read gives it, in the list's order.
    void reloadShowsTheFileAsItIsNow_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("names");
        // These names exist only in this function; the switch in the test uses their values from 0
        // to 4. A new kind of change has to be added in both places, in the same order.
        enum { Rewrite, Rename, Delete, Insert, Append };
        QTest::newRow("another row's figures") << int(Rewrite) << false << QStringList{"Cukor", "Alma", "Bor"};
        QTest::newRow("another row's figures, sorted") << int(Rewrite) << true << QStringList{"Alma", "Bor", "Cukor"};
        QTest::newRow("a renamed row moves in a sorted list")
            << int(Rename) << true << QStringList{"Alma", "Bor", "Zab"};
        QTest::newRow("a deleted row") << int(Delete) << false << QStringList{"Cukor", "Bor"};
        QTest::newRow("an inserted row") << int(Insert) << false << QStringList{"Cukor", "Dió", "Alma", "Bor"};
        QTest::newRow("an inserted row, sorted") << int(Insert) << true << QStringList{"Alma", "Bor", "Cukor", "Dió"};
        QTest::newRow("an appended row") << int(Append) << false << QStringList{"Cukor", "Alma", "Bor", "Dió"};
    }
    void reloadShowsTheFileAsItIsNow()
    {
        QFETCH(int, change);
        QFETCH(bool, sorted);
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        w.findChild<QCheckBox*>(QStringLiteral("ChkRendezes"))->setChecked(sorted);
        // Changes the remainder and the price of record 2 behind the window's back. Only the first
        // case writes it; the others make their own change.
        KeszletRekord other = f.stored(2);
        other.Maradvany = cur(1234.5);
        other.Egysegar = cur(70);
        const KeszletRekord dio = record(Product{QStringLiteral("Dió"), 1, 0, 1, 1, 0, 900, 0, 0});
        switch (change) {
        case 0: QVERIFY(writeProduct(dataRoot(), 2, other)); break;
        case 1: {
            KeszletRekord renamed = f.stored(1);
            renamed.Megnevezes = QStringLiteral("Zab");
            QVERIFY(writeProduct(dataRoot(), 1, renamed));
            break;
        }
        case 2: QVERIFY(removeProduct(dataRoot(), 2)); break;
        case 3: {
            // As the new-product window stores one: the file replaced with the row put in.
            QList<KeszletRekord> products = readProducts(dataRoot());
            // Position 1 counts from 0, so Dió becomes record 2 and Alma and Bor move on by one.
            // The list must then show the new numbers for them too.
            products.insert(1, dio);
            QVERIFY(replaceProducts(dataRoot(), products));
            break;
        }
        case 4: QVERIFY(appendProduct(dataRoot(), dio)); break;
        }
        w.beolvas();

        const QList<KeszletRekord> fresh = readProducts(dataRoot());
        QTEST(namesShown(f), "names");
        QCOMPARE(f.list()->model()->rowCount(), fresh.size());
        for (int row = 0; row < fresh.size(); ++row) {
            // A sorted list does not follow the file, so each shown row is matched to its record
            // by the number in its last column. The range check comes before the number is used as
            // an index.
            const int recNo = f.cell(row, stock::ColRec).trimmed().toInt();
            QVERIFY(recNo >= 1 && recNo <= fresh.size());
            const stock::SheetRow expected = stock::rowTexts(fresh.at(recNo - 1), recNo);
            for (int c = 0; c < stock::ColumnCount; ++c) QCOMPARE(f.cell(row, c), expected[c]);
        }
        QCOMPARE(f.label("lbTetelNo"), QString::number(fresh.size()));
        // The label is compared with one worked out from the fresh read, so an old total left
        // standing after the reload would show.
        QCOMPARE(f.label("lbKészletérték"), stock::buildSheet(fresh, 0).labels.keszletertek);
    }

    // A row save tells the list about that row alone; the rows around it
    // are neither reset nor repainted.
    void aRowSaveSignalsItsRowOnly()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        w.findChild<QCheckBox*>(QStringLiteral("ChkRendezes"))->setChecked(true);
        QAbstractItemModel* model = f.list()->model();
        // Both spies are attached after the sorting, which may itself signal, and before the row
        // is chosen and saved, so they count only what the save causes.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        f.clickRow(1); // Bor, record 3
        f.type("txMaradvany", QStringLiteral("2"));
        f.enter("txMaradvany");
        QCOMPARE(f.stored(3).Maradvany, cur(2));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 1);
        // The signal carries the first and the last changed cell; both must be in row 1. The list
        // is sorted by name, so a new remainder does not move the row.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>().row(), 1);
        QCOMPARE(f.cell(1, stock::ColMarad), QStringLiteral("     2,00"));
    }

    // Both answers go through the same steps up to the question. After No the file must be the
    // same byte for byte and the product must still be held.
    void deleteRow_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Yes deletes") << true;
        QTest::newRow("No keeps") << false;
    }
    void deleteRow()
    {
        QFETCH(bool, confirmed);
        StartFixture f;
        f.writeProducts(ThreeProducts);
        f.dialogs.expectMessage(confirmed ? Answer::Yes : Answer::No);
        ui::Start& w = f.open();
        f.clickRow(1);
        const QByteArray before = f.productBytes();
        w.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("Biztos hogy Törölhető \r\nAlma tétel?\r\n"));
        QCOMPARE(asked.title, QStringLiteral(" TÖRLÉS "));
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(asked.icon, Icon::Question);
        if (!confirmed) {
            QCOMPARE(f.productBytes(), before);
            QVERIFY(w.holdsProduct());
            return;
        }
        QCOMPARE(productCount(dataRoot()), 2);
        QCOMPARE(f.stored(1).Megnevezes, QStringLiteral("Cukor"));
        QCOMPARE(f.stored(2).Megnevezes, QStringLiteral("Bor"));
        // The delete may leave no file of this name behind in the working directory.
        QVERIFY(!QFile::exists(QDir(f.env.workingDir()).filePath(QStringLiteral("keszletx.dat"))));
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Bor"}));
        QVERIFY(!w.holdsProduct());
        for (const char* emptied : {"txMegnevezes", "txEgyseg", "txMaradvany", "txMinimum"})
            QVERIFY2(f.box(emptied)->text().isEmpty(), emptied);
        QVERIFY(!f.list()->selectionModel()->hasSelection());
        // The number of the chosen record stays at 2 although nothing is held any more, so it is
        // holdsProduct(), not the number, that tells whether the boxes belong to a product.
        QCOMPARE(w.kijeloltTetel(), 2);
        // The next click works on the new numbering.
        f.clickRow(1);
        QCOMPARE(w.kijeloltTetel(), 2);
        QCOMPARE(f.box("txMegnevezes")->text(), QStringLiteral("Bor"));
        f.type("txMaradvany", QStringLiteral("2"));
        f.enter("txMaradvany");
        // Bor moved from record 3 to 2: its total of 9 less the 2 counted gives 7. The 0 of Cukor
        // shows that the save did not land on another row.
        QCOMPARE(f.stored(2).Fogyas, cur(7));
        QCOMPARE(f.stored(1).Fogyas, cur(0));
    }

    void aFailedDeleteLeavesTheFile()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        // Two answers are needed: one for the question whether to delete, one for the message that
        // it failed.
        f.dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.clickRow(1);
        const QByteArray before = f.productBytes();
        {
            // File operations fail only inside these braces, that is during the delete, so the
            // checks after them read the real file.
            FailingFileOps failing(1);
            w.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
        }
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A tétel törlése nem sikerült!\r\nA készlet változatlan maradt."));
        QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
        QCOMPARE(asked.icon, Icon::Exclamation);
        QCOMPARE(f.productBytes(), before);
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Alma", "Bor"}));
        // The product stays held after the failure, so the delete can be tried again without
        // choosing the row anew.
        QVERIFY(w.holdsProduct());
    }

    void deleteWithNothingHeldDoesNothing()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        const QByteArray before = f.productBytes();
        w.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click(); // no question expected
        QCOMPARE(f.productBytes(), before);
    }

    // A button reached with Tab is pressed with Enter as well as with Space.
    void enterPressesAFocusedButton()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        // No is enough here: that the question comes up at all proves the button was pressed, and
        // the file stays as it was.
        f.dialogs.expectMessage(Answer::No);
        ui::Start& w = f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        w.findChild<QPushButton*>(QStringLiteral("cmdDel"))->setFocus();
        f.key("cmdDel", Qt::Key_Return);
        QVERIFY(!f.dialogs.asked().isEmpty());
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral(" TÖRLÉS "));
        QCOMPARE(f.productBytes(), before);
    }

    // Tab and Shift+Tab leave the list for the controls beside it; the
    // arrow keys move in it.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::newRow("Tab") << Qt::NoModifier;
        QTest::newRow("Shift+Tab") << Qt::ShiftModifier;
    }

    void tabLeavesTheList()
    {
        QFETCH(Qt::KeyboardModifier, modifier);
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        // Qt reports a focused control for the application only while one of its windows is
        // active, so the test waits for that before it sends keys.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.clickRow(0);
        f.list()->setFocus();
        // Qt delivers Shift+Tab as the separate key Backtab with Shift held, so a plain Tab with
        // the modifier would not be what a keyboard sends.
        QTest::keyClick(f.list(), modifier == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifier);
        QVERIFY(QApplication::focusWidget() != f.list());
        // For Tab the next control is fixed; for Shift+Tab it is enough that the focus has left
        // the list.
        if (modifier == Qt::NoModifier)
            QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton*>(QStringLiteral("cmdFelvitel")));
    }

    // A user without the needed right is asked for a password. It is given as cancelled here, so
    // the delete must stop before it touches the file.
    void deleteNeedsRightTwo()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        f.logInUserWithoutRights(1);
        f.dialogs.expectPassword(std::nullopt);
        ui::Start& w = f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        w.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Jelszó kérés törléshez"));
        QCOMPARE(f.productBytes(), before);
    }

    // The new product takes the place of the chosen one, so the records from there on move by one.
    // The boxes must let go of the old product, or the next save could go to the wrong record.
    void newProductReleasesTheBoxes()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        f.clickRow(1); // Alma, record 2: the new product goes before it
        bool stored = false;
        QStringList shownWhileOpen;
        QString countWhileOpen;
        bool heldWhileOpen = true;
        // Runs while the new-product window is open. What it sees is kept in the variables above
        // and compared afterwards, so a mismatch does not leave the window open.
        onNextModal([&](QWidget* modal) {
            // The name is looked up from the new window, because the main window has boxes and a
            // button with the same names.
            modal->findChild<QLineEdit*>(QStringLiteral("txMegnevezes"))->setText(QStringLiteral("Dió"));
            modal->findChild<QLineEdit*>(QStringLiteral("txVetelezes"))->setText(QStringLiteral("4"));
            modal->findChild<QLineEdit*>(QStringLiteral("txEgysar"))->setText(QStringLiteral("90"));
            modal->findChild<QPushButton*>(QStringLiteral("cmdFelvitel"))->click();
            stored = true;
            // The window stays open for the next product; the sheet behind
            // it already shows this one.
            shownWhileOpen = namesShown(f);
            countWhileOpen = f.label("lbTetelNo");
            heldWhileOpen = f.window().holdsProduct();
            modal->close();
        });
        w.findChild<QPushButton*>(QStringLiteral("cmdFelvitel"))->click();
        QVERIFY(stored);
        QCOMPARE(shownWhileOpen, QStringList({"Cukor", "Dió", "Alma", "Bor"}));
        QCOMPARE(countWhileOpen, QStringLiteral("4"));
        QVERIFY(!heldWhileOpen);
        QCOMPARE(productCount(dataRoot()), 4);
        QCOMPARE(f.stored(2).Megnevezes, QStringLiteral("Dió"));
        QCOMPARE(namesShown(f), QStringList({"Cukor", "Dió", "Alma", "Bor"}));
        // Record 2 is now Dió, the product just stored, but the boxes are empty and hold nothing.
        QCOMPARE(w.kijeloltTetel(), 2);
        QVERIFY(!w.holdsProduct());
        for (const char* emptied : {"txMegnevezes", "txEgyseg", "txMaradvany", "txMinimum"})
            QVERIFY2(f.box(emptied)->text().isEmpty(), emptied);
    }

    void newProductNeedsRightZero()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        f.logInUserWithoutRights(1);
        f.dialogs.expectPassword(std::nullopt);
        ui::Start& w = f.open();
        bool opened = false;
        // If the window opened in spite of the refused password, this would note it and close it,
        // so the test would fail instead of waiting for someone to close the window.
        onNextModal([&opened](QWidget* modal) {
            opened = true;
            modal->close();
        });
        w.findChild<QPushButton*>(QStringLiteral("cmdFelvitel"))->click();
        // Gives the callback a moment to run, so that a window opening late would still be noticed
        // before the check.
        QTest::qWait(50);
        QVERIFY(!opened);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Jelszó kérés új áruhoz"));
    }

    void labelsShowTheSheet()
    {
        StartFixture f;
        // The sales are 6000 + 4000 = 10 000 and the stock value is 1 x 6000, as B has no
        // remainder. Only A has an intake, and the label shows 1 for the product, not 2 for its
        // pieces.
        f.writeProducts({Product{QStringLiteral("A"), 0, 2, 2, 1, 1, 6000, 6000},
                         Product{QStringLiteral("B"), 0, 0, 0, 0, 0, 0, 4000}});
        CashEntry e{QStringLiteral("2026.03.05"), 1500, QStringLiteral("jég")};
        QVERIFY((!appendCashEntry(dataRoot(), CashBook::Kiadasok, e).failed()));
        e.Osszeg = 2500;
        QVERIFY((!appendCashEntry(dataRoot(), CashBook::Kiadasok, e).failed()));
        f.open();
        QCOMPARE(f.label("lbTetelNo"), QStringLiteral("2"));
        QCOMPARE(f.label("lbVetelezesDb"), QStringLiteral("1"));
        QCOMPARE(f.label("lbErtek"), QStringLiteral("10 000,-Ft"));
        QCOMPARE(f.label("lbKészletérték"), QStringLiteral("6 000,-Ft"));
        QCOMPARE(f.label("lbKiadas"), QStringLiteral("4 000 Ft."));
        // Sales less both expenses of the day: 10 000 - (1500 + 2500) = 6000.
        QCOMPARE(f.label("lbLeadott"), QStringLiteral("6 000 Ft."));
    }

    // The value of each product is 0, so there is nothing to close and the window lets the user go
    // without a question. The height it had at the end is saved on the way out.
    void exitWithoutSalesEnds()
    {
        StartFixture f;
        f.writeProducts(ThreeProducts);
        ui::Start& w = f.open();
        w.resize(w.width(), ui::twipsToPixels(9000));
        action(w, "mnuKilepes")->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(heightInSettings(), ui::pixelsToTwips(w.height()));
    }

    // With sales on the sheet, both ways out lead to the daily closing first. Without the number
    // of days it cannot run, and the window stays open.
    void exitWithSalesNeedsTheClosing_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Kilépés") << false;
        QTest::newRow("close box") << true;
    }
    void exitWithSalesNeedsTheClosing()
    {
        QFETCH(bool, byCloseBox);
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 350, 1050}});
        f.dialogs.expectMessage(Answer::Ok);                            // no number of days
        f.dialogs.expectMessage(Answer::Yes).expectInput(std::nullopt); // then the closing completes
        ui::Start& w = f.open();
        // close() returns a bool and trigger() nothing; the cast gives both branches the same
        // type, as the conditional operator needs.
        auto leave = [&] { byCloseBox ? void(w.close()) : action(w, "mnuKilepes")->trigger(); };

        leave();
        QVERIFY(f.dialogs.asked().first().message.text.startsWith(QStringLiteral("Nincs beírva a napok száma!")));
        QVERIFY(w.isVisible());
        QVERIFY(!w.zarasKesz());
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txNapok")));
        // The close box stores the height even when the close is cancelled.
        QCOMPARE(heightInSettings(), byCloseBox ? ui::pixelsToTwips(w.height()) : 0);

        // With the number of days filled in, the second attempt uses the answers that are left in
        // the queue, completes the closing and ends the program window.
        f.box("txNapok")->setText(QStringLiteral("1"));
        leave();
        QVERIFY(w.zarasKesz());
        QVERIFY(!w.isVisible());
        QCOMPARE(f.stored(1).Ertek, Currency());
        // The closing rolls the sheet over to the next day: the remainder of 7 becomes the opening
        // stock and the value sold is cleared.
        QCOMPARE(f.stored(1).NyitoKeszlet, cur(7));
        QCOMPARE(heightInSettings(), ui::pixelsToTwips(w.height()));
    }

    // The height is stored in a signed 16-bit field. A greater one must be kept at 32767, since
    // cutting off the upper bits would turn it into a negative number.
    void heightAboveTheFieldIsClamped()
    {
        StartFixture f;
        ui::Start& w = f.open();
        w.resize(w.width(), ui::twipsToPixels(33000));
        // Some platforms do not let a window grow this tall; the clamp would then not come into
        // play, so the test is skipped rather than passed.
        if (ui::pixelsToTwips(w.height()) <= 32767) QSKIP("the platform keeps the window shorter");
        w.close();
        QCOMPARE(heightInSettings(), 32767);
    }

    // The product was chosen before the closing, so its boxes still hold the figures of the old
    // day. They have to be emptied together with the roll-over.
    void closingReleasesAHeldProduct()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 350, 1050}});
        f.dialogs.expectMessage(Answer::Yes).expectInput(std::nullopt);
        ui::Start& w = f.open();
        f.clickRow(0);
        f.type("txNapok", QStringLiteral("1"));
        f.enter("txNapok");
        QVERIFY(w.zarasKesz());
        QVERIFY(!w.holdsProduct());
        QVERIFY(f.box("txMaradvany")->text().isEmpty());
        QCOMPARE(f.label("lbErtek"), QStringLiteral("0,-Ft"));
        // An Enter in the emptied remainder box cannot write the old figures back.
        const QByteArray rolled = f.productBytes();
        f.enter("txMaradvany");
        QCOMPARE(f.productBytes(), rolled);
        QVERIFY(w.isVisible());
    }

    // A venue of a chain records the cash book's totals with each closing:
    // a book that cannot be read refuses the closing, every file as it was,
    // rather than sending zero totals.
    void unreadableCashBookRefusesTheClosingOfAChain()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 350, 1050}});
        TestEnv::writeBytes(dataRoot().inProgramDir(QString::fromLatin1(PultavoIni)),
                            "[Kozpont]\nKiszolgalo=127.0.0.1\nPort=1\nAdatbazis=lanc\nFelhasznalo=sarok\nEgyseg=Sarok\n");
        // Gives the book an income of 5000, so that a closing which took the unreadable book for
        // an empty one would lose a real amount.
        QVERIFY(!appendCashEntry(dataRoot(), CashBook::Bevetele, {QStringLiteral("2026.03.05"), 5000, QString()}).failed());
        const QByteArray before = f.productBytes();
        // The closing is confirmed and its input answered as usual; the third answer is for the
        // message that it failed.
        f.dialogs.expectMessage(Answer::Yes).expectInput(std::nullopt).expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.type("txNapok", QStringLiteral("1"));
        // Installed only after the window is open, so start-up reads normally. Just the reading of
        // this one book fails; for other calls the empty result lets the operation go through.
        FailingFileOps failing([](const FailingFileOps::Call& call) -> std::optional<FailingFileOps::Mode> {
            if (call.isRead() && call.path.endsWith(QLatin1String(BeveteleDat))) return FailingFileOps::Mode::ReadError;
            return std::nullopt;
        });
        f.enter("txNapok");
        QVERIFY(!w.zarasKesz());
        QCOMPARE(f.productBytes(), before);
        const MessageRequest& told = f.dialogs.last().message;
        QVERIFY2(told.text.startsWith(QStringLiteral("A zárás nem sikerült, az adatok nem változtak.")),
                 qPrintable(told.text));
        // The message must name the file that could not be read, so the user knows where to look.
        QVERIFY(told.text.contains(QLatin1String(BeveteleDat)));
        QVERIFY(!QFileInfo::exists(dataRoot().inProgramDir(QStringLiteral("kozpont-penztar.txt"))));
    }

    // Reaches the closing through the menu instead of Enter in the days box. Answering No must
    // leave the day open: the value of 3 x 350 = 1050 is still in the file.
    void zarasMenuRunsTheClosing()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 350, 1050}});
        f.dialogs.expectMessage(Answer::No); // the confirmation
        ui::Start& w = f.open();
        f.box("txNapok")->setText(QStringLiteral("2"));
        action(w, "mnuZaras")->trigger();
        QCOMPARE(f.dialogs.last().message.title, QStringLiteral(" NAPI ZÁRÁS "));
        QVERIFY(!w.zarasKesz());
        QCOMPARE(f.stored(1).Ertek, cur(1050));
        QVERIFY(w.isVisible());
    }
};

// Supplies main() with the application object that widgets need and runs the private slots as
// tests. The .moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestStartWindow)
#include "tst_startwindow.moc"
