#pragma once
// The tests' PostgreSQL servers and chains. The server of the test run is
// started by the CTest fixture (scripts/pg-test-server.sh) and found through
// PULTAVO_PG_ENV; a test that must stop and start a server of its own runs
// the same script on a folder of its own. A TestChain is one test's chain:
// a database of its own, its owner (who applies the schema) and the venue
// and report logins the test asks for, all removed at the end.

#include "chain/centralsettings.h"
#include "support/chainfixture.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace pultavo::test {

struct PgServer {
    QString host;
    int port = 0;
    QString superUser;
    QString superPassword;
    QString caCertificate; // the CA that signed the server's certificate; empty: no TLS
};

// The fixture's server; nothing (the test then fails) when the fixture did not start one.
std::optional<PgServer> fixtureServer();

// A server of the test's own, in a temporary folder.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer(); // removes the server and its folder
    bool start(bool tls = false);
    bool stop();
    const PgServer& server() const { return server_; }

private:
    bool script(const QStringList& arguments);
    QTemporaryDir dir_;
    PgServer server_;
};

class TestChain {
public:
    // A new database on the server, its schema applied by its owner (or
    // not: a store not yet prepared).
    TestChain(const PgServer& server, const QString& name, bool applySchema = true);
    ~TestChain();
    TestChain(const TestChain&) = delete;
    TestChain& operator=(const TestChain&) = delete;

    bool ready() const { return ready_; }
    const QString& database() const { return database_; }
    // A login in pultavo_venue, with the venue's name in the chain.
    chain::CentralSettings venue(const QString& login, const QString& venueName);
    // A venue login, and the venue joined to the chain with it.
    chain::CentralSettings join(Venue& venue, const QString& login, const QString& venueName);
    // A login in pultavo_report.
    chain::CentralSettings reportLogin(const QString& login);
    // The owner of the database (who applied the schema).
    chain::CentralSettings owner() const { return owner_; }
    // The server's superuser on the database: sees and may do everything (tests' checks).
    QSqlDatabase& admin() { return admin_; }
    // Opens the superuser's connection anew (after the server was restarted).
    bool reconnect();
    // One value of a statement run as the superuser.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Runs a statement as the superuser; false on failure.
    bool exec(const QString& sql, const QVariantList& values = {});
    // The name a login gets in this chain (roles are the server's, not the database's).
    QString roleName(const QString& login) const;

private:
    chain::CentralSettings settingsFor(const QString& role, const QString& password) const;
    PgServer server_;
    QString database_;
    QString prefix_;
    QString connection_;
    QSqlDatabase admin_;
    QStringList roles_;
    chain::CentralSettings owner_;
    bool ready_ = false;
};

// A superuser connection to a database of the server (name unique to the caller).
QSqlDatabase superConnection(const PgServer& server, const QString& database, const QString& connectionName);

} // namespace pultavo::test
