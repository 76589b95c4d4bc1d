#pragma once
// What the main window reads and stores of the settings and the product file
// around its own life: its look at start-up, the question about products at
// or below their minimum, and the size it is left with.

#include <QString>
#include <cstdint>
#include <optional>

namespace pultavo::stock {

struct StartLook {
    std::int32_t foAblakHatter = 0; // the window's colour, 0x00BBGGRR
    std::int32_t arulistaSzin = 0;  // the list's colour
    QString caption;                // "Pultavo program - " + the trimmed BoltNeve
    std::optional<int> heightTwips; // the stored AblakMagassag, when it is a height to use
    std::optional<int> widthTwips;  // the width it was left with (Pultavo.ini)
};
// Reads the settings afresh.
StartLook startLook();

// With MinFigyel 1 and n > 0 products at or below their minimum, asks whether
// to show the list. True when the answer is Yes.
bool askAboutMinimumStock();

// Stores the window's height as AblakMagassag (a height beyond the field is
// stored as the largest it holds) and its width in Pultavo.ini.
void storeStartSize(int widthTwips, int heightTwips);

} // namespace pultavo::stock
