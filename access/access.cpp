#include "access.h"

#include "access/users.h"
#include "core/dialogs.h"
#include "core/numtext.h"

namespace pultavo::access {

LoginState& loginState()
{
    static LoginState state;
    return state;
}

PromptState& promptState()
{
    static PromptState state;
    return state;
}

bool isMasterPassword(const QString& text)
{
    // An empty box stands for 0, so an unset (zero) master password is
    // matched by simply pressing OK.
    const auto typed = wholeNumber32(text.isEmpty() ? QStringLiteral("0") : text);
    if (!typed) return false;
    // Read afresh each time: a changed master password counts at once.
    const std::optional<std::int32_t> master = masterPassword(dataRoot());
    return master && *typed == *master;
}

QString noMasterPasswordNote()
{
    const std::optional<std::int32_t> master = masterPassword(dataRoot());
    if (!master || *master != 0) return QString(); // set, or record 1 unreadable
    return QStringLiteral("Még nincs mester jelszó beállítva: hagyd üresen a mezőt, és nyomd meg az OK gombot.")
        + Crlf + QStringLiteral("Mester jelszót a Beállítások ablak \"Mester jelszó\" lapján, az "
                                "\"Új jelszó Rögzítése\" gombbal lehet beállítani.");
}

int mesterJelszoKeres(const QString& caption)
{
    PromptState& prompt = promptState();
    prompt.JelszoKeresCim = caption;
    // Whatever ends the prompt without an answer counts as cancelled.
    prompt.JelszoEredmeny = Megszakitva;
    const std::optional<QString> typed = dialogs().password(caption, noMasterPasswordNote());
    if (typed) prompt.JelszoEredmeny = isMasterPassword(*typed) ? Elfogadva : Hibas;
    return prompt.JelszoEredmeny;
}

bool acceptedPassword(int result)
{
    switch (result) {
    case Elfogadva:
        // An accepted password opens one command only.
        promptState().JelszoEredmeny = Hibas;
        return true;
    case Hibas:
        dialogs().message(QStringLiteral("Érvénytelen jelszó, próbáld újra!"),
                          QStringLiteral("HIBA!"), Buttons::Ok, Icon::Critical);
        return false;
    default:
        return false;
    }
}

bool jogEllenorzes(int jog, const QString& caption)
{
    const int felhasznalo = loginState().AktualisFelhasznalo;
    if (felhasznalo == 1) return true;
    // The record is read at every check, so changed rights count at once.
    // Nobody logged in (record 0) holds no right.
    if (felhasznalo > 1 && readUser(dataRoot(), felhasznalo).hasRight(jog)) return true;
    return acceptedPassword(mesterJelszoKeres(caption));
}

} // namespace pultavo::access
