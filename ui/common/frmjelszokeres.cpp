#include "frmjelszokeres.h"

#include "dialoglook.h"
#include "numericbox.h"
#include "windowlook.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pultavo::ui {

frmJelszoKeres::frmJelszoKeres(const QString& caption, QWidget* parent)
    : QDialog(parent), txtPassword_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmJelszoKeres"));
    setWindowTitle(caption);
    paintColour(this, Qt::red);

    auto* label = new QLabel(QStringLiteral("&Mester jelszó:"), this);
    label->setBuddy(txtPassword_);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    makePasswordBox(txtPassword_);

    QDialogButtonBox* buttons = okCancelRow(this, "OKButton", "CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &frmJelszoKeres::acceptText);
    // Esc and the close box reject as well: no text is given back.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtPassword_);
    layout->addWidget(buttons);
    useFixedDialogFrame(this);
    txtPassword_->setFocus();
}

void frmJelszoKeres::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void frmJelszoKeres::acceptText()
{
    entered_ = txtPassword_->text();
    accept();
}

} // namespace pultavo::ui
