// The phone server as a phone's browser meets it, over HTTPS on 127.0.0.1
// with a client that trusts only the certificate the server made: the
// login and its slowing down, the rights, entries through the desktop's
// count with its refusals and questions, a change made meanwhile at the
// desktop, the session's end, the anti-forgery token, the limits, and a
// few hundred malformed requests.

#include "support/productfixture.h"

#include "access/users.h"
#include "core/productfile.h"
#include "phone/identity.h"
#include "phone/server.h"
#include "phoneclient.h"
#include "stock/entry.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <memory>
#include <vector>

using namespace pultavo;
using namespace pultavo::test;

namespace {

// The password is stored as a number, so the tests log in with its decimal digits: 1234 here is
// "1234" in the login box. Only the right to modify rows is set from the argument.
FelhasznaloRekord user(const QString& name, std::int32_t password, bool mayModify)
{
    FelhasznaloRekord rec;
    rec.Nev = name;
    rec.Jelszo = password;
    rec.Jogok[access::TetelModositas] = mayModify ? 1 : 0;
    return rec;
}

// A venue with its administrator, Pista (may modify rows), Juli (may not),
// two products, and its phone server on a free port of 127.0.0.1.
struct Venue {
    // Members are destroyed in reverse order, so the server, declared last, goes first, while the
    // environment whose root and clock it was given still exists.
    TestEnv env;
    ScriptedDialogs dialogs; // the desktop's: a phone entry never asks there
    phone::Identity identity;
    std::unique_ptr<phone::PhoneServer> server;

    Venue()
    {
        // The administrator's record has the modify right off, so the "administrator" row of
        // rights() passes because of who he is and not because of that flag.
        QVERIFY(access::writeMaster(env.root(), user("Admin", 979, false)));
        QVERIFY(access::appendUser(env.root(), user("Pista", 1234, true)));
        QVERIFY(access::appendUser(env.root(), user("Juli", 4321, false)));
        // Sör becomes record 1 and Bor record 2. Nearly all tests work on record 1, which starts
        // with a total of 10 and a remainder of 10; their expected numbers follow from these.
        writeProducts({product("Sör", 10, 0, 10), product("Bor", 4, 1, 6)});
        const FileResult<phone::Identity> id = phone::loadOrMakeIdentity(env.root());
        QVERIFY(id);
        identity = *id;
        server = std::make_unique<phone::PhoneServer>(env.root(), env.clock());
        // Port 0 lets the system pick a free one, which base() asks for afterwards. start() gives
        // back a text when it fails and nothing when it succeeds, hence the negated check.
        const std::optional<QString> failed = server->start(0, identity, {QHostAddress(QHostAddress::LocalHost)});
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
    }
    QUrl base() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server->port())); }
    // Each call makes a client with its own cookie store, so two phones from one venue hold
    // separate sessions.
    std::unique_ptr<PhoneClient> phone() const
    {
        return std::make_unique<PhoneClient>(base(), QSslCertificate(identity.certificatePem));
    }
};

// Fetches the list anew and gives the product exactly as the server sent it, ready to be used as
// "seen" in entry(). The phone must be logged in; without a session, or with an unknown record
// number, the result is an empty object.
QJsonObject listed(PhoneClient& phone, int rec)
{
    const QJsonArray products = phone.get("/api/products").json().value("products").toArray();
    for (const QJsonValue& p : products)
        if (p.toObject().value("rec").toInt() == rec) return p.toObject();
    return {};
}

// Builds the body of /api/entry. "seen" carries back the whole product as the phone last showed
// it, which is what lets the server notice a change made in between; "confirmed" is the yes to a
// question asked earlier. The mode is "count"; a test wanting another overwrites that key.
QJsonObject entry(const QJsonObject& seen, const QString& text, bool confirmed = false)
{
    return QJsonObject{{"rec", seen.value("rec")}, {"mode", "count"}, {"text", text}, {"seen", seen},
                       {"confirmed", confirmed}};
}

