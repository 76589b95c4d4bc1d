// frmSetup: what the buttons, boxes and lists do. Each command is one call
// into access/setupcommands; the window shows its outcome.

#include "frmsetup.h"

#include "ui/common/focus.h"
#include "ui/common/windowlook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace pultavo::ui {

void frmSetup::pickColour(setup::Colour which)
{
    const std::optional<std::int32_t> picked = setup::pickColour(which, lastPicked_);
    if (!picked) return;
    lastPicked_ = *picked;
    paintColour(samples_[int(which)], colourFromBgr(*picked));
    // The closings window takes its colour when it next opens.
    if (which != setup::Colour::ZarasokAblakSzin && main_.reapplyLook) main_.reapplyLook();
}

void frmSetup::saveOptions()
{
    const setup::Options options{chkMinFigyel->isChecked(), chkArJel->isChecked(), chkKave->isChecked(),
                                 chkKiadasDel->isChecked(), txtBoltNeve->text()};
    if (setup::saveOptions(options)) nameSaved_ = true;
}

void frmSetup::fillUserList()
{
    ListView1->clear();
    for (const setup::UserLine& line : setup::userList())
        ListView1->addTopLevelItem(new QTreeWidgetItem({line.nev, QString::number(line.rec)}));
}

void frmSetup::userChosen()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    selectedUser_ = item->text(1).toInt();
    txtUser2->setText(item->text(0));
    showRights(setup::userRights(selectedUser_));
    cmdJogModositas->setEnabled(true);
    cmdFelhasznaloTorles->setEnabled(true);
}

setup::Jogok frmSetup::rights() const
{
    setup::Jogok jogok{};
    for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) jogok[i] = chkJog[i]->isChecked() ? 1 : 0;
    return jogok;
}

void frmSetup::showRights(const setup::Jogok& jogok)
{
    for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) chkJog[i]->setChecked(jogok[i] == 1);
}

void frmSetup::focusAfterRefusal(setup::Box box, QLineEdit* name, QLineEdit* password)
{
    if (box == setup::Box::Name) focusSelected(name);
    if (box == setup::Box::Password) focusSelected(password);
}

void frmSetup::addUser()
{
    const setup::StoreResult result =
        setup::addUser({txtUser2->text(), txJelszo->text(), txJelszo2->text()}, rights());
    focusAfterRefusal(result.focus, txtUser2, txJelszo);
    // The boxes keep their texts.
    if (result.stored) fillUserList();
}

void frmSetup::changeRights()
{
    if (setup::changeRights(selectedUser_, rights())) cmdJogModositas->setEnabled(false);
}

void frmSetup::deleteUser()
{
    if (!setup::deleteUser(selectedUser_)) return;
    selectedUser_ = 0;
    fillUserList();
    txtUser2->clear();
    cmdFelhasznaloTorles->setEnabled(false);
    cmdJogModositas->setEnabled(false);
}

void frmSetup::storeMaster()
{
    const setup::StoreResult result = setup::storeMaster({txtUser->text(), txtJelszo->text(), txtJelszo2->text()});
    focusAfterRefusal(result.focus, txtUser, txtJelszo);
    if (result.stored) cmdMesterRogzit->setEnabled(false);
}

void frmSetup::resetMaster()
{
    if (!setup::resetMaster()) return;
    cmdMesterRogzit->setEnabled(true);
    cmdMesterTorles->setEnabled(false);
}

void frmSetup::printerChosen(int index) { lbPrintNum->setText(QString::number(index)); }

void frmSetup::printerOptionChanged() { cmbNyomtatok->setEnabled(opKijeloltNyomtato->isChecked()); }

void frmSetup::fontChosen(int box)
{
    QFont font = lbMinta[box]->font();
    font.setFamily(ComboBetuTipus[box]->currentText());
    lbMinta[box]->setFont(font);
}

void frmSetup::savePrinter()
{
    setup::savePrinter({lbPrintNum->text(), opAlapNyomtato->isChecked(), ComboBetuTipus[0]->currentText(),
                        ComboBetuTipus[1]->currentText()});
}

// The question about an unsaved venue name comes first; the main window's
// caption then shows the name box as it is, saved or not.
void frmSetup::reject()
{
    if (!setup::mayClose(nameEdited_, nameSaved_)) return;
    if (main_.setCaption) main_.setCaption(setup::mainCaption(txtBoltNeve->text()));
    QDialog::reject();
}

} // namespace pultavo::ui
