/*
 * Gives tests a PostgreSQL server and puts databases and roles of their own on it through a
 * superuser connection. The server's address comes from a KEY=value file, read in the same way for
 * the shared fixture and for a private server. A TestChain first works on the server's postgres
 * database to create an owner and a database, then keeps one superuser connection to the new
 * database for exec and scalar. Logins made later are noted in roles_, and the destructor drops
 * the database before those roles.
 */
#include "pgserver.h"

#include "chain/connection.h"
#include "chain/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pultavo::test {

namespace {

// Takes four keys and skips other lines. A line is split at its first "=", so "PGUSER=a=b" gives
// the value "a=b"; trimming also drops a carriage return.
std::optional<PgServer> readEnvFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    PgServer s;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1).trimmed();
        if (key == "PGHOST") s.host = QString::fromUtf8(value);
        else if (key == "PGPORT") s.port = value.toInt();
        else if (key == "PGUSER") s.superUser = QString::fromUtf8(value);
        else if (key == "PGPASSWORD") s.superPassword = QString::fromUtf8(value);
    }
    // toInt gives 0 for text that is no number, so an unreadable port counts as missing. User and
    // password are not checked here.
    if (s.host.isEmpty() || s.port == 0) return std::nullopt;
    const QString ca = QFileInfo(path).dir().filePath(QStringLiteral("ca.crt"));
    if (QFileInfo::exists(ca)) s.caCertificate = ca;
    return s;
}

// 12 random bytes become 24 digits of 0-9 and a-f, which can stand between single quotes in SQL
// without escaping.
QString randomHex()
{
    QByteArray bytes(12, Qt::Uninitialized);
    for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// Keeps two chains of the same name in one process apart; the process id in the prefix does so
// between test programs running side by side.
int counter = 0;

} // namespace

std::optional<PgServer> fixtureServer()
{
    const QString path = qEnvironmentVariable("PULTAVO_PG_ENV");
    if (path.isEmpty()) return std::nullopt;
    return readEnvFile(path);
}

// Returns the connection even when it did not open, with a warning only, so the caller has to look
// at isOpen(). A name already in use would replace the earlier connection of that name.
QSqlDatabase superConnection(const PgServer& server, const QString& database, const QString& name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(database);
    db.setUserName(server.superUser);
    db.setPassword(server.superPassword);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open()) qWarning("superuser connection failed: %s", qPrintable(db.lastError().text()));
    return db;
}

PrivateServer::PrivateServer() = default;

// Runs before dir_ is destroyed, so the folder is still there for the script. It also runs when
// start() failed or was never called.
PrivateServer::~PrivateServer() { script({QStringLiteral("remove"), dir_.path() + QStringLiteral("/pg")}); }

bool PrivateServer::script(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(PULTAVO_PG_SCRIPT), arguments);
    // Waits up to 300000 ms, five minutes. A script that cannot be started, crashes, runs over the
    // time or exits with another code than 0 gives false.
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivateServer::start(bool tls)
{
    QStringList args{QStringLiteral("start"), dir_.path() + QStringLiteral("/pg")};
    if (tls) args.append(QStringLiteral("tls"));
    if (!script(args)) return false;
    // The address is read again at each start, and server_ changes only once the file was read in
    // full; after a failed start it still holds the earlier values.
    const std::optional<PgServer> s = readEnvFile(dir_.path() + QStringLiteral("/pg/server.env"));
    if (!s) return false;
    server_ = *s;
    return true;
}

bool PrivateServer::stop() { return script({QStringLiteral("stop"), dir_.path() + QStringLiteral("/pg")}); }

