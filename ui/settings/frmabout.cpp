/*
 * Shows the program's title and version and can start one of the desktop's system information
 * tools. The constructor builds the whole box, and its position is set each time it is shown. The
 * button "&System Info..." runs systemInfo(), which goes through startSystemInfo() and the list of
 * tools and puts up a message only when none could be started.
 */
#include "frmabout.h"

#include "ui/common/helpwindow.h"
#include "core/dialogs.h"
#include "ui/common/dialoglook.h"
#include "ui/common/windowlook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#ifndef PULTAVO_VERSION
#error "The build sets PULTAVO_VERSION"
#endif

namespace pultavo::ui {

namespace {

const QString ProgramTitle = QStringLiteral("Pultavo");

// A null name leaves the label without an object name. The parent owns the label, so the caller
// need not delete it.
QLabel* centred(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A grey line with a white line under it: the etched separator.
QFrame* etchedLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // A sunken line is drawn with the palette's Dark and Light colours, so setting these two gives
    // the grey and the white whatever the desktop's theme.
    QPalette palette = line->palette();
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Light, Qt::white);
    line->setPalette(palette);
    return line;
}

} // namespace

// QStringLiteral puts a prefix in front of the macro's text, so the build has to define
// PULTAVO_VERSION as a quoted string.
QString programVersion() { return QStringLiteral(PULTAVO_VERSION); }

// Hardinfo describes the machine most fully; the desktops' own tools follow.
const QStringList& systemInfoTools()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order is the order in which the tools are tried.
    static const QStringList tools = {
        QStringLiteral("hardinfo2"),          QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"),        QStringLiteral("gnome-system-monitor"),
        QStringLiteral("mate-system-monitor"), QStringLiteral("xfce4-taskmanager"),
    };
    return tools;
}

bool startSystemInfo()
{
    for (const QString& tool : systemInfoTools()) {
        // findExecutable() gives an empty path for a tool that is not installed. A tool that is
        // found but fails to start does not end the search either. With only kinfocenter and
        // xfce4-taskmanager present, kinfocenter is started.
        const QString path = QStandardPaths::findExecutable(tool);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
    }
    return false;
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(ProgramTitle + QStringLiteral(" Névjegy"));
    addHelpKey(this, QStringLiteral("Pultavo.htm"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QIcon(QStringLiteral(":/pultavo.png")).pixmap(32, 32));
    // The pixmap can come out smaller than asked for, so the fixed size keeps the icon's place at
    // 32 by 32.
    icon->setFixedSize(32, 32);
    auto* title = centred(ProgramTitle + u' ', "lblTitle", this);
    QFont titleFont = title->font();
    // setPointSize() takes whole points only, hence the F variant for 9.75.
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* version = centred(QStringLiteral("Verzió: ") + programVersion(), "lblVersion", this);
    auto* description = centred(QStringLiteral("A Pultavo program azért készült, hogy egyszerűbbé tegye "
                                               "a vendéglátóhelyek leltározását."),
                                "lblDescription", this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* info = new QPushButton(QStringLiteral("&System Info..."), this);
    info->setObjectName(QStringLiteral("cmdSysInfo"));
    // An auto-default button takes over Enter while it has the focus; with this off, Enter stays
    // with OK.
    info->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(info, &QPushButton::clicked, this, &frmAbout::systemInfo);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    head->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(info);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(etchedLine(this));
    layout->addWidget(description);
    layout->addLayout(buttons);
    // Esc rejects the box, Enter presses OK: both close it.
    useFixedDialogFrame(this);
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring needs the final size of the box, which is settled by the time it is shown.
    centreOnScreen(this);
}

// The box stays open whether or not a tool was started.
void frmAbout::systemInfo()
{
    if (startSystemInfo()) return;
    dialogs().message(QStringLiteral("System Information Is Unavailable At This Time"), ProgramTitle);
}

} // namespace pultavo::ui
