#pragma once
// How a venue reaches the chain's central store: [Kozpont] of Pultavo.ini.
//
//     [Kozpont]
//     Kiszolgalo=kozpont.example     ; the PostgreSQL server
//     Port=5432
//     Adatbazis=pultavo
//     Felhasznalo=bar_a             ; the venue's own login
//     Jelszo=...
//     Egyseg=A bár                  ; the venue's name in the chain
//     TLS=1                         ; refuse a connection without TLS
//
// An installer may write the section by hand; the program writes it from
// the settings window and then leaves the file readable by its owner
// only, since it holds the password. The password is never shown again
// nor written anywhere else.

#include "core/fileops.h"
#include "core/paths.h"

#include <QString>

namespace pultavo::chain {

struct CentralSettings {
    QString host;      // Kiszolgalo
    int port = 5432;   // Port
    QString database;  // Adatbazis
    QString user;      // Felhasznalo
    QString password;  // Jelszo
    QString venue;     // Egyseg
    bool tls = false;  // TLS: 1 requires it, otherwise it is used when the server offers it

    // The venue takes part in a chain: the server, the database, the login
    // and the venue's name are given.
    bool configured() const;
    bool operator==(const CentralSettings&) const = default;
};

// Read afresh at every use; a missing file or section is a venue on its
// own, a file that is there and cannot be read the failure.
FileResult<CentralSettings> readCentralSettings(const DataRoot& root);

// Stores every key of the section, the rest of Pultavo.ini kept as it was;
// the file is replaced whole and readable by its owner only. A failure when
// it cannot be read or written (the file then stays as it was).
FileStatus writeCentralSettings(const DataRoot& root, const CentralSettings& settings);

// The full path of Pultavo.ini, for messages.
QString settingsFile(const DataRoot& root);

} // namespace pultavo::chain
