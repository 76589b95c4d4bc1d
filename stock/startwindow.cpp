#include "startwindow.h"

#include "core/dialogs.h"
#include "core/settings.h"
#include "core/windowsizes.h"
#include "stock/minstock.h"

#include <limits>

namespace pultavo::stock {

namespace {
// A stored height at or below this is not a height the window was left with.
constexpr int SmallestStoredHeight = 2000;
// The main window's name among the windows' sizes.
const QString StartWindow = QStringLiteral("Start");
} // namespace

StartLook startLook()
{
    const BeallitasRekord settings = readSettings(dataRoot());
    StartLook l;
    l.foAblakHatter = settings.FoAblakHatter;
    l.arulistaSzin = settings.ArulistaSzin;
    l.caption = QStringLiteral("Pultavo program - ") + settings.BoltNeve.trimmed();
    if (settings.AblakMagassag > SmallestStoredHeight) l.heightTwips = settings.AblakMagassag;
    // Unread, the designed width: a size is not worth a message.
    l.widthTwips = storedWindowSize(dataRoot(), StartWindow).value_or(WindowSize{}).widthTwips;
    return l;
}

bool askAboutMinimumStock()
{
    // With any value but 1 the products are not counted at all.
    if (readSettings(dataRoot()).MinFigyel != 1) return false;
    const int shortProducts = shortCount();
    if (shortProducts <= 0) return false;
    const QString text = QStringLiteral("Az árukészletből ") + QString::number(shortProducts)
                       + QStringLiteral(" áru a minimum készlet alatt van!") + Crlf
                       + QStringLiteral("Megtekinted a listát?");
    return dialogs().message(text, QStringLiteral("Figyelem!"), Buttons::YesNo, Icon::Information) == Answer::Yes;
}

void storeStartSize(int widthTwips, int heightTwips)
{
    const int twips = qBound(0, heightTwips, int(std::numeric_limits<std::int16_t>::max()));
    updateSettings(dataRoot(), [twips](BeallitasRekord& r) { r.AblakMagassag = std::int16_t(twips); });
    storeWindowSize(dataRoot(), StartWindow, {widthTwips, std::nullopt});
}

} // namespace pultavo::stock
