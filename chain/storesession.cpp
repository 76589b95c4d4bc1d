/*
 * Sends a venue's closings to PostgreSQL over one borrowed connection. Statements with values go
 * through `run`, which takes them from the cache of prepared queries; `inTransaction` wraps
 * whatever must succeed or fail as a whole. Storing or marking a closing also notes its month in
 * the same transaction, so `refreshMonths` belongs after them. Rows are picked by `session_user`,
 * so a login changes its own closings alone.
 */
#include "storesession.h"

#include "connection.h"
#include "pgarray.h"

#include "core/oledate.h"

#include <QSqlError>
#include <QVariant>

namespace pultavo::chain {

namespace {

// A null that keeps its type, bound where a closing lacks a value, so that the column holds NULL
// and not a 0 or an empty text.
template <typename T> QVariant null() { return QVariant(QMetaType::fromType<T>()); }

// PostgreSQL text cannot hold a zero character; one left in a name would fail the whole statement.
QString withoutNul(QString text) { return text.remove(QChar(u'\0')); }

QString timestampText(double oleDate)
{
    // Zero means no date was given; converted, it would pass for 1899-12-30, day zero of OLE
    // dates. Callers turn the empty text into NULL.
    if (oleDate == 0) return {};
    const QDateTime t = oleDateToDateTime(oleDate);
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// The month of the monthly product sums a closing counts in: 0 when its
// name tells none.
int sumMonth(const std::optional<int>& month) { return month && *month >= 1 && *month <= 12 ? *month : 0; }

// The placeholders are filled by position from `closingValues`, so a column added here needs its
// value at the same place there. The returned id ties the records to this row.
const QString InsertClosing = QStringLiteral(
    "INSERT INTO pultavo.closing (year, file_name, sha256, extras_sha256, dolgozo, closing_date, month, clock, napok, "
    "records, sales, shortage, surplus, expenses, revenues, invoices) "
    "VALUES (?, ?, ?, ?, ?, ?::date, ?, ?::time, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
// One statement stores all the records: `unnest` sets the ten arrays side by side and makes a row
// of each index. A shorter array would be padded with NULLs at its end, so every array must get
// one element per record.
const QString InsertLines = QStringLiteral(
    "INSERT INTO pultavo.closing_line (closing_id, rec, megnevezes, nyito_keszlet, vetelezes, vetelezes_datum, "
    "osszesen, maradvany, fogyas, egysegar, ertek) "
    "SELECT ?, * FROM unnest(?::integer[], ?::text[], ?::bigint[], ?::bigint[], ?::timestamp[], ?::bigint[], "
    "?::bigint[], ?::bigint[], ?::bigint[], ?::bigint[])");
const QString InsertHandedIn = QStringLiteral(
    "INSERT INTO pultavo.handed_in (closing_id, seq, dolgozo, expected, handed_in, recorded) "
    "SELECT ?, * FROM unnest(?::integer[], ?::text[], ?::bigint[], ?::bigint[], ?::timestamp[])");

// The records of a closing as the arrays of one insert.
QVariantList lineArrays(qint64 id, const QList<ZarasRekord>& records)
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
        // The NULL has to be added, not skipped: a missing element would move every later date up
        // to the record before it.
        if (when.isEmpty()) datum.addNull();
        else datum.add(when);
        osszesen.add(r.Osszesen.raw());
        maradvany.add(r.Maradvany.raw());
        fogyas.add(r.Fogyas.raw());
        egysegar.add(r.Egysegar.raw());
        ertek.add(r.Ertek.raw());
    }
    QVariantList values{id};
    // The order of the arrays is that of the `unnest` arguments in `InsertLines`; several share a
    // type, so a swap would be stored without an error.
    for (const ArrayLiteral* a : {&rec, &name, &nyito, &vetelezes, &datum, &osszesen, &maradvany, &fogyas, &egysegar, &ertek})
        values.append(a->text());
    return values;
}

QVariantList handedInArrays(qint64 id, const QList<closing::HandedInRecord>& records)
{
    ArrayLiteral seq, worker, expected, handed, recorded;
    for (int i = 0; i < records.size(); ++i) {
        const closing::HandedInRecord& r = records.at(i);
        seq.add(i + 1);
        worker.add(r.worker.trimmed());
        // A missing expected sum stays NULL, to be told apart from an expected sum of 0.
        if (r.expected) expected.add(r.expected->raw());
        else expected.addNull();
        handed.add(r.handedIn);
        const QString when = timestampText(r.recorded);
        if (when.isEmpty()) recorded.addNull();
        else recorded.add(when);
    }
    return {id, seq.text(), worker.text(), expected.text(), handed.text(), recorded.text()};
}

QVariantList closingValues(const ClosingPayload& p)
{
    // Same order as the columns of `InsertClosing`. A month outside 1 to 12, say 13, becomes 0 in
    // `sumMonth` and is stored as NULL; `markDeleted` reads that NULL back as 0, so both note the
    // same month.
    QVariantList v{p.key.year,
                   p.key.fileName,
                   p.fingerprint.sha256,
                   p.fingerprint.extras,
                   withoutNul(p.worker),
                   p.date ? QVariant(p.date->toString(Qt::ISODate)) : null<QString>(),
                   sumMonth(p.month) > 0 ? QVariant(sumMonth(p.month)) : null<int>(),
                   p.clock ? QVariant(p.clock->toString(QStringLiteral("HH:mm"))) : null<QString>(),
                   p.napok,
                   int(p.records.size()),
                   qint64(p.sales.raw()),
                   qint64(p.shortage.raw()),
                   qint64(p.surplus.raw())};
    if (p.extras.cash)
        v << qint64(p.extras.cash->expenses) << qint64(p.extras.cash->revenues) << qint64(p.extras.cash->invoices);
    else
        v << null<qint64>() << null<qint64>() << null<qint64>();
    return v;
}

} // namespace

// The SQL text itself is the key of the cache. A statement that failed to prepare is not kept, so
// the next call tries it again. The session owns the query; callers must not delete it.
QSqlQuery* StoreSession::statement(const QString& sql, QString* error)
{
    if (const auto found = prepared_.constFind(sql); found != prepared_.cend()) return found->get();
    auto q = std::make_shared<QSqlQuery>(db_);
    // Must be set before the query is prepared. Rows can then be read only onwards with `next()`,
    // which is how each result here is read.
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (error) *error = queryError(*q);
        return nullptr;
    }
    prepared_.insert(sql, q);
    return q.get();
}

