#include "sending.h"

#include "localclosings.h"
#include "pgarray.h"
#include "schema.h"
#include "sendplan.h"
#include "sidefiles.h"

#include "core/dialogs.h"
#include "core/oledate.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pultavo::chain {

namespace {

template <typename T> QVariant null() { return QVariant(QMetaType::fromType<T>()); }

QString withoutNul(QString text) { return text.remove(QChar(u'\0')); }

QString timestampText(double oleDate)
{
    if (oleDate == 0) return {};
    const QDateTime t = oleDateToDateTime(oleDate);
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// A statement with its values bound in order; false, with the server's
// words in *error, when it fails.
class Statement {
public:
    Statement(QSqlDatabase& db, const QString& sql) : q_(db) { q_.setForwardOnly(true); ok_ = q_.prepare(sql); }
    Statement& operator<<(const QVariant& v)
    {
        q_.addBindValue(v);
        return *this;
    }
    bool exec(QString* error)
    {
        if (ok_ && q_.exec()) return true;
        if (error) *error = queryError(q_);
        return false;
    }
    QSqlQuery& query() { return q_; }

private:
    QSqlQuery q_;
    bool ok_ = false;
};

bool plain(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = queryError(q);
    return false;
}

bool connectionAlive(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

// The venue's name in the chain, set (or changed) for its login.
bool nameVenue(QSqlDatabase& db, const QString& venue, QString* error)
{
    Statement s(db, QStringLiteral("INSERT INTO pultavo.venue (name) VALUES (?) "
                                   "ON CONFLICT (login) DO UPDATE SET name = excluded.name "
                                   "WHERE venue.name IS DISTINCT FROM excluded.name"));
    s << withoutNul(venue.trimmed());
    return s.exec(error);
}

std::optional<StoredClosings> storedClosings(QSqlDatabase& db, QString* error)
{
    // Only the login's own rows, even for a login that could read more.
    Statement s(db, QStringLiteral("SELECT id, year, file_name, sha256, extras_sha256, deleted_at IS NOT NULL "
                                   "FROM pultavo.closing WHERE venue = current_user"));
    if (!s.exec(error)) return std::nullopt;
    StoredClosings out;
    QSqlQuery& q = s.query();
    while (q.next())
        out.insert({q.value(1).toInt(), q.value(2).toString()},
                   {q.value(0).toLongLong(), {q.value(3).toByteArray(), q.value(4).toByteArray()}, q.value(5).toBool()});
    return out;
}

bool insertLines(QSqlDatabase& db, qint64 id, const QList<ZarasRekord>& records, QString* error)
{
    ArrayLiteral rec, name, nyito, vetelezes, datum, osszesen, maradvany, fogyas, egysegar, ertek;
    name.reserve(records.size() * 34);
    for (int i = 0; i < records.size(); ++i) {
        const ZarasRekord& r = records.at(i);
        rec.add(i + 1);
        name.add(r.Megnevezes.trimmed());
        nyito.add(r.NyitoKeszlet.raw());
        vetelezes.add(r.Vetelezes.raw());
        const QString when = timestampText(r.VetelezesDatum);
        if (when.isEmpty()) datum.addNull();
        else datum.add(when);
        osszesen.add(r.Osszesen.raw());
        maradvany.add(r.Maradvany.raw());
        fogyas.add(r.Fogyas.raw());
        egysegar.add(r.Egysegar.raw());
        ertek.add(r.Ertek.raw());
    }
    Statement s(db, QStringLiteral(
                        "INSERT INTO pultavo.closing_line (closing_id, rec, megnevezes, nyito_keszlet, vetelezes, "
                        "vetelezes_datum, osszesen, maradvany, fogyas, egysegar, ertek) "
                        "SELECT ?, * FROM unnest(?::integer[], ?::text[], ?::bigint[], ?::bigint[], ?::timestamp[], "
                        "?::bigint[], ?::bigint[], ?::bigint[], ?::bigint[], ?::bigint[])"));
    s << id;
    for (const ArrayLiteral* a : {&rec, &name, &nyito, &vetelezes, &datum, &osszesen, &maradvany, &fogyas, &egysegar, &ertek})
        s << a->text();
    return s.exec(error);
}

bool insertHandedIn(QSqlDatabase& db, qint64 id, const QList<handedin::HandedInRecord>& records, QString* error)
{
    if (records.isEmpty()) return true;
    ArrayLiteral seq, worker, expected, handed, recorded;
    for (int i = 0; i < records.size(); ++i) {
        const handedin::HandedInRecord& r = records.at(i);
        seq.add(i + 1);
        worker.add(r.worker.trimmed());
        if (r.expected) expected.add(r.expected->raw());
        else expected.addNull();
        handed.add(r.handedIn);
        const QString when = timestampText(r.recorded);
        if (when.isEmpty()) recorded.addNull();
        else recorded.add(when);
    }
    Statement s(db, QStringLiteral("INSERT INTO pultavo.handed_in (closing_id, seq, dolgozo, expected, handed_in, recorded) "
                                   "SELECT ?, * FROM unnest(?::integer[], ?::text[], ?::bigint[], ?::bigint[], "
                                   "?::timestamp[])"));
    s << id << seq.text() << worker.text() << expected.text() << handed.text() << recorded.text();
    return s.exec(error);
}

bool countClosing(QSqlDatabase& db, qint64 id, int sign, QString* error)
{
    Statement s(db, QStringLiteral("SELECT pultavo.count_closing(?, ?)"));
    s << id << sign;
    return s.exec(error);
}

// Takes a stored closing out: its sums back out of the monthly sums when it
// was live, then the closing with everything of it.
bool removeStored(QSqlDatabase& db, const SendStep& step, QString* error)
{
    if (step.live && !countClosing(db, step.id, -1, error)) return false;
    Statement s(db, QStringLiteral("DELETE FROM pultavo.closing WHERE id = ? AND venue = current_user"));
    s << step.id;
    return s.exec(error);
}

std::optional<qint64> insertClosing(QSqlDatabase& db, const ClosingPayload& p, QString* error)
{
    Statement s(db, QStringLiteral(
                        "INSERT INTO pultavo.closing (year, file_name, sha256, extras_sha256, dolgozo, closing_date, "
                        "month, clock, napok, records, sales, shortage, surplus, expenses, revenues, invoices) "
                        "VALUES (?, ?, ?, ?, ?, ?::date, ?, ?::time, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
    s << p.key.year << p.key.fileName << p.fingerprint.sha256 << p.fingerprint.extras << withoutNul(p.worker)
      << (p.date ? QVariant(p.date->toString(Qt::ISODate)) : null<QString>())
      << (p.month && *p.month >= 1 && *p.month <= 12 ? QVariant(*p.month) : null<int>())
      << (p.clock ? QVariant(p.clock->toString(QStringLiteral("HH:mm"))) : null<QString>()) << p.napok
      << int(p.records.size()) << qint64(p.sales.raw()) << qint64(p.shortage.raw()) << qint64(p.surplus.raw());
    if (p.extras.cash)
        s << qint64(p.extras.cash->expenses) << qint64(p.extras.cash->revenues) << qint64(p.extras.cash->invoices);
    else
        s << null<qint64>() << null<qint64>() << null<qint64>();
    if (!s.exec(error) || !s.query().next()) return std::nullopt;
    return s.query().value(0).toLongLong();
}

// One closing, all or nothing.
bool storeClosing(QSqlDatabase& db, const SendStep& step, const ClosingPayload& p, bool durable,
                  const SendHooks& hooks, QString* error)
{
    if (!db.transaction()) {
        *error = db.lastError().databaseText();
        return false;
    }
    const bool done = [&] {
        if (durable && !plain(db, QStringLiteral("SET LOCAL synchronous_commit TO on"), error)) return false;
        if (step.kind == SendStep::Replace && !removeStored(db, step, error)) return false;
        const std::optional<qint64> id = insertClosing(db, p, error);
        if (!id) return false;
        if (hooks.inTransaction) hooks.inTransaction(step.key);
        return insertLines(db, *id, p.records, error) && insertHandedIn(db, *id, p.extras.handedIn, error)
               && countClosing(db, *id, 1, error);
    }();
    if (done && db.commit()) return true;
    if (done) *error = db.lastError().databaseText();
    db.rollback();
    return false;
}

bool markDeleted(QSqlDatabase& db, const SendStep& step, bool durable, QString* error)
{
    if (!db.transaction()) {
        *error = db.lastError().databaseText();
        return false;
    }
    const bool done = [&] {
        if (durable && !plain(db, QStringLiteral("SET LOCAL synchronous_commit TO on"), error)) return false;
        Statement s(db, QStringLiteral("UPDATE pultavo.closing SET deleted_at = now() "
                                       "WHERE id = ? AND venue = current_user AND deleted_at IS NULL RETURNING id"));
        s << step.id;
        if (!s.exec(error)) return false;
        return !s.query().next() || countClosing(db, step.id, -1, error);
    }();
    if (done && db.commit()) return true;
    if (done) *error = db.lastError().databaseText();
    db.rollback();
    return false;
}

SentState stateOf(const StoredClosings& stored)
{
    SentState state;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!it->deleted) state.insert(it.key(), it->fingerprint);
    return state;
}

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

int countWaiting(const LocalScan& scan, const StoredClosings& stored) { return int(planSend(scan, stored).size()); }

} // namespace

SendResult sendToCentral(const CentralSettings& settings, const SendHooks& hooks)
{
    SendResult result;
    if (!settings.configured()) return result;
    const QHash<ClosingKey, Extras> extras = readExtras();
    const LocalScan scan = scanLocal(extras);
    result.unreadable = int(scan.unreadable.size());
    auto finish = [&result](SendResult::Status status, const QString& problem = QString()) {
        result.status = status;
        result.problem = problem;
        result.finished = QDateTime::currentDateTime();
        return result;
    };
    const auto offlineCount = [&] {
        const std::optional<SentState> state = readSentState();
        return countWaiting(scan, storedFrom(state.value_or(SentState())));
    };

    ConnectFailure failure;
    std::optional<Connection> connection = Connection::open(settings, &failure);
    if (!connection) {
        result.waiting = offlineCount();
        return finish(failure.kind == ConnectFailure::Unreachable ? SendResult::Offline : SendResult::Refused,
                      failure.message(settings));
    }
    QSqlDatabase& db = connection->db();
    const SchemaCheck schema = ensureSchema(db);
    if (!schema.ready()) {
        result.waiting = offlineCount();
        return finish(connectionAlive(db) ? SendResult::Refused : SendResult::Offline,
                      connectionAlive(db) ? schema.message() : lostText(settings));
    }
    QString error;
    if (!nameVenue(db, settings.venue, &error)) {
        result.waiting = offlineCount();
        return finish(SendResult::Refused, refusedVenueText(settings, error));
    }
    std::optional<StoredClosings> stored = storedClosings(db, &error);
    if (!stored) {
        result.waiting = offlineCount();
        return finish(connectionAlive(db) ? SendResult::Refused : SendResult::Offline,
                      QStringLiteral("A központ nem adta ki az egység zárásait.") + Crlf + Crlf + error + Crlf);
    }

    const QList<SendStep> steps = planSend(scan, *stored);
    SentState state = stateOf(*stored);
    // A year of closings goes in one go: the commits do not each wait for
    // the disk; the last one does, and takes the earlier ones with it.
    plain(db, QStringLiteral("SET synchronous_commit TO off"), nullptr);
    int failed = 0;
    QString firstProblem;
    SendResult::Status status = SendResult::Done;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (hooks.cancel && hooks.cancel->load()) {
            status = SendResult::Cancelled;
            break;
        }
        const SendStep& step = steps.at(i);
        const bool durable = i + 1 == steps.size();
        bool ok = false;
        error.clear();
        if (step.kind == SendStep::MarkDeleted) {
            ok = markDeleted(db, step, durable, &error);
            if (ok) {
                state.remove(step.key);
                ++result.deleted;
            }
        } else if (const std::optional<ClosingPayload> payload = readPayload(step.key, extras.value(step.key))) {
            ok = storeClosing(db, step, *payload, durable, hooks, &error);
            if (ok) {
                state.insert(step.key, payload->fingerprint);
                ++(step.kind == SendStep::Store ? result.stored : result.replaced);
            }
        } else {
            // Gone or changed since the scan: the next send sees it as it is then.
            ++result.unreadable;
            continue;
        }
        if (ok) continue;
        if (!connectionAlive(db)) {
            status = SendResult::Offline;
            firstProblem = lostText(settings);
            break;
        }
        ++failed;
        if (firstProblem.isEmpty())
            firstProblem = QStringLiteral("A(z) ") + QString::number(step.key.year) + u'/' + step.key.fileName
                           + QStringLiteral(" zárás nem került a központba:") + Crlf + error.trimmed() + Crlf;
    }
    if (status == SendResult::Done && failed > 0) status = SendResult::Incomplete;
    writeSentState(state);
    result.waiting = countWaiting(scan, storedFrom(state));
    return finish(status, firstProblem);
}

int waitingOffline(const CentralSettings& settings)
{
    if (!settings.configured()) return 0;
    const LocalScan scan = scanLocal(readExtras());
    return countWaiting(scan, storedFrom(readSentState().value_or(SentState())));
}

QString statusText(const SendResult& r)
{
    const QString waiting = QStringLiteral("%1 zárás vár küldésre").arg(r.waiting);
    switch (r.status) {
    case SendResult::NotConfigured: return {};
    case SendResult::Done:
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
