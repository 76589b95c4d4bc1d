// Start: the chain's central store. The closings go to it beside the
// window (at the start, after each closing, and by "Küldés a központba");
// the status line tells what waits; the central report is opened with the
// closings' right.

#include "start.h"

#include "access/openings.h"
#include "chain/centralsettings.h"
#include "ui/chain/centralreportwindow.h"
#include "ui/chain/centralsender.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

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

// A venue in a chain sends what waits as soon as the window is up (and
// when it has just joined); a venue that left has no status line.
void Start::startChain()
{
    // Settings that cannot be read go to the sender, whose status line tells it.
    const FileResult<chain::CentralSettings> settings = chain::readCentralSettings(dataRoot());
    if (settings && !settings->configured()) {
        showChainStatus(QString());
        return;
    }
    showChainStatus(QStringLiteral("Központ: küldés…"));
    sender_->send(false);
}

// The chain's part of the status line is there only while the venue is in a chain.
void Start::showChainStatus(const QString& text)
{
    if (!text.isEmpty() && !lbKozpont) {
        lbKozpont = new QLabel(this);
        lbKozpont->setObjectName(QStringLiteral("lbKozpont"));
        statusBar()->insertWidget(0, lbKozpont, 1);
    }
    if (lbKozpont) {
        lbKozpont->setText(text);
        lbKozpont->setVisible(!text.isEmpty());
    }
    showStatusLine();
}

void Start::showClosingStatus(const QString& text)
{
    if (!lbZarasAllapot) {
        lbZarasAllapot = new QLabel(this);
        lbZarasAllapot->setObjectName(QStringLiteral("lbZarasAllapot"));
        statusBar()->addWidget(lbZarasAllapot, 1);
    }
    lbZarasAllapot->setText(text);
    showStatusLine();
}

// The line is there only while it has something to say; a window that
// never had one gets none.
void Start::showStatusLine()
{
    const auto says = [](const QLabel* label) { return label && !label->text().isEmpty(); };
    if (says(lbKozpont) || says(lbZarasAllapot)) {
        statusBar()->show();
    } else if (lbKozpont || lbZarasAllapot) {
        statusBar()->hide();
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
