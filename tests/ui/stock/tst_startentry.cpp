// The count and intake entry on the main window, driven through its controls.

#include "support/startfixture.h"

#include "core/oledate.h"
#include "core/paths.h"
#include "core/settings.h"
#include "stock/bottleweights.h"
#include "stock/sheet.h"
#include "support/failingfileops.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {
// The numbers are, in order, opening stock, intake, total, remainder, consumption, price, value
// and minimum. With a total of 10 and a price of 350, counting a remainder of 7 gives a
// consumption of 3 and a value of 1050, the figures many tests below expect.
const Product Sor{QStringLiteral("Sör"), 10, 0, 10, 10, 0, 350, 0, 2};

// The box is found by its object name. A renamed box gives null, which the callers use without a
// check.
QCheckBox* intakeCheck(ui::Start& w) { return w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes")); }

// The main window over one product, its row chosen and intake mode on.
ui::Start& openInIntakeMode(StartFixture& f, const Product& product)
{
    // The order matters: the product must be on disk before the window opens, and the intake box
    // stays disabled until a row has been chosen.
    f.writeProducts({product});
    ui::Start& w = f.open();
    f.clickRow(0);
    intakeCheck(w)->setChecked(true);
    return w;
}
// What the list repaints: the regions painted in its rows and the other
// parts of the list that were painted at all.
class ListPaints : public QObject {
public:
    // Create this once the list has settled, because everything painted from this moment on is
    // recorded. The list must outlive the recorder, which keeps a plain pointer to it.
    explicit ListPaints(QTableView* list) : list_(list)
    {
        // Qt's item views draw their rows and header sections on separate viewport widgets, so a
        // filter on the list alone would miss those paints.
        for (QWidget* part : {list->viewport(), list->horizontalHeader()->viewport(),
                              static_cast<QWidget*>(list->verticalScrollBar()), static_cast<QWidget*>(list)})
            part->installEventFilter(this);
    }
    QRegion rows;
    QStringList others;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false, here and at the end, lets the event go on to its widget; the recorder
        // watches without changing what is drawn.
        if (event->type() != QEvent::Paint) return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        // Paints of the viewport are added up into one region, so several small updates are judged
        // together.
        if (watched == list_->viewport()) rows += region;
        // The list's own frame may show the focus; what lies inside it is its parts'.
        else if (watched != list_ || !region.subtracted(QRegion(list_->rect()).subtracted(list_->contentsRect())).isEmpty())
            others << watched->metaObject()->className();
        return false;
    }

private:
    QTableView* list_;
};

// The two halves of counting a row: Enter in the list, which moves to the remainder box, and Enter
// in that box, which saves.
enum class CountStep { ToRemainder, Save };

} // namespace

// Test data travels through QVariant, which has to know the type before addColumn and QFETCH can
// use it. The macro must stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(CountStep)

class TestStartEntry : public QObject {
    Q_OBJECT
private slots:
    void rowClickFillsTheBoxes()
    {
        StartFixture f;
        f.writeProducts({Sor, Product{QStringLiteral("Bor"), 2, 3, 5, 4.5, 0.5, 1200, 600, 1}});
        ui::Start& w = f.open();
        auto* chk = w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"));
        // Before a row is chosen there is no product to take in, so intake mode cannot be switched
        // on.
        QVERIFY(!chk->isEnabled());
        f.clickRow(1);
        // kijeloltTetel counts from one while clickRow counts from zero, so row 1 is item 2. Zero
        // means that nothing is selected.
        QCOMPARE(w.kijeloltTetel(), 2);
        QVERIFY(w.holdsProduct());
        QVERIFY(chk->isEnabled());
        // Each text pairs with the box name at the same index below, so both lists must keep the
        // same order and length. Decimals appear with a comma: 4.5 becomes "4,5".
        const QStringList expected = {"Bor", "db", "2", "3", "5", "4,5", "0,5", "1200", "600", "1"};
        const char* names[] = {"txMegnevezes", "txEgyseg", "txNyitoKeszlet", "txVetelezes", "txKeszlet",
                               "txMaradvany", "txFogyott", "txEgysar", "txEladottErtek", "txMinimum"};
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(f.box(names[i])->text(), expected.at(i));
    }

