#include "archivedelete.h"

#include "closingfiles.h"
#include "access/access.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/numtext.h"

#include <QFileInfo>

namespace pultavo::archive {

namespace {

// The same for both commands, whichever way they are started.
bool passwordStep()
{
    if (loginState().AktualisFelhasznalo == 1) return true;
    return acceptedPassword(mesterJelszoKeres(QStringLiteral("Jelszó kérés Törléshez")));
}

bool confirmed(const QString& question)
{
    return dialogs().message(question, deleteTitle(), Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// A file that could not be deleted stays, and the refilled list shows it
// again; the worker is told, so a failure never passes for a deletion.
void reportLeftOver(const QString& text)
{
    dialogs().message(text, QStringLiteral("! HIBA !"), Buttons::Ok, Icon::Exclamation);
}

} // namespace

QString deleteTitle() { return QStringLiteral(" ZÁRÁS TÖRLÉSE"); }

QString deleteCurrentQuestion(const QDateTime& lastChange)
{
    return QStringLiteral("   Biztos hogy TÖRLÖD a(z)") + Crlf + QStringLiteral(" ") + Crlf
         + dateTimeText(lastChange).left(17) + QStringLiteral(" -i    zárást? ") + Crlf;
}

QString deleteYearQuestion(const QString& yearText)
{
    return QStringLiteral("   Biztos hogy TÖRLÖD az") + Crlf + QStringLiteral("ÖSSZES zárást  ") + Crlf + yearText
         + QStringLiteral(". évben?");
}

DeleteOutcome deleteCurrent(const QString& currentFile)
{
    if (!passwordStep()) return {};
    const QFileInfo file(currentFile);
    if (currentFile.isEmpty() || !file.isFile()) return {};
    if (!confirmed(deleteCurrentQuestion(file.lastModified()))) return {};
    if (!removeFile(currentFile))
        reportLeftOver(QStringLiteral("A zárás törlése nem sikerült!") + Crlf
                       + QStringLiteral("A zárás megmaradt."));
    return DeleteOutcome{true};
}

DeleteOutcome deleteYear(const QString& yearText)
{
    if (!passwordStep()) return {};
    if (!confirmed(deleteYearQuestion(yearText))) return {};
    const std::optional<QString> folder = closingfiles::yearFolder(dataRoot(), yearText);
    int leftOver = 0;
    if (folder)
        for (const QString& name : closingfiles::list(dataRoot(), yearText))
            if (!removeFile(*folder + u'/' + name)) ++leftOver;
    if (leftOver > 0)
        reportLeftOver(QString::number(leftOver) + QStringLiteral(" zárás törlése nem sikerült!") + Crlf
                       + QStringLiteral("Ezek a zárások megmaradtak."));
    return DeleteOutcome{true};
}

} // namespace pultavo::archive
