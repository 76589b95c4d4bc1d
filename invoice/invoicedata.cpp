/*
 * Derives a line's discount flag and booking day, and the invoice's total in whole forints, from
 * values that may be absent.
 */
#include "invoicedata.h"

namespace pultavo::invoice {

namespace {
bool negative(const std::optional<Currency>& value) { return value && value->raw() < 0; }
} // namespace

bool InvoiceLine::isDiscount() const
{
    if (negative(quantity)) return false; // a reversal, not a discount
    // Quantity 1 at −500 is a discount; quantity −1 has already returned false.
    return negative(unitPrice) || negative(netAmount) || negative(grossAmount);
}

std::optional<std::int64_t> Invoice::grossForints() const
{
    if (grossTotalHUF) return grossTotalHUF->roundedUnits();
    if (!grossTotal) return std::nullopt;
    if (currency.isEmpty() || currency == QLatin1String("HUF")) return grossTotal->roundedUnits();
    if (!exchangeRate) return std::nullopt;
    // 100 at a rate of 395.5 gives 39550; a failed multiplication gives no total, not zero.
    const std::optional<Currency> forints = Currency::checkedMul(*grossTotal, *exchangeRate);
    if (!forints) return std::nullopt;
    return forints->roundedUnits();
}

QDate Invoice::bookingDate(const InvoiceLine& line) const
{
    return line.deliveryDate.isValid() ? line.deliveryDate : deliveryDate;
}

} // namespace pultavo::invoice
