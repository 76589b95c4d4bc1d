#pragma once
// The sheet, log, expenses and settings a closing test starts from, and the
// four files a closing changes, captured for comparison.

#include "support/builders.h"
#include "closing/dailyclosing.h"
#include "core/records.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::test {

// Opening 10, intake 5 dated 3 March 2026, total 15, remaining 4,
// consumption 11, unit price 300, value 3300.
KeszletRekord exampleProduct();
// A product with the given figures and no intake (opening = total).
KeszletRekord plainProduct(const QString& name, double opening, double remaining, double price);

void writeProducts(const QList<KeszletRekord>& products);
void writeIntakeLog(const QList<VetelezesRekord>& entries);
void writeExpenses(int entries);
void writeSettings(std::int16_t kiadasDel);
void loginAsAdmin();

// The input of a closing started by the worker Csapos with one day, from a
// main window opened on the clock's date.
closing::DailyClosingInput csaposInput();
// Where a closing of Csapos lands at 22:07 on a day entered as 5 March 2026.
QString csaposClosingFile();

// The four files a closing changes; nothing for a missing file.
struct ClosingFiles {
    std::optional<QByteArray> keszlet, vetelez, closingFile, kiadasok;
    bool operator==(const ClosingFiles&) const = default;
    QString describe() const;
};
ClosingFiles captureClosingFiles(const QString& closingFile);

// The identity of a file (its inode), 0 when missing; its permission bits, -1.
quint64 inodeOf(const QString& path);
int modeOf(const QString& path);

// Files a closing stages or journals, left anywhere they could lie.
QStringList leftoverClosingFiles();

// A typical sheet: the example product, one without intake, one with an
// intake of 2; one old intake log entry; two expenses; KiadasDel on.
void seedTypicalDay();

} // namespace pultavo::test
