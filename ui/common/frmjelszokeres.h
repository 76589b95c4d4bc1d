#pragma once
// frmJelszoKeres: the master-password prompt. Shows the caller's caption and
// gives back the typed text when OK is pressed.

#include <QDialog>
#include <optional>

class QLineEdit;

namespace pultavo::ui {

class frmJelszoKeres : public QDialog {
    Q_OBJECT
public:
    // `note`, when not empty, stands above the box (no master password set yet).
    explicit frmJelszoKeres(const QString& caption, const QString& note = QString(), QWidget* parent = nullptr);

    // The text of the box after OK; nothing after "Mégsem", Esc or the close box.
    std::optional<QString> enteredText() const { return entered_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void acceptText();
    QLineEdit* txtPassword_;
    std::optional<QString> entered_;
};

} // namespace pultavo::ui
