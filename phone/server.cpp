/*
 * Serves the page and its JSON requests over TLS, with one listener for each address, all bound to
 * a single QHttpServer. start() loads the key and certificate, registers the routes and then opens
 * the listeners; a connection gets its size and idle limits as its handshake starts. The handlers
 * behind a login turn the cookie into a session, check the anti-forgery token before a change, and
 * call the application layer as that session's worker. Amounts cross as text both ways, and a
 * stored entry is announced by productChanged.
 */
#include "server.h"

#include "app/phonecount.h"
#include "core/numtext.h"
#include "phone/addresses.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>

namespace pultavo::phone {

namespace {

using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

const QByteArray CookieName = "pultavo";
const QByteArray CsrfHeader = "X-Pultavo-Token";

// Holds every connection to the size and time limits before the HTTP
// layer reads it: its reader runs first, as it is connected before the
// handshake ends and the HTTP layer takes the socket.
void guard(QSslSocket* socket, int idleMs)
{
    // The timer is the socket's child and the socket is the context of the connections below, so
    // all of it goes when the socket does. It runs from the start of the handshake, so a client
    // that never finishes that is dropped too.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(idleMs);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    idle->start();
    // On the heap because the lambdas outlast this call, and two of them share the byte count.
    auto received = std::make_shared<qint64>(0);
    auto refused = std::make_shared<bool>(false);
    // A response written ends a request: the next one has the whole allowance.
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, [received](qint64) { *received = 0; });
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, idle, received, refused] {
        // Arriving data starts the wait again; data sent out does not.
        idle->start();
        // What still arrives after the refusal is thrown away, so it neither piles up nor reaches
        // the HTTP layer.
        if (*refused) {
            socket->readAll();
            return;
        }
        *received += socket->bytesAvailable();
        // The limit is 16384 bytes: 10000 and then 7000 more make 17000, and the request is
        // refused at the second read. The sum counts on the HTTP layer emptying the socket after
        // each signal, as bytes left there would be counted again.
        if (*received <= PhoneServer::MaxRequestBytes) return;
        *refused = true;
        // The buffer is emptied first, so the HTTP layer's reader, which runs after this one,
        // finds nothing to answer. The 413 is therefore written by hand, and disconnectFromHost
        // still sends it before closing.
        socket->readAll();
        socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    });
}

// A TLS listener that puts guard() on a socket as its handshake starts. It refers to the caller's
// idle time instead of copying it: a later change holds for new connections, and that variable
// must outlive the listener.
class GuardedServer : public QSslServer {
public:
    GuardedServer(QObject* parent, const int& idleMs) : QSslServer(parent)
    {
        connect(this, &QSslServer::startedEncryptionHandshake, this,
                [&idleMs](QSslSocket* socket) { guard(socket, idleMs); });
        // A failed handshake (plain HTTP on the port, say) leaves nothing behind.
        connect(this, &QSslServer::errorOccurred, this, [](QSslSocket* s, QAbstractSocket::SocketError) {
            s->abort();
        });
    }
};

// The keys must match those productFrom reads, as the page sends a product back in this form.
// Amounts are texts because a JSON number is commonly read as a double, which cannot hold every
// decimal amount exactly.
QJsonObject productJson(const app::PhoneProduct& p)
{
    return QJsonObject{{"rec", p.recNo},
                       {"name", p.name},
                       {"unit", p.unit},
                       {"total", boxForm(p.total)},
                       {"remainder", boxForm(p.remainder)},
                       {"intake", boxForm(p.intake)}};
}

// One amount that does not parse refuses the whole product, while a missing number or name becomes
// 0 or an empty text.
std::optional<app::PhoneProduct> productFrom(const QJsonObject& o)
{
    app::PhoneProduct p;
    p.recNo = o.value("rec").toInt();
    p.name = o.value("name").toString();
    p.unit = o.value("unit").toString();
    const auto total = strictCurrency(o.value("total").toString());
    const auto remainder = strictCurrency(o.value("remainder").toString());
    const auto intake = strictCurrency(o.value("intake").toString());
    if (!total || !remainder || !intake) return std::nullopt;
    p.total = *total;
    p.remainder = *remainder;
    p.intake = *intake;
    return p;
}

