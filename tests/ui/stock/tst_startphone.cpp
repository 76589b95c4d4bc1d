// The main window with counting from a phone turned on: the status line
// says where, a count from a phone shows in the sheet at once (letting go
// of the row the boxes held), and a daily closing ends the phones' sessions.

#include "support/startfixture.h"

#include "phone/identity.h"
#include "phoneclient.h"
#include "stock/sheet.h"
#include "ui/phone/phonelink.h"

#include <QJsonArray>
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

        w.findChild<ui::PhoneLink*>()->endSessions();
        QCOMPARE(phone.get("/api/products").status, 401);
    }
};

QTEST_MAIN(TestStartPhone)
#include "tst_startphone.moc"
