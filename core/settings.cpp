#include "settings.h"

#include "fileops.h"
#include "paths.h"
#include "recordfile.h"

#include <iterator>
#include <optional>

namespace pultavo {

namespace {

QString settingsPath(const DataRoot& root) { return root.inProgramDir(QString::fromLatin1(SetupDat)); }

TypedRecordFile<BeallitasRekord> settingsFile(const DataRoot& root)
{
    return TypedRecordFile<BeallitasRekord>(settingsPath(root));
}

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
BeallitasRekord readSettings(const DataRoot& root)
{
    return settingsFile(root).read(1).value_or(BeallitasRekord{});
}

FileStatus updateSettings(const DataRoot& root, const std::function<void(BeallitasRekord&)>& change)
{
    const QString path = settingsPath(root);
    // Opening creates a missing file empty.
    if (const FileStatus opened = settingsFile(root).raw().open(); !opened) return opened;
    FileResult<QByteArray> stored = readWhole(path);
    if (!stored) return stored.error();
    // Part of a record: nothing the program could read whole is written over.
    if (!stored->isEmpty() && stored->size() < BeallitasRekord::Size)
        return FileError{FileError::Operation::Read, path, 0, QStringLiteral("a fájlban csak egy rekord része van")};
    if (stored->isEmpty()) *stored = QByteArray(BeallitasRekord::Size, '\0');

    const BeallitasRekord read = BeallitasRekord::fromBytes(stored->constData());
    BeallitasRekord changed = read;
    change(changed);
    patchChangedFields(*stored, read.toBytes(), changed.toBytes());
    return replaceFile(path, *stored);
}

} // namespace pultavo