QHttpServerResponse json(const QJsonObject& o, Status status = Status::Ok)
{
    return QHttpServerResponse(o, status);
}

QHttpServerResponse problem(const QString& message, Status status)
{
    return json(QJsonObject{{"message", message}}, status);
}

std::optional<QJsonObject> jsonBody(const QHttpServerRequest& request)
{
    // A prefix test, so "application/json; charset=utf-8" passes. A plain HTML form cannot send
    // this type, which keeps forms on other sites from posting here.
    if (!request.value("Content-Type").startsWith("application/json")) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

QByteArray cookieToken(const QHttpServerRequest& request)
{
    for (const QByteArray& part : request.value("Cookie").split(';')) {
        const QByteArray kv = part.trimmed();
        // From "a=1; pultavo=XYZ" this returns "XYZ". The '=' belongs to the test, or a cookie
        // named "pultavo2" would match as well.
        if (kv.startsWith(CookieName + '=')) return kv.mid(CookieName.size() + 1);
    }
    return {};
}

// Reads from the resources built into the program. The names come from addRoutes, not from the
// request.
QHttpServerResponse resource(const QString& name, const QByteArray& mime)
{
    QFile file(QStringLiteral(":/phone/page/") + name);
    if (!file.open(QIODevice::ReadOnly)) return QHttpServerResponse(Status::NotFound);
    return QHttpServerResponse(mime, file.readAll());
}

QString outcomeName(app::PhoneOutcome o)
{
    // No default branch, so that a compiler can warn when an outcome is added without its text.
    switch (o) {
    case app::PhoneOutcome::Stored: return QStringLiteral("stored");
    case app::PhoneOutcome::Refused: return QStringLiteral("refused");
    case app::PhoneOutcome::Question: return QStringLiteral("question");
    case app::PhoneOutcome::Conflict: return QStringLiteral("conflict");
    }
    return QString();
}

} // namespace

// The clock is kept by reference, here and in sessions_, so it must outlive the server.
PhoneServer::PhoneServer(DataRoot root, const Clock& clock, QObject* parent)
    : QObject(parent), root_(std::move(root)), clock_(clock), sessions_(clock)
{
}

// Defined here, where QHttpServer is a complete type, as unique_ptr needs that to delete it.
PhoneServer::~PhoneServer() = default;

std::optional<QString> PhoneServer::start(quint16 port, const Identity& identity, QList<QHostAddress> addresses)
{
    // Closes the earlier listeners first, so that the same port can be taken again. sessions_ is
    // not touched: phones logged in stay so over a restart.
    stop();
    const QSslCertificate cert(identity.certificatePem);
    const QSslKey key(identity.keyPem, QSsl::Ec);
    if (cert.isNull() || key.isNull()) return QStringLiteral("A telefonos kapcsolat tanúsítványa hibás.");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(cert);
    tls.setPrivateKey(key);
    // No certificate is asked of the phone; the worker is known by the login.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    http_ = std::make_unique<QHttpServer>();
    addRoutes();
    if (addresses.isEmpty()) addresses = servedAddresses();
    addresses_.clear();
    port_ = port;
    for (const QHostAddress& a : addresses) {
        // Made as a child of http_, so stop() also removes a listener that failed to listen.
        auto* listener = new GuardedServer(http_.get(), idleMs_);
        listener->setSslConfiguration(tls);
        if (!listener->listen(a, port_)) {
            // The reason is read before stop(), which destroys the listener. One address that
            // fails ends the whole start, closing those already open.
            const QString why = listener->errorString();
            stop();
            return QStringLiteral("A telefonos kapcsolat nem indul: a %1:%2 cím foglalt vagy nem érhető el (%3).")
                .arg(a.toString())
                .arg(port)
                .arg(why);
        }
        // With port 0 the first listener gets a free port, say 50123, and the remaining addresses
        // then use that same one.
        port_ = listener->serverPort();
        http_->bind(listener);
        addresses_.append(a);
    }
    return std::nullopt;
}

