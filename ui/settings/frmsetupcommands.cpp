// frmSetup: what the buttons, boxes and lists do. Each command is one call
// into access/setupcommands; the window shows its outcome.

#include "frmsetup.h"

#include "ui/common/focus.h"
#include "ui/common/messageline.h"
#include "ui/common/windowlook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace pultavo::ui {

// An empty result leaves the sample and the main window as they are. The colour's enum value is
// the index into samples_, which has three places, so it must be 0 to 2.
void frmSetup::pickColour(access::SetupColour which)
{
    const std::optional<std::int32_t> picked = access::pickColour(which);
    if (!picked) return;
    paintColour(samples_[int(which)], colourFromBgr(*picked));
    tellDone(this, QStringLiteral("A szín mentve."));
    // The closings window takes its colour when it next opens.
    if (which != access::SetupColour::ZarasokAblakSzin && main_.reapplyLook) main_.reapplyLook();
}

void frmSetup::saveOptions()
{
    const access::SetupOptions options{chkMinFigyel->isChecked(), chkArJel->isChecked(), chkKave->isChecked(),
                                 chkKiadasDel->isChecked(), txtBoltNeve->text()};
    // A refused save leaves nameSaved_ as it was, so reject() still hands mayCloseSetup() the
    // state from before the attempt.
    if (!access::saveOptions(options)) return;
    nameSaved_ = true;
    tellDone(this, QStringLiteral("A beállítások mentve."));
}

void frmSetup::fillUserList()
{
    ListView1->clear();
    // Each row keeps its user's record number and name beside the texts it
    // shows, so that a choice never depends on reading a shown text back.
    for (const access::UserLine& line : access::userList()) {
        auto* item = new QTreeWidgetItem({line.nev, QString::number(line.rec)});
        item->setData(0, Qt::UserRole, line.nev);
        item->setData(1, Qt::UserRole, line.rec);
        ListView1->addTopLevelItem(item);
    }
}

// The record number from column 1 becomes selectedUser_, which changeRights() and deleteUser() act
// on; editing the name box later does not change whose record they touch.
void frmSetup::userChosen()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    selectedUser_ = item->data(1, Qt::UserRole).toInt();
    txtUser2->setText(item->data(0, Qt::UserRole).toString());
    showRights(access::userRights(selectedUser_));
    cmdJogModositas->setEnabled(true);
    cmdFelhasznaloTorles->setEnabled(true);
}

access::Jogok frmSetup::rights() const
{
    access::Jogok jogok{};
    for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) jogok[i] = chkJog[i]->isChecked() ? 1 : 0;
    return jogok;
}

void frmSetup::showRights(const access::Jogok& jogok)
{
    // Only a stored 1 ticks a box. Any other value shows unticked, and rights() would then read it
    // back as 0.
    for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) chkJog[i]->setChecked(jogok[i] == 1);
}

// Callers may pass the result on before looking at whether the store succeeded: a value that is
// none of these three moves nothing.
void frmSetup::focusAfterRefusal(access::SetupBox box, QLineEdit* name, QLineEdit* password)
{
    if (box == access::SetupBox::Name) focusSelected(name);
    if (box == access::SetupBox::Password) focusSelected(password);
    if (box == access::SetupBox::Master) {
        // The page is turned first, since a box on a page not shown cannot take the focus at once.
        // A Master refusal goes to txtUser whichever boxes were passed in.
        SSTab1->setCurrentIndex(MasterTab);
        focusSelected(txtUser);
    }
}

void frmSetup::addUser()
{
    const access::SetupResult result =
        access::addUser({txtUser2->text(), txJelszo->text(), txJelszo2->text()}, rights());
    focusAfterRefusal(result.focus, txtUser2, txJelszo);
    // The boxes keep their texts.
    if (!result.stored) return;
    fillUserList();
    tellDone(this, txtUser2->text().trimmed() + QStringLiteral(" felvéve."));
}

void frmSetup::changeRights()
{
    if (access::changeRights(selectedUser_, rights())) cmdJogModositas->setEnabled(false);
}

void frmSetup::deleteUser()
{
    if (!access::deleteUser(selectedUser_)) return;
    // The deleted record must not stay selected: the number goes back to 0 and both buttons are
    // turned off, until userChosen() sets all three again.
    selectedUser_ = 0;
    fillUserList();
    txtUser2->clear();
    cmdFelhasznaloTorles->setEnabled(false);
    cmdJogModositas->setEnabled(false);
}

void frmSetup::storeMaster()
{
    const access::SetupResult result = access::storeMaster({txtUser->text(), txtJelszo->text(), txtJelszo2->text()});
    focusAfterRefusal(result.focus, txtUser, txtJelszo);
    if (result.stored) cmdMesterRogzit->setEnabled(false);
}

void frmSetup::resetMaster()
{
    if (!access::resetMaster()) return;
    cmdMesterRogzit->setEnabled(true);
    cmdMesterTorles->setEnabled(false);
}

// The label carries the choice as well as showing it: savePrinter() reads the number from its
// text, so an index of 2 is handed on as "2".
void frmSetup::printerChosen(int index) { lbPrintNum->setText(QString::number(index)); }

void frmSetup::printerOptionChanged() { cmbNyomtatok->setEnabled(opKijeloltNyomtato->isChecked()); }

void frmSetup::fontChosen(int box)
{
    // Working on a copy of the sample's font keeps its size and weight and changes the family
    // alone. The argument indexes both arrays, so it must be 0 or 1.
    QFont font = lbMinta[box]->font();
    font.setFamily(ComboBetuTipus[box]->currentText());
    lbMinta[box]->setFont(font);
}

void frmSetup::savePrinter()
{
    if (access::savePrinter({lbPrintNum->text(), opAlapNyomtato->isChecked(), ComboBetuTipus[0]->currentText(),
                             ComboBetuTipus[1]->currentText()}))
        tellDone(this, QStringLiteral("A nyomtató és a betűtípusok mentve."));
}

// The question about an unsaved venue name comes first; the main window's
// caption then shows the name box as it is, saved or not.
void frmSetup::reject()
{
    // Returning without QDialog::reject() is what keeps the window open.
    if (!access::mayCloseSetup(nameEdited_, nameSaved_)) return;
    if (main_.setCaption) main_.setCaption(access::mainCaption(txtBoltNeve->text()));
    QDialog::reject();
}

} // namespace pultavo::ui
