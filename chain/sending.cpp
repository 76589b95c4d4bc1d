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

QString notVenueText(const CentralSettings& s)
{
    return QStringLiteral("A(z) „") + s.user
           + QStringLiteral("” belépés nem küldhet zárásokat a központba (nem egység-belépés).") + Crlf;
}

QString refusedVenueText(const CentralSettings& s, const QString& serverText)
{
    if (serverText.contains(QStringLiteral("venue_name_key")) || serverText.contains(QStringLiteral("duplicate key")))
        return QStringLiteral("Az egység neve („") + s.venue.trimmed()
               + QStringLiteral("”) a központban már egy másik egységé.") + Crlf
               + QStringLiteral("Adj más nevet a Beállítások „Központ” lapján!") + Crlf;
    if (serverText.contains(QStringLiteral("permission denied"), Qt::CaseInsensitive)
        || serverText.contains(QStringLiteral("row-level security"), Qt::CaseInsensitive))
        return notVenueText(s);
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

// A step whose transaction committed, with what it stored.
struct Applied {
    SendStep step;
    Fingerprint fingerprint;
};

// What the store holds of the venue after a send whose last commits may not
// have reached its disk (the connection broke, or the months' sums failed):
// its list read again, on a new connection when the old one is gone; when
// it cannot be read, what the durable commits made sure of.
SentState heldAfterFailure(const CentralSettings& settings, StoreSession& store, const SentState& durable)
{
    QString error;
    if (store.alive())
        if (const std::optional<StoredClosings> stored = store.storedClosings(&error)) return stateOf(*stored);
    std::optional<Connection> again = Connection::open(settings, nullptr, 2);
    if (!again) return durable;
    StoreSession fresh(again->db());
    const std::optional<StoredClosings> stored = fresh.storedClosings(&error);
    return stored ? stateOf(*stored) : durable;
}

// The steps of the send the store holds the effect of, counted into the result.
void countHeld(const QList<Applied>& applied, const SentState& held, SendResult& result)
{
    for (const Applied& a : applied) {
        if (a.step.kind == SendStep::MarkDeleted) {
            if (!held.contains(a.step.key)) ++result.deleted;
        } else if (held.value(a.step.key) == a.fingerprint) {
            ++(a.step.kind == SendStep::Store ? result.stored : result.replaced);
        }
    }
}

// What carrying out a send's steps came to.
struct Outcome {
    SendResult::Status status = SendResult::Done;
    QString problem;        // the first one, for the message
    int unreadable = 0;     // closings gone or changed since the scan
    QList<Applied> applied;
    SentState state;        // the store as the committed steps left it
    SentState durable;      // as of the last commit that waited for the disk
    bool pending = false;   // commits since then
};

QString failedStepText(const SendStep& step, const QString& error)
{
    return QStringLiteral("A(z) ") + QString::number(step.key.year) + u'/' + step.key.fileName
           + QStringLiteral(" zárás nem került a központba:") + Crlf + error.trimmed() + Crlf;
}

// Each closing in a transaction of its own, then the months' sums made anew.
Outcome carryOut(const DataRoot& root, const QHash<ClosingKey, Extras>& extras, StoreSession& store,
                 const QList<SendStep>& steps, const SentState& before, const CentralSettings& settings,
                 const SendHooks& hooks)
{
    Outcome out;
    out.state = out.durable = before;
    // A year of closings goes in one go: the commits do not each wait for
    // the disk; the last one does, and takes the earlier ones with it.
    store.deferDurability();
    int failed = 0;
    QString error;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (hooks.cancel && hooks.cancel->load()) {
            out.status = SendResult::Cancelled;
            break;
        }
        const SendStep& step = steps.at(i);
        const bool durable = i + 1 == steps.size();
        bool ok = false;
        error.clear();
        Fingerprint fingerprint;
        if (step.kind == SendStep::MarkDeleted) {
            ok = store.markDeleted(step, durable, &error);
            if (ok) out.state.remove(step.key);
        } else if (const std::optional<ClosingPayload> payload = readPayload(root, step.key, extras.value(step.key))) {
            ok = store.storeClosing(step, *payload, durable, hooks.inTransaction, &error);
            fingerprint = payload->fingerprint;
            if (ok) out.state.insert(step.key, fingerprint);
        } else {
            // Gone or changed since the scan: the next send sees it as it is then.
            ++out.unreadable;
            continue;
        }
        if (ok) {
            out.applied.append({step, fingerprint});
            out.pending = !durable;
            if (durable) out.durable = out.state;
            continue;
        }
        if (!store.alive()) {
            out.status = SendResult::Offline;
            out.problem = lostText(settings);
            return out;
        }
        ++failed;
        if (out.problem.isEmpty()) out.problem = failedStepText(step, error);
    }
    if (hooks.beforeRefresh) hooks.beforeRefresh();
    if (store.refreshMonths(&error)) {
        out.pending = false; // a durable commit: it takes every earlier one with it
    } else if (!store.alive()) {
        // The closings are in; the months' sums are made at the next send
        // (the report sums a noted month from the records meanwhile).
        out.status = SendResult::Offline;
        out.problem = lostText(settings);
        return out;
    } else if (out.problem.isEmpty()) {
        out.problem = QStringLiteral("A központ havi összesítése nem frissült:") + Crlf + error.trimmed() + Crlf;
    }
    if (out.status == SendResult::Done && failed > 0) out.status = SendResult::Incomplete;
    return out;
}

