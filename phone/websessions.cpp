/*
 * Keeps the sessions and the counts of wrong passwords in two tables in memory, so a restart of
 * the program clears both. A login asks waitBeforeLogin first and then reports its result through
 * loginFailed or loginSucceeded. Names and addresses share one table, kept apart by the prefixes
 * "n:" and "a:".
 */
#include "websessions.h"

#include <QRandomGenerator>

namespace pultavo::phone {

QByteArray randomToken()
{
    // Eight words of 4 bytes are 32 bytes, 43 characters in Base64 without the padding.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool sameToken(const QByteArray& a, const QByteArray& b)
{
    // Two empty texts do not match either, so a missing token never passes for an equal one.
    if (a.size() != b.size() || a.isEmpty()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

WebSessions::Opened WebSessions::open(const access::LoginState& worker)
{
    Opened opened{randomToken(), randomToken()};
    sessions_.insert(opened.token, WebSession{worker, opened.csrf, clock_.now()});
    return opened;
}

std::optional<WebSession> WebSessions::find(const QByteArray& token)
{
    const auto it = sessions_.find(token);
    if (it == sessions_.end()) return std::nullopt;
    const QDateTime now = clock_.now();
    // Idle for 1799 seconds is still alive, 1800 is over.
    if (it->lastSeen.secsTo(now) >= IdleMinutes * 60) {
        sessions_.erase(it);
        return std::nullopt;
    }
    it->lastSeen = now;
    return *it;
}

void WebSessions::close(const QByteArray& token) { sessions_.remove(token); }

void WebSessions::closeAll() { sessions_.clear(); }

int WebSessions::waitFor(const QString& key) const
{
    const auto it = tries_.constFind(key);
    if (it == tries_.cend() || !it->until.isValid()) return 0;
    return int(std::max<qint64>(0, clock_.now().secsTo(it->until)));
}

void WebSessions::failed(const QString& key)
{
    // Names tried at random must not grow the table without end: the tries
    // whose wait is over are forgotten once it is large.
    if (tries_.size() > 10000) {
        const QDateTime now = clock_.now();
        // Entries below the limit have no end time and go too, so their count starts again.
        tries_.removeIf([&](const auto& it) { return !it.value().until.isValid() || it.value().until <= now; });
    }
    Tries& t = tries_[key];
    ++t.wrong;
    // The count stays after the wait: a fifth wrong try at 12:00:00 waits until 12:01:00, and a
    // sixth at 12:01:05 at once until 12:02:05.
    if (t.wrong >= FreeTries) t.until = clock_.now().addSecs(WaitSeconds);
}

int WebSessions::waitBeforeLogin(const QString& name, const QString& address) const
{
    return std::max(waitFor(QStringLiteral("n:") + name), waitFor(QStringLiteral("a:") + address));
}

void WebSessions::loginFailed(const QString& name, const QString& address)
{
    failed(QStringLiteral("n:") + name);
    failed(QStringLiteral("a:") + address);
}

void WebSessions::loginSucceeded(const QString& name, const QString& address)
{
    tries_.remove(QStringLiteral("n:") + name);
    tries_.remove(QStringLiteral("a:") + address);
}

} // namespace pultavo::phone
