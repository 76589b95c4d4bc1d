// The main window with counting from a phone turned on: the status line
// says where, a count from a phone shows in the sheet at once (letting go
// of the row the boxes held), and a daily closing ends the phones' sessions.

#include "support/startfixture.h"

#include "phone/identity.h"
#include "stock/bottleweights.h"
#include "phoneclient.h"
#include "stock/sheet.h"
#include "ui/phone/phonelink.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

const Product Sor{QStringLiteral("Sör"), 10, 0, 10, 10, 0, 350, 0, 2};

} // namespace

class TestStartPhone : public QObject {
    Q_OBJECT
private slots:
    void aCountFromThePhoneShowsAtOnce()
    {
        StartFixture f;
        const quint16 port = freePort();
        const QString ini = f.env.root().inProgramDir(QString::fromLatin1(PultavoIni));
        TestEnv::writeBytes(ini, TestEnv::bytes(ini) + "\n[Telefon]\nBe=1\nPort=" + QByteArray::number(port) + "\n");
        f.writeProducts({Sor});
        ui::Start& w = f.open();
        const auto* status = w.findChild<QLabel*>(QStringLiteral("lbTelefon"));
        QVERIFY(status);
        QVERIFY2(status->text().startsWith(QStringLiteral("Telefon: be, https://")), qPrintable(status->text()));
        QVERIFY(status->text().endsWith(QStringLiteral(":%1/").arg(port)));
        f.clickRow(0);
        QVERIFY(w.holdsProduct());

        const FileResult<QByteArray> cert =
            readWhole(f.env.root().inProgramDir(QString::fromLatin1(phone::CertificateFile)));
        QVERIFY(cert);
        PhoneClient phone(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)), QSslCertificate(*cert));
        const QByteArray csrf = phone.login(QStringLiteral("Admin"), QStringLiteral("979"));
        QVERIFY(!csrf.isEmpty());
        const QJsonObject seen = phone.get("/api/products").json().value("products").toArray().first().toObject();
        const Reply r = phone.post("/api/entry",
                                   QJsonObject{{"rec", 1}, {"mode", "count"}, {"text", "7"}, {"seen", seen}}, csrf);
        QCOMPARE(r.json().value("outcome").toString(), QStringLiteral("stored"));
        QCOMPARE(f.cell(0, stock::ColMarad).trimmed(), QStringLiteral("7,00"));
        QVERIFY(!w.holdsProduct());
        QVERIFY(f.box("txMaradvany")->text().isEmpty());

        // The day's closing ends the phones' sessions: they log in to the
        // new day's sheet.
        f.dialogs.expectMessage(Answer::Yes).expectInput(QString());
        f.type("txNapok", QStringLiteral("1"));
        f.enter("txNapok");
        QVERIFY(w.zarasKesz());
        QCOMPARE(phone.get("/api/products").status, 401);
    }

    // A worker counts in a real headless Chromium (tests/phone/e2e_count.py):
    // logs in, searches, counts three products (one by the weight of its
    // open bottle), answers the question, counts one more while the network
    // is away; the file and the sheet show them all.
    void aWorkerCountsInChromium()
    {
        StartFixture f;
        const quint16 port = freePort();
        const QString ini = f.env.root().inProgramDir(QString::fromLatin1(PultavoIni));
        TestEnv::writeBytes(ini, TestEnv::bytes(ini) + "\n[Telefon]\nBe=1\nPort=" + QByteArray::number(port) + "\n");
        f.writeProducts({Product{QStringLiteral("Soproni 0,5 l"), 24, 0, 24, 24, 0, 390, 0, 0},
                         Product{QStringLiteral("Vodka Absolut 0,7"), 4, 0, 4, 4, 0, 9800, 0, 0},
                         Product{QStringLiteral("Ásványvíz 0,5"), 36, 0, 36, 36, 0, 300, 0, 0},
                         Product{QStringLiteral("Coca-Cola 0,33"), 48, 0, 48, 48, 0, 450, 0, 0}});
        QVERIFY(stock::replaceBottleWeights(dataRoot(), {{"Vodka Absolut 0,7", cur(1212), cur(512)}}));
        f.open();
        const QSslCertificate cert(
            *readWhole(f.env.root().inProgramDir(QString::fromLatin1(phone::CertificateFile))));
        const QByteArray spki = QCryptographicHash::hash(cert.publicKey().toDer(), QCryptographicHash::Sha256).toBase64();
        QProcess browser;
        browser.setProcessChannelMode(QProcess::MergedChannels);
        QSignalSpy done(&browser, &QProcess::finished);
        browser.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(E2E_SCRIPT), QStringLiteral("https://127.0.0.1:%1/").arg(port),
                       QString::fromLatin1(spki), QStringLiteral("Admin"), QStringLiteral("979")});
        QVERIFY2(browser.waitForStarted(10000), "no /usr/bin/python3");
        QVERIFY(done.wait(180000));
        QVERIFY2(browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0,
                 browser.readAll().constData());
        QCOMPARE(f.stored(1).Maradvany, cur(20));
        QCOMPARE(f.stored(2).Maradvany, cur(3.4286));
        QCOMPARE(f.stored(3).Maradvany, cur(40));
        QCOMPARE(f.stored(4).Maradvany, cur(30)); // typed while the network was away
        QCOMPARE(f.cell(0, stock::ColMarad).trimmed(), QStringLiteral("20,00"));
        QCOMPARE(f.cell(1, stock::ColMarad).trimmed(), QStringLiteral("3,43"));
        QCOMPARE(f.cell(2, stock::ColMarad).trimmed(), QStringLiteral("40,00"));
    }
};

QTEST_MAIN(TestStartPhone)
#include "tst_startphone.moc"
