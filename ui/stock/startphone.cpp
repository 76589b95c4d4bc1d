// Start: counting from a phone. The server runs beside the window while
// Pultavo.ini turns it on; the status line says so and where, a menu entry
// shows the address as a QR code, and a count from a phone shows in the
// sheet at once. A daily closing ends every phone's session.

#include "start.h"

#include "phone/identity.h"
#include "ui/common/messageline.h"
#include "ui/phone/phonelink.h"
#include "ui/phone/qrwindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace pultavo::ui {

void Start::buildPhoneMenu(QMenu* menu)
{
    phone_ = new PhoneLink(session_.root(), session_.clock(), this);
    connect(phone_, &PhoneLink::statusChanged, this, &Start::showPhoneStatus);
    connect(phone_, &PhoneLink::productChanged, this, &Start::phoneChanged);
    QAction* cim = menu->addAction(QStringLiteral("Tele&fon címe…"));
    cim->setObjectName(QStringLiteral("mnuTelefonCime"));
    connect(cim, &QAction::triggered, this, [this] {
        const QString address = phone_->address();
        if (address.isEmpty()) {
            tellDone(this, QStringLiteral("A telefonos számolás ki van kapcsolva (Beállítások → Telefon)."));
            return;
        }
        const FileResult<QByteArray> cert =
            readWhole(session_.root().inProgramDir(QString::fromLatin1(phone::CertificateFile)));
        QrWindow window(address, cert ? phone::fingerprint(*cert) : QString(), this);
        runModal(window);
    });
}

void Start::startPhone() { phone_->apply(); }

void Start::showPhoneStatus(const QString& text)
{
    if (!lbTelefon) {
        lbTelefon = new QLabel(this);
        lbTelefon->setObjectName(QStringLiteral("lbTelefon"));
        statusBar()->addPermanentWidget(lbTelefon);
    }
    lbTelefon->setText(text);
    lbTelefon->setVisible(!text.isEmpty());
    if (!text.isEmpty()) statusBar()->show();
    layoutForHeight();
}

// The row a phone changed is shown anew; held in the boxes here, it is let
// go, so that a save at the desktop never writes the old figures back.
void Start::phoneChanged(int recNo)
{
    if (held_ && kijeloltTetel_ == recNo) releaseProduct();
    beolvas();
}

} // namespace pultavo::ui
