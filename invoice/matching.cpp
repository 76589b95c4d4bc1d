/*
 * Decides for one invoice line which product it books and in what quantity. matchLine stops at the
 * first rule that settles the line and otherwise leaves it unmatched; rematched then applies a
 * worker's choice to such a result. Neither keeps state: mappings, barcodes and product names come
 * in with the context.
 */
#include "matching.h"

namespace pultavo::invoice {

namespace {

// An EAN whose product is not among the sheet's names is passed over, and the line's next EAN is
// tried.
std::optional<QString> barcodeProduct(const MatchContext& context, const InvoiceLine& line)
{
    for (const ProductCode& code : line.codes) {
        if (code.category != QLatin1String("EAN")) continue;
        const std::optional<QString> name =
            stock::productNameOfBarcode(context.barcodes, stock::normalizeBarcode(code.value));
        if (name && context.products.contains(*name)) return name;
    }
    return std::nullopt;
}

} // namespace

// Nothing means either no quantity on the line or a result out of range; 3 cartons at factor 12
// give 36.
std::optional<Currency> productQuantity(const InvoiceLine& line, Currency factor)
{
    if (!line.quantity) return std::nullopt;
    return Currency::checkedMul(*line.quantity, factor);
}

LineMatch matchLine(const MatchContext& context, const Invoice& invoice, const InvoiceLine& line)
{
    LineMatch match;
    if (line.isDiscount()) {
        match.source = MatchSource::Discount;
        return match;
    }
    if (!line.quantity || line.quantity->isZero()) {
        match.source = MatchSource::NoQuantity;
        return match;
    }
    // The mapping is asked before the line's nature, so a service line mapped to a product does
    // book. A mapping to a product gone from the sheet falls through to the rules below.
    if (const std::optional<Mapping> mapping = findMapping(context.mappings, invoice.supplierTaxNumber, line)) {
        if (!mapping->stock) {
            match.source = MatchSource::NonStock;
            return match;
        }
        if (context.products.contains(mapping->product)) {
            match.source = MatchSource::Mapping;
            match.product = mapping->product;
            match.factor = mapping->factor;
            match.quantity = productQuantity(line, match.factor);
            return match;
        }
    }
    if (line.isNonStock()) {
        match.source = MatchSource::NonStock;
        return match;
    }
    if (const std::optional<QString> name = barcodeProduct(context, line)) {
        match.source = MatchSource::Barcode;
        match.product = *name;
        match.quantity = line.quantity;
        return match;
    }
    match.quantity = line.quantity;
    return match;
}

std::optional<LineMatch> rematched(const InvoiceLine& line, LineMatch match, const QString& product, Currency factor)
{
    match.product = product;
    match.factor = factor;
    match.quantity = productQuantity(line, factor);
    // The line has a quantity, so a missing result can only mean overflow.
    if (line.quantity && !match.quantity) return std::nullopt;
    if (match.source == MatchSource::Discount || match.source == MatchSource::NoQuantity) return match;
    match.source = product.isEmpty() ? MatchSource::NonStock : MatchSource::Chosen;
    return match;
}

} // namespace pultavo::invoice
