#pragma once
// frmSugo: the help pages in a window of the program, for a desktop that
// cannot open them itself (no browser, no handler for web pages). The
// pages' links and pictures work as in a browser; Back and Forward walk
// the pages seen.

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace pultavo::ui {

class frmSugo : public QDialog {
    Q_OBJECT
public:
    explicit frmSugo(QWidget* parent = nullptr);
    // Shows the page (a local file) and brings the window to the front.
    void showPage(const QString& path);

private:
    QTextBrowser* browser_;
    QUrl contents_;
};

// Opens a help page in the desktop's browser, or, when the desktop cannot
// open it, in the program's own help window (one per parent, kept open).
void openHelpPage(const QString& path, QWidget* parent);

// The path of a help page, by its file name, in the program's Help folder.
QString helpPagePath(const QString& page);
// F1 anywhere in the window opens its own help page.
void addHelpKey(QWidget* window, const QString& page);

} // namespace pultavo::ui
