#pragma once
// Deliveries from the supplier's invoice: the chosen invoice files read and
// matched for the window to show, then booked as intake of their products
// through the intake rules of a typed delivery, every line of every invoice
// in one all-or-nothing change with the side files that remember the
// mappings and the invoices imported, and, when the worker wants it, each
// invoice's gross total in the invoices cash book.

#include "session.h"

#include "core/fileops.h"
#include "invoice/invoicedata.h"
#include "invoice/matching.h"
#include "invoice/reader.h"
#include "invoice/sidefiles.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pultavo::app {

// An invoice read and matched.
struct InvoicePreviewItem {
    invoice::Invoice invoice;
    QList<invoice::LineMatch> matches; // one for each line
    bool alreadyImported = false;
    // A modification of an invoice never imported (nor among these before it).
    bool needsOriginal = false;
};

struct InvoicePreview {
    QList<InvoicePreviewItem> items;
    QList<invoice::ReadProblem> refused; // files that give nothing
    QStringList products;                // the sheet's names, for the worker to pick from
    // A side file or the sheet could not be read: nothing can be matched.
    std::optional<FileError> failure;
};

InvoicePreview previewInvoices(const Session& session, const QStringList& files);

// A line as the worker leaves it: the product it books (empty for none),
// the factor and the quantity in the product's unit, and whether to
// remember the choice for this supplier.
struct InvoiceLineChoice {
    int invoice = 0; // index into the request's invoices
    int line = 0;    // index into that invoice's lines
    invoice::LineMatch match;
    bool remember = false;
};

struct InvoiceImportRequest {
    QList<invoice::Invoice> invoices;
    QList<InvoiceLineChoice> lines;
    bool toCashBook = false; // the gross totals into "Számlák"
};

struct InvoiceImportOutcome {
    enum Kind {
        Booked,
        NoRight,         // the intake right not given, nor the master password
        AlreadyImported, // `invoice` names it
        OriginalMissing, // `invoice` names the modification
        UnknownProduct,  // `product` is no longer on the sheet
        TooLarge,        // `product`'s figures would leave the Currency range
        Declined,        // the worker did not want a stock below zero
        Unreadable,      // `failure`: the sheet or a side file
        NotStored,       // `failure`: the change did not go through
    } kind = Booked;
    QString invoice; // "supplier number"
    QString product;
    std::optional<FileError> failure;
    int linesBooked = 0;
    bool booked() const { return kind == Booked; }
    // The Hungarian message; empty for Booked, NoRight and Declined (told already).
    QString message() const;
};

InvoiceImportOutcome importInvoices(const Session& session, const InvoiceImportRequest& request);

// The worker's last choice of the cash book tick ([Szamlak] Penztarba in Pultavo.ini).
bool cashBookTickRemembered(const Session& session);
FileStatus rememberCashBookTick(const Session& session, bool on);

} // namespace pultavo::app
