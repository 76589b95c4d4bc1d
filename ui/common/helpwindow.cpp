/*
 * Shows a help page through the desktop when shell().openFile() takes it, and in the program's own
 * frmSugo window when it does not. F1 leads from addHelpKey() through helpPagePath() to
 * openHelpPage(), which looks for a help window under the parent before making one and hands it
 * the page by showPage(). Each showPage() also sets contents_, which the start button reads when
 * it is clicked.
 */
#include "helpwindow.h"

#include "shell.h"
#include "windowlook.h"

#include "core/paths.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {
constexpr int WidthPixels = 820;
constexpr int HeightPixels = 640;
} // namespace

frmSugo::frmSugo(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmSugo"));
    setWindowTitle(QStringLiteral("Pultavo súgó"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    browser_->setObjectName(QStringLiteral("txSugo"));
    // Links to other help pages open here; a link to the web goes to the desktop.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    auto* back = new QPushButton(QStringLiteral("◀ &Vissza"), this);
    back->setObjectName(QStringLiteral("cmdVissza"));
    // Back and Forward start disabled because there is no history yet; the browser's two signals
    // below switch them as it grows.
    back->setEnabled(false);
    auto* forward = new QPushButton(QStringLiteral("&Előre ▶"), this);
    forward->setObjectName(QStringLiteral("cmdElore"));
    forward->setEnabled(false);
    auto* start = new QPushButton(QStringLiteral("&Kezdőlap"), this);
    start->setObjectName(QStringLiteral("cmdKezdolap"));
    auto* close = new QPushButton(QStringLiteral("&Bezárás"), this);
    close->setObjectName(QStringLiteral("cmdBezaras"));
    // In a dialog push buttons are auto-default, so without this Enter could press one of them
    // while the user reads.
    for (QPushButton* b : {back, forward, start, close}) b->setAutoDefault(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The contents page, whichever page the window was opened on.
    connect(start, &QPushButton::clicked, this, [this] { browser_->setSource(contents_); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Pultavo súgó") : title);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(start);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(WidthPixels, HeightPixels);
    centreOnScreen(this);
}

void frmSugo::showPage(const QString& path)
{
    // The pictures are found beside the pages (img/...).
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    // The contents page is looked for beside the page shown: /x/Help/a.htm gives
    // /x/Help/Pultavo.htm.
    contents_ = QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QStringLiteral("/Pultavo.htm"));
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    // show() does not lift a window that is already open behind others, so a reused one is raised
    // and activated too.
    raise();
    activateWindow();
}

void openHelpPage(const QString& path, QWidget* parent)
{
    if (shell().openFile(path)) return;
    // Closing only hides the window, so a later call finds it again with its history. Only direct
    // children count: a help window belonging to a nested dialog is not taken.
    auto* window = parent ? parent->findChild<frmSugo*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = new frmSugo(parent);
    window->showPage(path);
}

QString helpPagePath(const QString& page) { return programFilesDir() + QStringLiteral("/Help/") + page; }

void addHelpKey(QWidget* window, const QString& page)
{
    auto* help = new QAction(window);
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    // The window becomes the parent of the help window, so help opened from a modal dialog is not
    // blocked by it.
    QObject::connect(help, &QAction::triggered, window, [window, page] { openHelpPage(helpPagePath(page), window); });
    window->addAction(help);
}

} // namespace pultavo::ui
