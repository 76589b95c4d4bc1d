/*
 * Turns one HTTPS request at a time into a blocking call that returns a plain Reply. get, post and
 * login all end in send, which waits in an event loop of its own, so a server living on the same
 * thread can still answer. The session cookie stays in manager_ between calls, while the
 * anti-forgery token is handed to the caller, who must pass it back to post.
 */
#include "phoneclient.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace pultavo::test {

// A body that is not a JSON object gives an empty object, so callers looking up a key get an empty
// value and no error.
QJsonObject Reply::json() const { return QJsonDocument::fromJson(body).object(); }

PhoneClient::PhoneClient(QUrl base, const QSslCertificate& pinned) : base_(std::move(base)), pinned_(pinned) {}

Reply PhoneClient::send(const QByteArray& verb, const QString& path, const QByteArray& body,
                        const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(base_.resolved(QUrl(path)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({pinned_});
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(10000);
    for (const auto& h : headers) request.setRawHeader(h.first, h.second);
    QNetworkReply* reply = manager_.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second limit behind the 10 s transfer timeout; if it fires first, the reply is unfinished
    // and gets aborted below.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    if (reply->isFinished()) {
        // A failed connection also counts as finished, but carries no status attribute, so toInt()
        // leaves 0.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        for (const auto& h : reply->rawHeaderPairs())
            if (h.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0) r.cookies.append(h.second);
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return r;
}

Reply PhoneClient::get(const QString& path) { return send("GET", path, {}, {}); }

Reply PhoneClient::post(const QString& path, const QJsonObject& body, const QByteArray& csrf)
{
    QList<QPair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"}};
    if (!csrf.isEmpty()) headers.append({"X-Pultavo-Token", csrf});
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
}

QByteArray PhoneClient::login(const QString& name, const QString& password)
{
    const Reply r = post(QStringLiteral("/api/login"), QJsonObject{{"name", name}, {"password", password}}, {});
    return r.status == 200 ? r.json().value("csrf").toString().toLatin1() : QByteArray();
}

} // namespace pultavo::test
