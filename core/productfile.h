#pragma once
// keszlet.dat in the working directory: one KeszletRekord per product, in
// sheet order. Insert and delete replace the file whole (written beside it,
// synced, renamed), so a process that dies half way leaves the file as it was
// before or as it is after.

#include "records.h"

#include <QList>
#include <optional>

namespace pultavo::productfile {

QString path();
int count();
QList<KeszletRekord> readAll();
// Nothing when the file cannot be read whole (see RecordFile::readAllExact).
std::optional<QList<KeszletRekord>> readAllExact();
std::optional<KeszletRekord> read(int n);
bool write(int n, const KeszletRekord& rec);
bool append(const KeszletRekord& rec);
// Before record r (1 ≤ r ≤ count); r = count + 1 (or beyond) appends.
bool insertBefore(int r, const KeszletRekord& rec);
// Deletes record r through the work copy keszletx.dat. False when r is out of range.
bool remove(int r);
// Replaces the whole file with these records.
bool replaceAll(const QList<KeszletRekord>& recs);

} // namespace pultavo::productfile

namespace pultavo::intakelog {
QString path();
int count();
QList<VetelezesRekord> readAll();
} // namespace pultavo::intakelog

namespace pultavo::units {
// Egysegek.dat: unit names in file order (trimmed).
QStringList readAll();
bool append(const QString& unit);
} // namespace pultavo::units
