/*
 * Asks the central store for a period's turnover, worker shortages and best-selling products and
 * gathers them into one report. loadReport opens a connection for the one call, checks the schema
 * and lets queryReport run its three statements in turn through run(), reusing a single query
 * object. A failed step ends the work, with problem filled and report left empty. The server does
 * the grouping and sums; the totals per venue and the Hungarian ordering are made here.
 */
#include "report.h"

#include "connection.h"
#include "schema.h"

#include "core/dialogs.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace pultavo::chain {

namespace {

// Money arrives as a whole number of raw units, which the ::bigint casts in the statements keep it
// to. A NULL becomes zero.
Currency raw(const QVariant& v) { return Currency::fromRaw(v.toLongLong()); }

// The closings of the period, live ones only: a month of 0 takes the year.
const QString PeriodWhere = QStringLiteral(" c.deleted_at IS NULL AND c.year = ? AND (? = 0 OR c.month = ?) ");

// Binds the period (year, month, month) `periods` times, then the number of
// best sellers when asked.
bool run(QSqlQuery& q, const QString& sql, const ReportFilter& f, QString* error, int periods = 1, bool top = false)
{
    // Has to be set before the query runs. Rows are read once, in order, so none need to be kept
    // for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error) *error = queryError(q);
        return false;
    }
    // March of 2024 binds 2024, 3, 3; the whole year binds 2024, 0, 0, where the test ? = 0 lets
    // through closings without a month too. The placeholders are positional, so the order must
    // follow the statement.
    for (int i = 0; i < periods; ++i) {
        q.addBindValue(f.year);
        q.addBindValue(f.month);
        q.addBindValue(f.month);
    }
    if (top) q.addBindValue(qMax(1, f.topProducts));
    if (q.exec()) return true;
    if (error) *error = queryError(q);
    return false;
}

QCollator hungarian()
{
    QCollator c(QLocale(QLocale::Hungarian, QLocale::Hungary));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "Bár 2" before "Bár 10".
    c.setNumericMode(true);
    return c;
}

} // namespace

