/*
 * Compares the closing files under a DataRoot with the store's list of them, carries out the
 * difference step by step, and puts the outcome into Hungarian text. sendToCentral scans the files
 * before it connects, so an early return can still count what waits from that scan. Once the
 * server has given its list, a SentState is built from it and changed only after a step succeeds.
 * That state is written to the venue's side file at the end, where waitingOffline and the next
 * failed connection count against it. A failed step ends the loop only when StoreSession::alive
 * says the connection is gone.
 */
#include "sending.h"

#include "localclosings.h"
#include "schema.h"
#include "sendplan.h"
#include "sidefiles.h"
#include "storesession.h"

#include "core/dialogs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pultavo::chain {

namespace {

// Closings marked deleted are left out, so the side file lists only live ones. If such a file is
// back at the venue, an offline count finds no entry for it and counts it as one to store.
SentState stateOf(const StoredClosings& stored)
{
    SentState state;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!it->deleted) state.insert(it.key(), it->fingerprint);
    return state;
}

// The server's own words decide the text. The constraint name venue_name_key is the same in any
// message language, while the other phrases match English messages only. What matches nothing is
// shown with the server's text.
QString refusedVenueText(const CentralSettings& s, const QString& serverText)
{
    if (serverText.contains(QStringLiteral("venue_name_key")) || serverText.contains(QStringLiteral("duplicate key")))
        return QStringLiteral("Az egység neve („") + s.venue.trimmed()
               + QStringLiteral("”) a központban már egy másik egységé.") + Crlf
               + QStringLiteral("Adj más nevet a Beállítások „Központ” lapján!") + Crlf;
    if (serverText.contains(QStringLiteral("permission denied"), Qt::CaseInsensitive)
        || serverText.contains(QStringLiteral("row-level security"), Qt::CaseInsensitive))
        return QStringLiteral("A(z) „") + s.user
               + QStringLiteral("” belépés nem küldhet zárásokat a központba (nem egység-belépés).") + Crlf;
    return QStringLiteral("A központ nem fogadta el az egység nevét.") + Crlf + Crlf + serverText.trimmed() + Crlf;
}

QString lostText(const CentralSettings& s)
{
    return QStringLiteral("A kapcsolat a központi kiszolgálóval (") + s.host + u':' + QString::number(s.port)
           + QStringLiteral(") megszakadt.") + Crlf + Crlf
           + QStringLiteral("A félbemaradt zárás nem került be; a következő küldéskor megy el.") + Crlf;
}

// Counts steps of the plan, not only new files: two new closings, one changed and one gone from
// the venue make 4.
int countWaiting(const LocalScan& scan, const StoredClosings& stored) { return int(planSend(scan, stored).size()); }

} // namespace

