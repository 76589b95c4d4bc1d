#pragma once
// Products for the tests of the product logic and windows.

#include "support/builders.h"
#include "core/productfile.h"
#include "core/records.h"

#include <QList>
#include <QTest>
#include <QtGlobal>

namespace pultavo::test {

// A product as a closing leaves it: total = opening + intake.
inline KeszletRekord product(const QString& name, double maradvany, double minimum,
                             double nyito = 0, double vetelezes = 0, const QString& unit = "db")
{
    return ProductBuilder(name, unit)
        .minimum(minimum)
        .opening(nyito)
        .intake(vetelezes)
        .total(nyito + vetelezes)
        .remaining(maradvany)
        .unitPrice(100);
}

inline void writeProducts(const QList<KeszletRekord>& recs)
{
    QVERIFY(replaceProducts(dataRoot(), recs));
}

inline QStringList productNames()
{
    QStringList names;
    for (const KeszletRekord& rec : readProducts(dataRoot())) names.append(rec.Megnevezes);
    return names;
}

} // namespace pultavo::test
