/*
 * Turns a line's match source and an invoice's state into short Hungarian texts; both functions
 * only word what their callers have already decided.
 */
#include "linetexts.h"

namespace pultavo::invoice {

QString sourceText(MatchSource source)
{
    switch (source) {
    case MatchSource::Mapping: return QStringLiteral("megjegyzett");
    case MatchSource::Barcode: return QStringLiteral("vonalkód");
    case MatchSource::Unmatched: return QStringLiteral("válassz terméket");
    case MatchSource::Chosen: return QStringLiteral("kiválasztva");
    case MatchSource::NonStock: return NonStockText;
    case MatchSource::Discount: return QStringLiteral("engedmény: nem készlet");
    case MatchSource::NoQuantity: return QStringLiteral("nincs mennyiség");
    }
    return {};
}

// The first state that holds wins: a modification already imported reads as booked, and one still
// waiting for its original says so instead of only naming it.
QString invoiceStateText(const Invoice& invoice, bool alreadyImported, bool needsOriginal)
{
    if (alreadyImported) return QStringLiteral("már bevételezve");
    if (needsOriginal) return QStringLiteral("előbb az eredeti (%1) kell").arg(invoice.originalInvoiceNumber);
    if (invoice.isModification()) return QStringLiteral("módosítja: %1").arg(invoice.originalInvoiceNumber);
    return QStringLiteral("új");
}

} // namespace pultavo::invoice
