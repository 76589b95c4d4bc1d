#pragma once
// keszlet.dat in the working directory: one KeszletRekord per product, in
// sheet order. A deletion replaces the file whole (written beside it,
// synced, renamed), so a process that dies half way leaves the file as it
// was before or as it is after.

#include "fileops.h"
#include "journal.h"
#include "paths.h"
#include "records.h"

#include <QList>

namespace pultavo::productfile {

QString path(const DataRoot& root);
int count(const DataRoot& root);
// Every whole record; nothing for a file that cannot be read.
QList<KeszletRekord> readAll(const DataRoot& root);
// A failure when the file cannot be read whole (see RecordFile::readAllExact).
FileResult<QList<KeszletRekord>> readAllExact(const DataRoot& root);
FileResult<KeszletRekord> read(const DataRoot& root, int n);
FileStatus write(const DataRoot& root, int n, const KeszletRekord& rec);
FileStatus append(const DataRoot& root, const KeszletRekord& rec);
// Deletes record r through the work copy keszletx.dat. A failure when r is out of range.
FileStatus remove(const DataRoot& root, int r);
// Replaces the whole file with these records.
FileStatus replaceAll(const DataRoot& root, const QList<KeszletRekord>& recs);
// Replaces the whole file together with other files in one change (the
// journal termek.naplo): `staged` and `steps` carry the other files, and the
// product file's replacement is added as the last step. Whatever fails, or
// wherever the process dies, all are stored or none is. A failure whose
// journal stays (the next start finishes it) has mayHaveTakenEffect set.
FileStatus replaceAllWith(const DataRoot& root, const QList<KeszletRekord>& recs, QList<journal::Staged> staged,
                          QList<journal::Step> steps);
// Replaces the whole file and appends `newUnit` to the unit list in one change.
FileStatus replaceAllWithUnit(const DataRoot& root, const QList<KeszletRekord>& recs, const QString& newUnit);

} // namespace pultavo::productfile

namespace pultavo::intakelog {

QString path(const DataRoot& root);
int count(const DataRoot& root);
QList<VetelezesRekord> readAll(const DataRoot& root);

} // namespace pultavo::intakelog

namespace pultavo::units {

QString path(const DataRoot& root);
// Egysegek.dat: unit names in file order (trimmed).
QStringList readAll(const DataRoot& root);
FileStatus append(const DataRoot& root, const QString& unit);

} // namespace pultavo::units
