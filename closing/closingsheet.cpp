/*
 * Turns the sheet's products into the bytes of a closing, wholly in memory. buildClosing passes
 * over the products once, and the three helpers each derive their record from the same unchanged
 * product, so the archive and the log keep the figures that the rolled sheet clears. daysFromValue
 * stands apart and prepares the day count that the stamp carries.
 */
#include "closingsheet.h"

#include "core/oledate.h"

#include <cmath>
#include <limits>

namespace pultavo::closing {

ZarasRekord closingRecord(const KeszletRekord& product, const ClosingStamp& stamp)
{
    ZarasRekord z;
    z.Megnevezes = product.Megnevezes;
    z.Egyseg = product.Egyseg;
    z.NyitoKeszlet = product.NyitoKeszlet;
    z.Vetelezes = product.Vetelezes;
    z.VetelezesDatum = product.VetelezesDatum;
    z.Osszesen = product.Osszesen;
    z.Maradvany = product.Maradvany;
    z.Fogyas = product.Fogyas;
    z.Egysegar = product.Egysegar;
    z.Ertek = product.Ertek;
    z.ZarasDatum = toOleDate(stamp.zarasDatum);
    z.Dolgozo = stamp.dolgozo;
    z.Napok = stamp.napok;
    return z;
}

KeszletRekord rolledForward(const KeszletRekord& product)
{
    // Fields not set below carry over, Maradvany among them: a remainder of 8 gives opening 8,
    // total 8, remainder 8.
    KeszletRekord r = product;
    r.NyitoKeszlet = product.Maradvany;
    r.Osszesen = product.Maradvany;
    r.Vetelezes = Currency();
    r.Fogyas = Currency();
    r.Ertek = Currency();
    return r;
}

std::optional<VetelezesRekord> intakeEntry(const KeszletRekord& product)
{
    // A negative intake gets no log entry either, though closingRecord still archives it.
    if (product.Vetelezes <= Currency()) return std::nullopt;
    VetelezesRekord v;
    v.Megnevezes = product.Megnevezes;
    v.Egyseg = product.Egyseg;
    v.Vetelezes = product.Vetelezes;
    v.VetelezesDatum = product.VetelezesDatum;
    return v;
}

ClosingImages buildClosing(const QList<KeszletRekord>& products, const ClosingStamp& stamp)
{
    ClosingImages images;
    images.closingFile.reserve(products.size() * ZarasRekord::Size);
    images.productFile.reserve(products.size() * KeszletRekord::Size);
    for (const KeszletRekord& product : products) {
        images.closingFile.append(closingRecord(product, stamp).toBytes());
        if (const auto intake = intakeEntry(product)) images.intakeEntries.append(intake->toBytes());
        images.productFile.append(rolledForward(product).toBytes());
    }
    return images;
}

std::optional<std::int16_t> daysFromValue(double value)
{
    // std::round takes halves away from zero, so 2.5 would give 3; the half branch gives 2 *
    // round(1.25) = 2, and 3.5 gives 4.
    double rounded = std::round(value);
    // A half lies exactly between two whole numbers: take the even one.
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused before
    // the cast.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min()
          && rounded <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace pultavo::closing
