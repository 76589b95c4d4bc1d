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
    // The backup comes after every file the closing writes, so that a
    // restore of it brings the closing back whole, the chain's line included.
    const backup::Made made = backup::afterClosing(session.root());
    if (made.ok) {
        outcome.backupPath = made.path;
    } else {
        outcome.backupProblem = made.problem;
        session.dialogs().message(
            errorMessage(QStringLiteral("A zárás elkészült, de az adatmentés nem: %1.").arg(made.problem)));
    }
    outcome.sendWanted = true;
    return outcome;
}

} // namespace pultavo::app