// Reads the product file itself and not the server's answer, so a test sees what was really
// written. The record must exist, since the result is dereferenced unchecked.
Currency storedRemainder(int rec) { return readProduct(dataRoot(), rec)->Maradvany; }

// Raw bytes to the server (over TLS trusting its certificate, or plain):
// what came back before the server closed, or it was quiet for half a
// second after answering, or 5 s passed. The server runs on this thread,
// so the exchange waits in an event loop.
QByteArray rawExchange(quint16 port, const QSslCertificate& cert, const QByteArray& bytes, bool tls = true)
{
    QSslSocket socket;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates({cert});
    socket.setSslConfiguration(config);
    QByteArray answer;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Over TLS the bytes may go out only once the handshake is done. The connected signal comes
    // earlier, so its handler writes only for a plain connection, where encrypted never fires;
    // either way the request is sent once.
    QObject::connect(&socket, &QSslSocket::encrypted, &socket, [&] { socket.write(bytes); });
    QObject::connect(&socket, &QSslSocket::connected, &socket, [&] {
        if (!tls) socket.write(bytes);
    });
    QObject::connect(&socket, &QIODevice::readyRead, &socket, [&] {
        answer += socket.readAll();
        // Each arrival starts the half second again, so an answer coming in several pieces is
        // collected whole. The timer first runs when something arrives: a server that stays silent
        // is waited for until it closes, an error comes or the 5 s are over.
        quiet.start(500);
    });
    QObject::connect(&socket, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (tls) socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    else socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    loop.exec();
    // Picks up whatever was still in the socket's buffer when the loop ended, for example bytes
    // that came together with the close.
    return answer + socket.readAll();
}

// The requests sent at once, each on a connection of its own; done when the
// server has closed them all or three seconds passed.
void rawExchanges(quint16 port, const QSslCertificate& cert, const QByteArrayList& requests)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates({cert});
    QEventLoop loop;
    // Set to the full number before the first connection is made, so an early close cannot bring
    // it to zero while others are still to be opened. Only a disconnect counts down; a socket that
    // never connected leaves the wait to the three second timer.
    int open = int(requests.size());
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    for (const QByteArray& bytes : requests) {
        auto socket = std::make_unique<QSslSocket>();
        QSslSocket* s = socket.get();
        s->setSslConfiguration(config);
        QObject::connect(s, &QSslSocket::encrypted, s, [s, bytes] { s->write(bytes); });
        // The answers are read and thrown away: the fuzz test judges the server by the product
        // file and by how it serves afterwards.
        QObject::connect(s, &QIODevice::readyRead, s, [s] { s->readAll(); });
        QObject::connect(s, &QAbstractSocket::disconnected, &loop, [&] {
            if (--open == 0) loop.quit();
        });
        s->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        sockets.push_back(std::move(socket));
    }
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    // Cuts the connections the server still held open when the time ran out. This can emit
    // disconnected once more, and the handler then uses open and loop, so both must outlive the
    // sockets; they do, being declared before them.
    for (auto& s : sockets) s->abort();
}

} // namespace

