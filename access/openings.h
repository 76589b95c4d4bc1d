#pragma once
// The windows that open only under a right. Opening one is a command like
// any other: it starts with the access check, here, so the window asks
// this and opens or not.

namespace pultavo::access {

enum class GuardedWindow {
    NewProduct,    // frmUjAru
    Barcodes,      // the barcodes window
    ParLevels,     // the par levels window
    Closings,      // ZarasFrm
    ShiftAccount,  // the shift account, over the same closings
    CentralReport, // the chain's central report, over the closings of every venue
    CashBook,      // the cash book windows
    Settings,      // frmSetup
};

// JogEllenorzes with the window's right and its prompt's caption: true when
// the window may open.
bool mayOpen(GuardedWindow window);

} // namespace pultavo::access
