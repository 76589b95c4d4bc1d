// The program starts with the login; cancelling it ends the program, a
// successful login opens the main window, whose closing ends the program.

#include "closing/dailyclosing.h"
#include "core/dialogs.h"
#include "ui/access/frmlogin.h"
#include "ui/common/qtdialogs.h"
#include "ui/common/translations.h"
#include "ui/stock/start.h"

#include <QApplication>

namespace {

// A closing that a dying run left half done is finished or undone before
// anything reads the files. Should that fail, working on would build on
// half-written files, so the program stops and the files wait for the next start.
bool filesAreConsistent()
{
    if (pultavo::closing::recoverInterruptedClosing()) return true;
    pultavo::dialogs().message(
        QStringLiteral("Egy félbeszakadt napi zárás befejezése nem sikerült."
                       "\r\nA program most kilép, indítsd újra!"),
        QStringLiteral("HIBA!"), pultavo::Buttons::Ok, pultavo::Icon::Critical);
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pultavo::ui::installHungarianTranslations(app);
    pultavo::ui::QtDialogs qtDialogs;
    pultavo::setDialogs(&qtDialogs);

    if (!filesAreConsistent()) return 1;

    pultavo::ui::frmLogin login;
    if (login.exec() != QDialog::Accepted) return 0;

    pultavo::ui::Start mainWindow;
    mainWindow.show();
    return app.exec();
}
