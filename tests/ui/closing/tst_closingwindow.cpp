// The daily closing run from the main window: Enter in txNapok closes the
// day; leaving the program with sales on the sheet needs a completed closing,
// and a closing that is refused or fails keeps the window and the sheet.

#include "support/closingfixture.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "backup/archivenames.h"
#include "closing/closingfiles.h"
#include "core/fileops.h"
#include "core/productfile.h"
#include "core/settings.h"
#include "ui/common/twips.h"
#include "ui/stock/start.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QTest>

#include <memory>

#include <cerrno>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// A failure as the disk would give it.
FileError diskError(FileError::Operation operation, const QString& path)
{
    // EIO is the system's code for an input/output error; the last field is left empty.
    return FileError{operation, path, EIO, QString()};
}

// A file layer on which no rename succeeds: the closing never reaches its
// journal, so it fails with every file as it was.
class NoRenames : public FileOps {
public:
    // The object installs itself as the file layer for as long as it lives, so the block it is
    // declared in decides which steps fail. The destructor sets nullptr and not the layer that was
    // there before, so two such objects must not be nested.
    NoRenames() { setFileOps(this); }
    ~NoRenames() override { setFileOps(nullptr); }
    FileStatus rename(const QString&, const QString& to) override { return diskError(FileError::Operation::Rename, to); }
};

// A file layer that breaks for good right after the closing put the rolled
// sheet in place: the closing is recorded but cannot be finished.
class BreaksAfterSheetIsRolled : public FileOps {
public:
    using Op = FileError::Operation;
    BreaksAfterSheetIsRolled() { setFileOps(this); }
    ~BreaksAfterSheetIsRolled() override { setFileOps(nullptr); }
    FileStatus writeAt(const QString& p, qint64 o, const QByteArray& d, QFileDevice::Permissions m) override
    {
        return broken_ ? diskError(Op::Write, p) : FileOps::writeAt(p, o, d, m);
    }
    FileStatus truncate(const QString& p, qint64 l, QFileDevice::Permissions m) override
    {
        return broken_ ? diskError(Op::Truncate, p) : FileOps::truncate(p, l, m);
    }
    FileStatus syncFile(const QString& p) override { return broken_ ? diskError(Op::Sync, p) : FileOps::syncFile(p); }
    FileStatus syncDir(const QString& d) override { return broken_ ? diskError(Op::Sync, d) : FileOps::syncDir(d); }
    FileStatus remove(const QString& p) override { return broken_ ? diskError(Op::Remove, p) : FileOps::remove(p); }
    FileStatus makeDir(const QString& p) override { return broken_ ? diskError(Op::MakeDir, p) : FileOps::makeDir(p); }
    FileStatus rename(const QString& from, const QString& to) override
    {
        if (broken_) return diskError(Op::Rename, to);
        if (FileStatus renamed = FileOps::rename(from, to); !renamed) return renamed;
        broken_ = to == productFilePath(dataRoot());
        return {};
    }

private:
    bool broken_ = false;
};

// A missing label gives a text with its name in it, so a failed comparison tells which one was not
// found.
QString labelText(const ui::Start& w, const char* name)
{
    auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

QLineEdit* txNapok(const ui::Start& w) { return w.findChild<QLineEdit*>(QStringLiteral("txNapok")); }

std::unique_ptr<ui::Start> openMainWindow()
{
    auto w = std::make_unique<ui::Start>(app::Session::installed(access::loginState()));
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the main window was not exposed");
    return w;
}

// close() sends the same close event as the close box, while Kilépés goes through its menu action.
// The callers judge the result by isVisible().
void leave(ui::Start& w, bool byCloseBox)
{
    if (byCloseBox) {
        w.close();
        return;
    }
    auto* kilepes = w.findChild<QAction*>(QStringLiteral("mnuKilepes"));
    QVERIFY(kilepes);
    kilepes->trigger();
}

} // namespace

class TestClosingWindow : public QObject {
    Q_OBJECT

private slots:
    void enterInTxNapokClosesTheDay();
    void leavingWaitsForTheClosingsBackup();
    void leavingTheProgram_data();
    void leavingTheProgram();
    void failedClosingKeepsTheProgramOpen_data();
    void failedClosingKeepsTheProgramOpen();
    void rolledSheetReleasesTheHeldProduct();
};

