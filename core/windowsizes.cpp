/*
 * Reads and writes one window's width and height as keys made of the window's name plus a suffix,
 * in a single ini section. Storing first reads the current sizes through the same function as
 * loading, so a read failure ends the call before anything is written, and only differing values
 * reach the ini writer.
 */
#include "windowsizes.h"

#include "inifile.h"

#include <QFileInfo>

namespace pultavo {

namespace {

const QString Section = QStringLiteral("Ablakok");
const QString WidthKey = QStringLiteral("Szelesseg");
const QString HeightKey = QStringLiteral("Magassag");

QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

// A missing value becomes an empty string, which toInt rejects, so absent, "abc", "0" and "-5" all
// give nullopt.
std::optional<int> positive(const std::optional<QString>& value)
{
    bool ok = false;
    const int n = value.value_or(QString()).trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

FileResult<WindowSize> storedWindowSize(const DataRoot& root, const QString& window)
{
    const FileResult<IniSettings> ini = readIniFile(iniPath(root));
    if (!ini) return ini.error();
    return WindowSize{positive(ini->value(Section, window + WidthKey)), positive(ini->value(Section, window + HeightKey))};
}

FileStatus storeWindowSize(const DataRoot& root, const QString& window, const WindowSize& size)
{
    const QString path = iniPath(root);
    if (!QFileInfo::exists(path)) return {};
    const FileResult<WindowSize> read = storedWindowSize(root, window);
    if (!read) return read.status();
    const WindowSize& stored = *read;
    IniValues values;
    // A stored value that positive() rejected compares as nullopt, so a given size replaces it.
    if (size.widthTwips && size.widthTwips != stored.widthTwips)
        values.append({window + WidthKey, QString::number(*size.widthTwips)});
    if (size.heightTwips && size.heightTwips != stored.heightTwips)
        values.append({window + HeightKey, QString::number(*size.heightTwips)});
    if (values.isEmpty()) return {};
    return setIniValues(path, Section, values);
}

} // namespace pultavo
