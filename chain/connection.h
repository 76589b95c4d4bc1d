#pragma once
// A connection to the central store, through Qt's PostgreSQL driver. Every
// statement run on it binds its values (QSqlQuery::bindValue); no value is
// ever written into the text of a statement.
//
// TLS: the connection asks for it whenever the server offers it (libpq's
// sslmode=prefer), and with TLS=1 refuses a server without it (require).
// With the chain's CA certificate given (Tanusitvany) it always uses TLS and
// checks that the server's certificate is signed by that CA and names the
// server's address (verify-full): only then is the password safe from a
// machine that poses as the server.
//
// A failure comes back as a value with a Hungarian message that names the
// server and says what to do; it never holds the password.

#include "centralsettings.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QSqlQuery;

namespace pultavo::chain {

struct ConnectFailure {
    enum Kind {
        NoDriver,     // Qt's PostgreSQL driver is not installed
        Unreachable,  // no server answers at the address (stopped, no network, wrong address)
        Credentials,  // the server refused the login or the password
        NoDatabase,   // the server has no database of that name
        TlsRequired,  // TLS=1 and the server offers no TLS
        Certificate,  // the server's certificate does not prove it is the server (or the CA's file is unusable)
        Other,
    };
    Kind kind = Other;
    QString serverText; // what the server or the driver said, for the message

    QString message(const CentralSettings& settings) const;
};

// Which failure a driver's text tells (the server's and libpq's texts in
// English, as a server with lc_messages=C gives them); Other when it tells
// none of them.
ConnectFailure::Kind classifyConnectError(const QString& driverText);

class Connection {
public:
    // Opens a connection of this thread; nothing, with the failure, when it
    // cannot be made. `timeoutSeconds` bounds the wait for the server.
    static std::optional<Connection> open(const CentralSettings& settings, ConnectFailure* failure,
                                          int timeoutSeconds = 5);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&&) = delete;
    Connection(const Connection&) = delete;
    ~Connection();

    QSqlDatabase& db() { return db_; }
    // The server's process of this connection (for tests that cut it).
    int backendPid();
    // Whether the connection runs over TLS.
    bool usesTls();

private:
    explicit Connection(QString name);
    QString name_;
    QSqlDatabase db_;
};

// A statement failed: the driver's and the server's words, for a message.
QString queryError(const QSqlQuery& query);

} // namespace pultavo::chain
