#pragma once
// A real X session for the tests that must see what a user sees: a private
// Xvfb display with a window manager, the program installed as the run
// command installs it (into a folder of the test's own, which is also its
// data folder), and the keyboard driven by xdotool as a user types.
//
// Each session takes the first free display from :170 upward (one without
// a lock file or socket, and whose lock then holds its own server's
// process), so that sessions of tests run side by side never meet, nor a
// display of anybody else. Waiting is done by asking: for a window by its
// name, for a file's contents; never by sleeping a fixed time.

#include "core/paths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace pultavo::test {

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the display and its window manager run; otherwise why not.
    const QString& problem() const { return problem_; }
    QString display() const { return QStringLiteral(":%1").arg(number_); }
    // The environment of a program on this display, with its home in `home`.
    QProcessEnvironment environment(const QString& home) const;

    // xdotool with its arguments on this display; its output, or nothing
    // when it failed or did not end within the time.
    std::optional<QString> xdotool(const QStringList& args, int timeoutMs = 20000) const;
    // The id of the first shown window whose name matches the pattern, once
    // there is one; nothing when none came within the time.
    std::optional<QString> waitForWindow(const QString& namePattern, int timeoutMs = 30000) const;
    // Makes the window the active one (and so the one the keys go to),
    // asking again while the window manager is still starting.
    bool activate(const QString& window) const;
    // Waits for the window and activates it.
    bool activateWhenShown(const QString& namePattern) const;
    // Types a text into the active window, `delayMs` between the keys.
    bool type(const QString& text, int delayMs = 40) const;
    // Presses keys ("Return", "alt+m", "ctrl+e"), one after the other,
    // `delayMs` apart, in one go (so a scanner's pace holds).
    bool key(const QStringList& keys, int delayMs = 40) const;
    // The keys of a text of letters and digits, "\n" as Return and "\t" as Tab.
    static QStringList keysOf(const QString& text);

private:
    bool startServer();
    bool startWindowManager();

    int number_ = 0;
    QString problem_;
    QProcess server_;
    QProcess windowManager_;
};

// The program installed into a folder of its own, started on a session.
class InstalledProgram {
public:
    // Installs the build (cmake --install) into a new folder; problem()
    // tells when that failed.
    InstalledProgram();
    ~InstalledProgram();

    const QString& problem() const { return problem_; }
    QString folder() const { return dir_.path() + QStringLiteral("/Pultavo"); }
    // The data of this installation as the program sees it: the program
    // folder is also its working folder (the run command starts it there).
    DataRoot root() const;

    // Starts the program on the session from its folder.
    bool start(const XSession& session);
    // Whether the program still runs (what it writes goes to the test's output).
    bool running() const { return process_.state() != QProcess::NotRunning; }

private:
    QTemporaryDir dir_;
    QString problem_;
    QProcess process_;
};

// Asks `ready` until it says yes, for at most `timeoutMs`.
bool pollUntil(const std::function<bool()>& ready, int timeoutMs = 20000);

} // namespace pultavo::test
