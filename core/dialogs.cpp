/*
 * Keeps the single Dialogs pointer that message boxes go through and builds the program's error
 * box on top of it.
 */
#include "dialogs.h"

#include <cstdlib>
#include <cstdio>

namespace pultavo {

namespace {
Dialogs* current = nullptr;
}

Dialogs& dialogs()
{
    // A reference cannot be null, so a missing setDialogs call ends the program here.
    if (!current) {
        std::fputs("pultavo: no dialogs installed\n", stderr);
        std::abort();
    }
    return *current;
}

void setDialogs(Dialogs* d) { current = d; }

Dialogs* installedDialogs() { return current; }

MessageRequest errorMessage(const QString& text)
{
    return MessageRequest{text, QStringLiteral("! HIBA !"), Buttons::Ok, Icon::Exclamation, std::nullopt};
}

void showError(const QString& text) { dialogs().message(errorMessage(text)); }

} // namespace pultavo
