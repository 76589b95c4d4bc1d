#pragma once
// frmLogin: the first window. Accepted when a user logged in (the login
// state is then filled), rejected by "Mégsem", Esc or the close box.

#include <QDialog>

class QLineEdit;

namespace pultavo::ui {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tryLogin();
    QLineEdit* txtUserName_;
    QLineEdit* txtPassword_;
};

} // namespace pultavo::ui
