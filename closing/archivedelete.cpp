#include "archivedelete.h"

#include "closingfiles.h"
#include "access/access.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/numtext.h"

#include <QDir>
#include <QFileInfo>

namespace pultavo::closing {

namespace {

// The same for both commands, whichever way they are started.
bool passwordStep()
{
    if (access::loginState().AktualisFelhasznalo == 1) return true;
    return access::acceptedPassword(access::mesterJelszoKeres(QStringLiteral("Jelszó kérés Törléshez")));
}

bool confirmed(const QString& question)
{
    return dialogs().message(question, deleteTitle(), Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// A file that could not be deleted stays, and the refilled list shows it
// again; the worker is told, so a failure never passes for a deletion.
void reportLeftOver(const QString& text) { showError(text); }

const QString DeletionList = QStringLiteral("torles.lista");

// One closing's file name a line, percent-encoded, so that no name can
// break the list.
QByteArray listText(const QStringList& names)
{
    QByteArray text;
    for (const QString& name : names) text += name.toUtf8().toPercentEncoding() + '\n';
    return text;
}

QStringList namesOf(const QByteArray& text)
{
    QStringList names;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty()) names.append(QString::fromUtf8(QByteArray::fromPercentEncoding(line)));
    return names;
}

// Removes the listed closings of a year folder, then the list. A closing
// that will not go stays, as a single deletion's would; the count of those.
int carryOut(const QString& folder, const QStringList& names)
{
    FileOps& ops = fileOps();
    int leftOver = 0;
    for (const QString& name : names) {
        // Only closings: a garbled or planted list deletes nothing else.
        if (!name.endsWith(QLatin1String(".zar"), Qt::CaseInsensitive) || name.contains(u'/')) continue;
        const QString file = folder + u'/' + name;
        if (QFileInfo::exists(file) && !ops.remove(file)) ++leftOver;
    }
    // The removals are durable before the list that would repeat them goes.
    if (ops.syncDir(folder)) (void)removeFile(folder + u'/' + DeletionList);
    return leftOver;
}

} // namespace

QStringList finishYearDeletions(const DataRoot& root)
{
    QStringList years;
    const QDir program(root.programDir());
    for (const QString& year : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = program.filePath(year);
        const QString list = folder + u'/' + DeletionList;
        if (!QFileInfo::exists(list)) continue;
        const auto text = readWhole(list);
        if (!text) continue; // left for the next start
        carryOut(folder, namesOf(*text));
        years.append(year);
    }
    return years;
}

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
    const std::optional<QString> folder = yearFolder(dataRoot(), yearText);
    const QStringList names = folder ? listClosingFiles(dataRoot(), yearText) : QStringList();
    if (names.isEmpty()) return DeleteOutcome{true};
    // The list is on the disk, its entry too, before the first closing goes:
    // from then on the next start finishes what a dying run left.
    const QString list = *folder + u'/' + DeletionList;
    FileStatus recorded = replaceFile(list, listText(names));
    if (recorded) recorded = fileOps().syncDir(*folder);
    if (!recorded) {
        if (QFileInfo::exists(list)) (void)removeFile(list);
        reportLeftOver(QStringLiteral("A zárások törlése nem sikerült!") + Crlf + recorded.error().text() + Crlf
                       + QStringLiteral("A zárások megmaradtak."));
        return DeleteOutcome{true};
    }
    const int leftOver = carryOut(*folder, names);
    if (leftOver > 0)
        reportLeftOver(QString::number(leftOver) + QStringLiteral(" zárás törlése nem sikerült!") + Crlf
                       + QStringLiteral("Ezek a zárások megmaradtak."));
    return DeleteOutcome{true};
}

} // namespace pultavo::closing
