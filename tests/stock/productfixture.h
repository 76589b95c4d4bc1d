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
    KeszletRekord rec;
    rec.Megnevezes = name;
    rec.Egyseg = unit;
    rec.Minimum = cur(minimum);
    rec.NyitoKeszlet = cur(nyito);
    rec.Vetelezes = cur(vetelezes);
    rec.Osszesen = cur(nyito + vetelezes);
    rec.Maradvany = cur(maradvany);
    rec.Egysegar = cur(100);
    return rec;
}

inline void writeProducts(const QList<KeszletRekord>& recs)
{
    QVERIFY(productfile::replaceAll(dataRoot(), recs));
}

inline QStringList productNames()
{
    QStringList names;
    for (const KeszletRekord& rec : productfile::readAll(dataRoot())) names.append(rec.Megnevezes);
    return names;
}

} // namespace pultavo::test
