#pragma once
// frmSetup "Beállítások": the colours, the options and the venue name, the
// users with their rights, the master password, the printer and the fonts,
// and the chain's central store (ui/chain/centraltab.h).
// Every button hands its boxes to one command of access/setupcommands and
// shows what it returns. The main window is reached through two hooks: its
// look re-read from the settings, and its caption.

#include "access/setupcommands.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace pultavo::ui {

struct MainWindowHooks {
    std::function<void()> reapplyLook;                 // a colour of the main window changed
    std::function<void(const QString&)> setCaption;    // the window closes
};

// The font families offered for the printouts.
QStringList printingFonts();

class frmSetup : public QDialog {
    Q_OBJECT
public:
    frmSetup(MainWindowHooks main, QStringList printers, QStringList fonts, QWidget* parent = nullptr);
    explicit frmSetup(MainWindowHooks main, QWidget* parent = nullptr);

    void reject() override;   // "&Vissza", Esc and the close box

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Construction (frmsetup.cpp).
    QWidget* buildOptionsTab();
    QWidget* buildUsersTab();
    QWidget* buildMasterTab();
    QWidget* buildPrinterTab();
    QGroupBox* buildColourFrame();
    QGroupBox* buildRightsFrame();
    void addColourRow(QGroupBox* frame, const QString& caption, const char* button, const char* sample,
                      access::SetupColour which);
    void load();

    // Commands (frmsetupcommands.cpp).
    void pickColour(access::SetupColour which);
    void saveOptions();
    void fillUserList();
    void userChosen();
    void addUser();
    void changeRights();
    void deleteUser();
    void storeMaster();
    void resetMaster();
    void printerChosen(int index);
    void printerOptionChanged();
    void fontChosen(int box);
    void savePrinter();
    access::Jogok rights() const;
    void showRights(const access::Jogok& jogok);
    void focusAfterRefusal(access::SetupBox box, QLineEdit* name, QLineEdit* password);

    static constexpr int MasterTab = 2;   // "Mester jelszó"

    MainWindowHooks main_;
    QStringList printers_;
    QStringList fonts_;
    int selectedUser_ = 0;
    bool nameEdited_ = false;
    bool nameSaved_ = false;

    QTabWidget* SSTab1 = nullptr;
    QLabel* samples_[3] = {};
    QCheckBox* chkMinFigyel = nullptr;
    QCheckBox* chkArJel = nullptr;
    QCheckBox* chkKave = nullptr;
    QCheckBox* chkKiadasDel = nullptr;
    QLineEdit* txtBoltNeve = nullptr;

    QLineEdit* txtUser2 = nullptr;
    QLineEdit* txJelszo = nullptr;
    QLineEdit* txJelszo2 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* cmdJogModositas = nullptr;
    QPushButton* cmdFelhasznaloTorles = nullptr;
    QCheckBox* chkJog[FelhasznaloRekord::JogokSzama] = {};

    QLineEdit* txtUser = nullptr;
    QLineEdit* txtJelszo = nullptr;
    QLineEdit* txtJelszo2 = nullptr;
    QPushButton* cmdMesterRogzit = nullptr;
    QPushButton* cmdMesterTorles = nullptr;

    QRadioButton* opAlapNyomtato = nullptr;
    QRadioButton* opKijeloltNyomtato = nullptr;
    QComboBox* cmbNyomtatok = nullptr;
    QLabel* lbPrintNum = nullptr;
    QComboBox* ComboBetuTipus[2] = {};
    QLabel* lbMinta[2] = {};
};

} // namespace pultavo::ui
