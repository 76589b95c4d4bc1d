/*
 * Compares a test's text with its golden file, or rewrites that file when the environment variable
 * asks for it, in which case no comparison takes place.
 */
#include "golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace pultavo::test {

bool matchesGoldenFile(const QString& actual, const QString& goldenPath)
{
    if (qEnvironmentVariableIntValue("PULTAVO_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(goldenPath).path());
        QFile out(goldenPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        return out.write(actual.toUtf8()) == actual.toUtf8().size();
    }
    QFile in(goldenPath);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning("No golden file %s; PULTAVO_UPDATE_GOLDEN=1 writes it.", qPrintable(goldenPath));
        return false;
    }
    // Equality is decided on the whole text; the split into lines below serves the message alone.
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual) return true;
    const QStringList a = actual.split(QLatin1Char('\n')), e = expected.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString el = i < e.size() ? e[i] : QStringLiteral("<none>");
        if (al != el) {
            qWarning("%s line %lld:\n  expected: %s\n  actual:   %s", qPrintable(goldenPath), qlonglong(i + 1),
                     qPrintable(el), qPrintable(al));
            break;
        }
    }
    return false;
}

} // namespace pultavo::test
