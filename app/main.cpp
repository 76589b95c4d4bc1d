// The program starts with the login; cancelling it ends the program, a
// successful login opens the main window, whose closing ends the program.

#include "closing/dailyclosing.h"
#include "core/dialogs.h"
#include "ui/access/frmlogin.h"
#include "ui/access/qtdialogs.h"
#include "ui/common/translations.h"
#include "ui/stock/start.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pultavo::ui::installHungarianTranslations(app);
    pultavo::ui::QtDialogs qtDialogs;
    pultavo::setDialogs(&qtDialogs);

    // A change (a closing, a master password) that a dying run left half
    // done is finished or undone before anything reads the files; should
    // that fail, the program stops and the files wait for the next start.
    if (!pultavo::closing::recoverAtStart()) return 1;

    pultavo::ui::frmLogin login;
    if (login.exec() != QDialog::Accepted) return 0;

    pultavo::ui::Start mainWindow;
    mainWindow.show();
    return app.exec();
}
