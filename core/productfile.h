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

namespace pultavo {

QString productFilePath(const DataRoot& root);
int productCount(const DataRoot& root);
// Every whole record; nothing for a file that cannot be read.
QList<KeszletRekord> readProducts(const DataRoot& root);
// A failure when the file cannot be read whole (see RecordFile::readAllExact).
FileResult<QList<KeszletRekord>> readProductsExact(const DataRoot& root);
FileResult<KeszletRekord> readProduct(const DataRoot& root, int n);
FileStatus writeProduct(const DataRoot& root, int n, const KeszletRekord& rec);

// A product as a command read it: the record and its bytes as they lie in
// the file. A command that changes a product checks once for a pending
// closing (finishPendingClosingBefore), reads the product once and writes
// over what it read.
struct StoredProduct {
    int recNo = 0;
    KeszletRekord record;
    QByteArray bytes;
};
FileResult<StoredProduct> readStoredProduct(const DataRoot& root, int n);
// Writes rec over the product read; a failed write puts its bytes back.
FileStatus writeProductOver(const DataRoot& root, const StoredProduct& stored, const KeszletRekord& rec);
FileStatus appendProduct(const DataRoot& root, const KeszletRekord& rec);
// Deletes record r through the work copy keszletx.dat. A failure when r is out of range.
FileStatus removeProduct(const DataRoot& root, int r);
// Replaces the whole file with these records.
FileStatus replaceProducts(const DataRoot& root, const QList<KeszletRekord>& recs);
// Replaces the whole file together with other files in one change (the
// journal termek.naplo): `staged` and `steps` carry the other files, and the
// product file's replacement is added as the last step. Whatever fails, or
// wherever the process dies, all are stored or none is. A failure whose
// journal stays (the next start finishes it) has mayHaveTakenEffect set.
FileStatus replaceProductsWith(const DataRoot& root, const QList<KeszletRekord>& recs, QList<StagedFile> staged,
                           QList<JournalStep> steps);
// Replaces the whole file and appends `newUnit` to the unit list in one change.
FileStatus replaceProductsWithUnit(const DataRoot& root, const QList<KeszletRekord>& recs, const QString& newUnit);

// Vetelez.dat, the intake log.
QString intakeLogPath(const DataRoot& root);
int intakeLogCount(const DataRoot& root);
QList<VetelezesRekord> readIntakeLog(const DataRoot& root);

// Egysegek.dat: unit names in file order (trimmed).
QString unitsFilePath(const DataRoot& root);
QStringList readUnits(const DataRoot& root);
FileStatus appendUnit(const DataRoot& root, const QString& unit);

} // namespace pultavo
