#pragma once
// A phone's browser for the tests: HTTPS requests to the phone server that
// trust the server's own certificate and nothing else, keeping its cookie.

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QUrl>

namespace pultavo::test {

struct Reply {
    int status = 0;          // 0: no HTTP answer (refused, closed, TLS failed, timed out)
    QByteArray body;
    QList<QByteArray> cookies; // the Set-Cookie headers
    QJsonObject json() const;
};

class PhoneClient {
public:
    PhoneClient(QUrl base, const QSslCertificate& pinned);
    Reply get(const QString& path);
    Reply post(const QString& path, const QJsonObject& body, const QByteArray& csrf);
    Reply send(const QByteArray& verb, const QString& path, const QByteArray& body,
               const QList<QPair<QByteArray, QByteArray>>& headers);
    // Logs in; the anti-forgery token, empty when refused.
    QByteArray login(const QString& name, const QString& password);

private:
    QUrl base_;
    QSslCertificate pinned_;
    QNetworkAccessManager manager_;
};

} // namespace pultavo::test
