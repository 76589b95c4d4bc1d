#include "installation.h"

#include "dialogs.h"
#include "inifile.h"
#include "numtext.h"
#include "paths.h"

#include <QDir>

namespace pultavo {

namespace {

const QString Section = QStringLiteral("Belepes");
const QString Key = QStringLiteral("AlapJelszo");

AlapJelszoSetting withProblem(AlapJelszoSetting s, AlapJelszoSetting::Problem problem)
{
    s.problem = problem;
    return s;
}

} // namespace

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

std::optional<std::int32_t> alapJelszo(const DataRoot& root) { return readAlapJelszo(root).value; }

QString describeProblem(const AlapJelszoSetting& s)
{
    using Problem = AlapJelszoSetting::Problem;
    const QString file = QDir::toNativeSeparators(s.file);
    QString what;
    switch (s.problem) {
    case Problem::None: return QString();
    case Problem::FileMissing:
        what = QStringLiteral("Hiányzik a telepítés beállításfájlja:") + Crlf + file;
        break;
    case Problem::FileUnreadable:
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
