/*
 * Opens a PostgreSQL connection under a name of its own in Qt's process-wide registry and takes
 * that name out again when the object dies. open() registers it, fills in address, login and
 * options, then connects; a failure is sorted by the wording of the driver's text into a kind,
 * from which message() builds what the user reads. Queries made on db() must be gone before the
 * Connection is destroyed, and both belong to the thread that opened it.
 */
#include "connection.h"

#include "core/dialogs.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pultavo::chain {

namespace {

const QString Driver = QStringLiteral("QPSQL");

QString newConnectionName()
{
    // Qt replaces an existing connection when its name is added again, so names must not repeat;
    // the atomic counter keeps them apart across threads. Only uniqueness matters, hence the
    // relaxed order. The first is pultavo-kozpont-0.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("pultavo-kozpont-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString address(const CentralSettings& s) { return s.host + u':' + QString::number(s.port); }

// A value of libpq's connection string, quoted: the driver passes the
// options on as they are (but for ';', which it reads as a separator, and
// which connectOptions() refuses).
QString quoted(QString value)
{
    // Backslashes are doubled first. In the other order a'b would become a\\'b after both steps,
    // and the value would end at that quote instead of running on.
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

std::optional<QString> connectOptions(const CentralSettings& s, int timeoutSeconds)
{
    // libpq takes a connect_timeout of zero or less as no limit, so at least one second is asked
    // for.
    QString options = QStringLiteral("connect_timeout=%1;application_name=Pultavo;sslmode=").arg(qMax(1, timeoutSeconds));
    if (s.caCertificate.isEmpty()) return options + (s.tls ? QStringLiteral("require") : QStringLiteral("prefer"));
    if (s.caCertificate.contains(u';')) return std::nullopt;
    return options + QStringLiteral("verify-full;sslrootcert=") + quoted(s.caCertificate);
}

} // namespace

ConnectFailure::Kind classifyConnectError(const QString& text)
{
    // The phrases below are lower case to match this. The first group that matches wins; the text
    // database "x" does not exist lacks role " and so falls through to NoDatabase.
    const QString t = text.toLower();
    if (t.contains(u"password authentication failed") || t.contains(u"no password supplied")
        || t.contains(u"authentication failed for user") || (t.contains(u"role \"") && t.contains(u"does not exist"))
        || t.contains(u"no pg_hba.conf entry") || t.contains(u"password is required"))
        return ConnectFailure::Credentials;
    if (t.contains(u"database \"") && t.contains(u"does not exist")) return ConnectFailure::NoDatabase;
    if (t.contains(u"server does not support ssl") || t.contains(u"ssl was required"))
        return ConnectFailure::TlsRequired;
    if (t.contains(u"certificate verify failed") || t.contains(u"does not match host name")
        || t.contains(u"root certificate file") || t.contains(u"could not get server's host name from server certificate")
        || t.contains(u"server certificate"))
        return ConnectFailure::Certificate;
    if (t.contains(u"connection refused") || t.contains(u"could not translate host name")
        || t.contains(u"timeout expired") || t.contains(u"no route to host") || t.contains(u"network is unreachable")
        || t.contains(u"could not connect to server") || t.contains(u"name or service not known")
        || t.contains(u"the database system is starting up") || t.contains(u"the database system is shutting down"))
        return ConnectFailure::Unreachable;
    return ConnectFailure::Other;
}

QString ConnectFailure::message(const CentralSettings& s) const
{
    const QString where = address(s);
    switch (kind) {
    case NoDriver:
        return QStringLiteral("A PostgreSQL-illesztő nincs telepítve ezen a gépen (libqt6sql6-psql),") + Crlf
               + QStringLiteral("így a központtal nem lehet kapcsolatot teremteni.") + Crlf;
    case Unreachable:
        return QStringLiteral("A központi kiszolgáló nem érhető el: ") + where + Crlf + Crlf
               + QStringLiteral("A zárások itt megmaradnak, és a következő küldéskor mennek el.") + Crlf;
    case Credentials:
        return QStringLiteral("A központi kiszolgáló nem fogadta el a belépést:") + Crlf
               + QStringLiteral("hibás a felhasználónév („") + s.user + QStringLiteral("”) vagy a jelszó.") + Crlf
               + Crlf + QStringLiteral("Javítsd a Beállítások „Központ” lapján!") + Crlf;
    case NoDatabase:
        return QStringLiteral("A központi kiszolgálón (") + where + QStringLiteral(") nincs „") + s.database
               + QStringLiteral("” nevű adatbázis.") + Crlf;
    case TlsRequired:
        return QStringLiteral("A központi kiszolgáló (") + where
               + QStringLiteral(") nem kínál titkosított kapcsolatot (TLS),") + Crlf
               + QStringLiteral("a beállítás pedig megköveteli.") + Crlf;
    case Certificate:
        return QStringLiteral("A központi kiszolgáló (") + where
               + QStringLiteral(") tanúsítványa nem igazolható a megadott CA-tanúsítvánnyal:") + Crlf + s.caCertificate
               + Crlf + Crlf + QStringLiteral("Lehet, hogy nem a lánc kiszolgálója válaszolt; a jelszó nem ment el.")
               + Crlf + serverText.trimmed() + Crlf;
    case Other: break;
    }
    return QStringLiteral("A központi kiszolgálóhoz (") + where + QStringLiteral(") nem sikerült kapcsolódni.") + Crlf
           + Crlf + serverText.trimmed() + Crlf;
}

// The name is not registered yet, so this gives an invalid handle, which open() replaces; false
// keeps Qt from trying to open it. The lookup uses name_, as the parameter has been moved from.
Connection::Connection(QString name) : name_(std::move(name)), db_(QSqlDatabase::database(name_, false)) {}

Connection::Connection(Connection&& other) noexcept : name_(std::move(other.name_)), db_(std::move(other.db_))
{
    // An empty name tells the destructor of the emptied object to leave the registry alone;
    // otherwise it would remove the connection the new object now owns. Its handle is dropped too,
    // since copies of a QSqlDatabase share one connection.
    other.name_.clear();
    other.db_ = QSqlDatabase();
}

Connection::~Connection()
{
    if (name_.isEmpty()) return;
    db_.close();
    // The handle must go before removeDatabase: while a copy of it exists, Qt warns that the
    // connection is still in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::optional<Connection> Connection::open(const CentralSettings& s, ConnectFailure* failure, int timeoutSeconds)
{
    auto fail = [failure](ConnectFailure::Kind kind, const QString& text) -> std::optional<Connection> {
        if (failure) *failure = ConnectFailure{kind, text};
        return std::nullopt;
    };
    if (!QSqlDatabase::isDriverAvailable(Driver)) return fail(ConnectFailure::NoDriver, QString());
    // Built before addDatabase, so each early return below runs the destructor and takes the
    // registration out again.
    Connection c(newConnectionName());
    c.db_ = QSqlDatabase::addDatabase(Driver, c.name_);
    c.db_.setHostName(s.host);
    c.db_.setPort(s.port);
    c.db_.setDatabaseName(s.database);
    c.db_.setUserName(s.user);
    c.db_.setPassword(s.password);
    const std::optional<QString> options = connectOptions(s, timeoutSeconds);
    if (!options)
        return fail(ConnectFailure::Certificate, QStringLiteral("A tanúsítvány útvonalában nem lehet pontosvessző (;)."));
    c.db_.setConnectOptions(*options);
    if (!c.db_.open()) {
        const QString text = c.db_.lastError().databaseText();
        return fail(classifyConnectError(text), text);
    }
    // The password has done its work: the driver keeps no copy it would need again.
    c.db_.setPassword(QString());
    return std::optional<Connection>(std::move(c));
}

int Connection::backendPid()
{
    QSqlQuery q(db_);
    // A failed query gives 0, which is no server process.
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool Connection::usesTls()
{
    // A query that fails or finds no row also counts as no TLS.
    QSqlQuery q(db_);
    return q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && q.next()
           && q.value(0).toBool();
}

QString queryError(const QSqlQuery& query)
{
    const QSqlError e = query.lastError();
    // The server's words come first and the driver's stand in when there are none. The result can
    // still be empty.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    return text;
}

} // namespace pultavo::chain