// The archive of a closing is written beside the window: closing the
// window right after waits for it and tells it before the program ends.
void TestClosingWindow::leavingWaitsForTheClosingsBackup()
{
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    const auto w = openMainWindow();
    QLineEdit* days = txNapok(*w);
    days->setText(QStringLiteral("1"));
    QTest::keyClick(days, Qt::Key_Return);
    QVERIFY(w->zarasKesz());

    w->close();

    const QString archive = dataRoot().inProgramDir(
        QStringLiteral("Mentes/")
        + backup::archiveName(*backup::installationOf(dataRoot()), QDateTime(QDate(2026, 3, 5), QTime(22, 7))));
    QVERIFY(QFile::exists(archive));
    QCOMPARE(labelText(*w, "lbUzenet"), QStringLiteral("Napi zárás kész: 2026/Csapos03052207.zar; mentés: %1")
                                            .arg(QDir::toNativeSeparators(archive)));
}

void TestClosingWindow::enterInTxNapokClosesTheDay()
{
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString());
    const auto w = openMainWindow();
    QVERIFY(labelText(*w, "lbErtek") != QStringLiteral("0,-Ft"));

    QLineEdit* days = txNapok(*w);
    QVERIFY(days);
    days->setFocus();
    QTest::keyClicks(days, QStringLiteral("2"));
    QTest::keyClick(days, Qt::Key_Return);

    QVERIFY(w->zarasKesz());
    QCOMPARE(labelText(*w, "lbErtek"), QStringLiteral("0,-Ft"));
    // The status line tells the closing's file and its backup, once the
    // archive is written beside the window.
    QTRY_COMPARE(labelText(*w, "lbUzenet"),
             QStringLiteral("Napi zárás kész: 2026/Csapos03052207.zar; mentés: %1")
                 .arg(QDir::toNativeSeparators(dataRoot().inProgramDir(
                     QStringLiteral("Mentes/")
                     + backup::archiveName(*backup::installationOf(dataRoot()), QDateTime(QDate(2026, 3, 5), QTime(22, 7)))))));
    QCOMPARE(days->text(), QStringLiteral("2"));
    QVERIFY(w->isVisible());
    // The worker of lbBelepett, the year of the window's date, the days typed.
    const auto archived = closing::readClosingRecords(csaposClosingFile());
    QCOMPARE(archived.size(), 3);
    QCOMPARE(archived[0].Dolgozo, QStringLiteral("Csapos"));
    QCOMPARE(int(archived[0].Napok), 2);
    QCOMPARE(readProducts(dataRoot())[0].NyitoKeszlet, cur(4));
}

void TestClosingWindow::leavingTheProgram_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<bool>("byCloseBox");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("closes");
    // The window closes when there are no sales or the closing is confirmed. Without sales no
    // question comes, so confirm is false in those rows.
    QTest::newRow("no sales, Kilépés") << false << false << false << true;
    QTest::newRow("no sales, close box") << false << true << false << true;
    QTest::newRow("No to the closing, Kilépés") << true << false << false << false;
    QTest::newRow("No to the closing, close box") << true << true << false << false;
    QTest::newRow("closing made, Kilépés") << true << false << true << true;
    QTest::newRow("closing made, close box") << true << true << true << true;
}

