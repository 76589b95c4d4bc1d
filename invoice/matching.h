#pragma once
// Which product of the sheet each invoice line books, in this order: the
// supplier's remembered mapping, a barcode of vonalkod.dat equal to an EAN
// code of the line, else the worker picks (services and other lines are
// offered as "nem készletáru"). A discount line and a line without a
// quantity book nothing.

#include "invoicedata.h"
#include "sidefiles.h"

#include "stock/barcodes.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace pultavo::invoice {

enum class MatchSource {
    Mapping,    // the supplier's remembered mapping
    Barcode,    // an EAN code in vonalkod.dat
    Unmatched,  // the worker is to pick a product
    Chosen,     // the worker picked it
    NonStock,   // a service or other line, or mapped as "nem készletáru"
    Discount,   // never books stock
    NoQuantity, // zero or no quantity: books nothing
};

struct LineMatch {
    MatchSource source = MatchSource::Unmatched;
    QString product; // the sheet's name, trimmed; empty when none
    Currency factor = Currency::fromRaw(Currency::Scale);
    // The quantity in the product's unit: the line's times the factor.
    std::optional<Currency> quantity;
    // Whether this line adds to (or, negative, takes from) a product's stock.
    bool books() const { return !product.isEmpty() && quantity && !quantity->isZero(); }
};

// What the matching reads besides the invoices.
struct MatchContext {
    QList<Mapping> mappings;
    QList<stock::BarcodeEntry> barcodes;
    QStringList products; // the sheet's names, trimmed
};

LineMatch matchLine(const MatchContext& context, const Invoice& invoice, const InvoiceLine& line);
// The line with another product or factor (the worker's correction): the
// quantity follows the factor; nothing when it leaves the Currency range.
std::optional<LineMatch> rematched(const InvoiceLine& line, LineMatch match, const QString& product, Currency factor);
// The product's quantity of a line at a factor.
std::optional<Currency> productQuantity(const InvoiceLine& line, Currency factor);

} // namespace pultavo::invoice