// Binds by position. The query handed out in `result` is the cached one, so its rows must be read
// before the same SQL runs again.
bool StoreSession::run(const QString& sql, const QVariantList& values, QString* error, QSqlQuery** result)
{
    QSqlQuery* q = statement(sql, error);
    if (!q) return false;
    for (int i = 0; i < values.size(); ++i) q->bindValue(i, values.at(i));
    if (!q->exec()) {
        if (error) *error = queryError(*q);
        return false;
    }
    if (result) *result = q;
    return true;
}

// For statements without values, run once and not kept in the cache.
bool StoreSession::plain(const QString& sql, QString* error)
{
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    if (error) *error = queryError(q);
    return false;
}

bool StoreSession::alive()
{
    QSqlQuery q(db_);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

// A failure is ignored on purpose: commits then merely go on waiting for the disk, which is slower
// but loses nothing.
void StoreSession::deferDurability() { plain(QStringLiteral("SET synchronous_commit TO off"), nullptr); }

// Commits only when `work` returns true, otherwise rolls back. `error` must not be null here,
// unlike in `run` and `plain`.
bool StoreSession::inTransaction(bool durable, const std::function<bool()>& work, QString* error)
{
    if (!db_.transaction()) {
        *error = db_.lastError().databaseText();
        return false;
    }
    // `SET LOCAL` ends with the transaction, so the session falls back to its deferred commits
    // afterwards.
    const bool done = (!durable || plain(QStringLiteral("SET LOCAL synchronous_commit TO on"), error)) && work();
    if (done && db_.commit()) return true;
    // Read before the rollback, which could replace the connection's last error. When `work`
    // failed, the error it reported is left as it is.
    if (done) *error = db_.lastError().databaseText();
    db_.rollback();
    return false;
}

// Any failure of the query counts as no, so a login that could not be checked is not taken for a
// venue's.
bool StoreSession::isVenueLogin()
{
    QSqlQuery q(db_);
    return q.exec(QStringLiteral("SELECT pg_has_role(session_user, 'pultavo_venue', 'MEMBER')")) && q.next()
           && q.value(0).toBool();
}

bool StoreSession::nameVenue(const QString& venue, QString* error)
{
    // The conflict is on the login, so a login keeps one row however often its name changes. The
    // WHERE spares a write when the name is the same.
    return run(QStringLiteral("INSERT INTO pultavo.venue (name) VALUES (?) "
                              "ON CONFLICT (login) DO UPDATE SET name = excluded.name "
                              "WHERE venue.name IS DISTINCT FROM excluded.name"),
               {withoutNul(venue.trimmed())}, error);
}

std::optional<StoredClosings> StoreSession::storedClosings(QString* error)
{
    // Only the login's own rows, even for a login that could read more.
    QSqlQuery* q = nullptr;
    // A failed query gives nothing rather than an empty list, which would look like a venue with
    // no closing stored.
    if (!run(QStringLiteral("SELECT id, year, file_name, sha256, extras_sha256, deleted_at IS NOT NULL "
                            "FROM pultavo.closing WHERE venue = session_user"),
             {}, error, &q))
        return std::nullopt;
    StoredClosings out;
    while (q->next())
        out.insert({q->value(1).toInt(), q->value(2).toString()},
                   {q->value(0).toLongLong(), {q->value(3).toByteArray(), q->value(4).toByteArray()}, q->value(5).toBool()});
    return out;
}

bool StoreSession::noteMonth(int year, int month, QString* error)
{
    // Noting a month twice is harmless. Month 0 stands for closings whose month is not known.
    return run(QStringLiteral("INSERT INTO pultavo.month_dirty (year, month) VALUES (?, ?) ON CONFLICT DO NOTHING"),
               {year, month}, error);
}

bool StoreSession::storeClosing(const SendStep& step, const ClosingPayload& p, bool durable,
                                const std::function<void(const ClosingKey&)>& hook, QString* error)
{
    return inTransaction(durable, [&] {
        // The old row goes before the new one is inserted. If anything later fails, the rollback
        // brings it back, so a failed replacement leaves the stored closing in place.
        if (step.kind == SendStep::Replace
            && !run(QStringLiteral("DELETE FROM pultavo.closing WHERE id = ? AND venue = session_user"), {step.id}, error))
            return false;
        QSqlQuery* inserted = nullptr;
        if (!run(InsertClosing, closingValues(p), error, &inserted) || !inserted->next()) return false;
        const qint64 id = inserted->value(0).toLongLong();
        // The hook runs with the transaction still open: the row is not committed yet and can
        // still be rolled back.
        if (hook) hook(step.key);
        // The first failure stops the chain and undoes the closing's row as well. The month is
        // noted in this transaction, so it is never noted for a closing that was not stored.
        return run(InsertLines, lineArrays(id, p.records), error)
               && (p.extras.handedIn.isEmpty() || run(InsertHandedIn, handedInArrays(id, p.extras.handedIn), error))
               && noteMonth(p.key.year, sumMonth(p.month), error);
    }, error);
}

bool StoreSession::markDeleted(const SendStep& step, bool durable, QString* error)
{
    return inTransaction(durable, [&] {
        QSqlQuery* marked = nullptr;
        // The row stays, with only its time of deletion set. Year and month come back from the row
        // itself, since the sums must be remade for the month it was stored under.
        if (!run(QStringLiteral("UPDATE pultavo.closing SET deleted_at = now() "
                                "WHERE id = ? AND venue = session_user AND deleted_at IS NULL "
                                "RETURNING year, coalesce(month, 0)"),
                 {step.id}, error, &marked))
            return false;
        if (!marked->next()) return true; // marked meanwhile
        const int year = marked->value(0).toInt(), month = marked->value(1).toInt();
        return noteMonth(year, month, error);
    }, error);
}

bool StoreSession::refreshMonths(QString* error)
{
    // Durable whatever `deferDurability` set for the session.
    return inTransaction(true, [&] { return plain(QStringLiteral("SELECT pultavo.refresh_months()"), error); }, error);
}

} // namespace pultavo::chain
