/*
 * Runs a program with the probe library preloaded and turns what the probe printed into a
 * ProbedStart. The tagged lines are picked out of the collected output after the program has
 * ended, and outcome() reduces the result to one string for a test to compare.
 */
#include "probedstart.h"

#include <QProcess>
#include <QRegularExpression>

namespace pultavo::test {

// A missing window outranks the exit code, so only a run that showed a window and exited with 0
// gives the bare window text.
QString ProbedStart::outcome() const
{
    if (window.isEmpty()) return QStringLiteral("no window (exit %1): %2").arg(exitCode).arg(output);
    if (exitCode != 0) return QStringLiteral("exit %1 after %2").arg(exitCode).arg(window);
    return window;
}

ProbedStart startProbed(const QString& program, const QStringList& arguments, QProcessEnvironment env,
                        const QStringList& variables)
{
    // Replaces an LD_PRELOAD already in env.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_PROBE));
    env.insert(QStringLiteral("PULTAVO_PROBE_ENVIRONMENT"), variables.join(u' '));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProbedStart started;
    if (!process.waitForStarted(10000)) {
        started.output = process.errorString();
        return started;
    }
    // After a kill exitCode stays -1; the second wait lets the process end before its output is
    // read.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        started.exitCode = process.exitCode();
    }
    started.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    // MultilineOption lets ^ and $ match at each line. Without a match the capture is empty, which
    // leaves the window empty.
    const auto line = [&started](const char* tag) {
        const QRegularExpression report(QStringLiteral("^") + QLatin1String(tag) + QStringLiteral(": (.*)$"),
                                        QRegularExpression::MultilineOption);
        return report.match(started.output).captured(1);
    };
    started.window = line("pultavo-probe");
    // Pairs are split at blanks, then at the first "=": "A=b=c" gives A the value "b=c". Values
    // asked for must hold no blanks.
    for (const QString& pair : line("pultavo-probe-environment").split(u' ', Qt::SkipEmptyParts))
        started.environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return started;
}

} // namespace pultavo::test
