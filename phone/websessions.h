#pragma once
// The phones logged in: each session is a random token (the cookie) with an
// anti-forgery token of its own that every data-changing request carries;
// it ends after 30 idle minutes, and all end at a daily closing. Wrong
// passwords slow the login down: after five in a row, for a name or from an
// address, that one waits a minute before the next try is even checked.

#include "access/access.h"
#include "core/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace pultavo::phone {

struct WebSession {
    access::LoginState worker;
    QByteArray csrf;
    QDateTime lastSeen;
};

class WebSessions {
public:
    static constexpr int IdleMinutes = 30;
    static constexpr int FreeTries = 5;
    static constexpr int WaitSeconds = 60;

    explicit WebSessions(const Clock& clock) : clock_(clock) {}

    struct Opened {
        QByteArray token;
        QByteArray csrf;
    };
    Opened open(const access::LoginState& worker);
    // The live session of a token (its idle time starts again); nothing for
    // an unknown or expired one.
    std::optional<WebSession> find(const QByteArray& token);
    void close(const QByteArray& token);
    void closeAll();

    // Seconds to wait before the name's (or the address's) next login is
    // checked; 0 when it may try now.
    int waitBeforeLogin(const QString& name, const QString& address) const;
    void loginFailed(const QString& name, const QString& address);
    void loginSucceeded(const QString& name, const QString& address);

private:
    struct Tries {
        int wrong = 0;
        QDateTime until;
    };
    int waitFor(const QString& key) const;
    void failed(const QString& key);
    const Clock& clock_;
    QHash<QByteArray, WebSession> sessions_;
    QHash<QString, Tries> tries_;
};

// 32 random bytes from the system's source, URL-safe Base64.
QByteArray randomToken();
// Compares in time independent of where the texts differ.
bool sameToken(const QByteArray& a, const QByteArray& b);

} // namespace pultavo::phone
