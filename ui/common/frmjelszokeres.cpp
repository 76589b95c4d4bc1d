#include "frmjelszokeres.h"

#include "helpwindow.h"
#include "dialoglook.h"
#include "numericbox.h"
#include "windowlook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {
constexpr int TitleBarChrome = 140; // window icon and the close button of the title bar, in pixels
constexpr int NoteWidth = 420;
} // namespace

frmJelszoKeres::frmJelszoKeres(const QString& caption, const QString& note, QWidget* parent)
    : QDialog(parent), txtPassword_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmJelszoKeres"));
    setWindowTitle(caption);
    addHelpKey(this, QStringLiteral("belepes.htm"));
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
    if (!note.isEmpty()) {
        auto* lbMegjegyzes = new QLabel(note, this);
        lbMegjegyzes->setObjectName(QStringLiteral("lbMegjegyzes"));
        lbMegjegyzes->setWordWrap(true);
        paintColour(lbMegjegyzes, Qt::white, QPalette::Window);
        lbMegjegyzes->setAutoFillBackground(true);
        lbMegjegyzes->setMargin(4);
        layout->addWidget(lbMegjegyzes);
    }
    layout->addWidget(label);
    layout->addWidget(txtPassword_);
    layout->addWidget(buttons);
    // Wide enough for the whole caption in the title bar (its buttons and
    // icon beside it), and for the note in a few lines.
    const int captionWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption);
    // (A strut: the fixed-size frame sizes the window to its layout.)
    layout->addStrut(qMax(captionWidth + TitleBarChrome, note.isEmpty() ? 0 : NoteWidth));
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
