/*
 * Shows the phone settings with the certificate's fingerprint and writes changes back. load()
 * fills the form from disk, at construction and again at the end of store(), so the form follows
 * the files and not what was typed. It works on files alone and holds no link to a running server.
 */
#include "phonetab.h"

#include "phone/identity.h"
#include "phone/settings.h"
#include "ui/common/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

PhoneTab::PhoneTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PhoneTab"));
    chkTelefon = named(new QCheckBox(QStringLiteral("Számolás telefonról a helyi hálózaton"), this), "chkTelefon");
    txtTelefonPort = named(new QLineEdit(this), "txtTelefonPort");
    // The highest port, 65535, has five digits; whether the text is a usable port is judged when
    // it is stored.
    txtTelefonPort->setMaxLength(5);
    lbUjjlenyomat = named(new QLabel(this), "lbUjjlenyomat");
    lbUjjlenyomat->setWordWrap(true);
    lbUjjlenyomat->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdTelefonRogzit = named(new QPushButton(QStringLiteral("&Rögzítés"), this), "cmdTelefonRogzit");
    // Inside a dialog Qt would otherwise let Enter in a text field press this button.
    cmdTelefonRogzit->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QString(), chkTelefon);
    form->addRow(QStringLiteral("P&ort:"), txtTelefonPort);
    form->addRow(QStringLiteral("Ujjlenyomat:"), lbUjjlenyomat);
    auto* note = new QLabel(QStringLiteral("Bekapcsolva a dolgozók a saját nevükkel és jelszavukkal, a pultnál "
                                           "megszokott jogaikkal számolhatnak telefonról, a helyi hálózaton "
                                           "(HTTPS). Az első belépéskor hasonlítsd össze a telefon böngészője "
                                           "által mutatott tanúsítvány ujjlenyomatát az itt láthatóval."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cmdTelefonRogzit, 0, Qt::AlignRight);
    layout->addWidget(note);
    layout->addStretch();
    connect(cmdTelefonRogzit, &QPushButton::clicked, this, &PhoneTab::store);
    load();
}

void PhoneTab::load()
{
    // Unreadable settings show as the defaults of PhoneSettings, without a message.
    const phone::PhoneSettings s = phone::readPhoneSettings(dataRoot()).value_or(phone::PhoneSettings{});
    chkTelefon->setChecked(s.on);
    txtTelefonPort->setText(QString::number(s.port));
    // The fingerprint is worked out from the certificate file at each load; when the file cannot
    // be read, the label says that one is made at the first switching on.
    const FileResult<QByteArray> cert =
        readWhole(dataRoot().inProgramDir(QString::fromLatin1(phone::CertificateFile)));
    lbUjjlenyomat->setText(cert ? phone::fingerprint(*cert)
                                : QStringLiteral("(a tanúsítvány az első bekapcsoláskor készül el)"));
}

void PhoneTab::store()
{
    // The port goes over as typed; checking it is left to storePhoneSettings, which answers with
    // an outcome.
    const phone::PhoneSettingsOutcome outcome =
        phone::storePhoneSettings(dataRoot(), {chkTelefon->isChecked(), txtTelefonPort->text()});
    if (outcome == phone::PhoneSettingsOutcome::BadPort) {
        txtTelefonPort->setFocus();
        txtTelefonPort->selectAll();
    }
    // Turned on: the certificate is made now, so its fingerprint shows.
    if (outcome == phone::PhoneSettingsOutcome::Stored && chkTelefon->isChecked())
        phone::loadOrMakeIdentity(dataRoot());
    load();
}

} // namespace pultavo::ui
