/*
 * Brings the central store's schema up to the version this program carries. migrations() reads the
 * numbered SQL files from the program's resources, storedVersion asks the server how far it has
 * come, and ensureSchema applies the files in between, each in its own transaction together with
 * its row in schema_version. A failure leaves the files committed before it in place, so a later
 * call goes on from there. The outcome is a SchemaCheck, which message() puts into words.
 */
#include "schema.h"

#include "connection.h"

#include "core/dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pultavo::chain {

namespace {

// One key for the lock that keeps two migrating programs apart.
constexpr qint64 MigrationLock = 0x50756c7461766f; // "Pultavo"

// Runs the text unprepared: a migration may hold several statements, which PostgreSQL does not
// take in one prepared statement.
bool run(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = queryError(q);
    return false;
}

// After a failed statement PostgreSQL refuses further work in the transaction until this ends it.
// It also gives back the migration lock.
bool rollback(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("ROLLBACK"));
}

} // namespace

QList<Migration> migrations()
{
    QList<Migration> out;
    // The three digits are the version: 007_x.sql gives 7. Their fixed width makes name order the
    // same as number order; without the zeros 10 would come before 2.
    static const QRegularExpression name(QStringLiteral("^(\\d{3})_[a-z0-9_]+\\.sql$"));
    const QDir dir(QStringLiteral(":/chain/sql"));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch()) continue;
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.append({m.captured(1).toInt(), file, QString::fromUtf8(f.readAll())});
    }
    return out;
}

int knownVersion()
{
    const QList<Migration> all = migrations();
    // The last is the highest, as the files are listed by name.
    return all.isEmpty() ? 0 : all.last().version;
}

int storedVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // to_regclass gives NULL for a missing table instead of an error, so a fresh store reads as
    // version 0 and -1 is left for a query that failed.
    if (!q.exec(QStringLiteral("SELECT to_regclass('pultavo.schema_version') IS NOT NULL")) || !q.next()) return -1;
    if (!q.value(0).toBool()) return 0;
    if (!q.exec(QStringLiteral("SELECT coalesce(max(version), 0) FROM pultavo.schema_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

SchemaCheck ensureSchema(QSqlDatabase& db)
{
    SchemaCheck check;
    const int known = knownVersion();
    check.version = storedVersion(db);
    if (check.version < 0) {
        check.status = SchemaCheck::Failed;
        return check;
    }
    // With 5 known, a store at 7 is left untouched, while one at 3 goes on to files 4 and 5.
    if (check.version > known) {
        check.status = SchemaCheck::TooNew;
        return check;
    }
    if (check.version == known) {
        check.status = SchemaCheck::Ready;
        return check;
    }
    for (const Migration& m : migrations()) {
        if (m.version <= check.version) continue;
        QString error;
        if (!run(db, QStringLiteral("BEGIN"), &error)) {
            check.serverText = error;
            return check;
        }
        // Under the lock the version is read again: another program may
        // have applied this file meanwhile.
        QSqlQuery lock(db);
        // The call waits while another program holds the lock. The lock belongs to the
        // transaction, so COMMIT or ROLLBACK frees it.
        lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        lock.addBindValue(MigrationLock);
        if (!lock.exec()) {
            check.serverText = queryError(lock);
            rollback(db);
            return check;
        }
        // Two programs may both have read 3 above. The second gets the lock once the first has
        // committed 4, reads 4 here and skips that file instead of running it twice.
        const int now = storedVersion(db);
        if (now >= m.version) {
            rollback(db);
            check.version = now;
            continue;
        }
        QSqlQuery record(db);
        // The chain stops at its first failure. The file's changes and its version row share the
        // transaction, so neither is kept without the other. On a store that has no schema_version
        // table yet, the file must create it before the insert.
        const bool applied = run(db, m.sql, &error)
                             && record.prepare(QStringLiteral(
                                 "INSERT INTO pultavo.schema_version (version, name) VALUES (?, ?)"))
                             && (record.addBindValue(m.version), record.addBindValue(m.name), record.exec())
                             && run(db, QStringLiteral("COMMIT"), &error);
        if (!applied) {
            // Only run() fills error, so an empty one means that the insert failed and its query
            // holds the words.
            if (error.isEmpty()) error = queryError(record);
            rollback(db);
            check.serverText = error;
            // A login without the rights to change the store.
            check.status = error.contains(QStringLiteral("permission denied"), Qt::CaseInsensitive)
                                   || error.contains(QStringLiteral("must be owner"), Qt::CaseInsensitive)
                               ? SchemaCheck::NotReady
                               : SchemaCheck::Failed;
            return check;
        }
        check.version = m.version;
        ++check.applied;
    }
    check.status = check.version == known ? SchemaCheck::Ready : SchemaCheck::Failed;
    return check;
}

QString SchemaCheck::message() const
{
    switch (status) {
    case Ready: return {};
    case NotReady:
        return QStringLiteral("A központi adatbázis még nincs előkészítve ehhez a programverzióhoz,") + Crlf
               + QStringLiteral("és ez a belépés nem módosíthatja.") + Crlf + Crlf
               + QStringLiteral("Indítsa el a tulajdonos a programot a központi belépésével (pultavo --kozpont),")
               + Crlf + QStringLiteral("az előkészíti; utána a küldés rendben lesz.") + Crlf;
    case TooNew:
        return QStringLiteral("A központi adatbázist a program egy újabb változata kezeli (%1. változat),")
                   .arg(version)
               + Crlf + QStringLiteral("ez a program csak a(z) %1. változatot ismeri.").arg(knownVersion()) + Crlf
               + Crlf + QStringLiteral("Frissítsd a programot ezen a gépen!") + Crlf;
    // Leaves the switch for the general text below, which adds what the server said.
    case Failed: break;
    }
    return QStringLiteral("A központi adatbázis ellenőrzése nem sikerült.") + Crlf + Crlf + serverText.trimmed() + Crlf;
}

} // namespace pultavo::chain
