#pragma once
// The real program started with the start probe (startprobe.cpp): which
// window it opened first and what its environment held then.

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace pultavo::test {

struct ProbedStart {
    int exitCode = -1;  // -1: it did not start, crashed or did not end
    QString window;     // "<object name> | <title> | <message text>"; empty when none opened
    QMap<QString, QString> environment; // the variables asked for, as the program had them
    QString output;     // all it wrote, for a failure's message
    // The window, or what went wrong instead.
    QString outcome() const;
};

// Starts `program` in `env` (the probe added) and waits for its end.
ProbedStart startProbed(const QString& program, const QStringList& arguments, QProcessEnvironment env,
                        const QStringList& variables = {});

// The login window as the probe reports it.
inline const QString LoginReached = QStringLiteral("frmLogin | Belépés | ");

} // namespace pultavo::test
