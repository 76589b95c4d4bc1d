#pragma once
// HibaUzenet: the one message that tells the user a command failed at run
// time, by a failure code of the table below, and the one mapping of this
// program's own failures onto those codes.

#include "fileops.h"

#include <QString>

namespace pultavo {

// A failure as the message shows it: a code (0 = no failure) and the
// system's description, which only the codes without a row of their own show.
struct FailureCode {
    int code = 0;
    QString description;

    bool failed() const { return code != 0; }
    bool operator==(const FailureCode&) const = default;
};

// The failures this program can meet.
enum class Failure {
    FileNotFound,
    PathNotFound,
    FileInUse,
    Device,
    OutOfMemory,
    WrongKind,  // a text where a date or a number is needed
    OutOfRange, // a value or a record number outside what fits
    Other,
};

// The one mapping of a failure onto its code and description.
FailureCode failureCodeOf(Failure failure);

// Why a file operation failed, from the system's error number the failure
// carries (0 when unknown) and from what is on the disk now.
Failure fileFailure(const FileError& error);
// The same, turned into its code.
FailureCode fileFailureCode(const FileError& error);

// The text of the message: the row of the code, then the code line. Empty
// when no failure is current. fileName is the first line for code 53.
QString hibaUzenetText(const FailureCode& failure, const QString& fileName = QString());

// Shows the message (title "! H I B A ! ", OK, no icon); nothing when no
// failure is current.
void hibaUzenet(const FailureCode& failure, const QString& fileName = QString());

// A file too large to be what its name claims (a read refused with EFBIG)
// is named to the user, who must restore it: the program reads nothing of
// it and writes nothing over it. True when the failure was that, and told.
bool reportTooLarge(const FileError& error);

} // namespace pultavo
