#pragma once
// The central store's tables, kept as SQL files of this repository
// (chain/sql/NNN_name.sql, compiled in) and applied in order at the first
// connect of a login that may: each file in one transaction with its row in
// pultavo.schema_version, under a lock, so that two programs starting at
// once apply it once. A login that may not (a venue's) only checks that the
// store is at the version this program knows.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace pultavo::chain {

struct Migration {
    int version = 0;
    QString name;  // the file name
    QString sql;
};

// The migrations this program carries, in version order.
QList<Migration> migrations();
int knownVersion();

struct SchemaCheck {
    enum Status {
        Ready,       // at the known version (perhaps just brought there)
        NotReady,    // older, and this login may not bring it up to date
        TooNew,      // made by a newer program: nothing is written to it
        Failed,      // a statement failed
    } status = Failed;
    int version = 0;    // the store's version as found (0: none yet)
    int applied = 0;    // migrations applied now
    QString serverText; // the failing statement's error

    bool ready() const { return status == Ready; }
    QString message() const;
};

SchemaCheck ensureSchema(QSqlDatabase& db);

// The version the store is at; 0 when it has none yet, -1 when it cannot be read.
int storedVersion(QSqlDatabase& db);

} // namespace pultavo::chain
