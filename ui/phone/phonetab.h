#pragma once
// The "Telefon" tab of the settings window: counting from a phone on the
// venue's network turned on or off and its port ([Telefon] of
// Pultavo.ini), stored under the master password, and the fingerprint of
// the certificate the phones see.

#include "core/paths.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pultavo::ui {

class PhoneTab : public QWidget {
    Q_OBJECT
public:
    explicit PhoneTab(QWidget* parent = nullptr);
    void load();

private:
    void store();
    QCheckBox* chkTelefon = nullptr;
    QLineEdit* txtTelefonPort = nullptr;
    QLabel* lbUjjlenyomat = nullptr;
    QPushButton* cmdTelefonRogzit = nullptr;
};

} // namespace pultavo::ui
