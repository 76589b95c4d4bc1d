// Loaded into a started program (LD_PRELOAD) by the tests that start the
// real program: once the program's first modal window is up, prints on
// stderr "pultavo-probe: <object name> | <title> | <message text>" (its line
// breaks as "\n") and "pultavo-probe-environment: <NAME>=<value> ..." with
// the variables named in PULTAVO_PROBE_ENVIRONMENT (blank-separated) as the
// program had them then, and closes that window, so that the program ends
// its own way (a cancelled login ends the program and releases its data
// folder). The program itself is the installed one, unchanged.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void reportFirstModalWindow()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        const auto* box = qobject_cast<QMessageBox*>(modal);
        // One line: a message's line breaks as "\n".
        QString text = box ? box->text() : QString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
        std::fprintf(stderr, "pultavo-probe: %s | %s | %s\n", qUtf8Printable(modal->objectName()),
                     qUtf8Printable(modal->windowTitle()), qUtf8Printable(text));
        QByteArrayList variables;
        for (const QByteArray& name : qgetenv("PULTAVO_PROBE_ENVIRONMENT").split(' '))
            if (!name.isEmpty()) variables << name + '=' + qgetenv(name.constData());
        std::fprintf(stderr, "pultavo-probe-environment: %s\n", variables.join(' ').constData());
        std::fflush(stderr);
        modal->close();
    });
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(reportFirstModalWindow)
