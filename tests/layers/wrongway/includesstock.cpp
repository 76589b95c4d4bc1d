// Compiled twice by the layer tests: as part of the core, where the stock
// sheet lies above it and the include must fail, and as part of the stock
// area itself, where it must compile.
#include "stock/sheet.h"

int wrongWayProbe() { return pultavo::stock::ColumnCount; }
