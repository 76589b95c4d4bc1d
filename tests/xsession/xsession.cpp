/*
 * Runs an Xvfb server, an openbox window manager and an installed copy of the program as child
 * processes, and works the keyboard through short xdotool runs. The session settles its display
 * number first, and each later xdotool run and child environment takes DISPLAY from it. Failures
 * are not thrown: the constructors leave a text in problem_ and the calls return false or nullopt,
 * so problem() has to be looked at before an object is used. The program is a client of the
 * session's server and should be stopped before it.
 */
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace pultavo::test {

namespace {

constexpr int FirstDisplay = 170;
constexpr int LastDisplay = 299;
constexpr int ServerStartMs = 15000;

QString lockFile(int display) { return QStringLiteral("/tmp/.X%1-lock").arg(display); }
QString socketFile(int display) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(display); }

// The server whose process wrote the display's lock file.
QString lockOwner(int display)
{
    // The X server writes its process number padded with blanks and a newline, hence the trim
    // before it is compared with QString::number. A lock that cannot be opened gives an empty
    // text, which startServer() takes as "no owner yet".
    QFile lock(lockFile(display));
    if (!lock.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(lock.readAll()).trimmed();
}

void stop(QProcess& process)
{
    // Makes the call harmless for a process that was never started or has already ended.
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

bool pollUntil(const std::function<bool()>& ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is asked before the clock, so it is tried at least once even with a timeout of
    // 0. The time is looked at only between two tries, so a slow condition can run past it.
    while (!ready()) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

XSession::XSession()
{
    // Without a server there is nothing to manage, and the server's own problem text stays as it
    // is.
    if (startServer()) startWindowManager();
}

XSession::~XSession()
{
    // The window manager is a client of the server, so it is ended first and does not lose its
    // display while running.
    stop(windowManager_);
    stop(server_);
}

bool XSession::startServer()
{
    // Tests started together begin at numbers of their own, so that they
    // seldom race for one.
    const int span = LastDisplay - FirstDisplay + 1;
    // There are 130 numbers. Process 1000 gets offset 1000 % 130 = 90 and begins at :260, goes up
    // to :299, then wraps to :170, so each number is tried at most once.
    const int offset = int(QCoreApplication::applicationPid() % span);
    for (int i = 0; i < span; ++i) {
        const int n = FirstDisplay + (offset + i) % span;
        // Either file alone marks the number as taken. This is only a first sieve, since another
        // server may still appear before ours starts; the lock's owner decides below.
        if (QFileInfo::exists(lockFile(n)) || QFileInfo::exists(socketFile(n))) continue;
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!server_.waitForStarted()) {
            problem_ = QStringLiteral("Xvfb cannot be started (not installed?)");
            return false;
        }
        const QString pid = QString::number(server_.processId());
        // Another test may have taken the same number a moment earlier: its
        // server then owns the lock, and the next number is tried.
        bool ours = false;
        // The result is not needed: `ours` and the server's state tell how the wait ended. An
        // empty owner keeps it waiting, while a foreign owner or an ended server stops it early.
        pollUntil(
            [&] {
                const QString owner = lockOwner(n);
                ours = owner == pid && QFileInfo::exists(socketFile(n));
                return ours || server_.state() == QProcess::NotRunning || (!owner.isEmpty() && owner != pid);
            },
            ServerStartMs);
        if (ours && server_.state() == QProcess::Running) {
            // The number must be set before the xdotool call, which reads it through display().
            // The query changes nothing and shows that both the tool and the display answer.
            number_ = n;
            if (xdotool({QStringLiteral("getdisplaygeometry")})) return true;
            problem_ = QStringLiteral("xdotool does not reach the display %1 (not installed?)").arg(display());
            return false;
        }
        // The same QProcess is started again for the next number, which it refuses while it still
        // runs.
        stop(server_);
    }
    problem_ = QStringLiteral("no X server could start on the displays :%1 to :%2").arg(FirstDisplay).arg(LastDisplay);
    return false;
}

bool XSession::startWindowManager()
{
    // A home in the temporary folder keeps openbox from reading the user's own configuration.
    QProcessEnvironment env = environment(QDir::tempPath());
    windowManager_.setProcessEnvironment(env);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // This tells only that the process was launched, not that it manages windows yet; activate()
    // repeats its request for that reason.
    if (windowManager_.waitForStarted()) return true;
    problem_ = QStringLiteral("the window manager openbox cannot be started (not installed?)");
    return false;
}

QProcessEnvironment XSession::environment(const QString& home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These would tie a child to the desktop the tests were started from: its Wayland display,
    // message bus, session manager or theme.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP",
                             "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    const QString runtime = home + QStringLiteral("/run");
    QDir().mkpath(runtime);
    // XDG_RUNTIME_DIR has to belong to its owner alone; Qt checks its permissions.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // An inherited value such as offscreen would show no window on the display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    return env;
}

std::optional<QString> XSession::xdotool(const QStringList& args, int timeoutMs) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForStarted()) return std::nullopt;
    // The limit also ends commands that wait by themselves, such as a search with --sync. After
    // the kill the process is waited for, so that it is not destroyed while running.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

std::optional<QString> XSession::waitForWindow(const QString& namePattern, int timeoutMs) const
{
    // With --sync the search blocks until a window matches, so timeoutMs is what ends a fruitless
    // wait. The pattern is a regular expression, and the output has one id per line.
    const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), namePattern},
                               timeoutMs);
    if (!found) return std::nullopt;
    const QStringList ids = found->split(u'\n', Qt::SkipEmptyParts);
    if (ids.isEmpty()) return std::nullopt;
    return ids.first();
}