void TestClosingWindow::leavingTheProgram()
{
    QFETCH(bool, sales);
    QFETCH(bool, byCloseBox);
    QFETCH(bool, confirm);
    QFETCH(bool, closes);
    TestEnv env;
    seedTypicalDay();
    // Replaces the seeded sheet with one product that shows "0,-Ft"; the comparison of shownValue
    // below makes sure of that.
    if (!sales) writeProducts({plainProduct(QStringLiteral("Szóda"), 20, 20, 50)});
    // Taken before the window opens, so a refused closing also proves that opening the window
    // changed none of these files.
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());
    ScriptedDialogs dialogs;
    // No sales means no dialog, No means one, and Yes means two, because the input box follows;
    // the count of asked() is checked against this.
    if (sales) dialogs.expectMessage(confirm ? Answer::Yes : Answer::No);
    if (confirm) dialogs.expectInput(QString());
    const auto w = openMainWindow();
    // setText() sends no Return, so the closing is not started before leave().
    txNapok(*w)->setText(QStringLiteral("1"));
    const QString shownValue = labelText(*w, "lbErtek");
    QCOMPARE(shownValue == QStringLiteral("0,-Ft"), !sales);

    leave(*w, byCloseBox);

    QCOMPARE(w->isVisible(), !closes);
    QCOMPARE(dialogs.asked().size(), sales ? (confirm ? 2 : 1) : 0);
    if (confirm) {
        QVERIFY(captureClosingFiles(csaposClosingFile()).closingFile.has_value());
    } else {
        QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
        QCOMPARE(labelText(*w, "lbErtek"), shownValue);
    }
    // The height is stored whenever the window is asked to close, closed or
    // not; a Kilépés whose closing did not complete never asks it.
    const bool askedToClose = byCloseBox || closes;
    // Nothing else here stores a height, so 0 means that it was never written. After No, the close
    // box still stores it, but Kilépés does not.
    QCOMPARE(int(readSettings(dataRoot()).AblakMagassag), askedToClose ? ui::pixelsToTwips(w->height()) : 0);
}

void TestClosingWindow::failedClosingKeepsTheProgramOpen_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("Kilépés") << false;
    QTest::newRow("close box") << true;
}

void TestClosingWindow::failedClosingKeepsTheProgramOpen()
{
    QFETCH(bool, byCloseBox);
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    // After the Yes and the input a third answer is needed, for the box that reports the failure.
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    const auto w = openMainWindow();
    txNapok(*w)->setText(QStringLiteral("1"));
    const QString shownValue = labelText(*w, "lbErtek");
    // Taken with the window already open, so the comparison covers only what leaving did.
    const ClosingFiles before = captureClosingFiles(csaposClosingFile());

    {
        // The inner block puts the normal file layer back before the files are read again below.
        NoRenames failing;
        leave(*w, byCloseBox);
    }

    QVERIFY(w->isVisible());
    QVERIFY(!w->zarasKesz());
    // Only the start of the message is fixed here; it is what tells this failure from a closing
    // that was recorded but not finished.
    QVERIFY(dialogs.last().message.text.startsWith(
        QStringLiteral("A zárás nem sikerült, az adatok nem változtak.")));
    QVERIFY(captureClosingFiles(csaposClosingFile()) == before);
    QCOMPARE(labelText(*w, "lbErtek"), shownValue);
}

// A closing that rolled the sheet but could not finish leaves the sheet on
// disk rolled: the product held in the boxes must not be saved back over it.
void TestClosingWindow::rolledSheetReleasesTheHeldProduct()
{
    TestEnv env;
    seedTypicalDay();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(Answer::Yes).expectInput(QString()).expectMessage(Answer::Ok);
    const auto w = openMainWindow();
    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("ListView1"));
    QVERIFY(list);
    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    // Clicking the first row loads its product into the boxes. The check on the name below makes
    // sure that one is held, or its release could not be seen.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstRow.center());
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("txMegnevezes"));
    QVERIFY(!name->text().isEmpty());
    txNapok(*w)->setText(QStringLiteral("1"));

    {
        BreaksAfterSheetIsRolled failing;
        // Started from the closing menu item and not by leaving, so the window is not asked to
        // close.
        w->findChild<QAction*>(QStringLiteral("mnuZaras"))->trigger();
    }

    QVERIFY(!w->zarasKesz());
    QVERIFY(dialogs.last().message.text.startsWith(QStringLiteral("A zárás rögzítve, de nem fejeződött be.")));
    // An empty name box shows that the product was let go.
    QCOMPARE(name->text(), QString());
    // Read from disk: the rolled sheet has no Fogyas for this product, and a save from the boxes
    // would have put the old figure back.
    QCOMPARE(readProduct(dataRoot(), 1)->Fogyas, Currency());
}

QTEST_MAIN(TestClosingWindow)
#include "tst_closingwindow.moc"
