#pragma once
// A supplier's invoice as the Online Számla data (interface version 3.0)
// describes it: what the reader gives, the matching and the booking take.
// Quantities and amounts are Currency values, dates QDate; a figure the
// file leaves out is nothing, never 0.

#include "core/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::invoice {

enum class Category { Normal, Simplified, Aggregate };
enum class LineNature { Unspecified, Product, Service, Other };
enum class LineOperation { Create, Modify };

struct ProductCode {
    QString category; // EAN, OWN, VTSZ, ...
    QString value;
    friend bool operator==(const ProductCode&, const ProductCode&) = default;
};

struct InvoiceLine {
    int lineNumber = 0;
    QList<ProductCode> codes;
    LineNature nature = LineNature::Unspecified;
    QString description;
    std::optional<Currency> quantity;
    QString unit; // unitOfMeasure, or unitOfMeasureOwn for OWN
    std::optional<Currency> unitPrice;
    std::optional<Currency> unitPriceHUF;
    std::optional<Currency> netAmount;
    std::optional<Currency> netAmountHUF;
    std::optional<Currency> grossAmount;
    std::optional<Currency> grossAmountHUF;
    QDate deliveryDate; // an aggregate invoice's line; invalid otherwise
    // A modification's line: the original line it changes.
    std::optional<int> lineNumberReference;
    LineOperation operation = LineOperation::Create;

    // A negative price or amount on a line whose quantity is not negative:
    // a discount, which never books stock.
    bool isDiscount() const;
    // Services, fees and the like: offered as "nem készletáru".
    bool isNonStock() const { return nature == LineNature::Service || nature == LineNature::Other; }
};

struct Invoice {
    QString file;              // where it was read from
    QString number;            // invoiceNumber
    QDate issueDate;           // invoiceIssueDate
    QString supplierTaxNumber; // supplierTaxNumber/taxpayerId
    QString supplierName;
    Category category = Category::Normal;
    QDate deliveryDate;        // invoiceDeliveryDate
    QString currency;          // currencyCode
    std::optional<Currency> exchangeRate;
    QList<InvoiceLine> lines;
    std::optional<Currency> grossTotal;    // invoiceSummary/summaryGrossData
    std::optional<Currency> grossTotalHUF;
    // A modification or cancellation: the invoice it changes.
    QString originalInvoiceNumber;
    std::optional<int> modificationIndex;

    bool isModification() const { return !originalInvoiceNumber.isEmpty(); }
    // The gross total in whole forints: the HUF figure of the file, else
    // the total at the exchange rate (1 for a forint invoice); nothing when
    // neither is given.
    std::optional<std::int64_t> grossForints() const;
    // The date a line books on: its own delivery date, else the invoice's.
    QDate bookingDate(const InvoiceLine& line) const;
};

} // namespace pultavo::invoice
