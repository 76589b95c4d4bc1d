#pragma once
// Cash book files written by hand, byte for byte, so that a test can hold
// records no window would write (zero, negative, blanked).

#include "core/cashfile.h"
#include "core/records.h"
#include "support/testenv.h"

#include <QByteArray>
#include <QList>

namespace pultavo::test {

struct Rec {
    QString datum;
    std::int32_t osszeg;
    QString leiras;
};

inline QByteArray cashImage(CashBook book, const QList<Rec>& recs)
{
    QByteArray out;
    for (const Rec& r : recs) {
        if (book == CashBook::Elvitel) out.append(SzamlaTetel{r.datum, r.osszeg, r.leiras}.toBytes());
        else out.append(PenzTetel{r.datum, r.osszeg, r.leiras}.toBytes());
    }
    return out;
}

inline void writeBook(CashBook book, const QList<Rec>& recs)
{
    TestEnv::writeBytes(cashBookPath(dataRoot(), book), cashImage(book, recs));
}

inline QByteArray bookBytes(CashBook book) { return TestEnv::bytes(cashBookPath(dataRoot(), book)); }

} // namespace pultavo::test