// Each test builds its own Venue, and so does each row of a data-driven one, so no failed login,
// session or stored count carries over to the next. Client and server share this thread: a test
// may wait only where an event loop runs, as PhoneClient, the raw exchanges and QSignalSpy::wait
// do, or the server could not answer. Results are checked twice where it matters, in the reply and
// in the product file.
class TestPhoneServer : public QObject {
    Q_OBJECT
private slots:
    void login_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("right") << "Pista" << "1234" << 200;
        QTest::newRow("wrong password") << "Pista" << "1235" << 401;
        QTest::newRow("unknown name") << "Géza" << "1234" << 401;
        QTest::newRow("no password") << "Pista" << "" << 401;
        // The desktop's defaults (Admin, AlapJelszo) are never filled in here.
        QTest::newRow("empty boxes") << "" << "" << 401;
        // A text that merely begins with digits must be refused as a whole, and not be read as the
        // number 12.
        QTest::newRow("not a number") << "Pista" << "12a4" << 401;
    }
    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, status);
        Venue venue;
        auto phone = venue.phone();
        const Reply r = phone->post("/api/login", QJsonObject{{"name", name}, {"password", password}}, {});
        QCOMPARE(r.status, status);
        if (status != 200) {
            // Every refused row expects the same status and the same words, so the answer does not
            // tell whether the name or the password was wrong.
            QCOMPARE(r.json().value("message").toString(), QStringLiteral("Érvénytelen belépés, próbáld újra!"));
            QVERIFY(r.cookies.isEmpty());
            // The refusal must leave no session behind either: the same client, with whatever
            // cookies it kept, is still turned away from the list.
            QCOMPARE(phone->get("/api/products").status, 401);
            return;
        }
        QCOMPARE(r.cookies.size(), 1);
        const QByteArray cookie = r.cookies.first();
        for (const char* part : {"; Secure", "; HttpOnly", "; SameSite=Strict"}) QVERIFY(cookie.contains(part));
        // The password's digits must not travel in the cookie.
        QVERIFY(!cookie.contains("1234"));
        QVERIFY(!r.json().value("csrf").toString().isEmpty());
        // Nothing is passed along here; the client's cookie store alone carries the session, which
        // shows that the cookie set at login is accepted back.
        QCOMPARE(phone->get("/api/products").status, 200);
    }

    void fiveWrongPasswordsWaitAMinute()
    {
        Venue venue;
        auto phone = venue.phone();
        // login() returns an empty token for any status but 200, so these calls cannot tell a
        // wrong password from a wait. That is why the attempt after the fifth is made with post(),
        // where the 429 can be seen.
        for (int i = 0; i < 4; ++i) QVERIFY(phone->login("Pista", "1").isEmpty());
        QVERIFY(phone->login("Pista", "2").isEmpty());
        // Now even the right password waits.
        const Reply r = phone->post("/api/login", QJsonObject{{"name", "Pista"}, {"password", "1234"}}, {});
        QCOMPARE(r.status, 429);
        QVERIFY(r.json().value("message").toString().contains(QStringLiteral("várj 60 másodpercet")));
        // The test moves the clock the server was given, so no real minute passes. At 59 s the
        // right password is still refused, at 59 + 2 = 61 s it is accepted. The two tries made
        // during the wait therefore do not lengthen it.
        venue.env.clock().advance(59);
        QVERIFY(phone->login("Pista", "1234").isEmpty());
        venue.env.clock().advance(2);
        QVERIFY(!phone->login("Pista", "1234").isEmpty());
    }

    void listsTheProductsInSheetOrder()
    {
        Venue venue;
        auto phone = venue.phone();
        QVERIFY(!phone->login("Pista", "1234").isEmpty());
        const QJsonArray products = phone->get("/api/products").json().value("products").toArray();
        QCOMPARE(products.size(), 2);
        // The whole object is compared, so a field added, dropped or renamed fails here. The
        // amounts are strings, and only the record number is a JSON number.
        QCOMPARE(products[0].toObject(), (QJsonObject{{"rec", 1}, {"name", "Sör"}, {"unit", "db"}, {"total", "10"},
                                                      {"remainder", "10"}, {"intake", "0"}}));
        QCOMPARE(products[1].toObject().value("name").toString(), QStringLiteral("Bor"));
    }

    // A count from the phone is the desktop's count: the consumption and the
    // value computed, the record written, the desktop told at once.
    void anEntryIsStored()
    {
        Venue venue;
        // The spy has to exist before the entry is posted, or the signal would be missed. It must
        // fire exactly once, with the record number as its first argument.
        QSignalSpy changed(venue.server.get(), &phone::PhoneServer::productChanged);
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        const Reply r = phone->post("/api/entry", entry(listed(*phone, 1), "7"), csrf);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value("outcome").toString(), QStringLiteral("stored"));
        QCOMPARE(r.json().value("product").toObject().value("remainder").toString(), QStringLiteral("7"));
        const KeszletRekord stored = *readProduct(dataRoot(), 1);
        QCOMPARE(stored.Maradvany, cur(7));
        // Of a total of 10, 7 remain, so the consumption is 10 - 7 = 3, computed by the server:
        // the phone sent nothing but the count.
        QCOMPARE(stored.Fogyas, cur(3));
        QCOMPARE(stored.Ertek, cur(300));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 1);
    }

    // Intake mode is the desktop's intake box: the period's whole intake,
    // the total and the remainder growing with it, the intake date stamped.
    void anIntakeIsStored()
    {
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        QJsonObject e = entry(listed(*phone, 1), "6");
        e.insert("mode", "intake");
        const Reply r = phone->post("/api/entry", e, csrf);
        QCOMPARE(r.json().value("outcome").toString(), QStringLiteral("stored"));
        const KeszletRekord stored = *readProduct(dataRoot(), 1);
        QCOMPARE(stored.Vetelezes, cur(6));
        // The intake of 6 is added to both: total 10 + 6 = 16, and remainder 10 + 6 = 16.
        QCOMPARE(stored.Osszesen, cur(16));
        QCOMPARE(stored.Maradvany, cur(16));
        QVERIFY(stored.VetelezesDatum != 0);
        // The first intake changed the record, so the old "seen" no longer matches the file.
        // Without the fresh product from the reply, the second post could end as a conflict and
        // would not show that "sok" is refused as a number.
        e.insert("seen", r.json().value("product").toObject());
        e.insert("text", "sok");
        QCOMPARE(phone->post("/api/entry", e, csrf).json().value("outcome").toString(), QStringLiteral("refused"));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored");
        QTest::newRow("administrator") << "Admin" << "979" << true;
        QTest::newRow("worker with the right") << "Pista" << "1234" << true;
        QTest::newRow("worker without it") << "Juli" << "4321" << false;
    }
    void rights()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, stored);
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login(name, password);
        // Juli can log in and list the products as well; the right is asked for only when an entry
        // is to be stored.
        QVERIFY(!csrf.isEmpty());
        const Reply r = phone->post("/api/entry", entry(listed(*phone, 1), "7"), csrf);
        QCOMPARE(r.json().value("outcome").toString(), stored ? QStringLiteral("stored") : QStringLiteral("refused"));
        QCOMPARE(storedRemainder(1), stored ? cur(7) : cur(10));
        if (!stored) QVERIFY(r.json().value("message").toString().contains(QStringLiteral("nincs jogod")));
    }

    void refusalsAreTheDesktops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The expected words are taken from the same function as the stock code's, so the test
        // follows a change of wording. The row about weight spells its sentence out.
        QTest::newRow("no number") << "sok" << stock::refusalText({stock::EntryBox::Maradvany, stock::EntryFault::NotANumber});
        QTest::newRow("too large") << "99999999999999999"
                                   << stock::refusalText({stock::EntryBox::Maradvany, stock::EntryFault::TooLarge});
        QTest::newRow("by weight, none set")
            << "3 + 812 g"
            << QStringLiteral("Ennél a terméknél nincs megadva a teli és az üres palack súlya, így a maradvány nem "
                              "adható meg grammban!");
    }
    void refusalsAreTheDesktops()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        // The file is compared byte by byte before and after, so a refusal that rewrote some other
        // field or record would show too.
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        const Reply r = phone->post("/api/entry", entry(listed(*phone, 1), text), csrf);
        QCOMPARE(r.json().value("outcome").toString(), QStringLiteral("refused"));
        QCOMPARE(r.json().value("message").toString(), message);
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);
    }

    // The remainder above the total: the desktop's question comes to the
    // phone; "no" stores nothing, "yes" (the entry sent again) stores it.
    void aQuestionIsAnsweredOnThePhone()
    {
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        const QJsonObject seen = listed(*phone, 1);
        // 12 is above the total of 10, so the server asks first, with both numbers in the
        // question.
        const Reply asked = phone->post("/api/entry", entry(seen, "12"), csrf);
        QCOMPARE(asked.json().value("outcome").toString(), QStringLiteral("question"));
        QCOMPARE(asked.json().value("message").toString(), stock::remainderQuestion(cur(10), cur(12)));
        QCOMPARE(storedRemainder(1), cur(10));
        // The same "seen" is still good, since the question stored nothing; only "confirmed"
        // differs from the first post. A "no" needs no request of its own: the phone simply does
        // not send the entry again.
        const Reply answered = phone->post("/api/entry", entry(seen, "12", true), csrf);
        QCOMPARE(answered.json().value("outcome").toString(), QStringLiteral("stored"));
        QCOMPARE(storedRemainder(1), cur(12));
    }

    // The desktop counted the product after the phone showed it: the phone's
    // entry is refused with what the file holds now, which stays.
    void aChangeMadeMeanwhileIsNeverWrittenOver()
    {
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        const QJsonObject seen = listed(*phone, 1);
        KeszletRekord desk = *readProduct(dataRoot(), 1);
        // The phone still shows 10 while the file now says 6. Had the server compared nothing, the
        // 7 would replace the desktop's count.
        desk.Maradvany = cur(6);
        QVERIFY(writeProduct(dataRoot(), 1, desk));
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        const Reply r = phone->post("/api/entry", entry(seen, "7"), csrf);
        QCOMPARE(r.json().value("outcome").toString(), QStringLiteral("conflict"));
        QCOMPARE(r.json().value("product").toObject().value("remainder").toString(), QStringLiteral("6"));
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);
        // With the fresh values the entry goes.
        const Reply again = phone->post("/api/entry", entry(r.json().value("product").toObject(), "7"), csrf);
        QCOMPARE(again.json().value("outcome").toString(), QStringLiteral("stored"));
        QCOMPARE(storedRemainder(1), cur(7));
    }

    void aSessionEnds_data()
    {
        QTest::addColumn<int>("idleSeconds");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("alive");
        QTest::newRow("29 idle minutes") << 29 * 60 << false << true;
        // The limit itself already ends the session: 1800 idle seconds give 401, while 1740 are
        // still fine.
        QTest::newRow("30 idle minutes") << 30 * 60 << false << false;
        QTest::newRow("a daily closing") << 0 << true << false;
    }
    void aSessionEnds()
    {
        QFETCH(int, idleSeconds);
        QFETCH(bool, closing);
        QFETCH(bool, alive);
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        // Fetched before the clock moves, because this request is the last sign of life from which
        // the idle time is counted. Fetched later, it would itself meet the ended session.
        const QJsonObject seen = listed(*phone, 1);
        venue.env.clock().advance(idleSeconds);
        // Called directly in place of a real closing. No time passes in that row, so the 401 can
        // come only from this call.
        if (closing) venue.server->endSessions();
        const Reply r = phone->post("/api/entry", entry(seen, "7"), csrf);
        QCOMPARE(r.status, alive ? 200 : 401);
        QCOMPARE(storedRemainder(1), alive ? cur(7) : cur(10));
    }

    void theAntiForgeryTokenIsChecked_data()
    {
        QTest::addColumn<QByteArray>("token"); // "*": the session's own
        // PhoneClient::post leaves the header out when the token is empty, so this row tests a
        // request without it and not one with an empty value.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("wrong") << QByteArray("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        // Only a marker: Juli's real token is known after her login, and the test puts it in place
        // of the word.
        QTest::newRow("another session's") << QByteArray("other");
    }
    void theAntiForgeryTokenIsChecked()
    {
        QFETCH(QByteArray, token);
        Venue venue;
        auto phone = venue.phone();
        auto other = venue.phone();
        const QByteArray otherCsrf = other->login("Juli", "4321");
        QVERIFY(!phone->login("Pista", "1234").isEmpty());
        const Reply r =
            phone->post("/api/entry", entry(listed(*phone, 1), "7"), token == "other" ? otherCsrf : token);
        // 403 and not 401: the session is valid and Pista may modify rows, so the token is the
        // only thing that can stop the entry.
        QCOMPARE(r.status, 403);
        QCOMPARE(storedRemainder(1), cur(10));
    }

    void anOversizedRequestIsRefused()
    {
        Venue venue;
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        QJsonObject big = entry(listed(*phone, 1), "7");
        // The padding alone is as long as the limit, so with the JSON around it the body is
        // certainly over.
        big.insert("padding", QString(phone::PhoneServer::MaxRequestBytes, u'x'));
        const Reply r = phone->post("/api/entry", big, csrf);
        // Both ends are accepted: the server may answer 413, or close while the client is still
        // sending, which PhoneClient reports as status 0.
        QVERIFY2(r.status == 413 || r.status == 0, qPrintable(QString::number(r.status)));
        QCOMPARE(storedRemainder(1), cur(10));
        // The server goes on serving.
        QCOMPARE(venue.phone()->get("/").status, 200);
    }

    void onlyThePagesOwnFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("the page") << "/" << 200;
        QTest::newRow("its script") << "/app.js" << 200;
        QTest::newRow("its style") << "/style.css" << 200;
        QTest::newRow("the product file") << "/keszlet.dat" << 404;
        QTest::newRow("the users") << "/users.dat" << 404;
        QTest::newRow("climbing out") << "/%2e%2e/Pultavo.ini" << 404;
        QTest::newRow("the key") << "/telefon-kulcs.pem" << 404;
        QTest::newRow("below a file") << "/app.js/x" << 404;
        // The page has one address, "/"; the file name a web server commonly maps to it is not
        // served.
        QTest::newRow("an index") << "/index.html" << 404;
    }
    void onlyThePagesOwnFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        Venue venue;
        // No login comes before this, so the page, its script and its style have to be reachable
        // without a session; otherwise nobody could get to the login form.
        const Reply r = venue.phone()->get(path);
        QCOMPARE(r.status, status);
        if (status == 200) QVERIFY(!r.body.isEmpty());
    }

    // A connection that sends nothing is closed by the server.
    void anIdleConnectionIsClosed()
    {
        Venue venue;
        // Shortened before connecting, so that the test does not wait out the normal time.
        venue.server->setIdleMilliseconds(300);
        QSslSocket socket;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates({QSslCertificate(venue.identity.certificatePem)});
        socket.setSslConfiguration(config);
        QSignalSpy closed(&socket, &QAbstractSocket::disconnected);
        QElapsedTimer timer;
        timer.start();
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), venue.server->port());
        QVERIFY(closed.wait(5000));
        // The lower bound rules out a connection dropped at once, for instance by a failed
        // handshake. It lies 50 ms under the 300 set, as timers are not exact.
        QVERIFY(timer.elapsed() >= 250);
    }

    // The page is served over TLS only: plain HTTP on the port gets no page.
    void plainHttpGetsNoPage()
    {
        Venue venue;
        const QSslCertificate cert(venue.identity.certificatePem);
        const QByteArray get = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // The same request is first sent over TLS and gets the page. This proves the bytes are a
        // good request, so the missing answer to the second exchange is due to the plain
        // connection.
        QVERIFY(rawExchange(venue.server->port(), cert, get).contains("Pultavo"));
        const QByteArray plain = rawExchange(venue.server->port(), cert, get, false);
        QVERIFY2(!plain.contains("HTTP/1.1"), plain.constData());
    }

    // The key is readable by its owner only; the next start uses the same
    // certificate (the fingerprint a worker compared stays true).
    void theIdentityIsKept()
    {
        Venue venue;
        const QString key = venue.env.root().inProgramDir(QString::fromLatin1(phone::KeyFile));
        // Qt may report the rights of the current user beside those of the owner. They are masked
        // out, and what remains must be exactly the owner's read and write, with nothing for group
        // or others.
        QCOMPARE(QFileInfo(key).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const FileResult<phone::Identity> again = phone::loadOrMakeIdentity(venue.env.root());
        QCOMPARE(again->certificatePem, venue.identity.certificatePem);
        const QString print = phone::fingerprint(venue.identity.certificatePem);
        // 95 characters: 32 groups of two with 31 separators between them.
        QCOMPARE(print.size(), 32 * 3 - 1);
        QCOMPARE(QSslCertificate(venue.identity.certificatePem).subjectAlternativeNames().values(QSsl::IpAddressEntry)
                     .contains(QStringLiteral("127.0.0.1")),
                 true);
    }

    // Malformed requests of every kind: none crashes or stalls the server,
    // none changes the product file, and a phone is served afterwards.
    void fuzzedRequests()
    {
        Venue venue;
        const QSslCertificate cert(venue.identity.certificatePem);
        const QByteArray before = TestEnv::bytes(productFilePath(dataRoot()));
        // The fixed seed makes every run send the same requests, so a failure can be repeated.
        QRandomGenerator rng(20270104);
        const QByteArrayList verbs{"GET", "POST", "PUT", "DELETE", "OPTIONS", "G\0ET", "", "POST /api/entry"};
        const QByteArrayList paths{"/", "/api/entry", "/api/login", "/api/products", "//", "*", "/%00", "/api/../x",
                                   QByteArray(3000, '/')};
        QByteArrayList requests;
        for (int i = 0; i < 300; ++i) {
            QByteArray bytes;
            switch (i % 4) {
            case 0: // random bytes
                for (int n = int(rng.bounded(1, 600)); n > 0; --n) bytes.append(char(rng.bounded(256)));
                break;
            case 1: // a request line and headers gone wrong
                // The announced length runs from -50 to 99949, while the body is always the same 7
                // bytes. Nearly all of these requests thus promise more than they send, and the
                // server is left waiting for the rest.
                bytes = verbs[rng.bounded(verbs.size())] + ' ' + paths[rng.bounded(paths.size())] + " HTTP/1."
                        + QByteArray::number(rng.bounded(3)) + "\r\nContent-Length: "
                        + QByteArray::number(qint64(rng.bounded(100000)) - 50) + "\r\nCookie: pultavo="
                        + QByteArray(int(rng.bounded(60)), 'A') + "\r\n\r\n{\"rec\":";
                break;
            case 2: // JSON of the wrong shape to a request of the page
                // The body is fitted to the 24 bytes the header announces. The text is 25 long, so
                // its final x is cut off and the JSON ends inside an open string.
                bytes = "POST /api/" + QByteArray(i % 8 ? "entry" : "login")
                        + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 24\r\n\r\n"
                        + QByteArray("{\"name\":[1,{\"a\":null}],\"x").leftJustified(24, '}', true);
                break;
            default: // a header line far too long
                bytes = "GET / HTTP/1.1\r\nX: " + QByteArray(int(rng.bounded(1000, 40000)), 'y') + "\r\n\r\n";
            }
            requests.append(bytes);
        }
        QElapsedTimer timer;
        timer.start();
        // Fifty phones at a time, each batch given three seconds.
        for (qsizetype at = 0; at < requests.size(); at += 50) rawExchanges(venue.server->port(), cert, requests.mid(at, 50));
        // 300 requests make 6 batches of at most 3 s, about 18 s in all, so 60 s is passed only if
        // something hangs.
        QVERIFY2(timer.elapsed() < 60000, "the fuzzed requests stalled");
        QCOMPARE(TestEnv::bytes(productFilePath(dataRoot())), before);
        // A new client goes the whole way of login, list and entry, which needs more of the server
        // than just accepting a connection.
        auto phone = venue.phone();
        const QByteArray csrf = phone->login("Pista", "1234");
        QCOMPARE(phone->post("/api/entry", entry(listed(*phone, 1), "7"), csrf).json().value("outcome").toString(),
                 QStringLiteral("stored"));
    }
};

// Runs under QCoreApplication: the event loop and the network are there, but no window can be
// opened, so the tests need no display.
QTEST_GUILESS_MAIN(TestPhoneServer)
#include "tst_phoneserver.moc"
