// The daily closing's conversation with the worker: the access check, the
// refusals, the confirmation and the closing date; the file work itself is
// runClosing.

#include "dailyclosing.h"

#include "closingfiles.h"
#include "closingrun.h"
#include "archivedelete.h"
#include "closingsheet.h"
#include "handedin.h"
#include "access/access.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"
#include "core/cashfile.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>

namespace pultavo::closing {

namespace {

const QString ClosingTitle = QStringLiteral(" NAPI ZÁRÁS ");

// The refusals of a closing that cannot start: the reason, then the fixed tail.
void refuse(const QString& reason, const QString& remedy)
{
    showError(reason + Crlf + Crlf + QStringLiteral("Így nem lehet zárni...") + Crlf + Crlf + remedy
         + Crlf);
}

bool confirmed(const QString& worker)
{
    const QString text = QStringLiteral("Biztos hogy ZÁRJA a mai napot?") + Crlf + Crlf
                         + QStringLiteral("Dolgozó neve: ") + worker.toUpper() + Crlf;
    return dialogs().message(text, ClosingTitle, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// The closing date of the file name. Empty and Cancel mean today; a text
// that is no date is shown back and asked for again, so a typing slip never
// ends up in the archive nor throws away the worker's confirmation.
QDate askClosingDate()
{
    const QDate today = clock().today();
    for (;;) {
        const auto answer = dialogs().input(QStringLiteral("Kérem adja meg a zárás dátumát."),
                                            QStringLiteral("Zárás"), shortDate(today));
        if (!answer || answer->trimmed().isEmpty()) return today;
        if (const auto date = parseUserDate(*answer)) return *date;
        showError(QStringLiteral("Hibás dátum: ") + *answer + Crlf + Crlf + QStringLiteral("Írd be így: ")
             + shortDate(today) + Crlf);
    }
}

QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

// Which file failed, and the system's reason when it gave one.
QString failureLines(const QString& file, const QString& reason)
{
    QString text = QStringLiteral("Hibás fájl: ") + shown(file) + Crlf;
    if (!reason.isEmpty()) text += QStringLiteral("A rendszer válasza: ") + reason + Crlf;
    return text;
}

// Which closing a journal left by a dying run records: whose, of which day,
// stored at what time, in which file. Empty when no closing is pending.
QString pendingClosingLines()
{
    const auto steps = closingJournal(dataRoot()).read();
    if (!steps) return {};
    for (const JournalStep& step : *steps) {
        const QFileInfo file(step.to);
        if (step.kind != JournalStep::Create || file.suffix().compare(u"zar", Qt::CaseInsensitive) != 0)
            continue;
        const QString year = file.dir().dirName();
        const ParsedClosingName name = parseClosingName(file.fileName(), year);
        QString lines = QStringLiteral("Dolgozó: ") + name.dolgozo.trimmed() + Crlf
                        + QStringLiteral("Zárás dátuma: ") + name.datum + Crlf;
        // The daily closing's names end in the hour and minute of the closing.
        if (writtenWorker(file.fileName())) {
            const QString hhmm = file.completeBaseName().right(4);
            lines += QStringLiteral("Rögzítve: ") + hhmm.left(2) + u':' + hhmm.right(2) + Crlf;
        }
        return lines + QStringLiteral("Fájl: ") + shown(year + u'/' + file.fileName()) + Crlf;
    }
    return {};
}

// A closing left half done by an earlier run is finished instead of making
// a new one: the sheet the worker saw is not the one on disk any more. When
// it still cannot be finished the worker may leave: the next start tries again.
DailyClosingResult finishPendingClosing()
{
    DailyClosingResult result;
    result.sheetChanged = true;
    const QString which = pendingClosingLines();
    FileError failure;
    if (!closingJournal(dataRoot()).recover(&failure)) {
        result.mayLeave = true;
        showError(QStringLiteral("Egy korábbi zárás befejezése most sem sikerült.") + Crlf + Crlf
                  + failureLines(failure.file, failure.reason()) + Crlf
                  + QStringLiteral("A zárás rögzítve van: a program bezárható, a következő "
                                   "indításkor befejeződik.")
                  + Crlf);
        return result;
    }
    dialogs().message(QStringLiteral("Egy korábban félbemaradt zárás most befejeződött.") + Crlf
                          + Crlf + which + Crlf
                          + QStringLiteral("Ellenőrizd a készletet, és ha kell, zárj újra.") + Crlf,
                      ClosingTitle, Buttons::Ok, Icon::Information);
    return result;
}

void reportOutcome(const ClosingOutcome& outcome, const QString& fileName)
{
    switch (outcome.status) {
    case ClosingOutcome::Completed:
        return;
    case ClosingOutcome::AlreadyExists:
        showError(QStringLiteral("Ez a zárás már létezik: ") + fileName + Crlf + Crlf
             + QStringLiteral("Próbáld újra egy perc múlva!") + Crlf);
        return;
    case ClosingOutcome::PendingClosing:
    case ClosingOutcome::NotCommitted:
        showError(QStringLiteral("A zárás nem sikerült, az adatok nem változtak.") + Crlf + Crlf
                  + failureLines(outcome.failure.file, outcome.failure.reason()));
        return;
    case ClosingOutcome::NotFinished:
        showError(QStringLiteral("A zárás rögzítve, de nem fejeződött be.") + Crlf + Crlf
                  + failureLines(outcome.failure.file, outcome.failure.reason()) + Crlf
                  + QStringLiteral("A program következő indításakor vagy a következő zárás "
                                   "kérésekor befejeződik; a program addig is bezárható.")
                  + Crlf);
        return;
    }
}

// The worker's name; nothing (after the refusal) when it is missing, or when
// it cannot be part of a file name and so cannot be filed.
std::optional<QString> acceptedWorker(const QString& caption)
{
    const QString worker = caption.trimmed();
    if (worker.isEmpty()) {
        refuse(QStringLiteral("Nincs kijelölve dolgozó!"), QStringLiteral("Pótold."));
        return std::nullopt;
    }
    if (!isFileableWorker(worker)) {
        refuse(QStringLiteral("A dolgozó neve nem lehet fájlnév része: ") + worker,
               QStringLiteral("Lépj be olyan névvel, amely nem ponttal kezdődik, "
                              "és nincs benne \\ / : * ? \" < > | jel."));
        return std::nullopt;
    }
    return worker;
}

// The number of days; nothing (after the refusal) when none is typed or it
// does not fit the record's 16 bits.
std::optional<std::int16_t> acceptedDays(const QString& daysText)
{
    const double days = lazaSzam(daysText);
    if (days == 0) {
        refuse(QStringLiteral("Nincs beírva a napok száma!"), QStringLiteral("Pótold."));
        return std::nullopt;
    }
    const auto napok = daysFromValue(days);
    if (!napok)
        refuse(QStringLiteral("Hibás a napok száma!"),
               QStringLiteral("A napok száma -32768 és 32767 között lehet."));
    return napok;
}

// The expected cash as lbLeadott shows it before the closing rolls the sheet
// and perhaps deletes the expenses; nothing when too large to compute. The
// failure when the sheet or the expenses cannot be read whole: a record of
// the cash handed in must never count a missed expense as none.
FileResult<std::optional<Currency>> expectedBeforeClosing()
{
    const auto products = readProductsExact(dataRoot());
    if (!products) return products.error();
    const auto expenses = cashTotal(dataRoot(), CashBook::Kiadasok);
    if (!expenses) return expenses.error();
    Currency sales;
    for (const KeszletRekord& product : *products) {
        const std::optional<Currency> sum = Currency::checkedAdd(sales, product.Ertek);
        if (!sum) return std::optional<Currency>();
        sales = *sum;
    }
    return expectedCash(sales, *expenses);
}

// What the closing must read before it changes anything: the expected cash
// when the venue asks for the cash handed in, and what the caller takes
// (input.beforeRun). The failure refuses the closing, every file as it was.
FileResult<std::optional<Currency>> readBeforeRun(const DailyClosingInput& input, bool askCash)
{
    std::optional<Currency> expected;
    if (askCash) {
        const auto computed = expectedBeforeClosing();
        if (!computed) return computed.error();
        expected = *computed;
    }
    if (input.beforeRun)
        if (const FileStatus taken = input.beforeRun(); !taken) return taken.error();
    return expected;
}

// After a completed closing, when the venue asks for it: the cash the worker
// hands in, in whole forints. Escape (or an empty box) records nothing; a
// text that is no amount is shown back and asked for again. A record that
// cannot be written is told; the closing stays done.
void askHandedIn(const HandedInRecord& base)
{
    for (;;) {
        const auto answer = dialogs().input(QStringLiteral("Átadott készpénz (egész forint):"),
                                            QStringLiteral("Átadott készpénz"), QString());
        if (!answer || answer->trimmed().isEmpty()) return;
        if (const std::optional<std::int64_t> forints = readForints(*answer)) {
            HandedInRecord record = base;
            record.handedIn = *forints;
            record.recorded = toOleDate(clock().now());
            if (const FileStatus stored = appendHandedIn(dataRoot(), record); !stored)
                showError((stored.error().mayHaveTakenEffect
                               ? QStringLiteral("Az átadott készpénz rögzítése nem fejeződött be: "
                                                "az összeg tárolódhatott.")
                               : QStringLiteral("Az átadott készpénz rögzítése nem sikerült."))
                          + Crlf + Crlf + failureLines(stored.error().file, stored.error().reason()) + Crlf
                          + QStringLiteral("A zárás ettől még rendben megtörtént.") + Crlf);
            return;
        }
        showError(QStringLiteral("Hibás összeg: ") + *answer + Crlf + Crlf
                  + QStringLiteral("Egész forintot írj be, például 25000.") + Crlf);
    }
}

} // namespace

DailyClosingResult dailyClosing(const DailyClosingInput& input)
{
    DailyClosingResult result;
    if (!access::jogEllenorzes(access::NapiZaras, QStringLiteral("Jelszó kérés Záráshoz"))) return result;
    if (closingJournal(dataRoot()).exists()) return finishPendingClosing();
    const auto worker = acceptedWorker(input.workerCaption);
    if (!worker) return result;
    const auto napok = acceptedDays(input.daysText);
    if (!napok) {
        result.focusNapok = true;
        return result;
    }
    if (!confirmed(*worker)) return result;

    const QDate closingDate = askClosingDate();
    const QDateTime now = clock().now();
    const auto fileName = closingFileName(*worker, closingDate, now.time());
    if (!fileName) return result; // acceptedWorker let only fileable names through
    ClosingJob job;
    job.dolgozo = input.workerCaption;
    job.napok = *napok;
    job.zarasDatum = now.date();
    const int year = input.dtp1.isValid() ? input.dtp1.year() : now.date().year();
    job.closingFilePath = yearFolder(dataRoot(), year) + u'/' + *fileName;
    job.deleteExpenses = readSettings(dataRoot()).KiadasDel == 1;
    // Whether to ask for the handed-in cash is the venue's choice: unread,
    // it is not guessed, and the closing does not start.
    const FileResult<bool> askCashSetting = askHandedInCash(dataRoot());
    const auto expected = askCashSetting ? readBeforeRun(input, *askCashSetting)
                                         : FileResult<std::optional<Currency>>(askCashSetting.error());
    if (!expected) {
        reportOutcome({ClosingOutcome::NotCommitted, expected.error()}, *fileName);
        return result;
    }
    const bool askCash = *askCashSetting;
    const ClosingOutcome outcome = runClosing(job);
    reportOutcome(outcome, *fileName);
    result.zarasKesz = outcome.status == ClosingOutcome::Completed;
    if (result.zarasKesz) {
        result.year = year;
        result.fileName = *fileName;
    }
    if (result.zarasKesz && askCash) askHandedIn({year, *fileName, *worker, *expected, 0, 0});
    result.sheetChanged = result.zarasKesz || outcome.status == ClosingOutcome::NotFinished;
    result.mayLeave = outcome.status == ClosingOutcome::NotFinished;
    return result;
}

// A year's deletion that a dying run left half done is finished, and the
// user told, so that no closing of it reappears unexplained.
static void reportFinishedYearDeletions()
{
    for (const QString& year : finishYearDeletions(dataRoot()))
        dialogs().message(QStringLiteral("A(z) ") + year
                              + QStringLiteral(". év zárásainak törlése egy korábbi futáskor félbemaradt;")
                              + Crlf + QStringLiteral("a program most befejezte.") + Crlf,
                          deleteTitle(), Buttons::Ok, Icon::Information);
}

bool recoverAtStart()
{
    const QString which = pendingClosingLines();
    FileError failure;
    reportFinishedYearDeletions();
    if (recoverJournals(dataRoot(), &failure)) {
        // The worker must know the day is closed, or he closes it again.
        if (!which.isEmpty())
            dialogs().message(QStringLiteral("A program előző futásakor félbeszakadt napi zárást "
                                             "a program most befejezte:")
                                  + Crlf + Crlf + which + Crlf
                                  + QStringLiteral("Ez a zárás elkészült: ne zárd le újra a napot!") + Crlf,
                              ClosingTitle, Buttons::Ok, Icon::Information);
        return true;
    }
    dialogs().message(QStringLiteral("Egy félbeszakadt mentés (napi zárás vagy mester jelszó) "
                                     "befejezése nem sikerült.")
                          + Crlf + Crlf + failureLines(failure.file, failure.reason()) + Crlf
                          + QStringLiteral("Hárítsd el a hibát, majd indítsd újra a programot!") + Crlf,
                      QStringLiteral("HIBA!"), Buttons::Ok, Icon::Critical);
    return false;
}

} // namespace pultavo::closing
