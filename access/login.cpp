#include "login.h"

#include "access/access.h"
#include "access/users.h"
#include "core/installation.h"
#include "core/numtext.h"

#include <optional>

namespace pultavo {

namespace {

const QString adminName() { return QString::fromLatin1(AdminName); }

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
    const QList<FelhasznaloRekord> all = users::readAll();
    for (int i = 0; i < all.size(); ++i) {
        const FelhasznaloRekord& rec = all[i];
        if (rec.Nev.trimmed() == boxes.name && rec.Jelszo == *password)
            return LoginState{rec.Nev.trimmed(), std::int16_t(i + 1), rec.Jelszo};
    }
    return std::nullopt;
}

} // namespace

LoginOutcome attemptLogin(LoginBoxes& boxes)
{
    const std::optional<std::int32_t> alap = alapJelszo();
    if (boxes.name.isEmpty()) boxes.name = adminName();
    // Without a default password an empty box stays empty and matches nobody.
    if (boxes.password.isEmpty() && alap) boxes.password = QString::number(*alap);

    // Counting also creates a missing users.dat.
    const std::optional<LoginState> user =
        users::count() == 0 ? builtInAdmin(boxes, alap) : recordedUser(boxes);
    if (!user) return LoginOutcome::Failure;

    loginState() = *user;
    const bool defaultMaster = alap && user->AktualisJelszo == *alap
        && user->BelepettDolgozo == adminName();
    return defaultMaster ? LoginOutcome::SuccessWithReminder : LoginOutcome::Success;
}

} // namespace pultavo
