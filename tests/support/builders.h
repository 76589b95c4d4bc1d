#pragma once
// Builders of test values shared by the test areas.

#include "core/currency.h"
#include "core/oledate.h"
#include "core/records.h"

#include <QDate>
#include <QString>

namespace pultavo::test {

// An amount as the user would type it, through the system's own conversion.
inline Currency cur(double value) { return *Currency::fromDouble(value); }

// The one builder of product records: the name and unit, then the figures a
// test cares about; every field not set stays zero. For example
//   KeszletRekord beer = ProductBuilder("Sör").opening(10).remaining(4).unitPrice(300).counted();
class ProductBuilder {
public:
    explicit ProductBuilder(const QString& name, const QString& unit = QStringLiteral("db"))
    {
        rec_.Megnevezes = name;
        rec_.Egyseg = unit;
    }

    ProductBuilder& minimum(double v) { return set(rec_.Minimum, v); }
    ProductBuilder& opening(double v) { return set(rec_.NyitoKeszlet, v); }
    ProductBuilder& intake(double v) { return set(rec_.Vetelezes, v); }
    ProductBuilder& intakeOn(QDate day)
    {
        rec_.VetelezesDatum = toOleDate(day);
        return *this;
    }
    ProductBuilder& total(double v) { return set(rec_.Osszesen, v); }
    ProductBuilder& remaining(double v) { return set(rec_.Maradvany, v); }
    ProductBuilder& consumption(double v) { return set(rec_.Fogyas, v); }
    ProductBuilder& unitPrice(double v) { return set(rec_.Egysegar, v); }
    ProductBuilder& value(double v) { return set(rec_.Ertek, v); }

    // The figures a count leaves from the opening, the intake, the
    // remainder and the unit price: the total, the consumption, the value.
    ProductBuilder& counted()
    {
        rec_.Osszesen = rec_.NyitoKeszlet + rec_.Vetelezes;
        rec_.Fogyas = rec_.Osszesen - rec_.Maradvany;
        rec_.Ertek = rec_.Fogyas * rec_.Egysegar;
        return *this;
    }

    KeszletRekord build() const { return rec_; }
    operator KeszletRekord() const { return rec_; }

private:
    ProductBuilder& set(Currency& field, double v)
    {
        field = cur(v);
        return *this;
    }

    KeszletRekord rec_;
};

// The counted product several tests start from: minimum 2, opening 10, an
// intake of 5 on intakeDay, remaining 4, unit price 300; so total 15,
// consumption 11, value 3300.
inline KeszletRekord countedExample(const QString& name, QDate intakeDay)
{
    return ProductBuilder(name, QStringLiteral("üveg"))
        .minimum(2)
        .opening(10)
        .intake(5)
        .intakeOn(intakeDay)
        .remaining(4)
        .unitPrice(300)
        .counted();
}

} // namespace pultavo::test
