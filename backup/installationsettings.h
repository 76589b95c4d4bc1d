#pragma once
// Pultavo.ini holds two kinds of setting. The venue's own go into an
// archive and come back with its data: [Belepes] AlapJelszo (the default
// administrator password, which belongs with users.dat) and [Elszamolas]
// AtadottKeszpenz (the shift account, which belongs with atadott.dat).
// Every other key is this machine's: [Mentes] Mappa (where its backups go),
// the whole [Kozpont] section (the central connection and its login), and
// any key the program does not know. A restore keeps those as they are, so
// that an old archive never points the program at a moved server or at a
// backup folder that is gone. The central password never enters an archive.

#include <QByteArray>
#include <optional>

namespace pultavo::backup {

// The settings as an archive holds them: [Kozpont] Jelszo left empty.
QByteArray archivedSettings(const QByteArray& text);

// The settings a restore writes: the current file with the venue's keys
// taken from the archive's copy; the archive's copy alone when there is no
// current file.
QByteArray restoredSettings(const std::optional<QByteArray>& current, const QByteArray& archived);

} // namespace pultavo::backup
