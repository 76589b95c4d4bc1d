/*
 * Leads from a failed file operation to the message box the user sees. fileFailure sorts the
 * system's error number and the state of the disk into a Failure, failureCodeOf gives that a
 * number and a description, and hibaUzenetText builds the text that hibaUzenet shows. Nothing is
 * kept between calls. reportTooLarge stands beside this chain for EFBIG, which the chain has no
 * case for: with the file in place it would come out as the general code 75.
 */
#include "hibauzenet.h"

#include "dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace pultavo {

namespace {

// The first part of the message for the codes that have a row; nothing for
// the others, which show the description instead.
QString tableRow(int code, const QString& fileName)
{
    switch (code) {
    case 5: return QStringLiteral("Illegális funkció hívás !") + Crlf;
    case 7: return QStringLiteral("A program futtatásához kevés a memória !") + Crlf;
    case 13: return QStringLiteral("   Típus hiba !") + Crlf + QStringLiteral(" ") + Crlf;
    case 17: return QStringLiteral("A program futtatása nem folytatható.") + Crlf;
    case 53: return fileName + Crlf + QStringLiteral("A file nem található !") + Crlf;
    case 55: return QStringLiteral("A fájl már megnyitott !") + Crlf;
    case 68: return QStringLiteral("A kívánt eszköz nem elérhető.") + Crlf;
    case 71: return QStringLiteral("Az 'A' floppy lemezegység nem elérhető.") + Crlf;
    case 76: return QStringLiteral("A kijelölt elérési út nem található.") + Crlf;
    default: return QString();
    }
}

// A row counts as present when its text is not empty, so each row in tableRow must hold some text.
// The empty file name does no harm: row 53 still has its fixed words.
bool hasRow(int code) { return !tableRow(code, QString()).isEmpty(); }

} // namespace

FailureCode failureCodeOf(Failure failure)
{
    switch (failure) {
    case Failure::FileNotFound: return {53, QStringLiteral("A fájl nem található")};
    case Failure::PathNotFound: return {76, QStringLiteral("Az elérési út nem található")};
    case Failure::FileInUse: return {55, QStringLiteral("A fájlt más használja")};
    case Failure::Device: return {68, QStringLiteral("Az eszköz nem elérhető")};
    case Failure::OutOfMemory: return {7, QStringLiteral("Kevés a memória")};
    case Failure::WrongKind: return {13, QStringLiteral("Típus hiba")};
    // Codes without a row of their own: the message names the failure by
    // its description.
    case Failure::OutOfRange: return {6, QStringLiteral("Az érték kívül esik a megengedett tartományon")};
    case Failure::Other: break;
    }
    // Other leaves the switch and ends here, so the function has a result for a value without a
    // case too. Code 75 has no row in tableRow, which is why its description reaches the user.
    return {75, QStringLiteral("Hiba a fájl elérésekor")};
}

Failure fileFailure(const FileError& error)
{
    const QString& path = error.file;
    const int errorNumber = error.code;
    // Error numbers that settle the matter alone are sorted first; the disk is looked at only for
    // the rest, 0 included.
    switch (errorNumber) {
    case ENOMEM: return Failure::OutOfMemory;
    case ENOSPC:
    case EIO:
    case EROFS:
    case EDQUOT:
    case ENXIO:
    case ENODEV: return Failure::Device;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return Failure::FileInUse;
    default: break;
    }
    // The folder is tested before the file, since ENOENT can mean that either is missing: for
    // a/b.dat without the folder a the answer is PathNotFound (76), with the folder there it is
    // FileNotFound (53). The disk may have changed since the failure, so ENOENT still counts as
    // not found when the file exists by now.
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir() || errorNumber == ENOTDIR) return Failure::PathNotFound;
    if (!info.exists() || errorNumber == ENOENT) return Failure::FileNotFound;
    return Failure::Other;
}

FailureCode fileFailureCode(const FileError& error) { return failureCodeOf(fileFailure(error)); }

QString hibaUzenetText(const FailureCode& failure, const QString& fileName)
{
    if (!failure.failed()) return QString();
    const QString codeLine = QStringLiteral("PR. Hibakód :     ") + QString::number(failure.code) + Crlf;
    if (hasRow(failure.code)) return tableRow(failure.code, fileName) + codeLine;
    return QStringLiteral("Ismeretlen hiba.") + Crlf + QStringLiteral("A hiba fajtálya:  ") + failure.description
           + codeLine;
}

bool reportTooLarge(const FileError& error)
{
    // For other failures nothing is shown, and false leaves the caller free to report them its own
    // way.
    if (error.code != EFBIG) return false;
    showError(QStringLiteral("Egy adatfájl nem olvasható be!") + Crlf + error.text() + Crlf + Crlf
              + QStringLiteral("A program ezt a fájlt nem módosítja; állítsd vissza egy mentésből!") + Crlf);
    return true;
}

void hibaUzenet(const FailureCode& failure, const QString& fileName)
{
    // Needed besides the same test in hibaUzenetText: an empty text would still open a box.
    if (!failure.failed()) return;
    dialogs().message(hibaUzenetText(failure, fileName), QStringLiteral("! H I B A ! "), Buttons::Ok, Icon::None);
}

} // namespace pultavo
