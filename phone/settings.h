#pragma once
// [Telefon] of Pultavo.ini: whether the phone server runs (Be=1) and on
// which port (Port, 8443 when not set), so that an installer can write them
// too. Changed from the settings' "Telefon" tab under the master password.

#include "core/fileops.h"
#include "core/paths.h"

#include <QString>

namespace pultavo::phone {

inline constexpr quint16 DefaultPort = 8443;

struct PhoneSettings {
    bool on = false;
    quint16 port = DefaultPort;
    friend bool operator==(const PhoneSettings&, const PhoneSettings&) = default;
};

// Off, on the default port, when the file or the keys are missing or the
// port is no port; a failure when the file is there and cannot be read.
FileResult<PhoneSettings> readPhoneSettings(const DataRoot& root);

struct PhoneSettingsBoxes {
    bool on = false;
    QString port;
};
enum class PhoneSettingsOutcome { Stored, Cancelled, BadPort, Failed };
// Asks for the master password, checks the port (1-65535) and writes the
// two keys; the user is told of a refusal or a failed write.
PhoneSettingsOutcome storePhoneSettings(const DataRoot& root, const PhoneSettingsBoxes& boxes);

} // namespace pultavo::phone
