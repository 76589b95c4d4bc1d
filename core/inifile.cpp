/*
 * Edits INI text line by line and leaves the lines it does not set where they are. setIniValues
 * reads the file, passes its text through iniTextWithValues and hands the result to replaceFile.
 * Each value goes through encodedIniValue on the way, which quotes whatever plain turns down.
 */
#include "inifile.h"

#include <QFileInfo>
#include <QStringList>

namespace pultavo {

namespace {

bool plain(const QString& value)
{
    // Comes first because front() and back() need at least one character; an empty value is
    // written as a bare "key=".
    if (value.isEmpty()) return true;
    if (value.front().isSpace() || value.back().isSpace()) return false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || u == u',' || u == u';' || u == u'=' || u == u'#'
            || u == u'@' || u > 0x7e)
            return false;
    }
    return true;
}

QString keyOf(const QString& line)
{
    // A line without "=" gives an empty key. A commented-out line keeps its sign in the key (";
    // a=1" gives "; a"), so it is not taken for the setting a.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

bool isHeading(const QString& line) { return line.trimmed().startsWith(u'['); }

} // namespace

QString encodedIniValue(const QString& value)
{
    if (plain(value)) return value;
    // QSettings reads a value that starts with "@" as a typed one
    // ("@ByteArray(...)") and "@@" as a plain "@".
    QString out = value.startsWith(u'@') ? QStringLiteral("\"@") : QStringLiteral("\"");
    // The value's own "@" is appended here after the one put in front, so @x is written as "@@x"
    // within the quotes.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString iniTextWithValues(const QString& text, const QString& section, const IniValues& values)
{
    QStringList lines = text.split(u'\n');
    // Text ending in a newline splits into a last empty piece; left in, it would add a blank line
    // at each rewrite, as the join below ends with a newline again.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    const QString heading = u'[' + section + u']';
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (lines.at(i).trimmed().compare(heading, Qt::CaseInsensitive) == 0) start = i;
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(heading);
        start = lines.size() - 1;
    }
    // New keys go in right under the heading, in the order of values. Replacing a line moves
    // nothing, so the index stays right: [S], a=1 with a=2, b=3, c=4 becomes [S], b=3, c=4, a=2.
    qsizetype insertAt = start + 1;
    for (const auto& [key, value] : values) {
        const QString line = key + u'=' + encodedIniValue(value);
        bool set = false;
        // The search ends at the next heading, so the same key in another section is left alone.
        // Only the first match is replaced.
        for (qsizetype i = start + 1; i < lines.size() && !isHeading(lines.at(i)); ++i) {
            if (keyOf(lines.at(i)).compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = line;
                set = true;
                break;
            }
        }
        if (!set) lines.insert(insertAt++, line);
    }
    return lines.join(u'\n') + u'\n';
}

FileStatus setIniValues(const QString& path, const QString& section, const IniValues& values,
                     QFileDevice::Permissions permissions)
{
    QString text;
    if (QFileInfo::exists(path)) {
        const FileResult<QByteArray> bytes = fileOps().read(path);
        // A file that exists but cannot be read ends the call before anything is written; going on
        // with empty text would replace its contents with these values alone.
        if (!bytes) return bytes.status();
        text = QString::fromUtf8(*bytes);
    }
    return replaceFile(path, iniTextWithValues(text, section, values).toUtf8(), permissions);
}

} // namespace pultavo
