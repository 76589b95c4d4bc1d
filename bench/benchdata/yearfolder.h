#pragma once
// A year of closings written into a program folder, at the sizes of today's
// venue and larger: `closings` files spread over the year's days (several
// a day at ten times the closings, each by another worker), each of
// `products` products, and the user file of the workers (and an
// administrator, who closes nothing).

#include "benchdata/closingyear.h"

#include "access/users.h"
#include "closing/archivelist.h"
#include "closing/closingfiles.h"
#include "core/paths.h"
#include "core/recordfile.h"
#include "support/testenv.h"

#include <QDate>
#include <QDir>
#include <QTime>

#include <functional>

namespace pultavo::bench {

// The closing of each number (0, 1, …) as bytes.
using ClosingImageOf = std::function<QByteArray(int closing, int products)>;

struct YearFolder {
    int closings = Closings;
    int products = Products;
    ClosingImageOf image; // none: the plain closingImage
    // The user file gets "Admin" besides the workers.
    bool withAdmin = false;
};

// The worker of the nth closing.
inline QString closingWorker(int n) { return worker(n % Workers); }

// The file name of the nth closing of a year of `closings`.
inline QString closingFileName(int n, int closings)
{
    const int perDay = (closings + 364) / 365;
    const QDate date = QDate(2026, 1, 1).addDays(n / perDay);
    return *closing::closingFileName(closingWorker(n), date, QTime(12 + n % perDay % 12, n % 60));
}

// Writes the year 2026 into the program folder of the environment.
inline void writeYear(const YearFolder& year)
{
    const QString yearText = QStringLiteral("2026");
    QDir(dataRoot().programDir()).mkpath(yearText);
    for (int n = 0; n < year.closings; ++n)
        test::TestEnv::writeBytes(*closing::closingPath(yearText, closingFileName(n, year.closings)),
                                  year.image ? year.image(n, year.products) : closingImage(n, year.products));
    QList<FelhasznaloRekord> users;
    if (year.withAdmin) users.append(FelhasznaloRekord{QStringLiteral("Admin"), 99, {}});
    for (int w = 0; w < Workers; ++w) users.append(FelhasznaloRekord{worker(w), 100 + w, {}});
    TypedRecordFile<FelhasznaloRekord>(access::usersFilePath(dataRoot())).replaceAll(users);
}

} // namespace pultavo::bench
