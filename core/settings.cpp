#include "settings.h"

#include "paths.h"
#include "recordfile.h"

namespace pultavo {

namespace {
TypedRecordFile<BeallitasRekord> settingsFile()
{
    return TypedRecordFile<BeallitasRekord>(inProgramDir(QString::fromLatin1(files::Setup)));
}
} // namespace

// A missing file is created empty; a file shorter than one record has no
// record 1 and reads as all zeros, as a fresh installation does.
BeallitasRekord readSettings()
{
    return settingsFile().read(1).value_or(BeallitasRekord{});
}

// Only record 1 is ever written, so a longer file keeps its tail as it was.
bool updateSettings(const std::function<void(BeallitasRekord&)>& change)
{
    // A record 1 that is there but cannot be read is not written over with zeros.
    const auto file = settingsFile();
    auto read = file.read(1);
    if (!read && file.count() >= 1) return false;
    BeallitasRekord rec = read.value_or(BeallitasRekord{});
    change(rec);
    return file.write(1, rec);
}

} // namespace pultavo
