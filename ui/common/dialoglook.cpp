/*
 * Gives small windows their fixed frame and button row, and lets a lone button answer Enter
 * through an event filter.
 */
#include "dialoglook.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace pultavo::ui {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // The cast holds because pressWithEnter installs this filter on push buttons only.
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

} // namespace

void pressWithEnter(QPushButton* button)
{
    // The button owns its filter, so both go together.
    button->installEventFilter(new EnterPresses(button));
}

void useFixedDialogFrame(QWidget* window)
{
    // This replaces all the window's flags and hides a window already shown, so call it before
    // showing, and after the layout is set, or the size stays free.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (window->layout()) window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QDialogButtonBox* okCancelRow(QWidget* parent, const char* okName, const char* cancelName)
{
    auto* row = new QDialogButtonBox(parent);
    QPushButton* ok = row->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setDefault(true);
    QPushButton* cancel = row->addButton(QStringLiteral("&Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    // Otherwise this button would take over as default from OK while it has the focus.
    cancel->setAutoDefault(false);
    return row;
}

} // namespace pultavo::ui