QString sideFileText(const FileError& error)
{
    return QStringLiteral("A központba küldés elmaradt: az egység egy fájlja nem olvasható.") + Crlf + Crlf
           + error.text() + Crlf + Crlf
           + QStringLiteral("A zárások itt megmaradnak, és a fájl javítása után mennek el.") + Crlf;
}

} // namespace

SendResult sendToCentral(const DataRoot& root, const CentralSettings& settings, const SendHooks& hooks)
{
    SendResult result;
    if (!settings.configured()) return result;
    auto finish = [&result](SendResult::Status status, const QString& problem = QString()) {
        result.status = status;
        result.problem = problem;
        result.finished = QDateTime::currentDateTime();
        return result;
    };
    if (const FileStatus narrowed = narrowPasswordFile(root); !narrowed)
        return finish(SendResult::LocalError, exposedPasswordText(root, narrowed.error()));
    // Without its side files a closing would go with the wrong cash totals
    // and replace a sound one in the store.
    const FileResult<QHash<ClosingKey, Extras>> extras = readExtras(root);
    if (!extras) return finish(SendResult::LocalError, sideFileText(extras.error()));
    const LocalScan scan = scanLocal(root, *extras);
    result.unreadable = int(scan.unreadable.size());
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
        const bool alive = store.alive();
        return finish(alive ? SendResult::Refused : SendResult::Offline, alive ? schema.message() : lostText(settings));
    }
    QString error;
    if (!store.isVenueLogin()) {
        result.waiting = offlineCount();
        const bool alive = store.alive();
        return finish(alive ? SendResult::Refused : SendResult::Offline, alive ? notVenueText(settings) : lostText(settings));
    }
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

    const Outcome out = carryOut(root, *extras, store, planSend(scan, *stored), stateOf(*stored), settings, hooks);
    result.unreadable += out.unreadable;
    // Only what the store holds is told as sent, and counted as no longer waiting.
    const SentState held = out.pending ? heldAfterFailure(settings, store, out.durable) : out.state;
    countHeld(out.applied, held, result);
    result.held = int(held.size());
    writeSentState(root, held);
    result.waiting = countWaiting(scan, storedFrom(held));
    return finish(out.status, out.problem);
}

bool allSent(const SendResult& r) { return r.status == SendResult::Done && r.waiting == 0 && r.unreadable == 0; }

int waitingOffline(const DataRoot& root, const CentralSettings& settings)
{
    if (!settings.configured()) return 0;
    const FileResult<QHash<ClosingKey, Extras>> extras = readExtras(root);
    const LocalScan scan = scanLocal(root, extras.value_or({}));
    return countWaiting(scan, storedFrom(readSentState(root).value_or(SentState())));
}

QString statusText(const SendResult& r)
{
    const QString waiting = QStringLiteral("%1 zárás vár küldésre").arg(r.waiting);
    // A closing file the send could not read is never told as sent.
    const QString unreadable =
        r.unreadable > 0 ? QStringLiteral("%1 zárásfájl nem olvasható, nem ment el").arg(r.unreadable) : QString();
    const auto along = [&](QString text, const QString& more) {
        return more.isEmpty() ? text : text + QStringLiteral(" – ") + more;
    };
    const QString backlog = r.waiting > 0 ? waiting : QString();
    switch (r.status) {
    case SendResult::NotConfigured: return {};
    case SendResult::Done:
        if (allSent(r))
            return QStringLiteral("Központ: minden zárás elküldve (%1)")
                .arg(r.finished.time().toString(QStringLiteral("HH:mm")));
        if (r.waiting == 0)
            return QStringLiteral("Központ: %1 zárás a központban – ").arg(r.held) + unreadable;
        return along(QStringLiteral("Központ: ") + waiting, unreadable);
    case SendResult::Offline: return along(along(QStringLiteral("Központ nem érhető el"), backlog), unreadable);
    case SendResult::Refused: return along(along(QStringLiteral("Központ: a küldés elutasítva"), backlog), unreadable);
    case SendResult::LocalError: return QStringLiteral("Központ: a küldés elmaradt");
    case SendResult::Incomplete:
    case SendResult::Cancelled: return along(QStringLiteral("Központ: ") + waiting, unreadable);
    }
    return {};
}

QString resultMessage(const SendResult& r)
{
    if (r.status == SendResult::NotConfigured)
        return QStringLiteral("Az egység nincs központhoz kapcsolva.") + Crlf + Crlf
               + QStringLiteral("A központ adatait a Beállítások „Központ” lapján lehet megadni.") + Crlf;
    QString text;
    if (allSent(r)) text = QStringLiteral("A központ naprakész.") + Crlf + Crlf;
    else if (!r.problem.isEmpty()) text = r.problem + Crlf;
    text += QStringLiteral("Új zárás elküldve: %1").arg(r.stored) + Crlf;
    text += QStringLiteral("Módosított zárás elküldve: %1").arg(r.replaced) + Crlf;
    text += QStringLiteral("Törlésként jelölve: %1").arg(r.deleted) + Crlf;
    if (r.unreadable > 0) text += QStringLiteral("Nem olvasható zárásfájl (kimaradt): %1").arg(r.unreadable) + Crlf;
    if (r.waiting > 0) text += QStringLiteral("Küldésre vár: %1 zárás").arg(r.waiting) + Crlf;
    return text;
}

} // namespace pultavo::chain
