#pragma once
// The central report's lists as the window shows, prints and exports them:
// the tables of the shift account (closing/shifttext.h), each cell its text
// in the Hungarian forms and the value it sorts by.

#include "report.h"

#include "closing/shifttext.h"

namespace pultavo::chain {

// Egység, Hónap, Zárások, Napok, Forgalom.
closing::ShiftTable turnoverTable(const CentralReport& report);
// Egység, Zárások, Napok, Forgalom, Hiány értéke, Többlet értéke; a last row of the chain's totals.
closing::ShiftTable venueTable(const CentralReport& report);
// Helyezés, Megnevezés, Fogyás, Érték, Egységek.
closing::ShiftTable productTable(const CentralReport& report);
// Egység, Dolgozó, Zárások, Hiány értéke, Többlet értéke.
closing::ShiftTable shortageTable(const CentralReport& report);

// "2026." or "2026. március".
QString periodTitle(const ReportFilter& filter);

} // namespace pultavo::chain