void PhoneServer::stop()
{
    http_.reset();
    addresses_.clear();
}

bool PhoneServer::isRunning() const { return http_ != nullptr; }

QList<QUrl> PhoneServer::urls() const
{
    // A phone is most likely reached on the venue's IPv4 network; the
    // loopback, for this machine's own browser, comes last.
    const auto rank = [](const QHostAddress& a) {
        return a.isLoopback() ? 2 : a.protocol() == QAbstractSocket::IPv4Protocol ? 0 : 1;
    };
    QList<QHostAddress> ordered = addresses_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const QHostAddress& a, const QHostAddress& b) { return rank(a) < rank(b); });
    QList<QUrl> out;
    for (const QHostAddress& a : ordered) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(a.toString());
        url.setPort(port_);
        url.setPath(QStringLiteral("/"));
        out.append(url);
    }
    return out;
}

// The handlers capture this and use sessions_, so http_ must go first; it does, being declared
// after sessions_ and so destroyed before it.
void PhoneServer::addRoutes()
{
    http_->route("/", Method::Get, [] { return resource("index.html", "text/html; charset=utf-8"); });
    http_->route("/app.js", Method::Get, [] { return resource("app.js", "text/javascript; charset=utf-8"); });
    http_->route("/style.css", Method::Get, [] { return resource("style.css", "text/css; charset=utf-8"); });
    http_->route("/api/login", Method::Post, [this](const QHttpServerRequest& r) { return login(r); });
    http_->route("/api/products", Method::Get, [this](const QHttpServerRequest& r) { return products(r); });
    http_->route("/api/entry", Method::Post, [this](const QHttpServerRequest& r) { return entry(r); });
    http_->route("/api/logout", Method::Post, [this](const QHttpServerRequest& r) { return logout(r); });
    // Put on the responses of the routes above; the 413 of guard() does not pass here. no-store
    // keeps the product list and the anti-forgery token out of the browser's cache.
    http_->afterRequest([](QHttpServerResponse&& response) {
        response.addHeader("Cache-Control", "no-store");
        response.addHeader("X-Content-Type-Options", "nosniff");
        response.addHeader("Referrer-Policy", "no-referrer");
        response.addHeader("X-Frame-Options", "DENY");
        // Scripts and styles load from this server only, so an inline one added to the page would
        // be blocked.
        response.addHeader("Content-Security-Policy",
                           "default-src 'self'; connect-src 'self'; frame-ancestors 'none'; form-action 'self'");
        return std::move(response);
    });
}

// Finding a session restarts its idle time, so each request that comes through here keeps the
// phone logged in.
std::optional<WebSession> PhoneServer::sessionOf(const QHttpServerRequest& request)
{
    const QByteArray token = cookieToken(request);
    if (token.isEmpty()) return std::nullopt;
    return sessions_.find(token);
}

// A missing header gives an empty text, which sameToken never matches.
bool PhoneServer::carriesCsrf(const QHttpServerRequest& request, const WebSession& session) const
{
    return sameToken(request.value(CsrfHeader), session.csrf);
}

QHttpServerResponse PhoneServer::login(const QHttpServerRequest& request)
{
    const std::optional<QJsonObject> body = jsonBody(request);
    if (!body) return problem(QStringLiteral("Hibás kérés."), Status::BadRequest);
    const QString name = body->value("name").toString();
    const QString address = request.remoteAddress().toString();
    // Asked before the password is looked at: during the wait even the right password is refused,
    // and the try is not counted.
    if (const int wait = sessions_.waitBeforeLogin(name, address); wait > 0)
        return problem(QStringLiteral("Túl sok hibás jelszó: várj %1 másodpercet, és próbáld újra!").arg(wait),
                       Status::TooManyRequests);
    const app::PhoneLogin admitted = app::phoneLogin(root_, name, body->value("password").toString());
    if (!admitted.worker) {
        sessions_.loginFailed(name, address);
        return problem(admitted.message, Status::Unauthorized);
    }
    sessions_.loginSucceeded(name, address);
    const WebSessions::Opened opened = sessions_.open(*admitted.worker);
    // The anti-forgery token goes in the body, for the page's script to send back in the header.
    // The session token goes only into the cookie, which HttpOnly hides from scripts.
    QHttpServerResponse response = json(QJsonObject{{"worker", admitted.worker->BelepettDolgozo},
                                                    {"csrf", QString::fromLatin1(opened.csrf)}});
    // Secure keeps the cookie to HTTPS, and SameSite=Strict keeps it off requests that other sites
    // start.
    response.addHeader("Set-Cookie", CookieName + '=' + opened.token + "; Path=/; Secure; HttpOnly; SameSite=Strict");
    return response;
}

