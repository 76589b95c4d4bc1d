#include "workername.h"

namespace pultavo {

namespace {

bool isForbiddenInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

// The name must make a plain file in the year folder on any usual file
// system: nothing that separates folders or that Windows refuses, no control
// characters, and no leading "." (which would also hide the file from the
// listing).
bool isFileableWorker(const QString& worker)
{
    const QString name = worker.trimmed();
    if (name.isEmpty() || name.startsWith(u'.')) return false;
    if (name.toUtf8().size() > MaxWorkerNameBytes) return false;
    for (QChar c : name)
        if (isForbiddenInFileName(c)) return false;
    return true;
}

} // namespace pultavo
