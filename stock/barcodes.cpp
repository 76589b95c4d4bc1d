/*
 * Maps barcodes to products through a side file of code and name pairs, and carries out the
 * commands that assign, remove and look up codes. The commands keep nothing in memory: each reads
 * the files anew, changes its own copy of the list and writes that back whole. A scan goes from
 * the normalized code to a name, and from the name to the first product record bearing it. Codes
 * are compared as exact text, so they must be in the form normalizeBarcode gives.
 */
#include "barcodes.h"

#include "core/dialogs.h"
#include "core/fixedtext.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/recordfile.h"
#include "stock/optionalfile.h"

#include <algorithm>

namespace pultavo::stock {

namespace {

// The two widths add up to BarcodeEntry::Size, and CodeWidth equals LongestBarcode, so a code that
// classifyBarcode accepts fits its field.
constexpr int CodeWidth = 20;
constexpr int NameWidth = 30;
const QString Title = QStringLiteral(" VONALKÓD ");
const QString FileName = QString::fromLatin1(VonalkodDat);

bool allDigits(const QString& text)
{
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9. The empty text
    // is excluded by hand because all_of is true for an empty range.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

bool digitOrCapital(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

TypedRecordFile<BarcodeEntry> file(const DataRoot& root) { return TypedRecordFile<BarcodeEntry>(barcodeFilePath(root)); }

bool productExists(const QList<KeszletRekord>& products, const QString& name)
{
    return std::any_of(products.cbegin(), products.cend(),
                       [&](const KeszletRekord& p) { return p.Megnevezes.trimmed() == name; });
}

void unreadable()
{
    showError(QStringLiteral("A vonalkódok (%1) nem olvashatók!").arg(FileName));
}

// A code that is not a valid retail code is taken only when the user says so.
bool confirmed(const QString& code, BarcodeKind kind)
{
    QString text;
    if (kind == BarcodeKind::WrongCheckDigit)
        text = QStringLiteral("A(z) %1 kód ellenőrző számjegye hibás,").arg(code) + Crlf
             + QStringLiteral("így nem szabványos EAN/UPC vonalkód.") + Crlf;
    else
        text = QStringLiteral("A(z) %1 nem szabványos EAN/UPC vonalkód.").arg(code) + Crlf;
    text += QStringLiteral("Mégis felveszed a termékhez?");
    // No is the preset answer, and any answer other than Yes counts as a refusal.
    return dialogs().message(text, Title, Buttons::YesNo, Icon::Question, Answer::No) == Answer::Yes;
}

} // namespace

bool checkDigitValid(const QString& digits)
{
    if (!allDigits(digits) || digits.size() < 2) return false;
    int sum = 0;
    // From the right, the digit next to the check digit weighs 3.
    for (qsizetype i = digits.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += int(weight) * digits.at(i).digitValue();
    // For 96385074 the sum is 21 + 0 + 15 + 8 + 9 + 6 + 27 = 86, and 10 - 6 gives the last digit,
    // 4. The outer % 10 turns the 10 of a sum ending in 0 into 0.
    return (10 - sum % 10) % 10 == digits.back().digitValue();
}

BarcodeKind classifyBarcode(const QString& code)
{
    // Digits of a retail length are settled here and never reach Other: 96385075 is
    // WrongCheckDigit, while ten digits, or twelve characters with a letter among them, are Other.
    if (allDigits(code) && (code.size() == 8 || code.size() == 12 || code.size() == 13)) {
        if (!checkDigitValid(code)) return BarcodeKind::WrongCheckDigit;
        return code.size() == 8 ? BarcodeKind::Ean8 : code.size() == 12 ? BarcodeKind::UpcA : BarcodeKind::Ean13;
    }
    if (code.size() < ShortestBarcode || code.size() > LongestBarcode) return BarcodeKind::Invalid;
    return std::all_of(code.cbegin(), code.cend(), digitOrCapital) ? BarcodeKind::Other : BarcodeKind::Invalid;
}

QString normalizeBarcode(const QString& typed)
{
    const QString code = typed.trimmed().toUpper();
    // The leading 0 adds nothing to the weighted sum and the weights run from the right, so the
    // check digit still holds: 123456789012 becomes 0123456789012. Twelve digits with a wrong
    // check digit are kept as typed.
    if (classifyBarcode(code) == BarcodeKind::UpcA) return QLatin1Char('0') + code;
    return code;
}

QByteArray BarcodeEntry::toBytes() const
{
    return encodeFixed(code, CodeWidth) + encodeFixed(name, NameWidth);
}

BarcodeEntry BarcodeEntry::fromBytes(const char* data)
{
    // Needs Size readable bytes at data; the name starts at byte 20, in the order toBytes writes.
    return BarcodeEntry{decodeFixed(data, CodeWidth), decodeFixed(data + CodeWidth, NameWidth)};
}

QString barcodeFilePath(const DataRoot& root) { return root.inWorkingDir(FileName); }

FileResult<QList<BarcodeEntry>> readBarcodes(const DataRoot& root) { return readOptionalFile<BarcodeEntry>(barcodeFilePath(root)); }

QByteArray barcodeFileImage(const QList<BarcodeEntry>& entries) { return TypedRecordFile<BarcodeEntry>::image(entries); }

FileStatus replaceBarcodes(const DataRoot& root, const QList<BarcodeEntry>& entries) { return file(root).replaceAll(entries); }

QStringList barcodesOf(const QList<BarcodeEntry>& entries, const QString& name)
{
    QStringList codes;
    for (const BarcodeEntry& e : entries)
        if (e.name == name) codes.append(e.code);
    return codes;
}

std::optional<QString> productNameOfBarcode(const QList<BarcodeEntry>& entries, const QString& code)
{
    // If a code occurs twice, the first entry wins.
    for (const BarcodeEntry& e : entries)
        if (e.code == code) return e.name;
    return std::nullopt;
}

std::optional<QList<ProductCodes>> productCodes()
{
    const FileResult<QList<BarcodeEntry>> entries = readBarcodes(dataRoot());
    const FileResult<QList<KeszletRekord>> products = readProductsExact(dataRoot());
    if (!entries || !products) {
        unreadable();
        return std::nullopt;
    }
    QList<ProductCodes> out;
    out.reserve(products->size());
    for (qsizetype i = 0; i < products->size(); ++i) {
        const QString name = products->at(i).Megnevezes.trimmed();
        // Codes are matched by trimmed name, so products sharing a name show the same codes, and
        // one without codes gets an empty list.
        out.append(ProductCodes{int(i + 1), name, products->at(i).Egyseg.trimmed(), barcodesOf(*entries, name)});
    }
    return out;
}

AssignOutcome assignBarcode(const QString& typedCode, const QString& productName)
{
    const QString name = productName.trimmed();
    if (name.isEmpty()) {
        showError(QStringLiteral("Nincs kijelölt termék!"));
        return AssignOutcome::Refused;
    }
    const QString code = normalizeBarcode(typedCode);
    const BarcodeKind kind = classifyBarcode(code);
    if (kind == BarcodeKind::Invalid) {
        showError(QStringLiteral("A vonalkód 4–20 számjegyből és betűből állhat!"));
        return AssignOutcome::Refused;
    }
    FileResult<QList<BarcodeEntry>> entries = readBarcodes(dataRoot());
    const FileResult<QList<KeszletRekord>> products = readProductsExact(dataRoot());
    if (!entries || !products) {
        unreadable();
        return AssignOutcome::Refused;
    }
    const std::optional<QString> owner = productNameOfBarcode(*entries, code);
    // An unowned code gives an empty optional, which never equals a name. Ownership is settled
    // before confirmed asks, so nobody confirms a code that is then refused.
    if (owner == name) {
        dialogs().message(QStringLiteral("A(z) %1 vonalkód már ennél a terméknél van.").arg(code), Title,
                          Buttons::Ok, Icon::Information);
        return AssignOutcome::Unchanged;
    }
    // A code left over from a product that no longer exists is given anew.
    if (owner && productExists(*products, *owner)) {
        showError(QStringLiteral("A(z) %1 vonalkód már a(z) „%2” termékhez tartozik!").arg(code, *owner));
        return AssignOutcome::Refused;
    }
    if (kind == BarcodeKind::WrongCheckDigit || kind == BarcodeKind::Other) {
        if (!confirmed(code, kind)) return AssignOutcome::Unchanged;
    }
    // Removes the entry left by a vanished product. Without this, productNameOfBarcode would still
    // find the old name ahead of the appended one.
    entries->removeIf([&](const BarcodeEntry& e) { return e.code == code; });
    entries->append(BarcodeEntry{code, name});
    if (!replaceBarcodes(dataRoot(), *entries)) {
        showError(QStringLiteral("A vonalkód mentése nem sikerült!") + Crlf
                  + QStringLiteral("A vonalkódok változatlanok maradtak."));
        return AssignOutcome::Refused;
    }
    return AssignOutcome::Assigned;
}

bool unassignBarcode(const QString& code)
{
    const QString question = QStringLiteral("Törölhető a(z) %1 vonalkód?").arg(code) + Crlf;
    if (dialogs().message(question, QStringLiteral(" TÖRLÉS "), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    FileResult<QList<BarcodeEntry>> entries = readBarcodes(dataRoot());
    if (!entries) {
        unreadable();
        return false;
    }
    // Compares the code as given, without normalizing it, so the caller passes the stored form. If
    // no entry matches, the code is already gone: the result is true and nothing is written.
    if (entries->removeIf([&](const BarcodeEntry& e) { return e.code == code; }) == 0) return true;
    if (replaceBarcodes(dataRoot(), *entries)) return true;
    showError(QStringLiteral("A vonalkód törlése nem sikerült!") + Crlf
              + QStringLiteral("A vonalkódok változatlanok maradtak."));
    return false;
}

ScanResult lookupBarcode(const QString& scannedCode)
{
    ScanResult r;
    r.code = normalizeBarcode(scannedCode);
    const FileResult<QList<BarcodeEntry>> entries = readBarcodes(dataRoot());
    const FileResult<QList<KeszletRekord>> products = readProductsExact(dataRoot());
    if (!entries || !products) {
        r.status = ScanResult::Unreadable;
        return r;
    }
    const std::optional<QString> name = productNameOfBarcode(*entries, r.code);
    // The status stays Unknown here, and also after the loop when the code's name matches no
    // product; assignBarcode treats such a code as free too.
    if (!name) return r;
    for (qsizetype i = 0; i < products->size(); ++i) {
        if (products->at(i).Megnevezes.trimmed() != *name) continue;
        r.status = ScanResult::Found;
        r.name = *name;
        r.recNo = int(i + 1);
        return r;
    }
    return r;
}

bool offerToAssignBarcode(const QString& code)
{
    // Only asks; after a Yes, the caller still has to choose the product and call assignBarcode.
    const QString text = QStringLiteral("Ismeretlen vonalkód: %1").arg(code) + Crlf
                       + QStringLiteral("Hozzárendeled egy termékhez?");
    return dialogs().message(text, Title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

} // namespace pultavo::stock
