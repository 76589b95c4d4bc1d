#pragma once
// users.dat in the program directory: record 1 the administrator (its
// password is the master password), records 2 … the users. biztfile.dat in
// the system folder keeps a copy of the administrator record; xx.dat in the
// working directory is the work file of a compaction. The password files are
// readable and writable by their owner only.

#include "core/fileops.h"
#include "core/paths.h"
#include "core/records.h"

#include <QList>
#include <optional>

namespace pultavo::access {

QString usersFilePath(const DataRoot& root);
int userCount(const DataRoot& root);
// Record n; a record beyond the end reads as all zeros.
FelhasznaloRekord readUser(const DataRoot& root, int n);
// The master password: Jelszo of record 1, 0 when the file has no record 1.
// Nothing when record 1 is there but cannot be read, so that a failed read
// never stands for the zero password that anybody could type.
std::optional<std::int32_t> masterPassword(const DataRoot& root);
QList<FelhasznaloRekord> readUsers(const DataRoot& root);
// Every record, or the failure when the file cannot be read whole (for a
// check that must not pass on the records it missed).
FileResult<QList<FelhasznaloRekord>> readUsersExact(const DataRoot& root);
FileStatus writeUser(const DataRoot& root, int n, const FelhasznaloRekord& rec);
// At count + 1, but at 2 when the file is empty (record 1 stays the administrator's).
FileStatus appendUser(const DataRoot& root, const FelhasznaloRekord& rec);
// Deletes record k through xx.dat; the users after it move down one number.
FileStatus compactUsers(const DataRoot& root, int k);
// Writes the administrator record into users.dat and biztfile.dat, both or
// neither (see core/journal.h).
bool writeMaster(const DataRoot& root, const FelhasznaloRekord& rec);
QString biztPath(const DataRoot& root);

} // namespace pultavo::access
