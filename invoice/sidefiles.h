#pragma once
// The invoice import's side files in the working folder, beside the stock
// file (which keeps its layout), fixed records in code page 1250 like
// vonalkod.dat and rendszint.dat:
//
// szamlapar.dat, 98 bytes a record: how a supplier's line is booked. The
// supplier's tax number (taxpayerId, text of 8), the key's kind ('K' a
// product code as "CATEGORY:value", 'L' the line's description), the key
// (text of 50), the target ('T' a product, 'N' "nem készletáru"), the
// product's name (text of 30, as keszlet.dat stores it) and the factor from
// the invoice's unit to the product's (Currency).
//
// szamlak.dat, 78 bytes a record: every invoice imported, in the order of
// the imports. The supplier's tax number (text of 8), the invoice number
// (text of 50), the invoice's issue date (Date), the lines booked (signed
// 32-bit) and the gross total in forints (Currency).

#include "invoicedata.h"

#include "core/currency.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::invoice {

struct Mapping {
    static constexpr int Size = 98;
    enum KeyKind : char { Code = 'K', Description = 'L' };
    QString taxNumber;
    KeyKind keyKind = Code;
    QString key;
    bool stock = true; // false: "nem készletáru"
    QString product;
    Currency factor = Currency::fromRaw(Currency::Scale);

    QByteArray toBytes() const;
    static Mapping fromBytes(const char* data);
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

struct ImportedInvoice {
    static constexpr int Size = 78;
    QString taxNumber;
    QString number;
    QDate date;
    std::int32_t linesBooked = 0;
    Currency grossForints;

    QByteArray toBytes() const;
    static ImportedInvoice fromBytes(const char* data);
    friend bool operator==(const ImportedInvoice&, const ImportedInvoice&) = default;
};

QString mappingFilePath(const DataRoot& root);
QString importedFilePath(const DataRoot& root);
// A missing file reads as empty; a failure when it is there and cannot be read whole.
FileResult<QList<Mapping>> readMappings(const DataRoot& root);
FileResult<QList<ImportedInvoice>> readImported(const DataRoot& root);
QByteArray mappingFileImage(const QList<Mapping>& mappings);

// The key a line is remembered by: its supplier's own code, else its EAN
// code, else another code that names an article (not a customs or
// statistics class such as VTSZ), else its description. Kept as the side
// file stores it (cut to 50 characters).
std::pair<Mapping::KeyKind, QString> lineKey(const InvoiceLine& line);
// The remembered mapping of a supplier's line.
std::optional<Mapping> findMapping(const QList<Mapping>& mappings, const QString& taxNumber, const InvoiceLine& line);
// The mappings with `mapping` in the place of one of the same supplier and key.
QList<Mapping> withMapping(QList<Mapping> mappings, const Mapping& mapping);

// Whether an invoice (supplier and number) is among the imported.
bool isImported(const QList<ImportedInvoice>& imported, const QString& taxNumber, const QString& number);

} // namespace pultavo::invoice
