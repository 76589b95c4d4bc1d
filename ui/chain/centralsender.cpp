#include "centralsender.h"

#include "chain/commands.h"
#include "core/dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace pultavo::ui {

namespace {

constexpr int RetryMinutes = 3;

// A send leaves work for a later one: closings wait, or the store could not
// be told what the venue has. (A closing file that cannot be read waits for
// no send: it is told in the status line until it is mended.)
bool leavesWork(const chain::SendResult& r)
{
    using S = chain::SendResult;
    return r.waiting > 0 || (r.status != S::Done && r.status != S::NotConfigured);
}

} // namespace

CentralSender::CentralSender(QObject* parent) : QObject(parent)
{
    pool_.setMaxThreadCount(1);
    qRegisterMetaType<chain::SendResult>();
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMinutes * 60 * 1000);
    connect(&retry_, &QTimer::timeout, this, [this] { send(false); });
}

CentralSender::~CentralSender()
{
    // The worker uses this object and cancel_, so the pool must be idle before the members go.
    cancel_ = true;
    pool_.waitForDone();
}

void CentralSender::send(bool tell)
{
    if (running_) {
        again_ = true;
        // Requests made during a round merge into one following round, shown if one of them asked
        // for it.
        tellAgain_ = tellAgain_ || tell;
        return;
    }
    startRound(tell);
}

void CentralSender::startRound(bool tell)
{
    // The send works on the folders the program runs in, as they are now.
    const DataRoot root = dataRoot();
    const FileResult<chain::CentralSettings> read = chain::readCentralSettings(root);
    if (!read) {
        const QString why = QStringLiteral("Központ: a beállítás nem olvasható: ") + read.error().text();
        if (tell) showError(why);
        emit statusChanged(why);
        return;
    }
    const chain::CentralSettings settings = *read;
    if (!settings.configured()) {
        retry_.stop();
        if (tell) chain::tellSendResult(chain::SendResult{});
        emit statusChanged(QString());
        return;
    }
    retry_.stop();
    running_ = true;
    pool_.start([this, root, settings, tell] {
        chain::SendHooks hooks;
        hooks.cancel = &cancel_;
        const chain::SendResult result = chain::sendToCentral(root, settings, hooks);
        QMetaObject::invokeMethod(this, [this, result, tell] { roundEnded(result, tell); }, Qt::QueuedConnection);
    });
}

void CentralSender::roundEnded(const chain::SendResult& result, bool tell)
{
    running_ = false;
    if (leavesWork(result) && !cancel_) retry_.start();
    emit statusChanged(chain::statusText(result));
    emit finished(result);
    if (tell) chain::tellSendResult(result);
    if (again_ && !cancel_) {
        again_ = false;
        const bool tellNext = tellAgain_;
        tellAgain_ = false;
        startRound(tellNext);
    }
}

void CentralSender::waitUntilIdle()
{
    // The pool's end is not enough: running_ falls only when the queued roundEnded is delivered,
    // and that may start another round.
    while (running_) {
        pool_.waitForDone();
        QCoreApplication::sendPostedEvents(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace pultavo::ui
