#include "sessionbus.h"

#include <QByteArray>

#include <sys/stat.h>

namespace pultavo::app {

bool sessionBusThere()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    // Where the user's bus listens on a systemd desktop; the D-Bus library
    // looks there before it launches one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

void keepFromLaunchingASessionBus()
{
    if (sessionBusThere()) return;
    // "disabled:" is no transport: the connection fails at once, and GLib
    // in the programs started from here reads it as "no bus" as well.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("NO_AT_BRIDGE", "1");
}

} // namespace pultavo::app
