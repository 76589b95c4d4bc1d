#pragma once
// The correction dialogs Modositas (expenses) and BevModositas (revenues):
// one component, told its book and captions by its parameters. It shows the
// stored entry in grey and writes the new amount and description over it.

#include "cashbookparams.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pultavo::ui {

class CorrectionDialog : public QDialog {
    Q_OBJECT
public:
    // modositandoTetel: ModositandoTetel, the record to correct.
    CorrectionDialog(CorrectionParams params, int modositandoTetel, QWidget* parent = nullptr);

    // False when the record could not be read (reported): the dialog is not to be shown.
    bool loaded() const { return loaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void correct();

    CorrectionParams params_;
    int modositandoTetel_;
    bool loaded_ = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txEredetiFt = nullptr;
    QLineEdit* txEredetiSzoveg = nullptr;
    QLineEdit* txUjFt = nullptr;
    QLineEdit* txUjSzoveg = nullptr;
    QPushButton* cmdModosit = nullptr;
    QPushButton* cmdMegsem = nullptr;
};

} // namespace pultavo::ui
