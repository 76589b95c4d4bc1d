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
#include <memory>

namespace pultavo::backup {
struct ClosingBackup;
}

namespace pultavo::app {

struct DailyClosingRequest {
    QString daysText; // txNapok
    QDate dtp1;       // the intake date of the main window (its year picks the folder)
};

struct DailyClosingOutcome {
    closing::DailyClosingResult closing;
    // After a completed closing: the archive written, or why none was
    // (told to the worker; the closing stands).
    QString backupPath;
    QString backupProblem;
    // The backup's files as the closing left them, until its archive is
    // written (writeClosingBackup).
    std::shared_ptr<const backup::ClosingBackup> pendingBackup;
    bool backupPending() const { return pendingBackup != nullptr; }
    // A closing was made: what waits goes to the central store (the sender
    // itself knows whether the venue is in a chain).
    bool sendWanted = false;

    // The status line after the closing: its file and the backup (being
    // written, written, or why it failed); empty when no closing completed.
    QString statusText() const;
};

// The closing, the chain's record and the snapshot of the files for the
// backup, the last thing the closing reads: on the caller's thread. A
// snapshot that cannot be taken is told at once.
DailyClosingOutcome dailyClosing(const Session& session, const DailyClosingRequest& request);
// The archive of the snapshot written and the folder rotated: the slow
// part, which reads no data file and asks nothing, so a window runs it
// beside itself while the worker goes on. Nothing when none is pending.
void writeClosingBackup(DailyClosingOutcome& outcome);
// A backup that failed after a completed closing, told (on the caller's
// thread, after writeClosingBackup).
void tellClosingBackup(const Session& session, const DailyClosingOutcome& outcome);
// The three in turn, for a front that waits for the backup.
DailyClosingOutcome dailyClosingWithBackup(const Session& session, const DailyClosingRequest& request);

} // namespace pultavo::app
