/*
 * Builds the login window and closes it as accepted once access::attemptLogin() reports something
 * other than a failure; Cancel rejects it. The texts travel from the boxes into a LoginBoxes,
 * which the attempt may fill in, and back again, so the window shows what was really tried. The
 * widgets are children of the dialog, which deletes them.
 */
#include "frmlogin.h"

#include "access/login.h"
#include "ui/common/dialoglook.h"
#include "ui/common/helpwindow.h"
#include "ui/common/numericbox.h"
#include "ui/common/windowlook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

const QColor BrightGreen(0x00, 0xFF, 0x00);
const QColor DarkBlue(0x00, 0x00, 0x80);
// The window sizes itself to its contents; a wrapped note needs a width.
constexpr int NoteWidthPixels = 340;

QLabel* hintLabel(QWidget* parent)
{
    // Only the name is hinted; the default password is never shown.
    auto* hint = new QLabel(QStringLiteral("Név: ") + QString::fromLatin1(access::AdminName), parent);
    hint->setAlignment(Qt::AlignCenter);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, DarkBlue);
    hint->setPalette(palette);
    return hint;
}

// On a new installation, or one whose administrator is missing, what to do
// first; hidden when there is nothing to tell.
QLabel* firstLoginLabel(QWidget* parent)
{
    auto* note = new QLabel(access::firstLoginNote(), parent);
    note->setObjectName(QStringLiteral("lbElsoBelepes"));
    note->setWordWrap(true);
    note->setMinimumWidth(NoteWidthPixels);
    // A hidden label takes no room in the layout, so the window is lower when there is no note.
    note->setVisible(!note->text().isEmpty());
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, DarkBlue);
    note->setPalette(palette);
    return note;
}

QLineEdit* labelledBox(const QString& caption, const QString& name, QGridLayout* grid,
                       QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    auto* label = new QLabel(caption, parent);
    // The buddy makes the caption's "&" letter work: Alt+F in "&Felhasználó név:" moves to the
    // name box.
    label->setBuddy(box);
    // An empty QGridLayout already counts one row, so the name box lands in row 1 and the password
    // box in row 2; the empty row 0 has no height.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Belépés"));
    paintColour(this, BrightGreen);

    auto* grid = new QGridLayout;
    // The order of creation is also the Tab order: name, password, OK, Cancel.
    txtUserName_ = labelledBox(QStringLiteral("&Felhasználó név:"),
                               QStringLiteral("txtUserName"), grid, this);
    txtPassword_ = labelledBox(QStringLiteral("&Jelszó:"), QStringLiteral("txtPassword"), grid,
                               this);
    makePasswordBox(txtPassword_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter in either box presses OK.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Mégsem"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // press it instead of OK.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmLogin::tryLogin);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hintLabel(this));
    layout->addWidget(firstLoginLabel(this));
    layout->addLayout(grid);
    layout->addLayout(buttons);
    addHelpKey(this, QStringLiteral("belepes.htm"));
    useFixedDialogFrame(this);
    txtUserName_->setFocus();
}

// Centring waits until the window is shown, because its size comes from the layout and is not
// settled in the constructor.
void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void frmLogin::tryLogin()
{
    // Not const, because the attempt takes the boxes and may change them.
    access::LoginBoxes boxes{txtUserName_->text(), txtPassword_->text()};
    const access::LoginOutcome outcome = access::attemptLogin(boxes);
    // The filled-in defaults stay in the boxes.
    txtUserName_->setText(boxes.name);
    txtPassword_->setText(boxes.password);
    // The window stays open for another try. The name is selected after the texts are written
    // back, since setText() clears a selection; typing then replaces the whole name.
    if (outcome == access::LoginOutcome::Failure) {
        txtUserName_->setFocus();
        txtUserName_->selectAll();
        return;
    }
    accept();
}

} // namespace pultavo::ui
