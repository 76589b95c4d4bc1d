#include "windowsizes.h"

#include "inifile.h"

#include <QFileInfo>
#include <QSettings>

namespace pultavo {

namespace {

const QString Section = QStringLiteral("Ablakok");
const QString WidthKey = QStringLiteral("Szelesseg");
const QString HeightKey = QStringLiteral("Magassag");

QString iniPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(PultavoIni)); }

std::optional<int> positive(const QVariant& value)
{
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

WindowSize storedWindowSize(const DataRoot& root, const QString& window)
{
    const QString path = iniPath(root);
    if (!QFileInfo::exists(path)) return {};
    const QSettings ini(path, QSettings::IniFormat);
    const QString prefix = Section + u'/' + window;
    return {positive(ini.value(prefix + WidthKey)), positive(ini.value(prefix + HeightKey))};
}

FileStatus storeWindowSize(const DataRoot& root, const QString& window, const WindowSize& size)
{
    const QString path = iniPath(root);
    if (!QFileInfo::exists(path)) return {};
    const WindowSize stored = storedWindowSize(root, window);
    IniValues values;
    if (size.widthTwips && size.widthTwips != stored.widthTwips)
        values.append({window + WidthKey, QString::number(*size.widthTwips)});
    if (size.heightTwips && size.heightTwips != stored.heightTwips)
        values.append({window + HeightKey, QString::number(*size.heightTwips)});
    if (values.isEmpty()) return {};
    return setIniValues(path, Section, values);
}

} // namespace pultavo
