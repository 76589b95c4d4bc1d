#pragma once
// A start without a session bus. Qt's accessibility bridge asks for the
// user's session bus when the first window opens; with none to reach (no
// DBUS_SESSION_BUS_ADDRESS, no bus socket in XDG_RUNTIME_DIR) the D-Bus
// library launches one through dbus-launch, and the login waits three
// seconds for it. Told that there is no bus, the library does not launch
// one, nor do the programs this one starts (the browser of the help pages),
// nor GTK's bridge (NO_AT_BRIDGE) in them.

namespace pultavo::app {

// Whether the session bus can be reached without launching one.
bool sessionBusThere();
// Says there is no session bus when there is none; call before the
// application object is made.
void keepFromLaunchingASessionBus();

} // namespace pultavo::app
