/*
 * Turns box texts and record numbers into cash file reads and changes. Entries are recorded,
 * corrected or deleted along one path: input is checked, a stored record is read where one is
 * concerned, the user answers a yes/no question, and then the file is changed. An Outcome with
 * both flags false means the file did not change and the amount is not to blame: the user
 * declined, the book was empty, or a failure was already handed to hibaUzenet. The two total reads
 * share a FailureMemo held by the caller, which has to live across calls to keep a lasting failure
 * from being shown again.
 */
#include "cashcommands.h"

#include "amount.h"
#include "core/dialogs.h"
#include "core/hibauzenet.h"
#include "core/numtext.h"

namespace pultavo::cashbook {

namespace {

const QString TorlesCim = QStringLiteral(" TÖRLÉS !");
// The cash book's questions end their lines with a line feed and a carriage
// return, in that order; the correction question with the usual pair.
const QString LfCr = QStringLiteral("\n\r");

bool yes(const QString& text, const QString& title)
{
    // Any answer other than Yes counts as a refusal, so the callers stop before they touch the
    // file.
    return dialogs().message(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// Shows a read failure unless the same run of failures was shown already.
void reportOnce(const FailureCode& failure, FailureMemo& memo)
{
    if (!memo.shown) hibaUzenet(failure);
    memo.shown = true;
}

// Reports a failed change; true when the change was made.
bool done(const FailureCode& failure)
{
    // Called for a success as well; the return value alone tells whether the file changed.
    hibaUzenet(failure);
    return !failure.failed();
}

} // namespace

Rebuild listaFeltoltes(const BookSetup& setup, FailureMemo& memo)
{
    Rebuild out;
    CashRead own = readCashRecords(dataRoot(), setup.book);
    if (own.failure.failed()) {
        reportOnce(own.failure, memo);
        out.ok = false;
        // Setting the labels with osszes left empty clears the total of an earlier read. egyenleg
        // becomes an empty text only where the window has a balance, because nullopt stands for no
        // such label.
        out.setLabels = true;
        if (setup.balance) out.egyenleg = QString();
        return out;
    }
    const Listing listing = buildListing(std::move(own.records));
    out.lines = listing.lines;
    out.setLabels = listing.hasRecords;
    // A readable file without records leaves the labels alone, but it is still a successful read,
    // so the memo is re-armed.
    if (!listing.hasRecords) {
        memo.shown = false;
        return out;
    }
    out.osszes = ftTotal(listing.total);
    if (setup.balance) {
        // The revenue total comes from Bevetele whatever setup.book is. With revenues.plain 50000
        // and a listing total of 12000 the balance is 38000.
        const CashTotals revenues = readCashTotals(dataRoot(), CashBook::Bevetele);
        if (revenues.failure.failed()) {
            reportOnce(revenues.failure, memo);
            // The book's own lines and total were read and stay in the result; only the balance is
            // emptied.
            out.ok = false;
            out.egyenleg = QString();
            return out;
        }
        out.egyenleg = ftTotal(revenues.plain - listing.total);
    }
    // Re-armed only after both reads. Doing it right after the first one would show a lasting
    // revenue failure again at every rebuild.
    memo.shown = false;
    return out;
}

std::optional<QString> hoverTotal(const BookSetup& setup, FailureMemo& memo)
{
    const CashTotals source = readCashTotals(dataRoot(), setup.hoverBook);
    if (source.failure.failed()) {
        reportOnce(source.failure, memo);
        return std::nullopt;
    }
    // Comes before the test for records: an empty file was read successfully too, so the next
    // failure has to be shown.
    memo.shown = false;
    if (!source.hasRecords) return std::nullopt;
    return setup.hoverPrefix + ftTotal(source.positive);
}

std::optional<QString> selectedDayName(const QString& line)
{
    const std::optional<QString> name = dayName(line);
    if (!name) hibaUzenet(failureCodeOf(Failure::WrongKind));
    return name;
}

Outcome recordEntry(CashBook book, const EntryBoxes& boxes)
{
    const AmountCheck amount = checkAmount(boxes.osszeg, AmountRule::NewEntry);
    if (!amount.ok()) {
        showError(amountProblemText(amount.problem));
        return {false, true};
    }
    // The question repeats the amount as typed, while the checked number is stored: "1 500" is
    // asked as "1 500 Ft." and appended as 1500.
    const QString question = QStringLiteral("Biztos jók az adatok ?") + LfCr + QStringLiteral("Összeg: ")
                             + boxes.osszeg + QStringLiteral(" Ft.") + LfCr;
    if (!yes(question, QStringLiteral(" Rögzítés !"))) return {};
    return {done(appendCashEntry(dataRoot(), book, CashEntry{boxes.datum, amount.value, boxes.leiras})), false};
}

Outcome deleteEntry(CashBook book, int rec)
{
    // A count of 0 ends the command without a message, before rec is looked at.
    if (cashEntryCount(dataRoot(), book) == 0) return {};
    // Record numbers start at 1, so 0 is turned into an out-of-range failure without a read and is
    // reported the same way as a record that cannot be read. The record is fetched before the
    // question so that the user sees what is stored under that number.
    const CashRecord record = rec == 0 ? CashRecord{std::nullopt, failureCodeOf(Failure::OutOfRange)}
                                             : readCashEntry(dataRoot(), book, rec);
    if (!record.entry) {
        hibaUzenet(record.failure);
        return {};
    }
    const QString question = QStringLiteral("Biztos törölhető a(z)") + LfCr + LfCr + record.entry->Leiras + LfCr
                             + ftTotal(record.entry->Osszeg) + LfCr + LfCr + QStringLiteral("   Tétel?");
    if (!yes(question, TorlesCim)) return {};
    return {done(blankCashEntry(dataRoot(), book, rec)), false};
}

Outcome deleteAll(CashBook book)
{
    const QString question = QStringLiteral("Biztos törölhető az összes adat ?") + LfCr + LfCr
                             + QStringLiteral("   Még  V I S S Z A léphet!") + LfCr + LfCr
                             + QStringLiteral("A NEM gomb megnyomásával...");
    if (!yes(question, TorlesCim)) return {};
    return {done(removeCashFile(dataRoot(), book)), false};
}

int modositandoTetel(int selectedRec)
{
    if (selectedRec == 0)
        showError(QStringLiteral("Nincs kijelölve a módosítani") + Crlf + QStringLiteral("kívánt tétel a listán!") + Crlf
             + Crlf + QStringLiteral("Pótold...") + Crlf);
    // The 0 is passed on after the message; loadOriginal then returns nothing without a second
    // message.
    return selectedRec;
}

std::optional<Original> loadOriginal(CashBook book, int modositandoTetel)
{
    if (modositandoTetel == 0) return std::nullopt;
    const CashRecord record = readCashEntry(dataRoot(), book, modositandoTetel);
    if (!record.entry) {
        hibaUzenet(record.failure);
        return std::nullopt;
    }
    // Plain digits without grouping or currency, so the text can be typed over and passes
    // checkAmount again.
    return Original{QString::number(record.entry->Osszeg), record.entry->Leiras};
}

Outcome modositas(CashBook book, int modositandoTetel, const CorrectionBoxes& boxes)
{
    // An empty box or a 0 passes as amount 0. A record holding 0 is no longer listed, since
    // CashLines takes only amounts above zero.
    const AmountCheck amount = checkAmount(boxes.ujFt, AmountRule::Correction);
    if (!amount.ok()) {
        showError(amountProblemText(amount.problem));
        return {false, true};
    }
    // Read again here, so the question shows the data stored now and an unreadable record stops
    // the rewrite.
    const CashRecord record = readCashEntry(dataRoot(), book, modositandoTetel);
    if (!record.entry) {
        hibaUzenet(record.failure);
        return {};
    }
    // An empty new amount shows as nothing before " Ft.", as typed.
    const QString newAmount = boxes.ujFt.trimmed().isEmpty() ? QStringLiteral(" Ft.") : ftTotal(amount.value);
    const QString question = QStringLiteral("Biztos módosítható ") + Crlf + QStringLiteral("EREDETI adatok:") + Crlf
                             + record.entry->Leiras + Crlf + ftTotal(record.entry->Osszeg) + Crlf + Crlf
                             + QStringLiteral("MÓDOSÍTOTT adatok:") + Crlf + newAmount + Crlf + boxes.ujSzoveg.trimmed() + Crlf + Crlf + QStringLiteral("   Tétel?");
    if (!yes(question, TorlesCim)) return {};
    // The number comes from the check, but the description is handed over as typed; it was trimmed
    // for the question only.
    return {done(rewriteCashEntry(dataRoot(), book, modositandoTetel, amount.value, boxes.ujSzoveg)), false};
}

int descriptionLength(CashBook book) { return cashDescriptionWidth(book); }

} // namespace pultavo::cashbook
