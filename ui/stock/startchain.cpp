// Start: the chain's central store. The closings go to it beside the
// window (at the start, after each closing, and by "Küldés a központba");
// the status line tells what waits (beside what a command has done); the
// central report is opened with the closings' right.

#include "start.h"

#include "access/openings.h"
#include "app/startup.h"
#include "chain/centralsettings.h"
#include "core/dialogs.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/chain/centralsender.h"
#include "ui/common/messageline.h"

#include <QLabel>
#include <QMenu>
#include <QEvent>
#include <QStatusBar>

#include <functional>

namespace pultavo::ui {

void Start::buildChainMenu(QMenu* menu)
{
    sender_ = new CentralSender(this);
    connect(sender_, &CentralSender::statusChanged, this, &Start::showChainStatus);
    QAction* kuldes = menu->addAction(QStringLiteral("Küldés a &központba"));
    kuldes->setObjectName(QStringLiteral("mnuKuldesKozpontba"));
    connect(kuldes, &QAction::triggered, this, [this] { sender_->send(true); });
    QAction* kimutatas = menu->addAction(QStringLiteral("Közp&onti kimutatás"));
    kimutatas->setObjectName(QStringLiteral("mnuKozpontiKimutatas"));
    connect(kimutatas, &QAction::triggered, this, &Start::openCentralReport);
}

// A venue in a chain sends what waits as soon as the window is up, when it
// has just joined, and whenever what waits may have changed (a closing
// deleted, a restore); a venue that left has no status line.
void Start::startChain()
{
    // The password in Pultavo.ini is kept from other users before anything reads it.
    if (const FileStatus narrowed = chain::narrowPasswordFile(dataRoot()); !narrowed) {
        showChainStatus(QStringLiteral("Központ: a küldés elmaradt"));
        showError(chain::exposedPasswordText(dataRoot(), narrowed.error()));
        return;
    }
    const app::ChainAtStart start = app::chainAtStart(session_);
    showChainStatus(start.status);
    if (start.sendWanted) sender_->send(false);
}

namespace {

// The sheet's bands are placed by hand: a status line that comes or goes
// changes the height they share.
class RelayoutOnShow : public QObject {
public:
    RelayoutOnShow(QObject* parent, std::function<void()> relayout) : QObject(parent), relayout_(std::move(relayout)) {}
    // A hide that only follows the window's own (as when it closes or goes
    // away) is no change of the line.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool hiddenItself = event->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden();
        if (event->type() == QEvent::Show || hiddenItself) relayout_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> relayout_;
};

} // namespace

// The status line holds the message line (what a command has done) and,
// in a chain, what waits for the central store; hidden until either has
// something to say.
void Start::buildStatusLine()
{
    QStatusBar* bar = statusBar();
    bar->addWidget(new MessageLine(bar), 1);
    bar->hide();
    bar->installEventFilter(new RelayoutOnShow(bar, [this] { layoutForHeight(); }));
}

void Start::showChainStatus(const QString& text)
{
    if (text.isEmpty()) {
        if (lbKozpont) lbKozpont->hide();
        const auto* message = statusBar()->findChild<MessageLine*>();
        if (!message || message->text().isEmpty()) statusBar()->hide();
    } else {
        if (!lbKozpont) {
            lbKozpont = new QLabel(this);
            lbKozpont->setObjectName(QStringLiteral("lbKozpont"));
            statusBar()->addWidget(lbKozpont, 1);
        }
        lbKozpont->setText(text);
        lbKozpont->show();
        statusBar()->show();
    }
    layoutForHeight();
}

int Start::statusLineHeight() const
{
    const QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void Start::openCentralReport()
{
    if (!access::mayOpen(access::GuardedWindow::CentralReport)) return;
    CentralReportWindow window(this);
    runModal(window);
}

} // namespace pultavo::ui
