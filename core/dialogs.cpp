#include "dialogs.h"

#include <cstdlib>
#include <cstdio>

namespace pultavo {

namespace {
Dialogs* current = nullptr;
}

Dialogs& dialogs()
{
    if (!current) {
        std::fputs("pultavo: no dialogs installed\n", stderr);
        std::abort();
    }
    return *current;
}

void setDialogs(Dialogs* d) { current = d; }

} // namespace pultavo
