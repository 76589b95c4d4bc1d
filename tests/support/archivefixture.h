#pragma once
// Closing files for the archive tests, written with the record layer into
// the year folders of a test's program directory.

#include "core/records.h"

#include <QList>
#include <QString>

namespace pultavo::test {

// A closing record: total, remainder, consumption, unit price, stored value, days.
ZarasRekord zar(const QString& name, double osszesen, double maradvany, double fogyas, double egysegar = 100,
                double ertek = -1, std::int16_t napok = 1);
// A record with only a consumption (the total equals the remainder).
ZarasRekord sold(const QString& name, double fogyas, double egysegar = 100, std::int16_t napok = 1);

// Writes the closing into programDir/year/name and gives its path.
QString writeClosing(const QString& year, const QString& name, const QList<ZarasRekord>& records);

// Three closings of 2026 of one product, each opening with the remainder of
// the one before, the second made after midnight: Kati closes 5 March at
// 22:00, Jani the night at 02:00 on 6 March with the day entered as
// 5 March, Kati 6 March at 22:00. Their names, in the order they were made.
QStringList writeNightShift();

// A user file of these names, record 1 first (the administrator), master password 4321.
void writeUsers(const QStringList& names);

} // namespace pultavo::test