bool XSession::activate(const QString& window) const
{
    // Each try has 5 seconds of its own and the tries go on for pollUntil's default time, so a
    // last try may run past it.
    return pollUntil([&] { return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, 5000)
                                      .has_value(); });
}

bool XSession::activateWhenShown(const QString& namePattern) const
{
    const auto window = waitForWindow(namePattern);
    return window && activate(*window);
}

bool XSession::type(const QString& text, int delayMs) const
{
    // The "--" ends the options, so a text beginning with a dash is still typed.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text})
        .has_value();
}

bool XSession::key(const QStringList& keys, int delayMs) const
{
    // All keys go into one xdotool run; a run for each key would add a process start to every
    // pause.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + keys)
        .has_value();
}

QStringList XSession::keysOf(const QString& text)
{
    QStringList keys;
    for (const QChar c : text) {
        // "4\n" becomes "4", "Return". A letter or digit is its own X key name; punctuation has
        // names such as minus, which are not produced here.
        if (c == u'\n') keys << QStringLiteral("Return");
        else if (c == u'\t') keys << QStringLiteral("Tab");
        else keys << QString(c);
    }
    return keys;
}

InstalledProgram::InstalledProgram()
{
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no scratch folder");
        return;
    }
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(PULTAVO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(PULTAVO_BUILD_DIR), QStringLiteral("--prefix"), folder()});
    // A cmake that cannot be started also fails the wait. The merged channels put its error
    // messages into the problem text.
    if (!install.waitForFinished(120000) || install.exitCode() != 0
        || !QFileInfo::exists(folder() + QStringLiteral("/pultavo")))
        problem_ = QStringLiteral("cmake --install failed: ") + QString::fromLocal8Bit(install.readAll());
    // Made now, so that a test can write data there before the program first runs.
    QDir().mkpath(dir_.path() + QStringLiteral("/home/.local/share/Pultavo"));
}

InstalledProgram::~InstalledProgram() { stop(process_); }

DataRoot InstalledProgram::root() const
{
    // The last path must match the home given in start(): environment() sets XDG_DATA_HOME to
    // .local/share under it.
    return DataRoot(folder(), folder(), dir_.path() + QStringLiteral("/home/.local/share/Pultavo"));
}

bool InstalledProgram::start(const XSession& session)
{
    process_.setProcessEnvironment(session.environment(dir_.path() + QStringLiteral("/home")));
    process_.setWorkingDirectory(folder());
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(folder() + QStringLiteral("/pultavo"), {});
    // True means launched; the caller still has to wait for a window.
    return process_.waitForStarted();
}

} // namespace pultavo::test
