/*
 * Prompts for a password in a red, fixed-size dialog. The constructor builds and wires the
 * controls, showEvent centres the window, and OK goes through acceptText, which stores the text
 * before closing.
 */
#include "frmjelszokeres.h"

#include "dialoglook.h"
#include "numericbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

frmJelszoKeres::frmJelszoKeres(const QString& caption, QWidget* parent)
    : QDialog(parent), txtPassword_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmJelszoKeres"));
    setWindowTitle(caption);
    paintBackground(this, Qt::red);

    auto* label = new QLabel(QStringLiteral("&Mester jelszó:"), this);
    label->setBuddy(txtPassword_);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    makePasswordBox(txtPassword_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Mégsem"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Keeps Enter on OK even while this button has the focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmJelszoKeres::acceptText);
    // Esc and the close box reject as well: no text is given back.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtPassword_);
    layout->addLayout(buttons);
    // Must follow the layout's creation, or the size constraint is skipped.
    useFixedDialogFrame(this);
    txtPassword_->setFocus();
}

void frmJelszoKeres::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each show, so a moved dialog is centred again when reopened.
    centreOnScreen(this);
}

void frmJelszoKeres::acceptText()
{
    // Stored before accept() so that handlers of its signals already find the new text; an empty
    // box is accepted too.
    entered_ = txtPassword_->text();
    accept();
}

} // namespace pultavo::ui
