#include "setupcommands.h"

#include "access/access.h"
#include "access/login.h"
#include "access/users.h"
#include "core/dialogs.h"
#include "core/fixedtext.h"
#include "core/installation.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/settings.h"
#include "core/workername.h"

namespace pultavo::access {

namespace {

const QString RendbenTitle = QStringLiteral("! Rendben !");
const QString HibasJelszo = QStringLiteral("Hibás jelszó!        ");
const QString UserPrompt = QStringLiteral("Jelszó kérés Felhasználó Törléshez");
const QString DeletePrompt = QStringLiteral("Jelszó kérés Törléshez");
constexpr int NevWidth = 20;

// The one box of the store buttons' checks: the check's line, an empty
// line and the reminder to check.
SetupResult refuse(const QString& line, SetupBox focus)
{
    showError(line + Crlf + Crlf + QStringLiteral("Ellenőrízd...") + Crlf);
    return SetupResult{false, focus};
}

// A file that could not be written: what failed and that nothing changed.
bool failed(const QString& what, const QString& unchanged)
{
    showError(what + Crlf + unchanged);
    return false;
}

bool usersFailed(const QString& what)
{
    return failed(what, QStringLiteral("A felhasználók és a jelszavak változatlanok maradtak."));
}

// A change of users.dat that failed and could not be taken back may be on
// the disk after all: the user is told to look before trying again.
bool usersFailed(const QString& what, const FileError& error)
{
    if (!error.mayHaveTakenEffect) return usersFailed(what);
    return failed(what + Crlf + error.text(),
                  QStringLiteral("A változás ennek ellenére tárolódhatott: nézd meg a felhasználók listáját, "
                                 "mielőtt újra próbálod!"));
}

// The master password goes into two files at once, through a journal: a
// failure either left both as they were or left the journal, which the next
// start (or the next store) carries out.
bool masterFailed(const QString& what)
{
    if (masterJournal(dataRoot()).exists())
        return failed(what, QStringLiteral("A változást a program a következő indításkor befejezi."));
    return usersFailed(what);
}

// The failure names the file and the system's reason.
bool settingsFailed(const FileError& error)
{
    return failed(QStringLiteral("A beállítások mentése nem sikerült!") + Crlf + error.text(),
                  QStringLiteral("A Setup.dat változatlan maradt."));
}

// Whether a user other than record `except` already has this name, compared
// as the login compares names: the stored name without blanks, exactly. The
// failure when users.dat cannot be read whole: a check that could not see
// every name must not let a second one of them in.
FileResult<bool> nameInUse(const QString& nev, int except)
{
    const auto all = readUsersExact(dataRoot());
    if (!all) return all.error();
    for (int i = 0; i < all->size(); ++i)
        if (i + 1 != except && (*all)[i].Nev.trimmed() == nev) return true;
    return false;
}

// Whether the record keeps the name exactly: code page 1250 holds every letter of it.
bool storableName(const QString& nev)
{
    return decodeFixed(encodeFixed(nev, NevWidth).constData(), NevWidth) == nev;
}

// The checks of both store buttons, in the order the user meets them: the
// name, then the password and its repeat. `emptyPassword` differs between
// the two buttons. Nothing when the boxes pass, the refusal otherwise.
std::optional<SetupResult> checkBoxes(const PasswordBoxes& boxes, bool emptyPassword, int ownRecord)
{
    if (boxes.nev.isEmpty()) return refuse(QStringLiteral("Nincs felhasználó név megadva!"), SetupBox::Name);
    const QString nev = boxes.nev.trimmed();
    // The worker's closing files are named after him: a name that cannot
    // name a file would keep him from ever closing the day.
    if (!isFileableWorker(nev))
        return refuse(QStringLiteral("A név nem kezdődhet ponttal, és nem lehet benne a következő jelek egyike: "
                                     "/ \\ : * ? \" < > |"),
                      SetupBox::Name);
    if (nev.size() > NevWidth) return refuse(QStringLiteral("A név legfeljebb 20 betű lehet!"), SetupBox::Name);
    if (!storableName(nev))
        return refuse(QStringLiteral("A név olyan betűt tartalmaz, amelyet a program nem tud tárolni!"), SetupBox::Name);
    const FileResult<bool> inUse = nameInUse(nev, ownRecord);
    if (!inUse)
        return refuse(QStringLiteral("A felhasználók nem olvashatók, a név nem ellenőrizhető!") + Crlf
                          + inUse.error().text(),
                      SetupBox::Name);
    if (*inUse) return refuse(QStringLiteral("Ez a felhasználó név már foglalt!"), SetupBox::Name);
    if (emptyPassword) return refuse(HibasJelszo, SetupBox::Password);
    // A password is a signed 32-bit number; ten digits can hold more.
    if (!wholeNumber32(boxes.jelszo)) return refuse(HibasJelszo, SetupBox::Password);
    if (boxes.jelszo != boxes.jelszo2) return refuse(QStringLiteral("A két jelszó nem egyezik!"), SetupBox::Password);
    return std::nullopt;
}

FelhasznaloRekord recordOf(const PasswordBoxes& boxes, const Jogok& jogok)
{
    FelhasznaloRekord rec;
    rec.Nev = boxes.nev.trimmed();
    rec.Jelszo = *wholeNumber32(boxes.jelszo);
    rec.Jogok = jogok;
    return rec;
}

bool isUserRecord(int rec) { return rec >= 2 && rec <= userCount(dataRoot()); }

std::int32_t& colourField(BeallitasRekord& r, SetupColour which)
{
    switch (which) {
    case SetupColour::FoAblakHatter: return r.FoAblakHatter;
    case SetupColour::ArulistaSzin: return r.ArulistaSzin;
    case SetupColour::ZarasokAblakSzin: break;
    }
    return r.ZarasokAblakSzin;
}

} // namespace

std::optional<std::int32_t> pickColour(SetupColour which)
{
    BeallitasRekord current = readSettings(dataRoot());
    const std::int32_t initial = colourField(current, which);
    const std::optional<std::int32_t> picked = dialogs().colour(initial);
    if (!picked || *picked == initial) return std::nullopt;
    const std::int32_t value = *picked;
    const FileStatus stored =
        updateSettings(dataRoot(), [which, value](BeallitasRekord& r) { colourField(r, which) = value; });
    if (!stored) {
        settingsFailed(stored.error());
        return std::nullopt;
    }
    return value;
}

bool saveOptions(const SetupOptions& options)
{
    // The logged-in user's password as it was at the login, against the
    // master password as it is now.
    const std::optional<std::int32_t> master = masterPassword(dataRoot());
    if (!master || loginState().AktualisJelszo != *master) {
        if (!acceptedPassword(mesterJelszoKeres(DeletePrompt))) return false;
    }
    const FileStatus stored = updateSettings(dataRoot(), [&options](BeallitasRekord& r) {
        r.MinFigyel = options.minFigyel ? 1 : 0;
        r.ArJel = options.arJel ? 1 : 0;
        r.Kave = options.kave ? 1 : 0;
        r.KiadasDel = options.kiadasDel ? 1 : 0;
        r.BoltNeve = options.boltNeve; // cut to its 30 characters by the record
    });
    return stored.ok() || settingsFailed(stored.error());
}

bool savePrinter(const PrinterChoice& choice)
{
    const std::optional<std::int32_t> number = wholeNumber32(choice.printNum);
    const std::int16_t printNum = number && *number >= 0 && *number <= INT16_MAX ? std::int16_t(*number) : 0;
    const FileStatus stored = updateSettings(dataRoot(), [&](BeallitasRekord& r) {
        r.PrintNum = printNum;
        r.AlapNyomtato = choice.alapNyomtato ? -1 : 0;
        r.BetuTipusSzoveg = choice.betuTipusSzoveg;
        r.BetuTipusSzam = choice.betuTipusSzam;
    });
    return stored.ok() || settingsFailed(stored.error());
}

QList<UserLine> userList()
{
    const QList<FelhasznaloRekord> all = readUsers(dataRoot());
    QList<UserLine> lines;
    for (int i = 1; i < all.size(); ++i) lines.append(UserLine{all[i].Nev.trimmed(), i + 1});
    return lines;
}

Jogok userRights(int rec) { return readUser(dataRoot(), rec).Jogok; }

bool masterIsSet() { return readUser(dataRoot(), 1).Jelszo != 0; }

SetupResult addUser(const PasswordBoxes& boxes, const Jogok& jogok)
{
    // A record 1 that cannot be read is told by the name check below.
    if (masterPassword(dataRoot()) == std::optional<std::int32_t>(0))
        return refuse(QStringLiteral("Előbb add meg a mester jelszót a Mester jelszó lapon!") + Crlf
                          + QStringLiteral("Amíg nincs mester jelszó, az első dolgozó felvétele után Admin névvel "
                                           "nem lehetne többé belépni."),
                      SetupBox::Master);
    const bool empty = boxes.jelszo.trimmed().isEmpty();
    if (const std::optional<SetupResult> refused = checkBoxes(boxes, empty, 0)) return *refused;
    if (const FileStatus stored = appendUser(dataRoot(), recordOf(boxes, jogok)); !stored) {
        usersFailed(QStringLiteral("A felhasználó rögzítése nem sikerült!"), stored.error());
        return {};
    }
    return SetupResult{true, SetupBox::None};
}

bool changeRights(int rec, const Jogok& jogok)
{
    if (!acceptedPassword(mesterJelszoKeres(UserPrompt))) return false;
    if (!isUserRecord(rec)) return false;
    FelhasznaloRekord user = readUser(dataRoot(), rec);
    user.Jogok = jogok;
    const FileStatus stored = writeUser(dataRoot(), rec, user);
    return stored.ok() || usersFailed(QStringLiteral("A jogok módosítása nem sikerült!"), stored.error());
}

bool deleteUser(int rec)
{
    if (!acceptedPassword(mesterJelszoKeres(UserPrompt))) return false;
    if (!isUserRecord(rec)) return false;
    return compactUsers(dataRoot(), rec) || usersFailed(QStringLiteral("A felhasználó törlése nem sikerült!"));
}

SetupResult storeMaster(const PasswordBoxes& boxes)
{
    if (const std::optional<SetupResult> refused = checkBoxes(boxes, boxes.jelszo.isEmpty(), 1)) return *refused;
    if (*wholeNumber32(boxes.jelszo) == 0)
        return refuse(QStringLiteral("A mester jelszó nem lehet 0: azt üres mezővel bárki megadhatná!"),
                      SetupBox::Password);
    if (!writeMaster(dataRoot(), recordOf(boxes, {}))) {
        masterFailed(QStringLiteral("A Mester jelszó rögzítése nem sikerült!"));
        return {};
    }
    dialogs().message(QStringLiteral("A Mester jelszó rögzítésre került."), RendbenTitle, Buttons::Ok,
                      Icon::Information);
    return SetupResult{true, SetupBox::None};
}

bool resetMaster()
{
    if (!acceptedPassword(mesterJelszoKeres(DeletePrompt))) return false;
    const std::optional<std::int32_t> alap = alapJelszo(dataRoot());
    if (!alap)
        return failed(QStringLiteral("A Pultavo.ini nem tartalmaz érvényes AlapJelszo beállítást,"
                                     " ezért a Mester jelszó nem törölhető!"),
                      QStringLiteral("A felhasználók és a jelszavak változatlanok maradtak."));
    FelhasznaloRekord admin;
    admin.Nev = QString::fromLatin1(AdminName);
    admin.Jelszo = *alap;
    if (!writeMaster(dataRoot(), admin)) return masterFailed(QStringLiteral("A Mester jelszó törlése nem sikerült!"));
    dialogs().message(QStringLiteral("A Mester jelszó törlve."), RendbenTitle, Buttons::Ok, Icon::Information);
    return true;
}

bool mayCloseSetup(bool nameEdited, bool nameSaved)
{
    if (!nameEdited || nameSaved) return true;
    const QString question = QStringLiteral("Nem mentette el a vendéglátóegység nevét! ") + Crlf
                           + QStringLiteral("Biztoasn bezárja a beállítások ablakot?") + Crlf;
    return dialogs().message(question, QStringLiteral(" Figyelem "), Buttons::YesNo, Icon::Question)
        == Answer::Yes;
}

QString mainCaption(const QString& boltNeve) { return QStringLiteral("Pultavo program - ") + boltNeve.trimmed(); }

BeallitasRekord storedSettings() { return readSettings(dataRoot()); }

} // namespace pultavo::access
