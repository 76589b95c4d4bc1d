/*
 * Lets the user edit, store and try the login of the chain's central store. load() carries the
 * stored settings into the boxes; boxes() gathers what they hold, and both buttons hand that one
 * bundle to the chain module, which judges it and names the box to correct. Only a successful
 * store loads the boxes again, so a refused entry stays as it was typed. The page keeps no
 * settings of its own: between the calls the boxes are the only state.
 */
#include "centraltab.h"

#include "chain/commands.h"
#include "core/dialogs.h"
#include "ui/common/focus.h"
#include "ui/common/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {


// The wait cursor while the server is asked.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so every set needs its own restore. The destructor
    // gives it on every way out of the scope, an exception included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CentralTab::CentralTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CentralTab"));
    txtKiszolgalo = named(new QLineEdit(this), "txtKiszolgalo");
    txtPort = named(new QLineEdit(this), "txtPort");
    // Five characters are enough for the highest port, 65535. Only the length is limited here:
    // letters can still be typed and go on as text.
    txtPort->setMaxLength(5);
    txtAdatbazis = named(new QLineEdit(this), "txtAdatbazis");
    txtFelhasznalo = named(new QLineEdit(this), "txtFelhasznalo");
    txtKozpontJelszo = named(new QLineEdit(this), "txtKozpontJelszo");
    txtKozpontJelszo->setEchoMode(QLineEdit::Password);
    txtEgyseg = named(new QLineEdit(this), "txtEgyseg");
    chkTls = named(new QCheckBox(QStringLiteral("Csak titkosított kapcsolat (TLS)"), this), "chkTls");
    txtTanusitvany = named(new QLineEdit(this), "txtTanusitvany");
    txtTanusitvany->setPlaceholderText(QStringLiteral("a lánc CA-tanúsítványának fájlja (nem kötelező)"));
    cmdKozpontRogzit = named(new QPushButton(QStringLiteral("&Rögzítés"), this), "cmdKozpontRogzit");
    cmdKapcsolatProba = named(new QPushButton(QStringLiteral("Kapcsolat &próbája"), this), "cmdKapcsolatProba");
    // In a dialog, Enter in a line edit clicks an auto-default button. Turned off, Enter in a box
    // neither stores the settings nor starts a probe.
    for (QPushButton* b : {cmdKozpontRogzit, cmdKapcsolatProba}) b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Kiszolgáló:"), txtKiszolgalo);
    form->addRow(QStringLiteral("P&ort:"), txtPort);
    form->addRow(QStringLiteral("&Adatbázis:"), txtAdatbazis);
    form->addRow(QStringLiteral("&Felhasználó:"), txtFelhasznalo);
    form->addRow(QStringLiteral("&Jelszó:"), txtKozpontJelszo);
    form->addRow(QStringLiteral("&Egység neve:"), txtEgyseg);
    form->addRow(QString(), chkTls);
    form->addRow(QStringLiteral("&CA-tanúsítvány:"), txtTanusitvany);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdKapcsolatProba);
    buttons->addWidget(cmdKozpontRogzit);
    auto* note = new QLabel(QStringLiteral("Az üzletlánc központi adatbázisa: ide mennek a zárások. "
                                           "A jelszó mezője üresen hagyva a tárolt jelszót tartja meg; "
                                           "minden mező üresen hagyva az egység kilép a láncból. "
                                           "A tulajdonos gépén az egység neve üresen marad: onnan "
                                           "csak a kimutatás készül. A CA-tanúsítvánnyal a program "
                                           "ellenőrzi, hogy valóban a lánc kiszolgálójához kapcsolódik."),
                            this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(note);
    layout->addStretch();

    connect(cmdKozpontRogzit, &QPushButton::clicked, this, &CentralTab::store);
    connect(cmdKapcsolatProba, &QPushButton::clicked, this, &CentralTab::tryConnection);
    load();
}

void CentralTab::load()
{
    const FileResult<chain::CentralSettings> read = chain::readCentralSettings(dataRoot());
    if (!read) showError(QStringLiteral("A beállítás nem olvasható:") + Crlf + read.error().text());
    // After a failed read the boxes are still filled, from default settings, once the error has
    // been shown.
    const chain::CentralSettings s = read.value_or(chain::CentralSettings{});
    txtKiszolgalo->setText(s.host);
    txtPort->setText(QString::number(s.port));
    txtAdatbazis->setText(s.database);
    txtFelhasznalo->setText(s.user);
    // This also wipes a password just typed, because store() calls load() after a success. From
    // then on only the placeholder tells that one is stored.
    txtKozpontJelszo->clear();
    txtKozpontJelszo->setPlaceholderText(s.password.isEmpty() ? QString() : QStringLiteral("(tárolt jelszó)"));
    txtEgyseg->setText(s.venue);
    chkTls->setChecked(s.tls);
    txtTanusitvany->setText(s.caCertificate);
}

namespace {

} // namespace

chain::CentralBoxes CentralTab::boxes() const
{
    // The values go in by position, and seven of the eight are texts: two of them swapped would
    // still compile and put one box's text into another's setting.
    return {txtKiszolgalo->text(),    txtPort->text(),   txtAdatbazis->text(),      txtFelhasznalo->text(),
            txtKozpontJelszo->text(), txtEgyseg->text(), chkTls->isChecked(), txtTanusitvany->text()};
}

void CentralTab::store()
{
    const chain::CentralSaveResult result = chain::saveCentralSettings(dataRoot(), boxes());
    // The focus is moved after a success too; with None it stays where it is.
    focusOn(int(result.focus));
    if (result.stored) load();
}

void CentralTab::focusOn(int box)
{
    // The password box and the check box have no case here, so the focus is never sent to them.
    switch (chain::CentralBox(box)) {
    case chain::CentralBox::Kiszolgalo: focusSelected(txtKiszolgalo); break;
    case chain::CentralBox::Port: focusSelected(txtPort); break;
    case chain::CentralBox::Adatbazis: focusSelected(txtAdatbazis); break;
    case chain::CentralBox::Felhasznalo: focusSelected(txtFelhasznalo); break;
    case chain::CentralBox::Egyseg: focusSelected(txtEgyseg); break;
    case chain::CentralBox::Tanusitvany: focusSelected(txtTanusitvany); break;
    case chain::CentralBox::None: break;
    }
}

void CentralTab::tryConnection()
{
    chain::CentralBox focus = chain::CentralBox::None;
    // The probe works on what the boxes hold now, stored or not. No value back means that the
    // entries were refused, and focus then tells where.
    const std::optional<chain::CentralSettings> settings = chain::settingsFromBoxes(dataRoot(), boxes(), &focus);
    if (!settings) {
        focusOn(int(focus));
        return;
    }
    // The lambda bounds the life of the wait cursor: it is gone before the message box opens,
    // which would otherwise show under an hourglass until it was closed.
    const MessageRequest answer = [&] {
        const WaitCursor wait;
        return chain::probeConnection(*settings);
    }();
    dialogs().message(answer);
}

} // namespace pultavo::ui
