#pragma once
// Reads a supplier's invoice file of the Online Számla system, interface
// version 3.0: an InvoiceData document, or the query answer that carries
// one in base64 (gzip-compressed when it says so). Anything else is
// refused, naming the file, the line and the element; a file with any
// refused part gives no invoice at all.

#include "invoicedata.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pultavo::invoice {

inline constexpr const char* DataNamespace = "http://schemas.nav.gov.hu/OSA/3.0/data";
inline constexpr const char* BaseNamespace = "http://schemas.nav.gov.hu/OSA/3.0/base";
inline constexpr const char* ApiNamespace = "http://schemas.nav.gov.hu/OSA/3.0/api";

struct ReadProblem {
    enum Kind {
        Unreadable,   // the file cannot be read
        Malformed,    // not well-formed XML
        Namespace,    // not an Online Számla document
        Version,      // an Online Számla document of another interface version
        Missing,      // a required element is missing
        NotANumber,   // a quantity, price or amount
        NotADate,
        UnknownValue, // a value outside its list (a category, an operation)
        BadContent,   // the embedded invoice cannot be decoded
    } kind = Malformed;
    QString file;
    qint64 line = 0;
    QString element; // the element refused, or missing
    QString value;   // what it held; for Missing the element it is missing from;
                     // for Version the version; for Unreadable the reason
    bool embedded = false; // the line is one of the invoice inside a query answer

    // The Hungarian message.
    QString text() const;
};

struct ReadResult {
    std::optional<Invoice> invoice;
    ReadProblem problem; // when there is no invoice
};

// `file` names the source in messages and in the invoice.
ReadResult readInvoice(const QString& file, const QByteArray& bytes);
// The file read whole through the file layer.
ReadResult readInvoiceFile(const QString& path);

} // namespace pultavo::invoice
