#pragma once
// The daily closing with everything that follows it: the cash book's
// totals taken for the chain before the closing (which may empty the
// expenses), the closing itself with its questions, the chain's record of
// those totals, the backup as the last thing written, and the wish to send
// the new closing to the central store. The window gathers its boxes,
// calls it and shows the outcome.

#include "session.h"

#include "closing/dailyclosing.h"

#include <QDate>
#include <QString>

namespace pultavo::app {

struct DailyClosingRequest {
    QString daysText; // txNapok
    QDate dtp1;       // the intake date of the main window (its year picks the folder)
};

struct DailyClosingOutcome {
    closing::DailyClosingResult closing;
    // After a completed closing: the archive written, or why none was
    // (told to the worker already; the closing stands).
    QString backupPath;
    QString backupProblem;
    // A closing was made: what waits goes to the central store (the sender
    // itself knows whether the venue is in a chain).
    bool sendWanted = false;

    // The status line after the closing: its file and the backup, or why
    // the backup failed; empty when no closing completed.
    QString statusText() const;
};

DailyClosingOutcome dailyClosing(const Session& session, const DailyClosingRequest& request);

} // namespace pultavo::app
