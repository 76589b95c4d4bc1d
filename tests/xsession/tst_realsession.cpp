// The keyboard as a user drives it, in a real X session: the installed
// program on a private display with a window manager, keys typed by
// xdotool, results read from the data files and from what the program
// writes. Each test is a CTest test of its own, on a display of its own.

#include "xsession.h"

#include "access/users.h"
#include "backup/backup.h"
#include "core/productfile.h"
#include "core/records.h"
#include "support/builders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace pultavo;
using namespace pultavo::test;

namespace {

const QString Beer = QStringLiteral("Sor");
// A valid retail code (EAN-13), as a scanner reads it.
const QString BeerCode = QStringLiteral("5990001234564");
const QString MainWindow = QStringLiteral("^Pultavo program");
const QString NewProductWindow = QStringLiteral("termék beszerzés$");
// The master password is set, as on a venue past its first day: the
// default one would be met by a reminder to change it.
const FelhasznaloRekord Admin{QStringLiteral("Admin"), 4321, {}};

// Ten bottles of beer at 100 on the sheet, none sold yet.
KeszletRekord beer()
{
    return ProductBuilder(Beer, QStringLiteral("üveg")).opening(10).total(10).remaining(10).unitPrice(100);
}

// vonalkod.dat: the code in 20 characters and the product's name in 30.
QByteArray barcodeRecord(const QString& code, const QString& name)
{
    return code.toLatin1().leftJustified(20, ' ') + name.toLatin1().leftJustified(30, ' ');
}

std::optional<KeszletRekord> productNamed(const DataRoot& root, const QString& name)
{
    for (const KeszletRekord& rec : readProducts(root))
        if (rec.Megnevezes == name) return rec;
    return std::nullopt;
}

} // namespace

class TestRealSession : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        session_ = std::make_unique<XSession>();
        if (!session_->problem().isEmpty())
            QSKIP(qPrintable(QStringLiteral("no real X session here: ") + session_->problem()));
        program_ = std::make_unique<InstalledProgram>();
        QVERIFY2(program_->problem().isEmpty(), qPrintable(program_->problem()));
        const DataRoot root = program_->root();
        QVERIFY(access::writeMaster(root, Admin));
        QVERIFY(replaceProducts(root, {beer()}));
        QVERIFY(appendUnit(root, QStringLiteral("liter")));
        QVERIFY(appendUnit(root, QStringLiteral("db")));
        QFile codes(root.inWorkingDir(QStringLiteral("vonalkod.dat")));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write(barcodeRecord(BeerCode, Beer));
        codes.close();
        // A backup of today keeps the reminder of an old backup away.
        const QString backups = root.inProgramDir(QStringLiteral("Mentes"));
        QVERIFY(QDir().mkpath(backups));
        QFile made(backups + u'/' + backup::archiveName(*backup::installationOf(root), QDateTime::currentDateTime()));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
    }

    void cleanup()
    {
        program_.reset();
        session_.reset();
    }

    // Enter after a prefix of a stored unit moves on, and the unit stays as typed.
    void unitBoxAfterACompletion()
    {
        QVERIFY(logIn());
        QVERIFY(session_->key({QStringLiteral("alt+u")}));
        QVERIFY(session_->activateWhenShown(NewProductWindow));
        QVERIFY(typeKeys(QStringLiteral("Bor\n")));
        // "l" offers the stored "liter" in a list under the box.
        QVERIFY(typeKeys(QStringLiteral("l")));
        QVERIFY(typeKeys(QStringLiteral("\n5\n100\n\n\n")));
        const DataRoot root = program_->root();
        QVERIFY2(pollUntil([&] { return productNamed(root, QStringLiteral("Bor")).has_value(); }),
                 "the product was not stored");
        const KeszletRekord stored = *productNamed(root, QStringLiteral("Bor"));
        QCOMPARE(stored.Egyseg, QStringLiteral("l"));
        QCOMPARE(stored.Vetelezes, cur(5));
        QCOMPARE(stored.Egysegar, cur(100));
    }

    // A code read at a scanner's speed chooses the product; the count typed
    // next is stored.
    void scanThenCount()
    {
        QVERIFY(logIn());
        QVERIFY(scanBeer());
        QVERIFY(typeKeys(QStringLiteral("4\n")));
        QVERIFY2(waitForRemainder(4), "the count after the scan was not stored");
        QCOMPARE(productNamed(program_->root(), Beer)->Fogyas, cur(6));
    }

    // Alt+M is "Módosítás" alone: it saves the row at once.
    void altMSavesTheRow()
    {
        QVERIFY(logIn());
        QVERIFY(scanBeer());
        QVERIFY(typeKeys(QStringLiteral("3")));
        QVERIFY(session_->key({QStringLiteral("alt+m")}));
        QVERIFY2(waitForRemainder(3), "Alt+M did not save the row");
    }

    // After a count the list has the focus; Tab leaves it for the button
    // after it ("Új Árú"), which Enter presses.
    void tabLeavesTheSheet()
    {
        QVERIFY(logIn());
        QVERIFY(scanBeer());
        QVERIFY(typeKeys(QStringLiteral("4\n")));
        QVERIFY(waitForRemainder(4));
        QVERIFY(session_->key({QStringLiteral("Tab"), QStringLiteral("Return")}));
        QVERIFY2(session_->waitForWindow(NewProductWindow, 20000), "Tab did not leave the sheet");
    }

    // Ctrl+E in the remainder box exports the sheet.
    void ctrlEFromTheRemainderBox()
    {
        QVERIFY(logIn());
        QVERIFY(session_->key({QStringLiteral("F2"), QStringLiteral("ctrl+e")}));
        QVERIFY2(session_->activateWhenShown(QStringLiteral("^Exportálás")), "Ctrl+E did not export");
        const QString path = program_->folder() + QStringLiteral("/keszlet.csv");
        QVERIFY(session_->key({QStringLiteral("ctrl+a")}));
        QVERIFY(session_->type(path));
        QVERIFY(session_->key({QStringLiteral("Return")}));
        QVERIFY2(pollUntil([&] { return QFile::exists(path); }), "no file was written");
        QFile written(path);
        QVERIFY(pollUntil([&] {
            if (!written.open(QIODevice::ReadOnly)) return false;
            const QByteArray bytes = written.readAll();
            written.close();
            return bytes.contains(Beer.toUtf8());
        }));
    }

private:
    bool typeKeys(const QString& text) const { return session_->key(XSession::keysOf(text)); }

    bool logIn()
    {
        if (!program_->start(*session_)) return false;
        if (!session_->activateWhenShown(QStringLiteral("^Belépés$"))) return false;
        return typeKeys(QStringLiteral("Admin\t4321\n")) && session_->activateWhenShown(MainWindow);
    }

    // The whole code and its Enter in one go, a few milliseconds apart.
    bool scanBeer() const { return session_->key(XSession::keysOf(BeerCode + u'\n'), 5); }

    bool waitForRemainder(double remainder) const
    {
        const DataRoot root = program_->root();
        return pollUntil([&] {
            const auto rec = productNamed(root, Beer);
            return rec && rec->Maradvany == cur(remainder);
        });
    }

    std::unique_ptr<XSession> session_;
    std::unique_ptr<InstalledProgram> program_;
};

QTEST_GUILESS_MAIN(TestRealSession)
#include "tst_realsession.moc"
