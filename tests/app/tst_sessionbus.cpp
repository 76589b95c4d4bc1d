// The program started without a session bus to reach does not have the
// D-Bus library launch one (three seconds at the login): it says there is
// none, and leaves a bus that is there alone. The real program, started
// with the probe, which reports its environment at the login.

#include "support/probe/probedstart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pultavo;

namespace {

// A listening socket where the user's bus would listen.
bool makeBusSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    if (native.size() >= qsizetype(sizeof(address.sun_path))) return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd); // the socket file stays, as a bus's does
    return bound;
}

} // namespace

class TestSessionBus : public QObject {
    Q_OBJECT
private slots:
    void busThereOrNot_data()
    {
        QTest::addColumn<QString>("address");  // DBUS_SESSION_BUS_ADDRESS given; empty: unset
        QTest::addColumn<QString>("runtime");  // what XDG_RUNTIME_DIR holds: "none" (unset), "empty",
                                               // "socket" (a bus socket), "file" (a file named bus)
        QTest::addColumn<QString>("expectedAddress");
        QTest::addColumn<QString>("expectedNoAtBridge");
        QTest::newRow("no bus anywhere") << "" << "empty" << "disabled:" << "1";
        QTest::newRow("no runtime folder") << "" << "none" << "disabled:" << "1";
        QTest::newRow("a file, not a socket") << "" << "file" << "disabled:" << "1";
        QTest::newRow("the user's bus socket") << "" << "socket" << "" << "";
        QTest::newRow("an address") << "unix:path=/run/user/1000/bus" << "empty" << "unix:path=/run/user/1000/bus" << "";
    }
    void busThereOrNot()
    {
        QFETCH(QString, address);
        QFETCH(QString, runtime);
        QFETCH(QString, expectedAddress);
        QFETCH(QString, expectedNoAtBridge);
        QTemporaryDir scratch;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), scratch.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!address.isEmpty()) env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        const QString runtimeDir = scratch.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkpath(runtimeDir));
        if (runtime != u"none") env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        if (runtime == u"socket") QVERIFY(makeBusSocket(runtimeDir + QStringLiteral("/bus")));
        if (runtime == u"file") {
            QFile file(runtimeDir + QStringLiteral("/bus"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const test::ProbedStart started = test::startProbed(
            QStringLiteral(PULTAVO_PROGRAM), {QStringLiteral("--adatok"), scratch.path() + QStringLiteral("/adatok")}, env,
            {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("NO_AT_BRIDGE")});
        QCOMPARE(started.outcome(), test::LoginReached);
        QCOMPARE(started.environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")), expectedAddress);
        QCOMPARE(started.environment.value(QStringLiteral("NO_AT_BRIDGE")), expectedNoAtBridge);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