// In process 4200 the first chain, named "sync", gets the prefix "t4200_1_sync_", the database
// "t4200_1_sync_db" and the owner "t4200_1_sync_owner". The name must be lower case: PostgreSQL
// folds unquoted names in the statements, while the connections use them as written.
TestChain::TestChain(const PgServer& server, const QString& name, bool applySchema) : server_(server)
{
    prefix_ = QStringLiteral("t%1_%2_%3_").arg(QCoreApplication::applicationPid()).arg(++counter).arg(name);
    database_ = prefix_ + QStringLiteral("db");
    connection_ = prefix_ + QStringLiteral("admin");
    {
        // The block ends the life of this handle and of the query before removeDatabase below; Qt
        // warns about a connection still in use otherwise.
        QSqlDatabase postgres = superConnection(server_, QStringLiteral("postgres"), connection_ + QStringLiteral("_setup"));
        const QString ownerRole = roleName(QStringLiteral("owner"));
        const QString password = randomHex();
        QSqlQuery q(postgres);
        // Names and passwords made here of letters, digits and "_": no
        // quoting needed in these statements of the tests' own.
        // The chain's groups are the server's: made here as well, for a
        // store whose schema the test leaves to be applied.
        for (const char* group : {"pultavo_venue", "pultavo_report"})
            q.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 NOLOGIN; EXCEPTION WHEN duplicate_object OR "
                                  "unique_violation THEN NULL; END $$")
                       .arg(QLatin1String(group)));
        // The database is tried only when its owner exists. The superuser creates it but the role
        // owns it, so the schema can be applied without superuser rights.
        const bool made =
            q.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'").arg(ownerRole, password))
            && q.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database_, ownerRole));
        if (!made) qWarning("chain setup failed: %s", qPrintable(q.lastError().text()));
        // Noted even when the creation failed: the teardown uses IF EXISTS.
        roles_.append(ownerRole);
        owner_ = settingsFor(ownerRole, password);
        postgres.close();
    }
    QSqlDatabase::removeDatabase(connection_ + QStringLiteral("_setup"));
    admin_ = superConnection(server_, database_, connection_);
    // Without the schema, ready means only that the superuser reached the new database.
    if (!applySchema) {
        ready_ = admin_.isOpen();
        return;
    }
    chain::ConnectFailure failure;
    // The schema is applied as the owner, not over admin_, so that what it creates belongs to the
    // owner's role. If this login fails, ready_ stays false.
    std::optional<chain::Connection> c = chain::Connection::open(owner_, &failure);
    if (!c) {
        qWarning("owner connection failed: %s", qPrintable(failure.serverText));
        return;
    }
    const chain::SchemaCheck schema = chain::ensureSchema(c->db());
    if (!schema.ready()) qWarning("schema: %s", qPrintable(schema.message()));
    ready_ = schema.ready() && admin_.isOpen();
}

// Uses the host and port copied at construction, so the restarted server must be back at the same
// address. Closing first clears the state of the broken connection.
bool TestChain::reconnect()
{
    admin_.close();
    return admin_.open();
}

TestChain::~TestChain()
{
    admin_.close();
    // The member is a handle to the named connection too; it must let go before the name is
    // removed.
    admin_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    const QString name = connection_ + QStringLiteral("_teardown");
    {
        QSqlDatabase postgres = superConnection(server_, QStringLiteral("postgres"), name);
        QSqlQuery q(postgres);
        // FORCE ends sessions still open on the database, such as a venue's; PostgreSQL refuses to
        // drop a database in use otherwise.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
        // Comes after the database, since a role that owns objects or holds rights in it cannot be
        // dropped.
        for (const QString& role : roles_) q.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        postgres.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString TestChain::roleName(const QString& login) const { return prefix_ + login; }

// The role name stands in as the venue's name; venue() overwrites it with the one the test gave.
chain::CentralSettings TestChain::settingsFor(const QString& role, const QString& password) const
{
    chain::CentralSettings s;
    s.host = server_.host;
    s.port = server_.port;
    s.database = database_;
    s.user = role;
    s.password = password;
    s.venue = role;
    return s;
}

// A failed CREATE ROLE only warns and the settings are returned all the same, so the test meets
// the failure when it connects. A login can be made once per chain: the second CREATE ROLE of the
// same name fails.
chain::CentralSettings TestChain::venue(const QString& login, const QString& venueName)
{
    const QString role = roleName(login), password = randomHex();
    if (!exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE pultavo_venue").arg(role, password)))
        qWarning("venue login not made");
    roles_.append(role);
    chain::CentralSettings s = settingsFor(role, password);
    s.venue = venueName;
    return s;
}

chain::CentralSettings TestChain::join(Venue& venue, const QString& login, const QString& venueName)
{
    // The parameter hides the method of the same name, hence this->.
    const chain::CentralSettings s = this->venue(login, venueName);
    venue.join(s);
    return s;
}

chain::CentralSettings TestChain::reportLogin(const QString& login)
{
    const QString role = roleName(login), password = randomHex();
    if (!exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE pultavo_report").arg(role, password)))
        qWarning("report login not made");
    roles_.append(role);
    return settingsFor(role, password);
}

// Values are bound by position, in list order, to the statement's placeholders.
bool TestChain::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(admin_);
    if (values.isEmpty()) {
        // A statement that cannot be prepared (CREATE ROLE) runs as it is.
        if (q.exec(sql)) return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    if (!q.prepare(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    for (const QVariant& v : values) q.addBindValue(v);
    if (q.exec()) return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Gives the first column of the first row. A failed statement and an empty result both warn and
// return an invalid QVariant; with no row the warning carries no error text.
QVariant TestChain::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(admin_);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.value(0);
}

} // namespace pultavo::test
