/*
 * Maps each window to a right and a prompt caption in one switch, then lets jogEllenorzes decide,
 * which may stop to ask for the master password before it answers.
 */
#include "openings.h"

#include "access.h"

#include <QString>

namespace pultavo::access {

namespace {

struct Guard {
    int jog;
    QString caption;
};

Guard guardOf(GuardedWindow window)
{
    // There is no default: a new window needs its own case, or control runs into Q_UNREACHABLE,
    // which is undefined behaviour.
    switch (window) {
    case GuardedWindow::NewProduct: return {UjAru, QStringLiteral("Jelszó kérés új áruhoz")};
    case GuardedWindow::Barcodes: return {UjAru, QStringLiteral("Jelszó kérés vonalkódokhoz")};
    case GuardedWindow::ParLevels: return {UjAru, QStringLiteral("Jelszó kérés rendelési szintekhez")};
    // One right covers all three: a user holding only ZarasokMegtekint (4) opens them unprompted,
    // but is asked for the master password at Settings (6).
    case GuardedWindow::Closings:
    case GuardedWindow::ShiftAccount:
    case GuardedWindow::CentralReport: return {ZarasokMegtekint, QStringLiteral("Jelszó kérés Zárásokhoz")};
    case GuardedWindow::CashBook: return {KiadasokMegtekint, QStringLiteral("Jelszó kérés kiadásokhoz")};
    case GuardedWindow::Settings: return {BelepSetupba, QStringLiteral("Jelszó kérés Beállításokhoz")};
    }
    Q_UNREACHABLE();
}

} // namespace

bool mayOpen(GuardedWindow window)
{
    const Guard guard = guardOf(window);
    return jogEllenorzes(guard.jog, guard.caption);
}

} // namespace pultavo::access
