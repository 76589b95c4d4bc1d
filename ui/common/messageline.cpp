#include "messageline.h"

#include <QStatusBar>

namespace pultavo::ui {

MessageLine::MessageLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lbUzenet"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void tellDone(const QWidget* from, const QString& text)
{
    if (!from) return;
    QWidget* window = from->window();
    // A window's modal children are its children too: the line must be its own.
    for (MessageLine* line : window->findChildren<MessageLine*>()) {
        if (line->window() != window) continue;
        line->setText(text);
        if (auto* bar = qobject_cast<QStatusBar*>(line->parentWidget()); bar && bar->isHidden()) bar->show();
        return;
    }
}

} // namespace pultavo::ui
