#pragma once
// The main window's side of the phone server: started when [Telefon] Be=1
// (its key and certificate made at the first start), stopped when it is
// turned off; what the status line says of it, and the address as a QR
// code for the phone's camera.

#include "core/clock.h"
#include "core/paths.h"

#include <QObject>
#include <QString>
#include <memory>

namespace pultavo::phone {
class PhoneServer;
}

namespace pultavo::ui {

class PhoneLink : public QObject {
    Q_OBJECT
public:
    PhoneLink(DataRoot root, const Clock& clock, QObject* parent = nullptr);
    ~PhoneLink() override;

    // Starts, restarts or stops the server as Pultavo.ini says; the status
    // text follows (statusChanged).
    void apply();
    // "Telefon: https://…" while on, why it could not start, or empty when off.
    QString statusText() const { return status_; }
    // The page's address for a phone, empty while off.
    QString address() const;
    // Every phone logs in again.
    void endSessions();
    phone::PhoneServer* server() const { return server_.get(); }

signals:
    void statusChanged(const QString& text);
    void productChanged(int recNo);

private:
    void setStatus(const QString& text);
    DataRoot root_;
    const Clock& clock_;
    std::unique_ptr<phone::PhoneServer> server_;
    QString status_;
    quint16 port_ = 0;
};

} // namespace pultavo::ui
