#pragma once
// Pultavo.ini changed by hand rather than through QSettings, so that the
// change goes through the file layer and every other line (comments
// included) stays as it was. The values written read back unchanged through
// QSettings, whatever characters they hold.

#include "fileops.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <utility>

namespace pultavo {

using IniValues = QList<std::pair<QString, QString>>;

// The INI text with the keys of `values` set in `section` (a key already
// there is replaced where it stands, a missing one added after the
// section's heading, a missing section added at the end). Keys and the
// section are compared without regard to letter case, as QSettings does.
QString iniTextWithValues(const QString& text, const QString& section, const IniValues& values);

// Sets the keys in a section of the INI file at `path` (a missing file is
// made), rewriting it whole through the file layer; with `permissions` the
// file has exactly those afterwards, otherwise it keeps its own.
FileStatus setIniValues(const QString& path, const QString& section, const IniValues& values,
                     QFileDevice::Permissions permissions = {});

// A value as it is written after "key=": quoted, with backslashes and quotes
// escaped, when QSettings would read it otherwise (a comma makes a list, a
// semicolon starts a comment, blanks at either end are dropped, ...).
QString encodedIniValue(const QString& value);

} // namespace pultavo
