#pragma once
// Pultavo.ini read and changed by hand rather than through QSettings, so
// that both go through the file layer (a failed read is a failure, and no
// per-process cache hands back what the file held before) and a change
// keeps every other line (comments included) as it was. The reading takes
// the file as QSettings does; the values written read back unchanged
// through either, whatever characters they hold.

#include "fileops.h"

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pultavo {

using IniValues = QList<std::pair<QString, QString>>;

// The INI text with the keys of `values` set in `section` (a key already
// there is replaced where it stands, a missing one added after the
// section's heading, a missing section added at the end). Keys and the
// section are compared as written, letter case included, as they are read.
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

// The keys of an INI file as QSettings reads them: "[Section]" headings
// (blanks around the name dropped, "%XX" escapes read), "key=value" lines,
// ";" comments at a line's start or after a value, quoted values, the
// backslash escapes, a line continued by a backslash. Section and key names
// are compared as written, letter case included, as QSettings does here.
class IniSettings {
public:
    IniSettings() = default;
    static IniSettings parse(const QByteArray& text);

    // Whether the file was there to read.
    bool found() const { return found_; }
    // The value's text: a list ("a,b") and a typed value ("@Rect(...)")
    // read as empty text, "@Invalid()" and a missing key as nothing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value as QSettings' toInt() gives it: 0 for what is no number.
    int intValue(const QString& section, const QString& key, int fallback) const;
    // The value as QSettings' toBool() gives it: false for "", "0" and
    // "false" (in any letter case), true for any other text.
    bool boolValue(const QString& section, const QString& key, bool fallback) const;
    // False when a line was neither a heading, a key nor a comment (what
    // QSettings reports as a format error; the other lines still count).
    bool wellFormed() const { return wellFormed_; }

private:
    QHash<QString, QString> values_; // by "section/key"; General's keys by "key"
    bool found_ = false;
    bool wellFormed_ = true;
};

// Reads the INI file at `path` through the file layer. A missing file reads
// as one without keys (found() false); a file that is there and cannot be
// read is the failure.
FileResult<IniSettings> readIniFile(const QString& path);

} // namespace pultavo
