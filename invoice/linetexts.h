#pragma once
// The texts the invoice window shows for a match and an invoice's state.

#include "invoicedata.h"
#include "matching.h"

#include <QString>

namespace pultavo::invoice {

inline const QString NonStockText = QStringLiteral("nem készletáru");

QString sourceText(MatchSource source);
QString invoiceStateText(const Invoice& invoice, bool alreadyImported, bool needsOriginal);

} // namespace pultavo::invoice