    // A count repaints the row it counts and what shows the totals, not the
    // list: Enter in the list that takes the focus to the remainder box,
    // and Enter there that saves the row and gives the list the focus back.
    void countRepaintsOnlyItsRow_data()
    {
        QTest::addColumn<CountStep>("step");
        QTest::newRow("focus to the remainder box") << CountStep::ToRemainder;
        QTest::newRow("count saved, focus back to the list") << CountStep::Save;
    }
    void countRepaintsOnlyItsRow()
    {
        QFETCH(CountStep, step);
        StartFixture f;
        // The count changes no column's longest text, so no column moves.
        QList<Product> products;
        // Each product starts consistent: 10 in stock less 4 remaining is 6 consumed, and 6 times
        // 100 is 600. Row 3, the one counted, is "Áru 4".
        for (int i = 1; i <= 60; ++i) products.append(Product{QStringLiteral("Áru %1").arg(i), 10, 0, 10, 4, 6, 100, 600, 2});
        f.writeProducts(products);
        ui::Start& w = f.open();
        // Focus changes are part of what is measured, so the window must be active before the
        // first of them.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.clickRow(3);
        // The save case first goes through the other step and types its number, so that those
        // repaints are over before recording begins.
        if (step == CountStep::Save) {
            f.enter("ListView1");
            f.type("txMaradvany", QStringLiteral("7"));
        }
        // Paint events are queued and merged. Running the loop here delivers the ones still
        // waiting, which would otherwise be blamed on the step under test.
        QApplication::processEvents();
        ListPaints paints(f.list());
        if (step == CountStep::ToRemainder) f.enter("ListView1");
        else f.enter("txMaradvany");
        // The repaints asked for by the step are delivered here; without this the recorder would
        // still be empty.
        QApplication::processEvents();
        QCOMPARE(w.focusWidget(), step == CountStep::ToRemainder ? static_cast<QWidget*>(f.box("txMaradvany"))
                                                               : static_cast<QWidget*>(f.list()));
        // 10 in stock less the 7 typed leaves 3, which proves that the save took place and the row
        // really had something new to show.
        if (step == CountStep::Save) QCOMPARE(f.cell(3, stock::ColFogyas), QStringLiteral("     3,00"));
        // The row, and the pixel below it that the table's update of a changed row takes too.
        const QRegion rowStrip(0, f.list()->rowViewportPosition(3), f.list()->viewport()->width(), f.list()->rowHeight(3) + 1);
        // This comes first because an empty region would pass the next check without proving
        // anything.
        QVERIFY2(!paints.rows.isEmpty(), "the row was not repainted");
        QVERIFY2(paints.rows.subtracted(rowStrip).isEmpty(),
                 qPrintable(QStringLiteral("repainted beyond the row: %1 rows of %2")
                                .arg(paints.rows.boundingRect().height()).arg(f.list()->rowHeight(3))));
        // Comparing with an empty list makes a failure report the class name of the part that was
        // painted.
        QCOMPARE(paints.others, QStringList());
    }

    void arrowKeysChooseRows()
    {
        StartFixture f;
        f.writeProducts({Sor, Product{QStringLiteral("Bor")}});
        ui::Start& w = f.open();
        // The list has the focus but no chosen row yet, so the first Down lands on item 1 and the
        // second on item 2. Moving by key fills the boxes just as a click does.
        f.list()->setFocus();
        f.key("ListView1", Qt::Key_Down);
        QCOMPARE(w.kijeloltTetel(), 1);
        QCOMPARE(f.box("txMegnevezes")->text(), QStringLiteral("Sör"));
        f.key("ListView1", Qt::Key_Down);
        QCOMPARE(w.kijeloltTetel(), 2);
        QCOMPARE(f.box("txMegnevezes")->text(), QStringLiteral("Bor"));
    }

