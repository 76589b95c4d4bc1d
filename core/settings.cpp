#include "settings.h"

#include "fileops.h"
#include "paths.h"
#include "recordfile.h"

#include <QFile>
#include <iterator>
#include <optional>

namespace pultavo {

namespace {

QString settingsPath() { return inProgramDir(QString::fromLatin1(files::Setup)); }

TypedRecordFile<BeallitasRekord> settingsFile() { return TypedRecordFile<BeallitasRekord>(settingsPath()); }

// Where each field of the record lies: offset and width in bytes.
struct FieldBytes {
    int offset;
    int width;
};
constexpr FieldBytes Fields[] = {
    {0, 4},   {4, 4},   {8, 4},   // FoAblakHatter, ArulistaSzin, ZarasokAblakSzin
    {12, 2},  {14, 2},  {16, 2},  // MinFigyel, PrintNum, AlapNyomtato
    {18, 30}, {48, 30},           // BetuTipusSzoveg, BetuTipusSzam
    {78, 2},  {80, 2},  {82, 30}, // ArJel, Kave, BoltNeve
    {112, 2}, {114, 2},           // KiadasDel, AblakMagassag
};

// The whole file as it lies on the disk; nothing when it cannot be read.
std::optional<QByteArray> readWhole()
{
    QFile file(settingsPath());
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) return std::nullopt;
    return bytes;
}

// Puts the changed fields' bytes into the stored image; a field the change
// left alone keeps its stored bytes, whatever padding they have.
void patchChangedFields(QByteArray& stored, const QByteArray& before, const QByteArray& after)
{
    for (const FieldBytes& f : Fields) {
        const QByteArray changed = after.mid(f.offset, f.width);
        if (changed != before.mid(f.offset, f.width)) stored.replace(f.offset, f.width, changed);
    }
}

} // namespace

static_assert(std::size(Fields) == 13);

// A missing file is created empty; a file shorter than one record has no
// record 1 and reads as all zeros, as a fresh installation does.
BeallitasRekord readSettings()
{
    return settingsFile().read(1).value_or(BeallitasRekord{});
}

bool updateSettings(const std::function<void(BeallitasRekord&)>& change)
{
    settingsFile().count(); // opening creates a missing file empty
    std::optional<QByteArray> stored = readWhole();
    if (!stored) return false;
    // Part of a record: nothing the program could read whole is written over.
    if (!stored->isEmpty() && stored->size() < BeallitasRekord::Size) return false;
    if (stored->isEmpty()) stored = QByteArray(BeallitasRekord::Size, '\0');

    const BeallitasRekord read = BeallitasRekord::fromBytes(stored->constData());
    BeallitasRekord changed = read;
    change(changed);
    patchChangedFields(*stored, read.toBytes(), changed.toBytes());
    return replaceFile(settingsPath(), *stored);
}

} // namespace pultavo
