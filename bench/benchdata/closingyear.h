#pragma once
// The year every archive benchmark works on: 365 closings of 500 products
// taken in turn by ten workers, each product's consumption varying by day
// and product. One generator, so the figures of the archive, the shift
// account and the backup are measured on the same files.

#include "core/currency.h"
#include "core/records.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace pultavo::bench {

inline constexpr int Closings = 365;
inline constexpr int Products = 500;
inline constexpr int Workers = 10;

inline Currency units(std::int64_t n) { return Currency::fromRaw(n * Currency::Scale); }

inline QString worker(int w) { return QStringLiteral("Pultos %1").arg(QChar(u'A' + w)); }

inline QString productName(int i) { return QStringLiteral("Termék %1").arg(i, 3, 10, QLatin1Char('0')); }

// One closing of the plain year: every product opens and ends the shift
// with 40 in total, nothing short.
inline QByteArray closingImage(int day)
{
    QByteArray bytes;
    bytes.reserve(Products * ZarasRekord::Size);
    for (int i = 1; i <= Products; ++i) {
        ZarasRekord r;
        r.Megnevezes = productName(i);
        r.NyitoKeszlet = units(40);
        r.Osszesen = units(40);
        r.Fogyas = units((day * 7 + i) % 9);
        r.Maradvany = r.Osszesen - r.Fogyas;
        r.Egysegar = units(100 + i);
        r.Ertek = r.Fogyas * r.Egysegar;
        r.Dolgozo = worker(day % Workers);
        r.Napok = 1;
        bytes += r.toBytes();
    }
    return bytes;
}

} // namespace pultavo::bench
