#include "login.h"

#include "access/access.h"
#include "access/users.h"
#include "core/dialogs.h"
#include "core/installation.h"
#include "core/numtext.h"

#include <optional>

namespace pultavo::access {

namespace {

const QString adminName() { return QString::fromLatin1(AdminName); }
// Users were added while record 1 was still blank: its empty name matches
// no login, and its zero password is what every master-password prompt
// then accepts.
bool administratorMissing()
{
    if (userCount(dataRoot()) == 0) return false;
    const FelhasznaloRekord admin = readUser(dataRoot(), 1);
    return admin.Nev.trimmed().isEmpty() && admin.Jelszo == 0;
}

// The failure message; where nobody can log in as the administrator, also
// the way in.
QString refusal()
{
    const QString failure = QStringLiteral("Érvénytelen belépés, próbáld újra!");
    return administratorMissing() ? failure + Crlf + Crlf + firstLoginNote() : failure;
}
// Every message of the login has this title and an OK button.
void tell(const QString& text, Icon icon = Icon::None)
{
    dialogs().message(text, QStringLiteral("Belépés..."), Buttons::Ok, icon);
}

// The built-in administrator, admitted only while users.dat holds no record.
std::optional<LoginState> builtInAdmin(const LoginBoxes& boxes, std::optional<std::int32_t> alap)
{
    const auto password = wholeNumber32(boxes.password);
    if (!password || !alap || *password != *alap) return std::nullopt;
    if (boxes.name.trimmed() != adminName()) return std::nullopt;
    // The name is kept as typed, blanks included.
    return LoginState{boxes.name, 1, *password};
}

// The first record whose name equals the box exactly and whose password matches.
std::optional<LoginState> recordedUser(const LoginBoxes& boxes)
{
    const auto password = wholeNumber32(boxes.password);
    if (!password) return std::nullopt;
    const QList<FelhasznaloRekord> all = readUsers(dataRoot());
    for (int i = 0; i < all.size(); ++i) {
        const FelhasznaloRekord& rec = all[i];
        if (rec.Nev.trimmed() == boxes.name && rec.Jelszo == *password)
            return LoginState{rec.Nev.trimmed(), std::int16_t(i + 1), rec.Jelszo};
    }
    return std::nullopt;
}

} // namespace

QString firstLoginNote()
{
    if (userCount(dataRoot()) == 0)
        return QStringLiteral("Új telepítés: a rendszergazda neve Admin, a jelszavát a program mappájában lévő "
                              "Pultavo.ini AlapJelszo beállítása adja. Belépés után a Beállítások → Mester jelszó "
                              "lapon add meg a saját mester jelszavadat, és csak utána vegyél fel dolgozókat.");
    if (administratorMissing())
        return QStringLiteral("Még nincs rendszergazda beállítva, ezért Admin névvel nem lehet belépni. Lépj be egy "
                              "dolgozó nevével és jelszavával, nyisd meg a Beállításokat (a mester jelszót kérő "
                              "ablakban hagyd üresen a mezőt, és nyomd meg az OK gombot), és a Mester jelszó lapon "
                              "rögzítsd a rendszergazda nevét és jelszavát.");
    return QString();
}

LoginOutcome attemptLogin(LoginBoxes& boxes)
{
    const AlapJelszoSetting setting = readAlapJelszo(dataRoot());
    const std::optional<std::int32_t> alap = setting.value;
    if (boxes.name.isEmpty()) boxes.name = adminName();
    // Without a default password an empty box stays empty and matches nobody.
    const bool emptyPassword = boxes.password.isEmpty();
    if (emptyPassword && alap) boxes.password = QString::number(*alap);

    // Counting also creates a missing users.dat.
    const bool noUsers = userCount(dataRoot()) == 0;
    const std::optional<LoginState> user = noUsers ? builtInAdmin(boxes, alap) : recordedUser(boxes);
    if (!user) {
        // The default password decides an empty box and the built-in
        // administrator. When a broken installation took it away, the
        // refusal says so: otherwise nobody could tell why every login fails.
        if ((emptyPassword || noUsers) && !alap) tell(describeProblem(setting), Icon::Critical);
        else tell(refusal());
        return LoginOutcome::Failure;
    }

    loginState() = *user;
    const bool defaultMaster = alap && user->AktualisJelszo == *alap
        && user->BelepettDolgozo == adminName();
    if (!defaultMaster) return LoginOutcome::Success;
    tell(QStringLiteral("Változtasd meg a beállításokban a mester jelszót!"));
    return LoginOutcome::SuccessWithReminder;
}

} // namespace pultavo::access