std::optional<CentralReport> queryReport(QSqlDatabase& db, const ReportFilter& filter, QString* error)
{
    CentralReport report;
    report.filter = filter;
    // A closing whose login has no venue row is kept by the left join and shown under the login
    // itself. Grouping goes by this shown name, so two logins with one name share a row.
    const QString venueName = QStringLiteral("coalesce(v.name, c.venue)");
    const QString fromClosings =
        QStringLiteral(" FROM pultavo.closing c LEFT JOIN pultavo.venue v ON v.login = c.venue WHERE ") + PeriodWhere;

    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT ") + venueName
                 + QStringLiteral(", coalesce(c.month, 0), count(*), sum(c.napok), sum(c.sales)::bigint,"
                                  " sum(c.shortage)::bigint, sum(c.surplus)::bigint")
                 + fromClosings + QStringLiteral("GROUP BY 1, 2"),
             filter, error))
        return std::nullopt;
    // Holds positions counted from 1, so the 0 that operator[] gives a new name means not seen
    // yet. The first venue is appended and gets 1; its next month finds 1 and adds to venues[0].
    QHash<QString, int> venueIndex;
    while (q.next()) {
        const QString venue = q.value(0).toString();
        report.turnover.append({venue, q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), raw(q.value(4))});
        int& at = venueIndex[venue];
        if (at == 0) {
            report.venues.append({venue, 0, 0, Currency(), Currency(), Currency()});
            at = int(report.venues.size());
        }
        VenueTotals& t = report.venues[at - 1];
        t.closings += q.value(2).toInt();
        t.days += q.value(3).toInt();
        t.sales = t.sales + raw(q.value(4));
        t.shortage = t.shortage + raw(q.value(5));
        t.surplus = t.surplus + raw(q.value(6));
    }

    // Workers are told apart as the shift account does: without regard to case.
    if (!run(q,
             QStringLiteral("SELECT ") + venueName
                 + QStringLiteral(", min(c.dolgozo), count(*), sum(c.shortage)::bigint, sum(c.surplus)::bigint")
                 + fromClosings + QStringLiteral("GROUP BY 1, lower(c.dolgozo)"),
             filter, error))
        return std::nullopt;
    // The name shown is the min() of the spellings grouped together, so "Anna" and "ANNA" make one
    // row under one of the two.
    while (q.next())
        report.shortages.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), raw(q.value(3)),
                                 raw(q.value(4))});

    // The months' sums, but for a month a send left noted (cut short before
    // it summed it anew): that month is summed from its records here.
    if (!run(q,
             QStringLiteral(
                 "WITH sums AS ("
                 " SELECT p.venue, p.megnevezes, p.fogyas, p.ertek FROM pultavo.product_month p"
                 " WHERE p.year = ? AND (? = 0 OR p.month = ?) AND NOT EXISTS (SELECT 1 FROM pultavo.month_dirty d"
                 "  WHERE d.venue = p.venue AND d.year = p.year AND d.month = p.month)"
                 " UNION ALL"
                 " SELECT c.venue, l.megnevezes, l.fogyas, l.ertek FROM pultavo.month_dirty d"
                 " JOIN pultavo.closing c ON c.venue = d.venue AND c.year = d.year AND coalesce(c.month, 0) = d.month"
                 "  AND c.deleted_at IS NULL"
                 " JOIN pultavo.closing_line l ON l.closing_id = c.id"
                 " WHERE d.year = ? AND (? = 0 OR d.month = ?))"
                 " SELECT megnevezes, sum(fogyas)::bigint, sum(ertek)::bigint, count(DISTINCT venue) FROM sums"
                 " GROUP BY megnevezes ORDER BY 3 DESC, 2 DESC, 1 LIMIT ?"),
             filter, error, 2, true))
        return std::nullopt;
    // No month is counted twice: a venue's month in month_dirty is left out of the first half of
    // the statement, and the second half takes only such months. Each half binds the period once,
    // hence the 2. Rows stay in the server's order, by value, quantity, then name, since LIMIT was
    // applied to it.
    while (q.next())
        report.products.append({q.value(0).toString(), raw(q.value(1)), raw(q.value(2)), q.value(3).toInt()});

    const QCollator order = hungarian();
    std::sort(report.turnover.begin(), report.turnover.end(), [&](const VenueMonth& a, const VenueMonth& b) {
        const int c = order.compare(a.venue, b.venue);
        return c != 0 ? c < 0 : a.month < b.month;
    });
    // Sorted only after the loop above is done, since venueIndex holds positions in this list.
    std::sort(report.venues.begin(), report.venues.end(),
              [&](const VenueTotals& a, const VenueTotals& b) { return order.compare(a.venue, b.venue) < 0; });
    std::sort(report.shortages.begin(), report.shortages.end(), [&](const VenueWorker& a, const VenueWorker& b) {
        const int c = order.compare(a.venue, b.venue);
        return c != 0 ? c < 0 : order.compare(a.worker, b.worker) < 0;
    });
    return report;
}

ReportResult loadReport(const CentralSettings& settings, const ReportFilter& filter, int timeoutSeconds)
{
    ReportResult result;
    if (!settings.reachable()) {
        result.problem = QStringLiteral("A központ nincs beállítva.") + Crlf + Crlf
                         + QStringLiteral("A központ adatait a Beállítások „Központ” lapján lehet megadni.") + Crlf;
        return result;
    }
    ConnectFailure failure;
    std::optional<Connection> connection = Connection::open(settings, &failure, timeoutSeconds);
    if (!connection) {
        result.problem = failure.message(settings);
        return result;
    }
    const SchemaCheck schema = ensureSchema(connection->db());
    if (!schema.ready()) {
        result.problem = schema.message();
        return result;
    }
    QString error;
    // The query object inside queryReport is gone when it returns, before the connection closes at
    // the end of this function.
    result.report = queryReport(connection->db(), filter, &error);
    if (!result.report)
        result.problem = QStringLiteral("A központi kimutatás lekérdezése nem sikerült.") + Crlf + Crlf + error.trimmed() + Crlf;
    return result;
}

} // namespace pultavo::chain
