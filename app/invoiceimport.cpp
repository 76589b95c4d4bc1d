/*
 * Turns supplier invoices into stock intake in two separate passes. The preview loads the sheet
 * and the side files, reads each chosen file and matches its lines, writing nothing. The import
 * starts again from the files on disk, checks the whole batch, and applies the worker's choices to
 * a copy of the sheet in memory. Only its last step writes: the sheet, the mappings, the imported
 * list and the cash book go into one call, so each earlier return leaves them as they were. Both
 * passes use the same set of known invoices, which grows in batch order, so an original has to
 * precede its modification.
 */
#include "invoiceimport.h"

#include "access/access.h"
#include "core/cashfile.h"
#include "core/inifile.h"
#include "core/numtext.h"
#include "core/productfile.h"
#include "core/recordfile.h"
#include "stock/barcodes.h"
#include "stock/entry.h"

#include <QFileInfo>
#include <algorithm>
#include <QHash>
#include <QSet>

namespace pultavo::app {

using invoice::Invoice;
using invoice::InvoiceLine;

namespace {

// The reading and the writing of the tick share this section and key; changing either one loses
// the choice already stored.
const QString IniSection = QStringLiteral("Szamlak");
const QString IniKey = QStringLiteral("Penztarba");

QString invoiceName(const Invoice& inv) { return inv.supplierName + u' ' + inv.number; }

// An invoice number is unique only within its supplier, so both parts make the key. The line break
// keeps them apart: "12" with "34" and "123" with "4" would otherwise both give "1234".
QString keyOf(const QString& taxNumber, const QString& number) { return taxNumber + u'\n' + number; }

// Position i here is record i of the sheet. importInvoices uses the index of a name to reach the
// record, so no product may be left out, not even one with an empty name.
QStringList productNames(const QList<KeszletRekord>& products)
{
    QStringList names;
    names.reserve(products.size());
    for (const KeszletRekord& p : products) names.append(p.Megnevezes.trimmed());
    return names;
}

// The invoices a batch may change: those imported before, then each of the
// batch once it is booked.
class ImportedSet {
public:
    explicit ImportedSet(const QList<invoice::ImportedInvoice>& imported)
    {
        for (const invoice::ImportedInvoice& r : imported) keys_.insert(keyOf(r.taxNumber, r.number));
    }
    bool has(const QString& taxNumber, const QString& number) const { return keys_.contains(keyOf(taxNumber, number)); }
    void add(const Invoice& inv) { keys_.insert(keyOf(inv.supplierTaxNumber, inv.number)); }

private:
    QSet<QString> keys_;
};

// The record after a delivery of `quantity` (negative: taken back) dated
// `date`, by the rules of the intake typed on the main window: total and
// remainder grow by what arrived, the period's intake with them, and the
// intake date is stamped. The typed entry replaces the period's intake with
// the box's figure; an invoice adds to it, so the box is given the sum.
std::optional<KeszletRekord> withIntake(const KeszletRekord& stored, Currency quantity, const QDate& date)
{
    // The period's sum is formed first, with the overflow check; a sum outside the Currency range
    // gives no record, which importInvoices reports as TooLarge.
    const std::optional<Currency> intake = Currency::checkedAdd(stored.Vetelezes, quantity);
    if (!intake) return std::nullopt;
    stock::EntryBoxes boxes = stock::boxesFrom(stored);
    // The total (opening and the period's intake so far) and the remainder
    // both grow by the delivery alone.
    stock::EntryBoxes typed = boxes;
    // The current total stands in as the opening stock, so the intake rules add the delivery only.
    // With opening 10, intake so far 5, remainder 8 and a delivery of 3, they work from 15 and 3,
    // giving total 18 and remainder 11.
    typed.nyitoKeszlet = boxes.keszlet;
    typed.vetelezes = boxForm(quantity);
    if (stock::applyIntake(typed)) return std::nullopt;
    boxes.keszlet = typed.keszlet;
    boxes.maradvany = typed.maradvany;
    // In the same example the intake box gets 5 + 3 = 8, because the save replaces the stored
    // intake with this figure.
    boxes.vetelezes = boxForm(*intake);
    const stock::SaveResult saved = stock::recordToSave(stored, boxes, stock::SaveKind::Intake, date);
    return saved.record;
}

QString belowZeroQuestion(const QStringList& lines)
{
    return QStringLiteral("A számlák után nulla alá menne a készlet:\n%1\n\nMEHET ÍGY TOVÁBB?").arg(lines.join(u'\n'));
}

// The side files of one change: the contents to stage, and the journal steps that bring them to
// their targets. Both lists grow together, so each step finds its staged file.
struct Staged {
    QList<StagedFile> files;
    QList<JournalStep> steps;

