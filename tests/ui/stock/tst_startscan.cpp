// A barcode scanned on the main window: told from typing by the times of its
// keys, it chooses its product's row and puts the focus where the count (or
// the intake) is typed, and stores nothing by itself.

#include "support/startfixture.h"

#include "core/productfile.h"
#include "stock/barcodes.h"
#include "stock/sheet.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace pultavo;
using namespace pultavo::test;

namespace {

const QString BorCode = QStringLiteral("96385074");

// Keys as the system delivers them, to the window, each with its time: a
// scanner's come a few milliseconds apart, a person's a good part of a second.
class Keyboard {
public:
    explicit Keyboard(ui::Start& window) : window_(window.windowHandle()) {}

    void type(const QString& text, int gapMs)
    {
        for (QChar c : text) key(keyOf(c), QString(c), gapMs);
    }
    // One key held down: the system repeats it at its own pace.
    void hold(QChar c, int times, int gapMs)
    {
        for (int i = 0; i < times; ++i) key(keyOf(c), QString(c), gapMs, i > 0);
    }
    void enter(int gapMs) { key(Qt::Key_Return, QStringLiteral("\r"), gapMs); }
    // Some scanners end the code with a line feed instead of Enter.
    void lineFeed(int gapMs) { key(Qt::Key_unknown, QStringLiteral("\n"), gapMs); }
    void scan(const QString& code, bool endsWithLineFeed = false)
    {
        time_ += 5000; // a while after anything typed before
        type(code, 5);
        if (endsWithLineFeed) lineFeed(5);
        else enter(5);
    }

private:
    static int keyOf(QChar c)
    {
        if (c.isDigit()) return Qt::Key_0 + c.digitValue();
        if (c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - u'A');
        return Qt::Key_Comma;
    }
    void key(int code, const QString& text, int gapMs, bool autoRepeat = false)
    {
        time_ += gapMs;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier, text, autoRepeat);
            event.setTimestamp(time_);
            QCoreApplication::sendEvent(window_, &event);
        }
    }
    QWindow* window_;
    ulong time_ = 100'000;
};

void writeSheet(StartFixture& f)
{
    f.writeProducts({Product{"Sör", 10, 0, 10, 10, 0, 350, 0, 2}, Product{"Bor", 4, 0, 4, 4, 0, 1200, 0, 1},
                     Product{"Víz", 20, 0, 2000, 2000, 0, 100, 0, 0}});
    QVERIFY(stock::replaceBarcodes(dataRoot(), {{BorCode, "Bor"}}));
}

} // namespace

