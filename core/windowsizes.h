#pragma once
// The sizes the windows were left with, kept in the installation's
// Pultavo.ini, section [Ablakok]: <Name>Szelesseg and <Name>Magassag, in
// twips (the unit of the main window's AblakMagassag in Setup.dat, which
// stays where it is). A window that was never closed has none.

#include "fileops.h"
#include "paths.h"

#include <QString>
#include <optional>

namespace pultavo {

struct WindowSize {
    std::optional<int> widthTwips;
    std::optional<int> heightTwips;
    bool operator==(const WindowSize&) const = default;
};

// Read afresh; a value that is not a positive whole number is none; the
// failure when Pultavo.ini is there and cannot be read.
FileResult<WindowSize> storedWindowSize(const DataRoot& root, const QString& window);

// Stores the values given (a value left out stays as stored). Nothing is
// written when they are stored already, nor when the installation has no
// Pultavo.ini: a size is not worth making the file, whose AlapJelszo the
// installation sets.
FileStatus storeWindowSize(const DataRoot& root, const QString& window, const WindowSize& size);

} // namespace pultavo
