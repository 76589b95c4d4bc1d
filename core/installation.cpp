#include "installation.h"

#include "dialogs.h"
#include "fileops.h"
#include "inifile.h"
#include "instancelock.h"
#include "journal.h"
#include "numtext.h"
#include "paths.h"

#include <QDir>

namespace pultavo {

namespace {

const QString Section = QStringLiteral("Belepes");
const QString Key = QStringLiteral("AlapJelszo");

// What a new installation gets, built into the program from the same files
// that the folder installation puts beside it.
const QString FirstFiles = QStringLiteral(":/telepites/");

bool holdsNothingYet(const QString& folder)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.isEmpty() || entries == QStringList{QString::fromLatin1(LockFileName)};
}

// The start cannot go on: the critical box, and the program ends.
void stopStart(const QString& what, const QString& folder, const FileError& failure)
{
    dialogs().message(what + Crlf + QDir::toNativeSeparators(folder) + Crlf + failure.text() + Crlf
                          + QStringLiteral("A program most kilép."),
                      QStringLiteral("HIBA!"), Buttons::Ok, Icon::Critical);
}

AlapJelszoSetting withProblem(AlapJelszoSetting s, AlapJelszoSetting::Problem problem)
{
    s.problem = problem;
    return s;
}

} // namespace

bool makeDataFolders(const DataRoot& root)
{
    for (const QString& folder : {root.programDir(), root.workingDir()}) {
        if (QFileInfo(folder).isDir()) continue;
        const FileStatus made = makeDurableDir(folder);
        if (!made) {
            stopStart(QStringLiteral("Az adatmappa nem hozható létre:"), folder, made.error());
            return false;
        }
    }
    return true;
}

bool furnishNewInstallation(const DataRoot& root)
{
    if (!holdsNothingYet(root.programDir())) return true;
    QList<StagedFile> staged;
    QList<JournalStep> steps;
    for (const char* name : {SetupDat, PultavoIni}) {
        QFile first(FirstFiles + QString::fromLatin1(name));
        if (!first.open(QIODevice::ReadOnly)) {
            stopStart(QStringLiteral("A program telepítése hibás, hiányzik belőle:"), first.fileName(),
                      FileError{FileError::Operation::Open, first.fileName(), 0, first.errorString()});
            return false;
        }
        const QString target = root.inProgramDir(QString::fromLatin1(name));
        staged.append({target, first.readAll(), {}});
        steps.append({JournalStep::Create, stagedPath(target), target, {}, 0});
    }
    const JournalOutcome outcome = changeThroughJournal(installationJournal(root), staged, steps);
    if (outcome.status == JournalOutcome::Completed) return true;
    stopStart(QStringLiteral("Az új adatmappa első beállításai nem írhatók:"), root.programDir(), outcome.failure);
    return false;
}

AlapJelszoSetting readAlapJelszo(const DataRoot& root)
{
    AlapJelszoSetting s;
    s.file = root.inProgramDir(QString::fromLatin1(PultavoIni));
    const FileResult<IniSettings> ini = readIniFile(s.file);
    if (!ini) {
        s.reason = ini.error().reason();
        return withProblem(s, AlapJelszoSetting::Problem::FileUnreadable);
    }
    if (!ini->found()) return withProblem(s, AlapJelszoSetting::Problem::FileMissing);
    const std::optional<QString> value = ini->value(Section, Key);
    if (!value) {
        if (!ini->wellFormed()) {
            s.reason = QStringLiteral("nem INI formátumú");
            return withProblem(s, AlapJelszoSetting::Problem::FileUnreadable);
        }
        return withProblem(s, AlapJelszoSetting::Problem::KeyMissing);
    }
    s.written = *value;
    s.value = wholeNumber32(s.written);
    if (!s.value) return withProblem(s, AlapJelszoSetting::Problem::NotAWholeNumber);
    return s;
}

// The reason for a failure is dropped here; a caller that has to tell it needs the whole record
// from readAlapJelszo.
std::optional<std::int32_t> alapJelszo(const DataRoot& root) { return readAlapJelszo(root).value; }

QString describeProblem(const AlapJelszoSetting& s)
{
    using Problem = AlapJelszoSetting::Problem;
    const QString file = QDir::toNativeSeparators(s.file);
    QString what;
    switch (s.problem) {
    // Returns before the common opening and closing sentences are added, so an empty text means
    // there is nothing to report.
    case Problem::None: return QString();
    case Problem::FileMissing:
        what = QStringLiteral("Hiányzik a telepítés beállításfájlja:") + Crlf + file;
        break;
    case Problem::FileUnreadable:
        // The reason is filled in before the path is appended, so a "%1" in a folder's name is not
        // taken for the placeholder.
        what = QStringLiteral("A telepítés beállításfájlja nem olvasható (%1):").arg(s.reason) + Crlf + file;
        break;
    case Problem::KeyMissing:
        what = QStringLiteral("A telepítés beállításfájljában nincs AlapJelszo beállítás a [Belepes] részben:")
            + Crlf + file;
        break;
    case Problem::NotAWholeNumber:
        what = QStringLiteral("A telepítés beállításfájljában az AlapJelszo beállítás nem egész szám (\"%1\"):")
                   .arg(s.written)
            + Crlf + file;
        break;
    }
    return QStringLiteral("Érvénytelen belépés: a belépéshez az alapjelszó (AlapJelszo) kellene, de nem olvasható.") + Crlf
        + what + Crlf
        + QStringLiteral("Állítsd helyre a fájlt a telepítőből, vagy írd bele a [Belepes] részbe: AlapJelszo=<szám>");
}

} // namespace pultavo
