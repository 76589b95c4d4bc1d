// Start: opening the closings window (guarded by right 4).

#include "start.h"

#include "access/access.h"
#include "ui/closing/zarasfrm.h"

namespace pultavo::ui {

void Start::openClosings()
{
    if (!jogEllenorzes(ZarasokMegtekint, QStringLiteral("Jelszó kérés Zárásokhoz"))) return;
    ZarasFrm window(this);
    runModal(window);
}

} // namespace pultavo::ui
