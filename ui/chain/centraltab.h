#pragma once
// The "Központ" tab of the settings window: where a venue joins a chain.
// The boxes show what [Kozpont] of Pultavo.ini holds, but never the
// password: its box stays empty, and left empty it keeps the stored one.
// "Rögzítés" stores the boxes under the master password; "Kapcsolat
// próbája" tries them.

#include "chain/commands.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pultavo::ui {

class CentralTab : public QWidget {
    Q_OBJECT
public:
    explicit CentralTab(QWidget* parent = nullptr);

    // Fills the boxes from Pultavo.ini.
    void load();

private:
    void store();
    void tryConnection();
    void focusOn(int box); // a chain::CentralBox
    chain::CentralBoxes boxes() const;

    QLineEdit* txtKiszolgalo = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtAdatbazis = nullptr;
    QLineEdit* txtFelhasznalo = nullptr;
    QLineEdit* txtKozpontJelszo = nullptr;
    QLineEdit* txtEgyseg = nullptr;
    QCheckBox* chkTls = nullptr;
    QLineEdit* txtTanusitvany = nullptr;
    QPushButton* cmdKozpontRogzit = nullptr;
    QPushButton* cmdKapcsolatProba = nullptr;
};

} // namespace pultavo::ui
