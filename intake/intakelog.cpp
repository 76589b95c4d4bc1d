#include "intakelog.h"

#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/hibauzenet.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/recordfile.h"

#include <QFileInfo>

#include <algorithm>

namespace pultavo::intake {

namespace {

constexpr int QuantityWidth = 9;

QString path() { return dataRoot().inWorkingDir(QString::fromLatin1(files::Vetelez)); }

// The date as the system shows it, with the time of day when there is one.
QString dateText(double value)
{
    const QDateTime at = oleDateToDateTime(value);
    if (!at.isValid()) return QString();
    if (at.time() == QTime(0, 0)) return shortDate(at.date());
    return dateTimeText(at);
}

} // namespace

Row buildRow(const VetelezesRekord& record, int rec)
{
    Row row;
    row.cells[ColMegnevezes] = record.Megnevezes.trimmed();
    row.cells[ColEgyseg] = record.Egyseg.trimmed();
    row.cells[ColVetelezve] = oszlopSzoveg(record.Vetelezes, QuantityWidth);
    row.cells[ColDatum] = dateText(record.VetelezesDatum);
    row.cells[ColRec] = QString::number(rec);
    return row;
}

QList<Row> buildRows(const QList<VetelezesRekord>& records)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) rows.append(buildRow(records[i], i + 1));
    return rows;
}

void sortRows(QList<Row>& rows, int column, const CellLess& less)
{
    if (column < 0 || column >= ColumnCount) return;
    std::stable_sort(rows.begin(), rows.end(), [column, &less](const Row& a, const Row& b) {
        return less(a.cells[column], b.cells[column]);
    });
}

Loaded load()
{
    const TypedRecordFile<VetelezesRekord> file(path());
    const auto records = file.readAllExact();
    if (!records) {
        if (!reportTooLarge(records.error())) hibaUzenet(fileHiba(records.error()));
        return {{}, false};
    }
    return {buildRows(*records), true};
}

bool torles()
{
    const QString question = QStringLiteral("Biztos törölhető az adatállomány?") + Crlf + Crlf;
    if (dialogs().message(question, QStringLiteral(" TÖRLÉS "), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    // A closing left half done appends to the log: it is finished first, so
    // that its entries go with the rest rather than come back afterwards.
    if (const FileStatus pending = journal::finishPendingClosing(dataRoot(), path()); !pending) {
        hibaUzenet(fileHiba(pending.error()));
        return false;
    }
    const QString file = path();
    if (!QFileInfo::exists(file)) return true;
    const FileStatus removed = removeFile(file);
    if (removed) return true;
    hibaUzenet(fileHiba(removed.error()));
    return false;
}

} // namespace pultavo::intake