    void countSavesConsumptionAndValue()
    {
        StartFixture f;
        f.writeProducts({Sor});
        ui::Start& w = f.open();
        f.clickRow(0);
        f.type("txMaradvany", QStringLiteral("7"));
        f.enter("txMaradvany");
        // stored counts products from one and cell counts rows from zero, so both speak of the
        // same product here.
        const KeszletRekord r = f.stored(1);
        QCOMPARE(r.Maradvany, cur(7));
        // Consumption is total less remainder, 10 - 7 = 3, and the value is that times the price,
        // 3 * 350 = 1050. The minimum of 2 passes through the save unchanged.
        QCOMPARE(r.Fogyas, cur(3));
        QCOMPARE(r.Ertek, cur(1050));
        QCOMPARE(r.Minimum, cur(2));
        // The list pads its numbers with spaces on the left, so the expected texts include the
        // padding.
        QCOMPARE(f.cell(0, stock::ColFogyas), QStringLiteral("     3,00"));
        QCOMPARE(f.cell(0, stock::ColErtek), QStringLiteral("   1 050,00"));
        QCOMPARE(f.label("lbErtek"), QStringLiteral("1 050,-Ft"));
        // The row is selected again, but that is not a row click: nothing is held.
        QVERIFY(!w.holdsProduct());
        QVERIFY(f.box("txMegnevezes")->text().isEmpty());
        QCOMPARE(f.list()->currentIndex().row(), 0);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.list()));
        // The selected item and the held product are separate states: after a save the item number
        // remains while the product is let go.
        QCOMPARE(w.kijeloltTetel(), 1);
        // The next move in the list loads the row again.
        f.clickRow(0);
        QVERIFY(w.holdsProduct());
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("7"));
    }

    // The worker types the full bottles, the scale types its reading as keys
    // into the same box, then Enter: the open bottle counts by its weight.
    void remainderTypedByWeight()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Vodka"), 5, 0, 5, 5, 0, 350, 0, 0}});
        // The two numbers are the weight of the full bottle and of the empty one, which the
        // reading below is measured between. They are stored before the window opens.
        QVERIFY(stock::replaceBottleWeights(dataRoot(), {{"Vodka", cur(1212), cur(512)}}));
        f.open();
        f.clickRow(0);
        f.type("txMaradvany", QStringLiteral("3 + "));
        // keyClicks adds to the text already in the box, as a scale would, giving "3 + 812 g".
        QTest::keyClicks(f.box("txMaradvany"), QStringLiteral("812 g"));
        f.enter("txMaradvany");
        // The open bottle holds (812 - 512) / (1212 - 512) = 300 / 700 = 0.4286 of its content, so
        // the three full ones make it 3.4286. The record keeps four decimals; the list shows two.
        QCOMPARE(f.stored(1).Maradvany, cur(3.4286));
        QCOMPARE(f.cell(0, stock::ColMarad).trimmed(), QStringLiteral("3,43"));
    }

    void remainderAboveTotal_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("No puts the total back") << false;
        QTest::newRow("Yes saves a negative consumption") << true;
    }
    void remainderAboveTotal()
    {
        QFETCH(bool, goOn);
        StartFixture f;
        f.writeProducts({Sor});
        // The answer is queued before anything is typed, because the question comes up in the
        // middle of the Enter below.
        f.dialogs.expectMessage(goOn ? Answer::Yes : Answer::No);
        ui::Start& w = f.open();
        f.clickRow(0);
        // The stored product data is compared byte for byte, so a write to any field would show,
        // not just one to the fields a test looks at.
        const QByteArray before = f.productBytes();
        f.type("txMaradvany", QStringLiteral("12"));
        f.enter("txMaradvany");
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A maradvány nem lehet nagyobb a készletnél!\r\nKészlet: 10\r\n"
                                            "Maradvány: 12\r\nA maradvány max. 10 lehet.\r\n"
                                            "        MEHET ÍGY TOVÁBB ? \r\nHa IGEN, a fogyás NEGATÍV lesz!\r\n"));
        QCOMPARE(asked.title, QStringLiteral(" FIGYELEM !"));
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(asked.icon, Icon::Exclamation);
        if (goOn) {
            // 10 - 12 = -2, and -2 times 350 is -700: once confirmed, the negative figures are
            // stored as they come out.
            QCOMPARE(f.stored(1).Fogyas, cur(-2));
            QCOMPARE(f.stored(1).Ertek, cur(-700));
        } else {
            // After No nothing is written. The box gets the total of 10, the largest remainder
            // that raises no question, and the product stays held so that Enter can be pressed
            // again.
            QCOMPARE(f.productBytes(), before);
            QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("10"));
            QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
            QVERIFY(w.holdsProduct());
        }
    }

    void coffeeCountsAReading()
    {
        StartFixture f;
        // The setting points at item 1, the one product written below. It is stored before the
        // window opens.
        QVERIFY(updateSettings(dataRoot(), [](BeallitasRekord& r) { r.Kave = 1; }));
        f.writeProducts({Product{QStringLiteral("Kávé"), 1000, 0, 1000, 1000, 0, 300}});
        f.open();
        f.clickRow(0);
        f.type("txMaradvany", QStringLiteral("1050"));
        f.enter("txMaradvany"); // no warning: the counter grows with the sales
        // For a counter the subtraction is turned round: reading less total, 1050 - 1000 = 50,
        // times 300 is 15000. A remainder above the total is the normal case here, and no answer
        // is scripted for a question.
        QCOMPARE(f.stored(1).Fogyas, cur(50));
        QCOMPARE(f.stored(1).Ertek, cur(15000));
        QCOMPARE(f.stored(1).Maradvany, cur(1050));
    }

    void consumptionComesOffTheRemainder()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 3, 100, 300}});
        ui::Start& w = f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        f.type("txFogyott", QStringLiteral("2"));
        f.enter("txFogyott");
        // The 2 typed is taken from the remainder, 7 - 2 = 5. This Enter changes just the boxes
        // and moves the focus; the file stays as it was.
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("5"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
        QCOMPARE(f.productBytes(), before);
        f.enter("txMaradvany");
        QCOMPARE(f.stored(1).Maradvany, cur(5));
        // The second Enter saves and works the consumption out again from the total, 10 - 5 = 5,
        // so the 2 in the box is not what gets stored. The value follows as 5 * 100 = 500.
        QCOMPARE(f.stored(1).Fogyas, cur(5));
        QCOMPARE(f.stored(1).Ertek, cur(500));
    }

    void consumptionAboveRemainderAsks()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 3, 0, 100}});
        // Consuming 5 out of a remainder of 3 would take it below zero, so the window asks before
        // subtracting.
        f.dialogs.expectMessage(Answer::No);
        f.open();
        f.clickRow(0);
        f.type("txFogyott", QStringLiteral("5"));
        f.enter("txFogyott");
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A FOGYÁS több mint a \r\n\r\nMARADVÁNY???\r\n"));
        QCOMPARE(asked.title, QStringLiteral(" FIGYELEM "));
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(asked.icon, Icon::Question);
        // No is the default button, so an Enter pressed too many times cannot confirm the
        // subtraction.
        QCOMPARE(asked.defaultButton, std::optional<Answer>(Answer::No));
        // After No both boxes stay as they were: the remainder is not reduced and the typed 5 is
        // still there to be corrected.
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("3"));
        QCOMPARE(f.box("txFogyott")->text(), QStringLiteral("5"));
    }

    void f1StoresConsumptionTimesPriceThenNothing()
    {
        StartFixture f;
        f.writeProducts({Product{QStringLiteral("Sör"), 10, 0, 10, 7, 0, 250}});
        ui::Start& w = f.open();
        f.clickRow(0);
        f.type("txFogyott", QStringLiteral("4"));
        // F1 in this box does two things: it stores the row and opens the help.
        f.key("txFogyott", Qt::Key_F1);
        // The help comes with the program, not from the data folder.
        const QString help = programFilesDir() + QStringLiteral("/Help/Pultavo.htm");
        QCOMPARE(f.shell.opened, QStringList{help});
        // The typed consumption is stored directly, with 4 * 250 = 1000 as its value. The
        // remainder stays 7, so on this path the consumption is not worked out from total less
        // remainder, which would give 3.
        QCOMPARE(f.stored(1).Fogyas, cur(4));
        QCOMPARE(f.stored(1).Ertek, cur(1000));
        QCOMPARE(f.stored(1).Maradvany, cur(7));
        QVERIFY(!w.holdsProduct());

        // The boxes are empty now: F1 in the consumption box opens the help
        // and stores nothing.
        const QByteArray after = f.productBytes();
        // The save above let the product go, so the 9 belongs to no row. The help opens a second
        // time while the file keeps its bytes.
        f.type("txFogyott", QStringLiteral("9"));
        f.key("txFogyott", Qt::Key_F1);
        QCOMPARE(f.shell.opened.size(), 2);
        QCOMPARE(f.productBytes(), after);
    }

    void intakeEntryAndSave()
    {
        StartFixture f;
        ui::Start& w = openInIntakeMode(f, Product{QStringLiteral("Sör"), 10, 0, 10, 4, 6, 100, 600, 2});
        QCheckBox* chk = intakeCheck(w);
        // isVisible is true only when the window itself is shown too, so this also relies on the
        // fixture having shown it.
        for (const char* shown : {"txVetelezes", "txMinimum", "txEgysar"}) QVERIFY(f.box(shown)->isVisible());
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txVetelezes")));
        f.type("txVetelezes", QStringLiteral("6"));
        f.enter("txVetelezes");
        // The total is opening stock plus intake, 10 + 6 = 16, and the remainder grows by the same
        // intake, 4 + 6 = 10.
        QCOMPARE(f.box("txKeszlet")->text(), QStringLiteral("16"));
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("10"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
        // A minimum of 9 is typed to show that Enter in the remainder box does not store it: the
        // record below still has 2. modositasButtonSavesTheBoxes covers the button that does store
        // it.
        f.type("txMinimum", QStringLiteral("9"));
        f.enter("txMaradvany");
        const KeszletRekord r = f.stored(1);
        QCOMPARE(r.Vetelezes, cur(6));
        QCOMPARE(r.Osszesen, cur(16));
        QCOMPARE(r.Maradvany, cur(10));
        // 16 - 10 = 6, the consumption the product had before: an intake raises total and
        // remainder alike, so consumption and value stay the same.
        QCOMPARE(r.Fogyas, cur(6));
        QCOMPARE(r.Ertek, cur(600));
        // Saving an intake also dates it. The expected day is written out here and not taken from
        // the clock.
        QCOMPARE(r.VetelezesDatum, toOleDate(QDate(2026, 3, 5)));
        QCOMPARE(r.Minimum, cur(2));
        // In intake mode the focus returns to the intake box after a save, not to the list as it
        // does after a plain count.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txVetelezes")));
        QCOMPARE(f.label("lbVetelezesDb"), QStringLiteral("1"));

        chk->setChecked(false);
        for (const char* hidden : {"txVetelezes", "txMinimum", "txEgysar"}) QVERIFY(f.box(hidden)->isHidden());
    }

    // Intake mode's boxes carry their names over them, shown and hidden
    // with the boxes.
    void intakeBoxesAreNamed()
    {
        StartFixture f;
        ui::Start& w = openInIntakeMode(f, Product{QStringLiteral("Sör"), 10, 0, 10, 4, 6, 100, 600, 2});
        const struct {
            const char* label;
            const char* box;
            const char* text;
        } named[] = {{"lbVetelezes", "txVetelezes", "Mennyiség"},
                     {"lbEgysar", "txEgysar", "Egységár"},
                     {"lbMinimum", "txMinimum", "Minimum"}};
        // Intake mode is already on, so the first round checks the state the helper left; the
        // second switches it off.
        for (bool on : {true, false}) {
            intakeCheck(w)->setChecked(on);
            for (const auto& n : named) {
                auto* label = w.findChild<QLabel*>(QString::fromLatin1(n.label));
                // A missing label fails here by name, before the lines below use the pointer.
                QVERIFY2(label, n.label);
                QCOMPARE(label->text(), QString::fromUtf8(n.text));
                QCOMPARE(label->isVisible(), on);
                QLineEdit* box = f.box(n.box);
                // Positions are relative to the parent widget, so these two checks need label and
                // box to share a parent. Together they say that the label starts at the left edge
                // of its box and ends above it.
                QCOMPARE(label->x(), box->x());
                QVERIFY(label->geometry().bottom() < box->y());
                QVERIFY(!box->toolTip().isEmpty());
            }
        }
    }

    // A second delivery on the day a product was added with 48 bottles, as
    // the help tells it: the period's total (48 + 24) is typed, the question
    // is answered No, and the row is stored with 72 in stock and left.
    void secondDeliveryOfTheDayAsTheHelpTellsIt()
    {
        StartFixture f;
        ui::Start& w = openInIntakeMode(f, Product{QStringLiteral("Sör"), 0, 48, 48, 48, 0, 100, 0, 0});
        QCOMPARE(f.box("txVetelezes")->text(), QStringLiteral("48"));
        f.type("txVetelezes", QStringLiteral("72"));
        f.enter("txVetelezes");
        // The typed 72 replaces the earlier intake in the total, 0 + 72 = 72, but is added whole
        // to the remainder, 48 + 72 = 120. That is why the remainder comes out above the total and
        // the question follows.
        QCOMPARE(f.box("txKeszlet")->text(), QStringLiteral("72"));
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("120"));
        // One answer is scripted for two Enters. The second finds a remainder equal to the total
        // and saves without asking.
        f.dialogs.expectMessage(Answer::No);
        f.enter("txMaradvany");
        QVERIFY(f.dialogs.last().message.text.startsWith(QStringLiteral("A maradvány nem lehet nagyobb a készletnél!")));
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("72"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
        f.enter("txMaradvany");
        const KeszletRekord r = f.stored(1);
        QCOMPARE(r.Vetelezes, cur(72));
        QCOMPARE(r.Osszesen, cur(72));
        QCOMPARE(r.Maradvany, cur(72));
        // 72 in stock less 72 remaining: the delivery itself counts as no consumption.
        QCOMPARE(r.Fogyas, cur(0));
    }

    void priceTypedComputesTheValue()
    {
        StartFixture f;
        f.writeProducts({Sor});
        ui::Start& w = f.open();
        f.clickRow(0);
        // The price box is shown in intake mode, so the mode has to be on before the price is
        // typed.
        w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->setChecked(true);
        f.type("txFogyott", QStringLiteral("3"));
        f.type("txEgysar", QStringLiteral("400"));
        // The value follows the typing, 3 * 400 = 1200, before Enter is pressed. Enter in the
        // price box then just moves on to the remainder.
        QCOMPARE(f.box("txEladottErtek")->text(), QStringLiteral("1200"));
        f.enter("txEgysar");
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
    }

    void withoutAPriceNothingIsSaved()
    {
        StartFixture f;
        // The last number is a price of 0, which is what holds back the save below.
        f.writeProducts({Product{QStringLiteral("Víz"), 10, 0, 10, 10, 0, 0}});
        ui::Start& w = f.open();
        f.clickRow(0);
        w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->setChecked(true);
        const QByteArray before = f.productBytes();
        f.type("txMaradvany", QStringLiteral("7"));
        f.enter("txMaradvany");
        // The consumption is still worked out and shown, 10 - 7 = 3, but without a price the row
        // is not written and the focus goes to the price box.
        QCOMPARE(f.box("txFogyott")->text(), QStringLiteral("3"));
        QCOMPARE(f.productBytes(), before);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txEgysar")));
    }

    void saveNeedsRightOne_data()
    {
        QTest::addColumn<int>("grantedRight");
        QTest::addColumn<QString>("password"); // "-" cancels, "" no prompt expected
        QTest::addColumn<bool>("saved");
        // A right of -1 stands for a user who has none. The row with right 0 shows that holding
        // some other right still brings up the prompt.
        QTest::newRow("cancelled") << -1 << "-" << false;
        QTest::newRow("wrong master password") << -1 << "1" << false;
        QTest::newRow("master password") << -1 << "4321" << true;
        QTest::newRow("another right does not do") << 0 << "-" << false;
        QTest::newRow("holding the right") << 1 << "" << true;
    }
    void saveNeedsRightOne()
    {
        QFETCH(int, grantedRight);
        QFETCH(QString, password);
        QFETCH(bool, saved);
        StartFixture f;
        f.writeProducts({Sor});
        f.logInUserWithoutRights(grantedRight);
        // Here nullopt stands for the prompt being cancelled. The password is queued ahead of the
        // message because a wrong one is answered by an error box.
        if (!password.isEmpty())
            f.dialogs.expectPassword(password == u"-" ? std::nullopt : std::optional<QString>(password));
        if (password == u"1") f.dialogs.expectMessage(Answer::Ok);
        f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        f.type("txMaradvany", QStringLiteral("7"));
        f.enter("txMaradvany");
        // Asked after the save attempt, the first dialog must be the password prompt; in the
        // wrong-password row the last one is the error message.
        if (!password.isEmpty()) QCOMPARE(f.dialogs.asked().first().title, QStringLiteral("Jelszó kérés módosításhoz"));
        if (password == u"1") QCOMPARE(f.dialogs.last().message.text, QStringLiteral("Érvénytelen jelszó, próbáld újra!"));
        if (saved) {
            // With permission given, the save goes through as usual: 10 - 7 = 3.
            QCOMPARE(f.stored(1).Fogyas, cur(3));
        } else {
            QCOMPARE(f.productBytes(), before);
            QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("7")); // what was typed stays
            // The product stays held after a refusal, so the user can press Enter again without
            // choosing the row anew.
            QVERIFY(f.window().holdsProduct());
        }
    }

    void modositasButtonSavesTheBoxes()
    {
        StartFixture f;
        f.writeProducts({Sor});
        f.open();
        f.clickRow(0);
        // Name and minimum are changed together, as the button stores both from their boxes.
        f.type("txMegnevezes", QStringLiteral("Világos sör"));
        f.type("txMinimum", QStringLiteral("4"));
        f.window().findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.stored(1).Megnevezes, QStringLiteral("Világos sör"));
        QCOMPARE(f.stored(1).Minimum, cur(4));
        QCOMPARE(f.cell(0, stock::ColMegnevezes), QStringLiteral("Világos sör"));
        // Nothing held any more: the button does nothing.
        const QByteArray after = f.productBytes();
        f.window().findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.productBytes(), after);
    }

    void numberTooLargeIsRefused_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("enterIn");
        // enterIn names the box in which Enter is pressed, except for the value "F1", which makes
        // the test press that key instead.
        QTest::newRow("remainder") << "txMaradvany" << "txMaradvany";
        QTest::newRow("consumption") << "txFogyott" << "txFogyott";
        QTest::newRow("consumption with F1") << "txFogyott" << "F1";
    }
    void numberTooLargeIsRefused()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, enterIn);
        StartFixture f;
        f.writeProducts({Sor});
        f.dialogs.expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        // qPrintable gives a pointer that lasts until the end of the statement, so it is made anew
        // in each call and not kept in a variable.
        f.type(qPrintable(boxName), QStringLiteral("99999999999999999"));
        if (enterIn == u"F1") f.key(qPrintable(boxName), Qt::Key_F1);
        else f.enter(qPrintable(enterIn));
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A beírt szám túl nagy, így nem rögzíthető!"));
        QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
        QCOMPARE(asked.icon, Icon::Exclamation);
        QCOMPARE(f.productBytes(), before);
        // The focus stays on the number that has to be corrected, and the product stays held.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box(qPrintable(boxName))));
        QVERIFY(w.holdsProduct());
    }

    // Text that is no number in a box of the entry is refused by name: the
    // focus goes back into the box and nothing is computed or saved.
    void textThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key"); // the box Enter is pressed in, or "F1"
        QTest::addColumn<QString>("named");
        QTest::newRow("remainder, Enter") << "txMaradvany" << "4,5x" << "txMaradvany" << "A Maradvány";
        // With both a point and a comma the text is refused, while a single point is accepted as
        // the decimal sign, as aPointReadsAsTheComma shows.
        QTest::newRow("remainder, point and comma") << "txMaradvany" << "1.234,5" << "txMaradvany" << "A Maradvány";
        QTest::newRow("consumption, Enter") << "txFogyott" << "két" << "txFogyott" << "A Fogyás";
        QTest::newRow("consumption, F1") << "txFogyott" << "2db" << "F1" << "A Fogyás";
        QTest::newRow("intake, Enter") << "txVetelezes" << "hat" << "txVetelezes" << "A Vételezés";
        // In this row and the next the bad text is in one box and Enter in another: the save
        // checks the price and the minimum too, names the wrong one and moves the focus there.
        QTest::newRow("price, then remainder Enter") << "txEgysar" << "350 Ft" << "txMaradvany" << "Az Egységár";
        QTest::newRow("minimum, then remainder Enter") << "txMinimum" << "kevés" << "txMaradvany" << "A Minimum";
    }
    void textThatIsNoNumberIsRefused()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, named);
        StartFixture f;
        f.writeProducts({Sor});
        f.dialogs.expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.clickRow(0);
        // Intake mode shows the intake, price and minimum boxes, which some rows type into and
        // expect to get the focus.
        w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->setChecked(true);
        const QByteArray before = f.productBytes();
        // Kept from before the typing, to show later that the refusal came before any calculation.
        const QString fogyott = f.box("txFogyott")->text();
        f.type(qPrintable(boxName), typed);
        if (key == u"F1") f.key(qPrintable(boxName), Qt::Key_F1);
        else f.enter(qPrintable(key));
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, named + QStringLiteral(" mezőben nem szám áll!\r\nÍgy nem rögzíthető!"));
        QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
        QCOMPARE(asked.buttons, Buttons::Ok);
        QCOMPARE(asked.icon, Icon::Exclamation);
        QCOMPARE(f.productBytes(), before);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box(qPrintable(boxName))));
        QCOMPARE(f.box(qPrintable(boxName))->text(), typed);
        // Skipped where the bad text was typed into the consumption box itself, since that box
        // then differs from the kept text anyway.
        if (boxName != u"txFogyott") QCOMPARE(f.box("txFogyott")->text(), fogyott); // nothing computed
        QVERIFY(w.holdsProduct());
    }

    // A point typed where the decimal comma belongs is the decimal comma.
    void aPointReadsAsTheComma()
    {
        StartFixture f;
        f.writeProducts({Sor});
        f.open();
        f.clickRow(0);
        f.type("txMaradvany", QStringLiteral("4.5"));
        f.enter("txMaradvany");
        QCOMPARE(f.stored(1).Maradvany, cur(4.5));
        // 10 - 4.5 = 5.5, and 5.5 * 350 = 1925, so the point was read as a decimal sign and not
        // dropped, which would have made it 45.
        QCOMPARE(f.stored(1).Fogyas, cur(5.5));
        QCOMPARE(f.stored(1).Ertek, cur(1925));
    }

    // Price times consumption beyond the range cannot go into the value box;
    // the save is refused instead of writing the value left in the box.
    void valueTooLargeWhilePricingBlocksTheSave()
    {
        StartFixture f;
        f.writeProducts({Sor});
        f.dialogs.expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.clickRow(0);
        w.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->setChecked(true);
        const QByteArray before = f.productBytes();
        // Both texts are set directly instead of being typed. Their product is 9e14 * 9e14 =
        // 8.1e29, far beyond what the value box can take.
        f.box("txFogyott")->setText(QStringLiteral("900000000000000"));
        f.box("txEgysar")->setText(QStringLiteral("900000000000000"));
        w.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(f.dialogs.last().message.text, QStringLiteral("A beírt szám túl nagy, így nem rögzíthető!"));
        QCOMPARE(f.productBytes(), before);
        // The focus goes to the price box, though either factor could be lowered to bring the
        // value back into range.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txEgysar")));
    }

    void aFailedWriteKeepsWhatWasTyped()
    {
        StartFixture f;
        f.writeProducts({Sor});
        f.dialogs.expectMessage(Answer::Ok);
        ui::Start& w = f.open();
        f.clickRow(0);
        const QByteArray before = f.productBytes();
        {
            // File operations fail while this object exists. The inner block ends its life before
            // the second Enter, which then writes normally.
            FailingFileOps failing(1);
            f.type("txMaradvany", QStringLiteral("7"));
            f.enter("txMaradvany");
        }
        const MessageRequest& asked = f.dialogs.last().message;
        QCOMPARE(asked.text, QStringLiteral("A tétel mentése nem sikerült!\r\nA beírt adatok megmaradtak, próbáld újra!"));
        QCOMPARE(asked.title, QStringLiteral("! HIBA !"));
        QCOMPARE(f.productBytes(), before);
        // A failed write leaves the product held and the 7 in its box, so the retry needs neither
        // a new click nor new typing.
        QVERIFY(w.holdsProduct());
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("7"));
        // Once the disk works again the same Enter saves.
        f.enter("txMaradvany");
        QCOMPARE(f.stored(1).Fogyas, cur(3));
    }

    void windowKeys()
    {
        StartFixture f;
        f.writeProducts({Sor, Product{QStringLiteral("Bor")}});
        ui::Start& w = f.open();
        f.clickRow(0);
        // F2 goes from the name box to the remainder box, and Right goes on from there to the
        // consumption box.
        f.key("txMegnevezes", Qt::Key_F2);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
        f.key("txMaradvany", Qt::Key_Right);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txFogyott")));
        f.enter("txMegnevezes");
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txFogyott")));
        f.list()->setFocus();
        f.enter("ListView1");
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));

        // Down in the remainder box selects the row at position KijeloltTetel
        // without loading it.
        f.clickRow(1);
        f.type("txMaradvany", QStringLiteral("3"));
        f.key("txMaradvany", Qt::Key_Down);
        QCOMPARE(f.list()->currentIndex().row(), 1);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.list()));
        // The typed 3 is still there. Had the row been loaded, as it is by an arrow key in the
        // list, the stored remainder would have replaced it.
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("3"));

        // F3 empties the boxes but the unit and the minimum; nothing is held.
        f.key("ListView1", Qt::Key_F3);
        for (const char* emptied : {"txMegnevezes", "txNyitoKeszlet", "txVetelezes", "txKeszlet", "txMaradvany",
                                    "txFogyott", "txEgysar", "txEladottErtek"})
            QVERIFY2(f.box(emptied)->text().isEmpty(), emptied);
        // These two boxes return to their starting values, unit "db" and minimum 0, instead of
        // being emptied.
        QCOMPARE(f.box("txEgyseg")->text(), QStringLiteral("db"));
        QCOMPARE(f.box("txMinimum")->text(), QStringLiteral("0"));
        QVERIFY(!w.holdsProduct());
        // None of the keys pressed above may open the help.
        QCOMPARE(f.shell.opened.size(), 0);
    }

    void enterWithoutASelectionDoesNothing()
    {
        StartFixture f;
        f.writeProducts({Sor});
        ui::Start& w = f.open();
        const QByteArray before = f.productBytes();
        // No row has been chosen, so Enter in either box has nothing to compare 12 with. No answer
        // is scripted, as no question is expected.
        f.type("txMaradvany", QStringLiteral("12"));
        f.enter("txMaradvany");
        f.type("txFogyott", QStringLiteral("12"));
        f.enter("txFogyott");
        // Zero confirms that typing and pressing Enter did not select a row on their own.
        QCOMPARE(w.kijeloltTetel(), 0);
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("12"));
        QCOMPARE(f.productBytes(), before);
    }
};

// The macro supplies main with a QApplication, which the widgets need. The include after it brings
// in the meta-object code of the class declared in this file.
QTEST_MAIN(TestStartEntry)
#include "tst_startentry.moc"
