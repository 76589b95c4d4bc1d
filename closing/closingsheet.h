#pragma once
// The closing as a pure computation over the sheet: the closing record of a
// product, the product rolled forward and its intake log entry, and the
// whole new file images built from the old ones. Nothing here touches a file.

#include "core/records.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::closing {

// What every record of one closing file shares.
struct ClosingStamp {
    QDate zarasDatum;      // the computer's date when the closing runs
    QString dolgozo;       // the caption of lbBelepett (the record cuts/pads it to 28)
    std::int16_t napok = 0;
};

// The product's values before the roll-forward, with the stamp. Egyseg is
// filled with the product's unit: no reader uses it, and the archive stays
// readable on its own.
ZarasRekord closingRecord(const KeszletRekord& product, const ClosingStamp& stamp);
// Opening := remainder, total := remainder, intake, consumption, value := 0.
KeszletRekord rolledForward(const KeszletRekord& product);
// The intake log entry of a product; nothing when its intake is not above zero.
std::optional<VetelezesRekord> intakeEntry(const KeszletRekord& product);

// What a closing writes.
struct ClosingImages {
    QByteArray closingFile;   // one ZarasRekord per product, in sheet order
    QByteArray productFile;   // the rolled sheet
    QByteArray intakeEntries; // this closing's intakes, appended to the log
};
ClosingImages buildClosing(const QList<KeszletRekord>& products, const ClosingStamp& stamp);

// The number of days of a closing: the value rounded to a whole number,
// halves to the even neighbour; nothing when it does not fit 16 bits.
std::optional<std::int16_t> daysFromValue(double value);

} // namespace pultavo::closing
