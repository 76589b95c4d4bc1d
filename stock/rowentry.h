#pragma once
// The commands of the main window's entry row: choosing a product, the count,
// consumption and intake entries and the row save. Each takes what the boxes
// hold and runs the command top-down: the checks, the questions and messages
// through the dialogs, the access check, the product file; it returns the
// boxes' new texts, the record written and where the focus goes. The window
// only collects the texts and shows the result.

#include "stock/entry.h"

#include <QDate>
#include <optional>

namespace pultavo::stock {

// What the entry row holds when a command starts.
struct EntryRequest {
    EntryBoxes boxes;
    int kijeloltTetel = 0;    // KijeloltTetel, 0 for none
    bool held = false;        // the boxes hold that product (from a row click until cleared)
    bool intakeMode = false;  // chkVetelezes is checked
    bool valueStale = false;  // the value box could not take price × consumption
    QDate intakeDate;         // DTP1
};

// Where the focus goes after a command.
enum class EntryFocus { Keep, Box, List };

struct EntryResult {
    EntryBoxes boxes;                          // the boxes' texts after the command
    std::optional<KeszletRekord> written; // the record a save wrote
    bool released = false;   // the boxes were cleared (MezoDel1): no product is held
    bool valueFresh = false; // the value box was computed anew
    bool reselectRow = false; // select the chosen row again, quietly (not a row click)
    EntryFocus focus = EntryFocus::Keep;
    EntryBox focusBox = EntryBox::None; // with EntryFocus::Box
    bool saved() const { return written.has_value(); }
};

// A row click: the boxes of record recNo, nothing when it cannot be read.
std::optional<EntryBoxes> chooseRow(int recNo);

// MezoDel1: the boxes emptied but the unit and the minimum.
EntryBoxes clearedBoxes(const EntryBoxes& boxes);

// Enter in txMaradvany: consumption and value from the total and the
// remainder counted, then the row save.
EntryResult countEntry(const EntryRequest& request);
// Enter in txFogyott: the consumption comes off the remainder box.
EntryResult consumptionEntry(const EntryRequest& request);
// F1 in txFogyott: the value is consumption × price, then the row save.
EntryResult directConsumption(const EntryRequest& request);
// Enter in txVetelezes: total and remainder grow by the intake typed.
EntryResult intakeEntry(const EntryRequest& request);
// "&Módosítás": the access check for right 1, then the save; an intake box
// that changed makes it the intake save.
EntryResult rowSave(const EntryRequest& request);
// The hidden "&Vételezés": the intake save, which stamps the intake date.
EntryResult intakeSave(const EntryRequest& request);

} // namespace pultavo::stock
