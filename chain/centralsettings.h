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
//     Tanusitvany=/etc/pultavo/kozpont-ca.crt ; the chain's CA certificate:
//                                   ; TLS, and the server's certificate checked
//
// The owner's machine, which only reads the central report, has no venue
// name: it sends nothing.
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
    QString caCertificate; // Tanusitvany: the file of the CA that signed the server's
                           // certificate (relative: to the program folder); empty: none

    // The venue takes part in a chain: the server, the database, the login
    // and the venue's name are given.
    bool configured() const;
    // The central store can be asked (the report): the server, the database
    // and the login are given, a venue's name or not.
    bool reachable() const;
    bool operator==(const CentralSettings&) const = default;
};

// Read afresh at every use; a missing file or section is a venue on its
// own, a file that is there and cannot be read the failure.
FileResult<CentralSettings> readCentralSettings(const DataRoot& root);

// Stores every key of the section, the rest of Pultavo.ini kept as it was;
// the file is replaced whole and readable by its owner only. A failure when
// it cannot be read or written (the file then stays as it was).
FileStatus writeCentralSettings(const DataRoot& root, const CentralSettings& settings);

// Pultavo.ini holds the password: like libpq with its password file, the
// program keeps it readable by its owner alone. A file that holds a
// password and that others may read is narrowed to the owner (rewritten
// whole through the file layer); the failure when that cannot be done, and
// then nothing may read the password from it.
FileStatus narrowPasswordFile(const DataRoot& root);
// Why nothing is sent while the password lies open to others.
QString exposedPasswordText(const DataRoot& root, const FileError& error);

// The full path of Pultavo.ini, for messages.
QString settingsFile(const DataRoot& root);

} // namespace pultavo::chain
