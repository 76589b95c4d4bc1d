#include "intakelog.h"

#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/hibauzenet.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "core/recordfile.h"

#include <QFileInfo>

#include <algorithm>

namespace pultavo::intake {

namespace {

constexpr int QuantityWidth = 9;

// The date as the system shows it, with the time of day when there is one;
// made from the stored day and its fraction, with no time zone to consult.
QString dateText(double value)
{
    const QDate day = oleDateToDate(value);
    if (!day.isValid()) return QString();
    const QTime time = oleDateToTime(value);
    if (time == QTime(0, 0)) return shortDate(day);
    return dateTimeText(day, time);
}

} // namespace

LogRecords::LogRecords(QByteArray bytes) : records_(std::move(bytes), VetelezesRekord::Size) {}

VetelezesRekord LogRecords::at(qsizetype i) const { return VetelezesRekord::fromBytes(records_.record(i)); }

QString cellText(const VetelezesRekord& record, int rec, int column)
{
    switch (column) {
    case ColMegnevezes: return record.Megnevezes.trimmed();
    case ColEgyseg: return record.Egyseg.trimmed();
    case ColVetelezve: return oszlopSzoveg(record.Vetelezes, QuantityWidth);
    case ColDatum: return dateText(record.VetelezesDatum);
    case ColRec: return QString::number(rec);
    default: return QString();
    }
}

Row buildRow(const VetelezesRekord& record, int rec)
{
    Row row;
    for (int c = 0; c < ColumnCount; ++c) row.cells[c] = cellText(record, rec, c);
    return row;
}

void sortOrder(const LogRecords& records, QList<int>& order, int column, const CellLess& less)
{
    if (column < 0 || column >= ColumnCount) return;
    QList<QString> texts;
    texts.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) texts.append(cellText(records.at(i), int(i + 1), column));
    std::stable_sort(order.begin(), order.end(), [&texts, &less](int a, int b) {
        return less(texts.at(a), texts.at(b));
    });
}

Loaded load(const DataRoot& root)
{
    const auto bytes = TypedRecordFile<VetelezesRekord>(intakeLogPath(root)).raw().readAllExact();
    if (!bytes) {
        if (!reportTooLarge(bytes.error())) hibaUzenet(fileFailureCode(bytes.error()));
        return {{}, false};
    }
    return {LogRecords(*bytes), true};
}

bool deleteAll(const DataRoot& root, Dialogs& dialogs)
{
    const QString question = QStringLiteral("Biztos törölhető az adatállomány?") + Crlf + Crlf;
    if (dialogs.message(question, QStringLiteral(" TÖRLÉS "), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    // A closing left half done appends to the log: it is finished first, so
    // that its entries go with the rest rather than come back afterwards.
    const QString file = intakeLogPath(root);
    if (const FileStatus pending = finishPendingClosingBefore(root, file); !pending) {
        hibaUzenet(fileFailureCode(pending.error()));
        return false;
    }
    if (!QFileInfo::exists(file)) return true;
    const FileStatus removed = removeFile(file);
    if (removed) return true;
    hibaUzenet(fileFailureCode(removed.error()));
    return false;
}

} // namespace pultavo::intake
