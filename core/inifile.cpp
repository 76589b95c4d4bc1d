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
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    const QString heading = u'[' + section + u']';
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (lines.at(i).trimmed() == heading) start = i;
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
        lines.append(heading);
        start = lines.size() - 1;
    }
    qsizetype insertAt = start + 1;
    for (const auto& [key, value] : values) {
        const QString line = key + u'=' + encodedIniValue(value);
        bool set = false;
        for (qsizetype i = start + 1; i < lines.size() && !isHeading(lines.at(i)); ++i) {
            if (keyOf(lines.at(i)) == key) {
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

namespace pultavo {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One logical line from `pos` on, as QSettings cuts them: a line ends at a
// line break outside quotes or at a ";" after its start (the rest is a
// comment); a backslash takes the next character with it (a line break
// too, which continues the line); a ";" at the start skips the line.
// Returns false at the end of the text.
bool nextLine(const QByteArray& data, qsizetype& pos, QByteArray& line, qsizetype& equals)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    qsizetype start = pos;
    while (start < size && isBlank(data.at(start))) ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!inQuotes && equals < 0) equals = i - 1 - start;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char next = data.at(i++);
                if (i < size) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r') ++i;
                while (i < size && isBlank(data.at(i))) ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = data.mid(start, i - start);
    if (equals >= 0 && equals >= line.size()) equals = -1;
    return !line.isEmpty();
}

// A section or key name with its "%XX" and "%UXXXX" escapes read and a
// backslash standing for "/".
QString unescapedName(const QByteArray& name)
{
    const QString decoded = QString::fromUtf8(name);
    QString out;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits <= decoded.size()
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

int octalDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escape after a backslash at raw[i - 1], appended to `out`; an
// escaped line break continues the value, any other character that names
// no escape is dropped.
void escapedCharacter(const QByteArray& raw, qsizetype& i, QString& out)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype size = raw.size();
    const char e = raw.at(i++);
    for (const auto& pair : escapes) {
        if (e == pair[0]) {
            out += QLatin1Char(pair[1]);
            return;
        }
    }
    if (e == 'x' && i < size && hexDigit(raw.at(i)) >= 0) {
        char16_t code = 0;
        while (i < size && hexDigit(raw.at(i)) >= 0) code = char16_t((code << 4) + hexDigit(raw.at(i++)));
        out += QChar(code);
    } else if (octalDigit(e) >= 0) {
        char16_t code = char16_t(octalDigit(e));
        while (i < size && octalDigit(raw.at(i)) >= 0) code = char16_t((code << 3) + octalDigit(raw.at(i++)));
        out += QChar(code);
    } else if ((e == '\n' || e == '\r') && i < size && (raw.at(i) == '\n' || raw.at(i) == '\r') && raw.at(i) != e) {
        ++i;
    }
}

void chopTrailingBlanks(QString& s, qsizetype limit)
{
    qsizetype n = s.size();
    while (n > limit && (s.at(n - 1) == u' ' || s.at(n - 1) == u'\t')) --n;
    s.truncate(n);
}

// A value's text as QSettings reads it; `list` is set when an unquoted
// comma made it a list.
QString unescapedValue(const QByteArray& raw, bool& list)
{
    QString out;
    list = false;
    bool inQuotes = false, quoted = false;
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipBlanks = [&] {
        while (i < size && (raw.at(i) == ' ' || raw.at(i) == '\t')) ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < size) {
        const char c = raw.at(i);
        if (c == '\\') {
            // A backslash that ends the value ends it as it stands.
            if (++i >= size) return out;
            escapedCharacter(raw, i, out);
            // What an escape gave is never cut as a trailing blank.
            chopLimit = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted) chopTrailingBlanks(out, chopLimit);
            list = true;
            out.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && raw.at(j) != '\\' && raw.at(j) != '"' && raw.at(j) != ',') ++j;
            out += QString::fromUtf8(raw.mid(i, j - i));
            i = j;
        }
    }
    if (!quoted) chopTrailingBlanks(out, chopLimit);
    return out;
}

// What a value's text stands for: "@@" escapes a leading "@", "@Invalid()"
// is no value, "@ByteArray(...)" and "@String(...)" hold text, any other
// typed value ("@Rect(...)") reads as no text.
std::optional<QString> typedValue(const QString& text)
{
    if (!text.startsWith(u'@')) return text;
    if (text.endsWith(u')')) {
        if (text.startsWith(QLatin1String("@ByteArray("))) return text.sliced(11).chopped(1);
        if (text.startsWith(QLatin1String("@String("))) return text.sliced(8).chopped(1);
        if (text == QLatin1String("@Invalid()")) return std::nullopt;
        for (const char* type : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (text.startsWith(QLatin1String(type))) return QString();
    }
    if (text.startsWith(QLatin1String("@@"))) return text.sliced(1);
    return text;
}

QString sectionName(QByteArray heading, bool& wellFormed)
{
    const qsizetype close = heading.indexOf(']');
    if (close < 0) wellFormed = false;
    heading = (close < 0 ? heading.mid(1) : heading.mid(1, close - 1)).trimmed();
    if (heading.compare("general", Qt::CaseInsensitive) == 0) return QString();
    if (heading.compare("%general", Qt::CaseInsensitive) == 0) return QStringLiteral("General/");
    return unescapedName(heading) + u'/';
}

} // namespace

IniSettings IniSettings::parse(const QByteArray& text)
{
    IniSettings ini;
    ini.found_ = true;
    const QByteArray data = text.startsWith("\xef\xbb\xbf") ? text.mid(3) : text;
    QString section;
    qsizetype pos = 0, equals = -1;
    QByteArray line;
    while (nextLine(data, pos, line, equals)) {
        if (line.startsWith('[')) {
            section = sectionName(line, ini.wellFormed_);
            continue;
        }
        if (equals < 0) {
            if (!line.startsWith(';')) ini.wellFormed_ = false;
            continue;
        }
        bool list = false;
        const QString value = unescapedValue(line.mid(equals + 1), list);
        const QString key = section + unescapedName(line.first(equals).trimmed());
        if (list) {
            ini.values_.insert(key, QString());
        } else if (const std::optional<QString> typed = typedValue(value)) {
            ini.values_.insert(key, *typed);
        } else {
            ini.values_.remove(key);
        }
    }
    return ini;
}

std::optional<QString> IniSettings::value(const QString& section, const QString& key) const
{
    const auto it = values_.constFind(section + u'/' + key);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

int IniSettings::intValue(const QString& section, const QString& key, int fallback) const
{
    const std::optional<QString> text = value(section, key);
    return text ? text->toInt() : fallback;
}

bool IniSettings::boolValue(const QString& section, const QString& key, bool fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text) return fallback;
    return !(text->isEmpty() || *text == u"0" || text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

FileResult<IniSettings> readIniFile(const QString& path)
{
    if (!QFileInfo::exists(path)) return IniSettings();
    const FileResult<QByteArray> bytes = fileOps().read(path);
    if (!bytes) return bytes.error();
    return IniSettings::parse(*bytes);
}

} // namespace pultavo
