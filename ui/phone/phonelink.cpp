/*
 * Keeps one phone server in step with the settings on disk. apply() reads them afresh and then
 * drops the server, leaves it running or replaces it; setStatus() passes a new text on through
 * statusChanged and swallows a repeated one. A null server_ means off or failed, and address() and
 * endSessions() check for it.
 */
#include "phonelink.h"

#include "phone/identity.h"
#include "phone/server.h"
#include "phone/settings.h"

namespace pultavo::ui {

PhoneLink::PhoneLink(DataRoot root, const Clock& clock, QObject* parent)
    : QObject(parent), root_(std::move(root)), clock_(clock)
{
}

PhoneLink::~PhoneLink() = default;

void PhoneLink::setStatus(const QString& text)
{
    if (text == status_) return;
    status_ = text;
    emit statusChanged(text);
}

void PhoneLink::apply()
{
    const FileResult<phone::PhoneSettings> settings = phone::readPhoneSettings(root_);
    if (!settings || !settings->on) {
        server_.reset();
        setStatus(settings ? QString() : QStringLiteral("Telefon: a Pultavo.ini nem olvasható."));
        return;
    }
    // Nothing is torn down while the port is unchanged, so a phone in use keeps its server.
    if (server_ && server_->isRunning() && port_ == settings->port) return;
    const FileResult<phone::Identity> identity = phone::loadOrMakeIdentity(root_);
    if (!identity) {
        server_.reset();
        setStatus(QStringLiteral("Telefon: a tanúsítvány nem készíthető el (%1).").arg(identity.error().text()));
        return;
    }
    server_ = std::make_unique<phone::PhoneServer>(root_, clock_);
    // The connection belongs to this server object, so a new one needs it again; made before
    // start(), it misses no signal.
    connect(server_.get(), &phone::PhoneServer::productChanged, this, &PhoneLink::productChanged);
    if (const std::optional<QString> failed = server_->start(settings->port, *identity)) {
        server_.reset();
        setStatus(QStringLiteral("Telefon: ") + *failed);
        return;
    }
    port_ = settings->port;
    setStatus(QStringLiteral("Telefon: be, %1").arg(address()));
}

QString PhoneLink::address() const
{
    if (!server_ || server_->urls().isEmpty()) return QString();
    return server_->urls().first().toString();
}

void PhoneLink::endSessions()
{
    if (server_) server_->endSessions();
}

} // namespace pultavo::ui
