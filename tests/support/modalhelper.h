#pragma once
// For code that opens a window with exec(): runs an action on the next modal
// window as soon as it is shown. A window the action leaves open is closed
// after a while, so that a failing test cannot hang.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace pultavo::test {

inline void onNextModal(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 500) return;
        poll->stop();
        poll->deleteLater();
        if (!modal) return;
        QPointer<QWidget> guarded(modal);
        action(modal);
        QTimer::singleShot(3000, [guarded] {
            if (guarded && guarded->isVisible()) guarded->close();
        });
    });
    poll->start();
}

} // namespace pultavo::test