    // The target is replaced as a whole, so `contents` must be the complete new file, old entries
    // included.
    void replace(const QString& target, const QByteArray& contents)
    {
        files.append({target, contents, {}});
        steps.append({JournalStep::Replace, stagedPath(target), target, {}, 0});
    }
    // Appended after the file's whole records of `recordSize` bytes.
    void append(const QString& target, const QByteArray& bytes, int recordSize)
    {
        // The offset is taken from the file as it is now, with a missing file counting as empty. A
        // second append to the same target would get the same offset, so all the records for one
        // file must come in a single call.
        const QFileInfo info(target);
        const qint64 size = info.exists() ? info.size() : 0;
        files.append({target, bytes, {}});
        // A torn record at the end is not counted: with records of 64 bytes, a file of 130 bytes
        // gives 130 - 2 = 128, and the new records stay aligned.
        steps.append({JournalStep::Append, stagedPath(target), target, {}, size - size % recordSize});
    }
};

// A choice without a product can be remembered too; the flag is then false and the product empty.
invoice::Mapping mappingOf(const Invoice& inv, const InvoiceLine& line, const invoice::LineMatch& match)
{
    const auto [kind, key] = invoice::lineKey(line);
    return {inv.supplierTaxNumber, kind, key, !match.product.isEmpty(), match.product, match.factor};
}

QByteArray cashEntries(const Session& session, const QList<Invoice>& invoices)
{
    QByteArray bytes;
    for (const Invoice& inv : invoices) {
        // The invoices window lists and deletes only entries above zero: a
        // reversal's negative total there could be neither seen nor taken back.
        const std::optional<std::int64_t> forints = inv.grossForints();
        // An invoice without a usable total, or with one that does not fit 32 bits, gets no entry
        // here, though its stock is still booked. The cast exposes the overflow: 3000000000 would
        // turn into -1294967296, which differs from the original.
        if (!forints || *forints <= 0 || *forints != std::int32_t(*forints)) continue;
        // The entry carries the day of the import by the session's clock, not the invoice's own
        // date.
        const CashEntry entry{shortDate(session.clock().today()), std::int32_t(*forints),
                              QStringLiteral("%1, %2").arg(inv.supplierName, inv.number)};
        bytes.append(cashEntryBytes(CashBook::Elvitel, entry));
    }
    return bytes;
}

} // namespace

// A data file that cannot be read ends the preview with `failure`, while an invoice file that
// cannot be read only joins `refused` and the rest go on.
InvoicePreview previewInvoices(const Session& session, const QStringList& files)
{
    const SessionScope scope(session);
    InvoicePreview preview;
    const FileResult<QList<KeszletRekord>> products = readProductsExact(session.root());
    const FileResult<QList<stock::BarcodeEntry>> barcodes = stock::readBarcodes(session.root());
    const FileResult<QList<invoice::Mapping>> mappings = invoice::readMappings(session.root());
    const FileResult<QList<invoice::ImportedInvoice>> imported = invoice::readImported(session.root());
    for (const FileStatus& s : {products.status(), barcodes.status(), mappings.status(), imported.status()}) {
        if (!s) {
            preview.failure = s.error();
            return preview;
        }
    }
    // The results may be dereferenced only after the loop above has found all four good.
    const invoice::MatchContext context{*mappings, *barcodes, productNames(*products)};
    preview.products = context.products;
    ImportedSet known(*imported);
    for (const QString& file : files) {
        invoice::ReadResult read = invoice::readInvoiceFile(file);
        if (!read.invoice) {
            preview.refused.append(read.problem);
            continue;
        }
        InvoicePreviewItem item;
        item.invoice = std::move(*read.invoice);
        // Both questions are asked before the invoice itself joins the set; otherwise each one
        // would find itself there and count as imported.
        item.alreadyImported = known.has(item.invoice.supplierTaxNumber, item.invoice.number);
        item.needsOriginal = item.invoice.isModification()
                             && !known.has(item.invoice.supplierTaxNumber, item.invoice.originalInvoiceNumber);
        for (const InvoiceLine& line : item.invoice.lines)
            item.matches.append(invoice::matchLine(context, item.invoice, line));
        // Added even when flagged, so the same invoice in a second file shows as already imported,
        // and a modification later in the list finds its original.
        known.add(item.invoice);
        preview.items.append(std::move(item));
    }
    return preview;
}

QString InvoiceImportOutcome::message() const
{
    switch (kind) {
    case Booked:
    case NoRight:
    case Declined:
        return {};
    case AlreadyImported:
        return QStringLiteral("A(z) %1 számlát már bevételezték; másodszor nem lehet.").arg(invoice);
    case OriginalMissing:
        return QStringLiteral("A(z) %1 számla egy be nem olvasott számlát módosít; előbb az eredetit kell "
                              "bevételezni.")
            .arg(invoice);
    case UnknownProduct:
        return QStringLiteral("A(z) „%1” termék nincs a készletlapon; a számlát újra kell olvasni.").arg(product);
    case TooLarge:
        return QStringLiteral("A(z) „%1” termék készlete túl nagy lenne; semmi sem lett bevételezve.").arg(product);
    case Unreadable:
        return QStringLiteral("A készlet nem olvasható: %1").arg(failure ? failure->text() : QString());
    case NotStored:
        // A change that may have taken effect must not be reported as "nothing changed": the
        // worker would book the delivery again.
        if (failure && failure->mayHaveTakenEffect)
            return QStringLiteral("A bevételezés nem fejeződött be (%1); a program következő indulása befejezi.")
                .arg(failure->text());
        return QStringLiteral("A bevételezés nem sikerült, semmi sem változott: %1")
            .arg(failure ? failure->text() : QString());
    }
    return {};
}

// The first problem found refuses the whole batch, not just its invoice or line. `kind` starts as
// Booked and stays so only when no step below sets another.
InvoiceImportOutcome importInvoices(const Session& session, const InvoiceImportRequest& request)
{
    const SessionScope scope(session);
    InvoiceImportOutcome outcome;
    if (!access::jogEllenorzes(access::TetelModositas, QStringLiteral("Jelszó kérés módosításhoz"))) {
        outcome.kind = InvoiceImportOutcome::NoRight;
        return outcome;
    }
    const DataRoot& root = session.root();
    FileResult<QList<KeszletRekord>> products = readProductsExact(root);
    // The mappings are rewritten only when a choice is to be remembered.
    const bool remembers = std::any_of(request.lines.cbegin(), request.lines.cend(),
                                       [](const InvoiceLineChoice& c) { return c.remember; });
    const FileResult<QList<invoice::Mapping>> mappings =
        remembers ? invoice::readMappings(root) : FileResult<QList<invoice::Mapping>>(QList<invoice::Mapping>{});
    const FileResult<QList<invoice::ImportedInvoice>> imported = invoice::readImported(root);
    for (const FileStatus& s : {products.status(), mappings.status(), imported.status()}) {
        if (!s) {
            outcome.kind = InvoiceImportOutcome::Unreadable;
            outcome.failure = s.error();
            return outcome;
        }
    }

    // The batch is checked again, as the files may have changed since the preview. This runs
    // before any line is applied and also catches an invoice that appears twice in the request.
    ImportedSet known(*imported);
    for (const Invoice& inv : request.invoices) {
        if (known.has(inv.supplierTaxNumber, inv.number)) {
            outcome.kind = InvoiceImportOutcome::AlreadyImported;
            outcome.invoice = invoiceName(inv);
            return outcome;
        }
        if (inv.isModification() && !known.has(inv.supplierTaxNumber, inv.originalInvoiceNumber)) {
            outcome.kind = InvoiceImportOutcome::OriginalMissing;
            outcome.invoice = invoiceName(inv);
            return outcome;
        }
        known.add(inv);
    }

    const QStringList names = productNames(*products);
    // The lines change this copy; `products` keeps the figures from before, which the below-zero
    // check needs.
    QList<KeszletRekord> sheet = *products;
    QList<invoice::Mapping> remembered = *mappings;
    QList<std::int32_t> linesBooked(request.invoices.size(), 0);
    for (const InvoiceLineChoice& choice : request.lines) {
        // A choice pointing outside the request is skipped without refusing the batch.
        if (choice.invoice < 0 || choice.invoice >= request.invoices.size()) continue;
        const Invoice& inv = request.invoices.at(choice.invoice);
        if (choice.line < 0 || choice.line >= inv.lines.size()) continue;
        const InvoiceLine& line = inv.lines.at(choice.line);
        // This comes before the check for booking, so that a choice which books nothing is
        // remembered as well.
        if (choice.remember && !line.isDiscount()) remembered = invoice::withMapping(remembered, mappingOf(inv, line, choice.match));
        // A discount never books stock, whatever the window sends.
        if (!choice.match.books() || line.isDiscount()) continue;
        // The name must match exactly; if two records share it, the first one takes the delivery.
        const qsizetype at = names.indexOf(choice.match.product);
        if (at < 0) {
            outcome.kind = InvoiceImportOutcome::UnknownProduct;
            outcome.product = choice.match.product;
            return outcome;
        }
        // Works from the copy, so lines for the same product add up: a remainder of 5 with
        // deliveries of 3 and 4 goes to 8, then to 12.
        const std::optional<KeszletRekord> booked = withIntake(sheet.at(at), *choice.match.quantity, inv.bookingDate(line));
        if (!booked) {
            outcome.kind = InvoiceImportOutcome::TooLarge;
            outcome.product = choice.match.product;
            return outcome;
        }
        sheet[at] = *booked;
        ++linesBooked[choice.invoice];
    }

    QStringList belowZero;
    // Asks only about a remainder that is negative and lower than before: -2 going to -3 is
    // listed, while -2 going to -1 is not.
    for (qsizetype i = 0; i < sheet.size(); ++i)
        if (sheet.at(i).Maradvany.raw() < 0 && sheet.at(i).Maradvany < products->at(i).Maradvany)
            belowZero.append(QStringLiteral("%1: %2 %3").arg(names.at(i), boxForm(sheet.at(i).Maradvany),
                                                              sheet.at(i).Egyseg.trimmed()));
    if (!belowZero.isEmpty()
        && session.dialogs().message(belowZeroQuestion(belowZero), QStringLiteral(" FIGYELEM "), Buttons::YesNo,
                                     Icon::Exclamation, Answer::No)
               != Answer::Yes) {
        outcome.kind = InvoiceImportOutcome::Declined;
        return outcome;
    }

    Staged staged;
    // When nothing was to be remembered, both lists are empty and equal, so the mapping file is
    // left alone and not replaced by an empty one.
    if (remembered != *mappings) staged.replace(invoice::mappingFilePath(root), invoice::mappingFileImage(remembered));
    QByteArray importedBytes;
    for (qsizetype i = 0; i < request.invoices.size(); ++i) {
        const Invoice& inv = request.invoices.at(i);
        const Currency gross = Currency::fromUnits(inv.grossForints().value_or(0)).value_or(Currency());
        // Each invoice is recorded, even with no line booked, so it cannot be imported twice. A
        // gross total that is missing or out of range is stored as the default and does not stop
        // the import.
        importedBytes.append(
            invoice::ImportedInvoice{inv.supplierTaxNumber, inv.number, inv.issueDate, linesBooked.at(i), gross}.toBytes());
        outcome.linesBooked += linesBooked.at(i);
    }
    staged.append(invoice::importedFilePath(root), importedBytes, invoice::ImportedInvoice::Size);
    if (request.toCashBook) {
        const QByteArray cash = cashEntries(session, request.invoices);
        if (!cash.isEmpty()) staged.append(cashBookPath(root, CashBook::Elvitel), cash, SzamlaTetel::Size);
    }
    if (const FileStatus stored = replaceProductsWith(root, sheet, staged.files, staged.steps); !stored) {
        outcome.kind = InvoiceImportOutcome::NotStored;
        outcome.failure = stored.error();
        // The count was added up while the records were built, before anything was stored, so a
        // failed change takes it back.
        outcome.linesBooked = 0;
    }
    return outcome;
}

// An ini file that cannot be read, or one without the key, counts as not ticked.
bool cashBookTickRemembered(const Session& session)
{
    const FileResult<IniSettings> ini = readIniFile(session.root().inProgramDir(QString::fromLatin1(PultavoIni)));
    return ini && ini->boolValue(IniSection, IniKey, false);
}

FileStatus rememberCashBookTick(const Session& session, bool on)
{
    const SessionScope scope(session);
    return setIniValues(session.root().inProgramDir(QString::fromLatin1(PultavoIni)), IniSection,
                        {{IniKey, on ? QStringLiteral("1") : QStringLiteral("0")}});
}

} // namespace pultavo::app