SendResult sendToCentral(const DataRoot& root, const CentralSettings& settings, const SendHooks& hooks)
{
    SendResult result;
    // The default status NotConfigured goes back as it is, with finished left unset because finish
    // is not called.
    if (!settings.configured()) return result;
    // The same extras serve the scan and later readPayload, so both work from one reading of the
    // cash totals even if a line is appended meanwhile.
    const QHash<ClosingKey, Extras> extras = readExtras(root);
    const LocalScan scan = scanLocal(root, extras);
    result.unreadable = int(scan.unreadable.size());
    // finish copies result as it stands at the call, so the counters and waiting must be set
    // before it.
    auto finish = [&result](SendResult::Status status, const QString& problem = QString()) {
        result.status = status;
        result.problem = problem;
        result.finished = QDateTime::currentDateTime();
        return result;
    };
    // A missing or unreadable side file counts as an empty state, and then every scanned closing
    // is waiting.
    const auto offlineCount = [&] {
        return countWaiting(scan, storedFrom(readSentState(root).value_or(SentState())));
    };

    ConnectFailure failure;
    std::optional<Connection> connection = Connection::open(settings, &failure);
    if (!connection) {
        result.waiting = offlineCount();
        return finish(failure.kind == ConnectFailure::Unreachable ? SendResult::Offline : SendResult::Refused,
                      failure.message(settings));
    }
    StoreSession store(connection->db());
    const SchemaCheck schema = ensureSchema(connection->db());
    if (!schema.ready()) {
        result.waiting = offlineCount();
        // Asked once, so the status and the text cannot disagree: a check that failed because the
        // line broke is Offline, not a refusal.
        const bool alive = store.alive();
        return finish(alive ? SendResult::Refused : SendResult::Offline, alive ? schema.message() : lostText(settings));
    }
    QString error;
    if (!store.nameVenue(settings.venue, &error)) {
        result.waiting = offlineCount();
        return finish(SendResult::Refused, refusedVenueText(settings, error));
    }
    std::optional<StoredClosings> stored = store.storedClosings(&error);
    if (!stored) {
        result.waiting = offlineCount();
        return finish(store.alive() ? SendResult::Refused : SendResult::Offline,
                      QStringLiteral("A központ nem adta ki az egység zárásait.") + Crlf + Crlf + error + Crlf);
    }

    const QList<SendStep> steps = planSend(scan, *stored);
    // Starts from the server's list, not from the side file, so a stale side file is corrected by
    // any send that gets this far.
    SentState state = stateOf(*stored);
    // A year of closings goes in one go: the commits do not each wait for
    // the disk; the last one does, and takes the earlier ones with it.
    store.deferDurability();
    int failed = 0;
    QString firstProblem;
    SendResult::Status status = SendResult::Done;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Looked at only between steps, so a transaction under way is finished first. Steps
        // already committed stay.
        if (hooks.cancel && hooks.cancel->load()) {
            status = SendResult::Cancelled;
            break;
        }
        const SendStep& step = steps.at(i);
        // With three steps only i = 2 is durable.
        const bool durable = i + 1 == steps.size();
        bool ok = false;
        error.clear();
        if (step.kind == SendStep::MarkDeleted) {
            ok = store.markDeleted(step, durable, &error);
            if (ok) {
                state.remove(step.key);
                ++result.deleted;
            }
        } else if (const std::optional<ClosingPayload> payload = readPayload(root, step.key, extras.value(step.key))) {
            ok = store.storeClosing(step, *payload, durable, hooks.inTransaction, &error);
            if (ok) {
                // The fingerprint of what was really sent is noted, not the one in the plan.
                state.insert(step.key, payload->fingerprint);
                ++(step.kind == SendStep::Store ? result.stored : result.replaced);
            }
        } else {
            // Gone or changed since the scan: the next send sees it as it is then.
            ++result.unreadable;
            continue;
        }
        if (ok) continue;
        // One rejected closing does not stop the others. The question works here because the
        // failed transaction has been rolled back; inside it, PostgreSQL would reject even this
        // SELECT.
        if (!store.alive()) {
            status = SendResult::Offline;
            firstProblem = lostText(settings);
            break;
        }
        ++failed;
        // Only the first failure's text is kept, however many closings fail.
        if (firstProblem.isEmpty())
            firstProblem = QStringLiteral("A(z) ") + QString::number(step.key.year) + u'/' + step.key.fileName
                           + QStringLiteral(" zárás nem került a központba:") + Crlf + error.trimmed() + Crlf;
    }
    // Runs after a cancel too, since the closings committed before it have noted their months for
    // new sums.
    if (status != SendResult::Offline) {
        if (hooks.beforeRefresh) hooks.beforeRefresh();
        if (!store.refreshMonths(&error)) {
            // The closings are in; the months' sums are made at the next send
            // (the report sums a noted month from the records meanwhile).
            if (!store.alive()) {
                status = SendResult::Offline;
                firstProblem = lostText(settings);
            } else if (firstProblem.isEmpty()) {
                firstProblem = QStringLiteral("A központ havi összesítése nem frissült:") + Crlf + error.trimmed() + Crlf;
            }
        }
    }
    // Offline and Cancelled are kept even when some steps failed before them.
    if (status == SendResult::Done && failed > 0) status = SendResult::Incomplete;
    // Written after a broken connection as well, because the steps before the break are in the
    // store. A commit whose answer was lost counts as waiting until the next send reads the
    // server's list.
    writeSentState(root, state);
    result.waiting = countWaiting(scan, storedFrom(state));
    return finish(status, firstProblem);
}

int waitingOffline(const DataRoot& root, const CentralSettings& settings)
{
    if (!settings.configured()) return 0;
    const LocalScan scan = scanLocal(root, readExtras(root));
    return countWaiting(scan, storedFrom(readSentState(root).value_or(SentState())));
}

QString statusText(const SendResult& r)
{
    const QString waiting = QStringLiteral("%1 zárás vár küldésre").arg(r.waiting);
    switch (r.status) {
    case SendResult::NotConfigured: return {};
    case SendResult::Done:
        // Done can still leave something waiting: a file changed between the scan and its reading
        // is skipped without a failure, giving waiting = 1.
        return r.waiting == 0 ? QStringLiteral("Központ: minden zárás elküldve (%1)")
                                    .arg(r.finished.time().toString(QStringLiteral("HH:mm")))
                              : QStringLiteral("Központ: ") + waiting;
    case SendResult::Offline:
        return QStringLiteral("Központ nem érhető el") + (r.waiting > 0 ? QStringLiteral(" – ") + waiting : QString());
    case SendResult::Refused:
        return QStringLiteral("Központ: a küldés elutasítva") + (r.waiting > 0 ? QStringLiteral(" – ") + waiting : QString());
    case SendResult::Incomplete:
    case SendResult::Cancelled: return QStringLiteral("Központ: ") + waiting;
    }
    return {};
}

QString resultMessage(const SendResult& r)
{
    if (r.status == SendResult::NotConfigured)
        return QStringLiteral("Az egység nincs központhoz kapcsolva.") + Crlf + Crlf
               + QStringLiteral("A központ adatait a Beállítások „Központ” lapján lehet megadni.") + Crlf;
    QString text;
    // The up-to-date heading needs waiting to be 0 as well as Done, so it is not shown over a
    // skipped file.
    if (r.status == SendResult::Done && r.waiting == 0) text = QStringLiteral("A központ naprakész.") + Crlf + Crlf;
    else if (!r.problem.isEmpty()) text = r.problem + Crlf;
    text += QStringLiteral("Új zárás elküldve: %1").arg(r.stored) + Crlf;
    text += QStringLiteral("Módosított zárás elküldve: %1").arg(r.replaced) + Crlf;
    text += QStringLiteral("Törlésként jelölve: %1").arg(r.deleted) + Crlf;
    if (r.unreadable > 0) text += QStringLiteral("Nem olvasható zárásfájl (kimaradt): %1").arg(r.unreadable) + Crlf;
    if (r.waiting > 0) text += QStringLiteral("Küldésre vár: %1 zárás").arg(r.waiting) + Crlf;
    return text;
}

} // namespace pultavo::chain
