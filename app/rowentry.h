#pragma once
// The commands of the main window's entry row on a session: choosing a row,
// the count, consumption and intake entries, the row and intake saves and
// the deletion of the held product. Each reads and writes the session's
// product file and asks through its dialogs; the window gathers its boxes,
// calls one and shows the result.

#include "session.h"

#include "stock/deleteproduct.h"
#include "stock/rowentry.h"

#include <optional>

namespace pultavo::app {

enum class EntryCommand {
    Count,             // Enter in txMaradvany
    Consumption,       // Enter in txFogyott
    DirectConsumption, // F1 in txFogyott
    Intake,            // Enter in txVetelezes
    RowSave,           // "&Módosítás"
    IntakeSave,        // the hidden "&Vételezés"
};

stock::EntryResult runEntry(const Session& session, EntryCommand command, const stock::EntryRequest& request);

// A row click: the boxes of record recNo, nothing when it cannot be read.
std::optional<stock::EntryBoxes> chooseRow(const Session& session, int recNo);

// "&Törlés" on the held product: true when it was deleted.
bool deleteProduct(const Session& session, const stock::DeleteRequest& request);

} // namespace pultavo::app