class TestStartScan : public QObject {
    Q_OBJECT
private slots:
    void scanChoosesRowAndFocus_data()
    {
        QTest::addColumn<bool>("intake");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("lineFeed");
        QTest::newRow("counting") << false << false << "txMaradvany" << false;
        QTest::newRow("counting, list sorted by name") << false << true << "txMaradvany" << false;
        QTest::newRow("intake mode") << true << false << "txVetelezes" << false;
        QTest::newRow("code ended by a line feed") << false << false << "txMaradvany" << true;
    }
    void scanChoosesRowAndFocus()
    {
        QFETCH(bool, intake);
        QFETCH(bool, sorted);
        QFETCH(QString, focused);
        QFETCH(bool, lineFeed);
        StartFixture f;
        writeSheet(f);
        ui::Start& w = f.open();
        if (sorted) w.findChild<QCheckBox*>("ChkRendezes")->setChecked(true);
        if (intake) {
            f.clickRow(0);
            w.findChild<QCheckBox*>("chkVetelezes")->setChecked(true);
        }
        // The scan begins with the focus in the days box, which holds a figure:
        // its Enter would close the day.
        f.box("txNapok")->setText("2");
        f.box("txNapok")->setFocus();
        const QByteArray before = f.productBytes();
        Keyboard(w).scan(BorCode, lineFeed);
        QCOMPARE(w.kijeloltTetel(), 2);
        QVERIFY(w.holdsProduct());
        QCOMPARE(f.box("txMegnevezes")->text(), QStringLiteral("Bor"));
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("4"));
        const int row = f.list()->currentIndex().row();
        QCOMPARE(f.cell(row, stock::ColMegnevezes), QStringLiteral("Bor"));
        QCOMPARE(row, sorted ? 0 : 1);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box(focused.toUtf8())));
        QCOMPARE(f.box("txNapok")->text(), QStringLiteral("2"));
        QCOMPARE(f.productBytes(), before);
        QCOMPARE(f.dialogs.asked().size(), 0);
    }

    // Half a count typed, then a scan: the scan takes the place of a row
    // click; the scanned digits never reach a box's figure, nothing is saved.
    void scanWhileCountingStoresNothing()
    {
        StartFixture f;
        writeSheet(f);
        ui::Start& w = f.open();
        f.clickRow(0);
        f.type("txMaradvany", "7");
        const QByteArray before = f.productBytes();
        Keyboard(w).scan(BorCode);
        QCOMPARE(f.productBytes(), before);
        QCOMPARE(w.kijeloltTetel(), 2);
        QCOMPARE(f.box("txMaradvany")->text(), QStringLiteral("4"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(f.box("txMaradvany")));
        // The worker types the count and presses Enter: that is the save.
        Keyboard keys(w);
        keys.type("3", 200);
        keys.enter(300);
        QCOMPARE(f.stored(2).Maradvany, cur(3));
        QCOMPARE(f.stored(2).Fogyas, cur(1));
    }

    // Typing by hand goes on as before, also a figure that looks like a code.
    void typingByHandStillCounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gap");
        QTest::newRow("four digits at a person's pace") << "1234" << 150;
        QTest::newRow("two digits, fast") << "12" << 5;
        QTest::newRow("a decimal figure, fast") << "12,5" << 5;
        QTest::newRow("a key held down") << "1111" << -1;
    }
    void typingByHandStillCounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, gap);
        StartFixture f;
        writeSheet(f);
        ui::Start& w = f.open();
        f.clickRow(2);
        f.box("txMaradvany")->clear();
        f.box("txMaradvany")->setFocus();
        Keyboard keys(w);
        if (gap < 0) {
            keys.hold(typed.front(), typed.size(), 30);
            keys.enter(30);
        } else {
            keys.type(typed, gap);
            keys.enter(gap);
        }
        QCOMPARE(f.stored(3).Maradvany, cur(QLocale(QLocale::Hungarian).toDouble(typed)));
        QCOMPARE(f.dialogs.asked().size(), 0);
    }

    void unknownCodeOffersToAssign_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes opens the barcode window") << true;
    }
    void unknownCodeOffersToAssign()
    {
        QFETCH(bool, yes);
        StartFixture f;
        writeSheet(f);
        f.dialogs.expectMessage(yes ? Answer::Yes : Answer::No);
        ui::Start& w = f.open();
        f.clickRow(0);
        QString codeBox;
        QString product;
        if (yes)
            onNextModal([&](QWidget* modal) {
                codeBox = modal->findChild<QLineEdit*>("txCode")->text();
                product = modal->property("selectedName").toString();
                modal->close();
            });
        Keyboard(w).scan("5901234123457");
        const MessageRequest& asked = f.dialogs.asked().first().message;
        QCOMPARE(asked.text, QStringLiteral("Ismeretlen vonalkód: 5901234123457\r\nHozzárendeled egy termékhez?"));
        QCOMPARE(asked.title, QStringLiteral(" VONALKÓD "));
        QCOMPARE(asked.buttons, Buttons::YesNo);
        QCOMPARE(codeBox, yes ? QStringLiteral("5901234123457") : QString());
        QCOMPARE(product, yes ? QStringLiteral("Sör") : QString());
        QCOMPARE(stock::readBarcodes(dataRoot())->size(), 1);
    }
};

QTEST_MAIN(TestStartScan)
#include "tst_startscan.moc"
