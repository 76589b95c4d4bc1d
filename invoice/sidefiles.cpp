/*
 * Encodes and decodes the fixed-width records of the two side files and searches the lists read
 * from them. lineKey ties the mapping functions together: findMapping looks for the key it gives,
 * and withMapping replaces an entry by the same supplier, kind and key. toBytes and fromBytes must
 * agree on each width and position, because changing one shifts the fields after it in files
 * already written. mappingFileImage only builds the bytes; writing them is left to the caller.
 */
#include "sidefiles.h"

#include "core/fieldbytes.h"
#include "core/fixedtext.h"
#include "core/oledate.h"
#include "stock/optionalfile.h"


namespace pultavo::invoice {

namespace {

constexpr int TaxWidth = 8;
constexpr int KeyWidth = 50;
constexpr int NameWidth = 30;
constexpr int NumberWidth = 50;


// Codes that class an article for customs or statistics, shared by many.
bool classCode(const QString& category)
{
    static const QStringList classes = {"VTSZ", "SZJ", "KN", "AHK", "CSK", "KT", "EJ", "TESZOR"};
    return classes.contains(category);
}

} // namespace

// The fields add up to Size: 8 + 1 + 50 + 1 + 30 + 8 = 98, the last 8 being the factor.
QByteArray Mapping::toBytes() const
{
    QByteArray out = encodeFixed(taxNumber, TaxWidth);
    out.append(char(keyKind));
    out.append(encodeFixed(key, KeyWidth));
    out.append(stock ? 'T' : 'N');
    out.append(encodeFixed(product, NameWidth));
    appendNumber(out, factor);
    return out;
}

// Expects a whole record. The offsets follow toBytes: kind at 8, key at 9, target at 59, product
// at 60, factor at 90.
Mapping Mapping::fromBytes(const char* data)
{
    Mapping m;
    m.taxNumber = decodeFixed(data, TaxWidth);
    // A byte other than 'L' reads as a code, and a target other than 'N' as a product, so an
    // unexpected byte does not fail the record.
    m.keyKind = data[TaxWidth] == Description ? Description : Code;
    m.key = decodeFixed(data + TaxWidth + 1, KeyWidth);
    m.stock = data[TaxWidth + 1 + KeyWidth] != 'N';
    m.product = decodeFixed(data + TaxWidth + 2 + KeyWidth, NameWidth);
    m.factor = numberAt<Currency>(data + TaxWidth + 2 + KeyWidth + NameWidth);
    return m;
}

QByteArray ImportedInvoice::toBytes() const
{
    QByteArray out = encodeFixed(taxNumber, TaxWidth) + encodeFixed(number, NumberWidth);
    appendNumber(out, toOleDate(date));
    appendNumber(out, linesBooked);
    appendNumber(out, grossForints);
    return out;
}

// The number starts at 8, the date at 58, the line count at 66 and the total at 70; the 8 and 12
// below are the date's width and that of date and count together.
ImportedInvoice ImportedInvoice::fromBytes(const char* data)
{
    ImportedInvoice r;
    r.taxNumber = decodeFixed(data, TaxWidth);
    r.number = decodeFixed(data + TaxWidth, NumberWidth);
    r.date = oleDateToDate(numberAt<double>(data + TaxWidth + NumberWidth));
    r.linesBooked = numberAt<std::int32_t>(data + TaxWidth + NumberWidth + 8);
    r.grossForints = numberAt<Currency>(data + TaxWidth + NumberWidth + 12);
    return r;
}

QString mappingFilePath(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(SzamlaparDat)); }
QString importedFilePath(const DataRoot& root) { return root.inWorkingDir(QString::fromLatin1(SzamlakDat)); }

FileResult<QList<Mapping>> readMappings(const DataRoot& root)
{
    return stock::readOptionalFile<Mapping>(mappingFilePath(root));
}

FileResult<QList<ImportedInvoice>> readImported(const DataRoot& root)
{
    return stock::readOptionalFile<ImportedInvoice>(importedFilePath(root));
}

QByteArray mappingFileImage(const QList<Mapping>& mappings) { return TypedRecordFile<Mapping>::image(mappings); }

// Each pass covers the whole list, so an OWN code standing after an EAN still wins. An OWN code
// 123 gives "OWN:123"; codes with an empty value are skipped.
std::pair<Mapping::KeyKind, QString> lineKey(const InvoiceLine& line)
{
    const auto code = [&](auto wanted) -> std::optional<QString> {
        for (const ProductCode& c : line.codes)
            if (!c.value.isEmpty() && wanted(c.category)) return (c.category + u':' + c.value).left(KeyWidth);
        return std::nullopt;
    };
    if (auto own = code([](const QString& c) { return c == QLatin1String("OWN"); })) return {Mapping::Code, *own};
    if (auto ean = code([](const QString& c) { return c == QLatin1String("EAN"); })) return {Mapping::Code, *ean};
    if (auto other = code([](const QString& c) { return !classCode(c); })) return {Mapping::Code, *other};
    // Runs of whitespace are collapsed before the cut, so a description that differs only in
    // spacing keeps its key.
    return {Mapping::Description, line.description.simplified().left(KeyWidth)};
}

std::optional<Mapping> findMapping(const QList<Mapping>& mappings, const QString& taxNumber, const InvoiceLine& line)
{
    const auto [kind, key] = lineKey(line);
    for (const Mapping& m : mappings)
        if (m.taxNumber == taxNumber && m.keyKind == kind && m.key == key) return m;
    return std::nullopt;
}

// The list is taken by value, so the caller's own stays as it was. Replacing in place keeps the
// order of the records and avoids a second entry for the key.
QList<Mapping> withMapping(QList<Mapping> mappings, const Mapping& mapping)
{
    for (Mapping& m : mappings) {
        if (m.taxNumber == mapping.taxNumber && m.keyKind == mapping.keyKind && m.key == mapping.key) {
            m = mapping;
            return mappings;
        }
    }
    mappings.append(mapping);
    return mappings;
}

// Both must match, since two suppliers can use the same invoice number.
bool isImported(const QList<ImportedInvoice>& imported, const QString& taxNumber, const QString& number)
{
    for (const ImportedInvoice& r : imported)
        if (r.taxNumber == taxNumber && r.number == number) return true;
    return false;
}

} // namespace pultavo::invoice
