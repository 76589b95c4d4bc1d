/*
 * Lets a phone list the products, log in and record a count or an intake through the same stock
 * rules as the desktop. Each login or entry runs on a session of its own, whose dialogs note what
 * would have been asked or told instead of showing it. After the run those notes decide the answer
 * sent back. An entry is first compared with what the phone last saw, so a product changed
 * meanwhile is not overwritten.
 */
#include "phonecount.h"

#include "access/login.h"
#include "core/productfile.h"
#include "stock/rowentry.h"

namespace pultavo::app {

namespace {

PhoneProduct phoneProduct(int recNo, const KeszletRekord& rec)
{
    return PhoneProduct{recNo, rec.Megnevezes.trimmed(), rec.Egyseg.trimmed(), rec.Osszesen, rec.Maradvany,
                        rec.Vetelezes};
}

// The message boxes of a command run for a phone: a question is answered
// yes only when the worker already did so on the phone, and kept to ask;
// a message is kept as the refusal; the master-password prompt (a worker
// without the right) is cancelled, as a phone cannot show it.
class PhoneDialogs : public Dialogs {
public:
    explicit PhoneDialogs(bool confirmed) : confirmed_(confirmed) {}

    std::optional<QString> question;
    std::optional<QString> refusal;
    bool passwordAsked = false;

    Answer message(const MessageRequest& request) override
    {
        if (request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel) {
            if (confirmed_) return Answer::Yes;
            question = request.text;
            return Answer::No;
        }
        // The first message is the one kept, so a later one cannot hide the original reason.
        if (!refusal) refusal = request.text;
        return Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> password(const QString&, const QString&) override
    {
        passwordAsked = true;
        return std::nullopt;
    }
    std::optional<std::int32_t> colour(std::int32_t) override { return std::nullopt; }
    std::optional<SaveFileAnswer> saveFile(const SaveFileRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const OpenFilesRequest&) override { return std::nullopt; }
    std::optional<int> choose(const QString&, const QString&, const QStringList&) override { return std::nullopt; }

private:
    bool confirmed_;
};

// `asked` must be the dialogs of the session in scope, since a refusal by the intake step is seen
// only there.
stock::EntryResult runEntry(const Session& session, const PhoneEntry& entry, const KeszletRekord& stored,
                           const PhoneDialogs& asked)
{
    stock::EntryRequest request;
    request.boxes = stock::boxesFrom(stored);
    request.kijeloltTetel = entry.recNo;
    request.held = true;
    request.intakeMode = entry.intakeMode;
    request.intakeDate = session.clock().today();
    if (!entry.intakeMode) {
        // Only the remainder box takes the phone's text; the other boxes hold the stored record.
        request.boxes.maradvany = entry.text;
        return stock::countEntry(request);
    }
    // The intake box's Enter, then the intake save, as the desktop's intake mode.
    request.boxes.vetelezes = entry.text;
    const stock::EntryResult grown = stock::intakeEntry(request);
    // After a refused intake the boxes must not go on to the save.
    if (asked.refusal) return grown;
    // The save needs the boxes as the intake step left them, with the delivery already worked in.
    request.boxes = grown.boxes;
    return stock::intakeSave(request);
}

} // namespace

std::optional<QList<PhoneProduct>> phoneProducts(const Session& session)
{
    const FileResult<QList<KeszletRekord>> products = readProductsExact(session.root());
    if (!products) return std::nullopt;
    QList<PhoneProduct> out;
    out.reserve(products->size());
    // Record numbers start at 1, so the first product in the list gets 1; phoneEntry expects the
    // same numbering.
    for (qsizetype i = 0; i < products->size(); ++i) out.append(phoneProduct(int(i + 1), products->at(i)));
    return out;
}

PhoneLogin phoneLogin(const DataRoot& root, const QString& name, const QString& password)
{
    const QString refused = QStringLiteral("Érvénytelen belépés, próbáld újra!");
    // A blank name or password is refused before any login is attempted, with the same text as a
    // wrong one.
    if (name.trimmed().isEmpty() || password.trimmed().isEmpty()) return {std::nullopt, refused};
    PhoneDialogs told(false);
    FileOps& files = fileOps();
    // The attempt starts from an empty login state, so no worker already logged in elsewhere is
    // carried into it.
    const Session session(root, told, files, clock(), access::LoginState{});
    const SessionScope scope(session);
    access::LoginBoxes boxes{name, password};
    if (access::attemptLogin(boxes) == access::LoginOutcome::Failure) return {std::nullopt, refused};
    // The state is read while the scope is still open, so it is that of the worker just admitted.
    return {access::loginState(), QString()};
}

PhoneResult phoneEntry(const Session& session, const PhoneEntry& entry)
{
    PhoneDialogs asked(entry.confirmed);
    // Same data, files, clock and worker as the caller's session; only the dialogs differ.
    const Session phone(session.root(), asked, session.files(), session.clock(), session.worker());
    const SessionScope scope(phone);
    const FileResult<KeszletRekord> stored = readProduct(phone.root(), entry.recNo);
    if (!stored || entry.recNo < 1 || entry.recNo > productCount(phone.root()))
        return {PhoneOutcome::Refused, QStringLiteral("A kijelölt tétel nem olvasható, így nem rögzíthető!"),
                std::nullopt};
    const PhoneProduct before = phoneProduct(entry.recNo, *stored);
    // If the phone saw a remainder of 12 and the sheet now holds 10, nothing is written and the
    // phone gets the current figures to decide again.
    if (before != entry.seen)
        return {PhoneOutcome::Conflict,
                QStringLiteral("Ezt a tételt közben máshol módosították; nézd meg az új adatokat, és rögzítsd újra!"),
                before};
    const stock::EntryResult result = runEntry(phone, entry, *stored, asked);
    // The phone gets the record as written after a save, otherwise the unchanged one, so its next
    // entry can be compared with up-to-date figures.
    const std::optional<PhoneProduct> now =
        result.saved() ? std::optional(phoneProduct(entry.recNo, *result.written)) : std::optional(before);
    if (result.saved()) return {PhoneOutcome::Stored, QString(), now};
    // An open question comes first, because the worker can answer it and send the entry again
    // confirmed. A password prompt comes next, then the kept message, with a fixed text when there
    // was none.
    if (asked.question) return {PhoneOutcome::Question, *asked.question, now};
    if (asked.passwordAsked)
        return {PhoneOutcome::Refused, QStringLiteral("Ehhez nincs jogod: a tétel módosítását a pultnál, mester "
                                                      "jelszóval lehet rögzíteni."),
                now};
    return {PhoneOutcome::Refused, asked.refusal.value_or(QStringLiteral("A tétel nem rögzíthető: nincs egységára.")), now};
}

} // namespace pultavo::app
