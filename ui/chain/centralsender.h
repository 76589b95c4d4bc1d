#pragma once
// Sends the venue's closings to the chain's central store beside the
// windows: the main window starts a send at its start, after each completed
// closing and from "Küldés a központba", and is never held up by it (the
// server may be slow or away). One send runs at a time; one asked for
// meanwhile follows it. The status line is told what waits. While
// something waits (or the store could not be reached), a send is tried
// again every few minutes, so that a server back tells soon.

#include "chain/sending.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

namespace pultavo::ui {

class CentralSender : public QObject {
    Q_OBJECT
public:
    explicit CentralSender(QObject* parent = nullptr);
    // Stops after the closing under way and waits for the send to end.
    ~CentralSender() override;

    // Starts a send when the venue is in a chain. With `tell` the result is
    // shown in a message box when the send ends (a send by hand; a venue in
    // no chain is told so at once).
    void send(bool tell);
    bool busy() const { return running_; }
    // How long after a send that left something waiting the next one starts.
    void setRetryInterval(int milliseconds) { retry_.setInterval(milliseconds); }
    bool retryPlanned() const { return retry_.isActive(); }
    // Waits until no send runs or waits (tests).
    void waitUntilIdle();

signals:
    void statusChanged(const QString& text);
    void finished(const pultavo::chain::SendResult& result);

private:
    void startRound(bool tell);
    void roundEnded(const chain::SendResult& result, bool tell);

    QThreadPool pool_;
    QTimer retry_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    bool again_ = false;
    bool tellAgain_ = false;
};

} // namespace pultavo::ui
