#pragma once
// The phone server: the page and its requests over HTTPS only (Qt HttpServer
// on a TLS listener), on the loopback and the venue's own network addresses.
// Every entry goes through the application layer's phone commands, with the
// logged-in worker's rights. Requests above a small size are refused, idle
// or slow connections closed, and any path but the page's own files and its
// requests answers 404. Nothing it logs carries a password or a token.

#include "core/clock.h"
#include "core/paths.h"
#include "phone/identity.h"
#include "phone/websessions.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace pultavo::phone {

class PhoneServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxRequestBytes = 16 * 1024;
    // A connection that sends nothing for this long is closed.
    static constexpr int IdleMilliseconds = 20000;

    PhoneServer(DataRoot root, const Clock& clock, QObject* parent = nullptr);
    ~PhoneServer() override;

    // Listens on the port (0: any free one) at `addresses` (the served ones
    // when empty); the reason when it cannot.
    std::optional<QString> start(quint16 port, const Identity& identity, QList<QHostAddress> addresses = {});
    void stop();
    bool isRunning() const;
    // For the connections accepted from now on.
    void setIdleMilliseconds(int ms) { idleMs_ = ms; }
    quint16 port() const { return port_; }
    // The page's addresses, https://<address>:<port>/, the venue's first.
    QList<QUrl> urls() const;
    // Every phone logs in again (after a daily closing).
    void endSessions() { sessions_.closeAll(); }

signals:
    // A product was stored from a phone: its record number.
    void productChanged(int recNo);

private:
    void addRoutes();
    QHttpServerResponse login(const QHttpServerRequest& request);
    QHttpServerResponse products(const QHttpServerRequest& request);
    QHttpServerResponse entry(const QHttpServerRequest& request);
    QHttpServerResponse logout(const QHttpServerRequest& request);
    std::optional<WebSession> sessionOf(const QHttpServerRequest& request);
    bool carriesCsrf(const QHttpServerRequest& request, const WebSession& session) const;

    DataRoot root_;
    const Clock& clock_;
    WebSessions sessions_;
    std::unique_ptr<QHttpServer> http_;
    QList<QHostAddress> addresses_;
    quint16 port_ = 0;
    int idleMs_ = IdleMilliseconds;
};

} // namespace pultavo::phone
