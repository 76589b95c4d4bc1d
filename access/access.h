#pragma once
// The login state, the master-password prompt state, and the access check
// that every guarded command runs first.

#include <QString>
#include <cstdint>

namespace pultavo::access {

// The seven rights.
enum Jog : int {
    UjAru = 0,
    TetelModositas = 1,
    TetelTorles = 2,
    NapiZaras = 3,
    ZarasokMegtekint = 4,
    KiadasokMegtekint = 5,
    BelepSetupba = 6,
};

struct LoginState {
    QString BelepettDolgozo;
    std::int16_t AktualisFelhasznalo = 0;
    std::int32_t AktualisJelszo = 0;
};
// Filled once by a successful login; tests set it directly.
LoginState& loginState();

// Results of the prompt.
enum JelszoEredmenyKod : std::int16_t { Elfogadva = 1, Hibas = 2, Megszakitva = 3 };
struct PromptState {
    QString JelszoKeresCim;
    std::int16_t JelszoEredmeny = Hibas;
};
PromptState& promptState();

// Whether a password text matches the master password (record 1 of
// users.dat; an empty text counts as 0; a text that is not a 32-bit whole
// number never matches).
bool isMasterPassword(const QString& text);

// What the prompt tells while no master password is set (record 1 missing
// or 0, matched by an empty box): that none is set and where to set one.
// Empty once one is set.
QString noMasterPasswordNote();

// MesterJelszoKeres: asks for the master password through the dialogs and
// returns JelszoEredmeny (1 accepted, 2 wrong, 3 cancelled).
int mesterJelszoKeres(const QString& caption);

// Treats a prompt result the way every caller does: 2 shows "Érvénytelen
// jelszó, próbáld újra!" / "HIBA!", 3 is silent, 1 resets the state to 2.
// True when the command may go on.
bool acceptedPassword(int result);

// JogEllenorzes: the administrator passes, a user holding the right passes,
// anybody else must give the master password. True when the command may go on.
bool jogEllenorzes(int jog, const QString& caption);

} // namespace pultavo::access