QHttpServerResponse PhoneServer::logout(const QHttpServerRequest& request)
{
    const std::optional<WebSession> session = sessionOf(request);
    if (!session) return problem(QStringLiteral("Nem vagy belépve."), Status::Unauthorized);
    if (!carriesCsrf(request, *session)) return problem(QStringLiteral("Hibás kérés."), Status::Forbidden);
    // The token is taken from the cookie again, as a WebSession does not hold its own.
    sessions_.close(cookieToken(request));
    QHttpServerResponse response = json(QJsonObject{});
    // Max-Age=0 makes the browser drop the cookie; the name and path must be those of the login,
    // or the old one would stay.
    response.addHeader("Set-Cookie", CookieName + "=; Path=/; Max-Age=0; Secure; HttpOnly; SameSite=Strict");
    return response;
}

// Changes no product, so the cookie is enough and no anti-forgery token is asked for.
QHttpServerResponse PhoneServer::products(const QHttpServerRequest& request)
{
    const std::optional<WebSession> session = sessionOf(request);
    if (!session) return problem(QStringLiteral("Lépj be újra!"), Status::Unauthorized);
    const app::Session s(root_, dialogs(), fileOps(), clock_, session->worker);
    const std::optional<QList<app::PhoneProduct>> list = app::phoneProducts(s);
    if (!list) return problem(QStringLiteral("A készletfájl nem olvasható!"), Status::InternalServerError);
    QJsonArray rows;
    for (const app::PhoneProduct& p : *list) rows.append(productJson(p));
    return json(QJsonObject{{"products", rows}, {"worker", session->worker.BelepettDolgozo}});
}

// Checks in order: no session is 401, a wrong anti-forgery token 403, a body or product that does
// not parse 400. Only then is the application layer called.
QHttpServerResponse PhoneServer::entry(const QHttpServerRequest& request)
{
    const std::optional<WebSession> session = sessionOf(request);
    if (!session) return problem(QStringLiteral("Lépj be újra!"), Status::Unauthorized);
    if (!carriesCsrf(request, *session)) return problem(QStringLiteral("Hibás kérés."), Status::Forbidden);
    const std::optional<QJsonObject> body = jsonBody(request);
    if (!body) return problem(QStringLiteral("Hibás kérés."), Status::BadRequest);
    const std::optional<app::PhoneProduct> seen = productFrom(body->value("seen").toObject());
    if (!seen) return problem(QStringLiteral("Hibás kérés."), Status::BadRequest);
    app::PhoneEntry e;
    e.recNo = body->value("rec").toInt();
    // Any other mode, or none, counts as not intake.
    e.intakeMode = body->value("mode").toString() == QStringLiteral("intake");
    e.text = body->value("text").toString();
    e.seen = *seen;
    // The entry's own record number replaces the one sent inside "seen", so the two cannot name
    // different products.
    e.seen.recNo = e.recNo;
    e.confirmed = body->value("confirmed").toBool();
    const app::Session s(root_, dialogs(), fileOps(), clock_, session->worker);
    const app::PhoneResult result = app::phoneEntry(s, e);
    if (result.outcome == app::PhoneOutcome::Stored) emit productChanged(e.recNo);
    // A refusal, question or conflict also answers 200, so the page has to go by "outcome" and not
    // by the HTTP status.
    QJsonObject out{{"outcome", outcomeName(result.outcome)}, {"message", result.message}};
    if (result.now) out.insert("product", productJson(*result.now));
    return json(out);
}

} // namespace pultavo::phone
