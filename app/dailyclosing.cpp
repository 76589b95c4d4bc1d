#include "dailyclosing.h"

#include "backup/backup.h"
#include "chain/sidefiles.h"

#include <QDir>

namespace pultavo::app {

QString DailyClosingOutcome::statusText() const
{
    if (!closing.zarasKesz) return QString();
    const QString done = QStringLiteral("Napi zárás kész: %1/%2").arg(closing.year).arg(closing.fileName);
    if (!backupProblem.isEmpty()) return done + QStringLiteral("; az adatmentés nem sikerült: %1.").arg(backupProblem);
    if (backupPending()) return done + QStringLiteral("; a mentés készül…");
    return done + QStringLiteral("; mentés: %1").arg(QDir::toNativeSeparators(backupPath));
}

DailyClosingOutcome dailyClosing(const Session& session, const DailyClosingRequest& request)
{
    const SessionScope scope(session);
    DailyClosingOutcome outcome;
    // The cash book as it stands right before the closing, which may empty
    // the expenses; a book that cannot be read refuses the closing.
    std::optional<chain::CashTotals> cash;
    closing::DailyClosingInput input{session.workerName(), request.daysText, request.dtp1, {}};
    input.beforeRun = [&cash, &session] {
        const auto taken = chain::cashBeforeClosing(session.root());
        if (taken) cash = *taken;
        return taken.status();
    };
    outcome.closing = closing::dailyClosing(input);
    if (!outcome.closing.zarasKesz) return outcome;

    chain::afterClosing(session.root(), cash, {outcome.closing.year, outcome.closing.fileName});
    // The backup reads the files after every file the closing writes, so
    // that a restore of it brings the closing back whole, the chain's line
    // included; what the worker does next cannot reach into it.
    auto pending = std::make_shared<backup::ClosingBackup>(backup::prepareAfterClosing(session.root()));
    if (pending->snapshot.ok) {
        outcome.pendingBackup = std::move(pending);
    } else {
        outcome.backupProblem = pending->snapshot.problem;
        tellClosingBackup(session, outcome);
    }
    outcome.sendWanted = true;
    return outcome;
}

void writeClosingBackup(DailyClosingOutcome& outcome)
{
    if (!outcome.pendingBackup) return;
    const backup::Made made = backup::finishAfterClosing(*outcome.pendingBackup);
    outcome.pendingBackup.reset();
    if (made.ok) outcome.backupPath = made.path;
    else outcome.backupProblem = made.problem;
}

void tellClosingBackup(const Session& session, const DailyClosingOutcome& outcome)
{
    if (outcome.backupProblem.isEmpty()) return;
    session.dialogs().message(
        errorMessage(QStringLiteral("A zárás elkészült, de az adatmentés nem: %1.").arg(outcome.backupProblem)));
}

DailyClosingOutcome dailyClosingWithBackup(const Session& session, const DailyClosingRequest& request)
{
    DailyClosingOutcome outcome = dailyClosing(session, request);
    if (!outcome.backupPending()) return outcome;
    {
        const SessionScope scope(session);
        writeClosingBackup(outcome);
    }
    tellClosingBackup(session, outcome);
    return outcome;
}

} // namespace pultavo::app
