/*
 * Packs paths and their bytes into a zip held in memory, and unpacks one again. On writing,
 * libarchive hands its output to appendTo, which gathers it in the array writeZip returns. On
 * reading, each entry is checked by type and claimed size before its data is inflated. A failure
 * at one entry drops the whole result.
 */
#include "zip.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace pultavo::backup {

namespace {

struct ArchiveFree {
    void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

QString reasonOf(archive* a)
{
    // The text belongs to the handle, so it is copied into a QString before the handle is freed.
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("ismeretlen hiba");
}

la_ssize_t appendTo(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

} // namespace

std::optional<QByteArray> writeZip(const QList<ZipEntry>& entries, QString* reason)
{
    // Declared before the handle and so destroyed after it: freeing a writer that is still open
    // closes it, which can call appendTo once more.
    QByteArray out;
    ArchivePtr a(archive_write_new());
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    auto fail = [&](archive* why) -> std::optional<QByteArray> {
        if (reason) *reason = reasonOf(why);
        return std::nullopt;
    };
    // The format comes first, since the options address its module, and all settings must precede
    // the open. One byte in the last block turns off the padding at the end.
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK
        || archive_write_set_options(a.get(), "zip:compression=deflate,zip:hdrcharset=UTF-8") != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK
        || archive_write_open2(a.get(), &out, nullptr, appendTo, nullptr, nullptr) != ARCHIVE_OK)
        return fail(a.get());
    for (const ZipEntry& e : entries) {
        archive_entry_clear(entry.get());
        const QByteArray path = e.path.toUtf8();
        archive_entry_set_pathname_utf8(entry.get(), path.constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), e.data.size());
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) return fail(a.get());
        if (!e.data.isEmpty()
            && archive_write_data(a.get(), e.data.constData(), size_t(e.data.size())) != e.data.size())
            return fail(a.get());
    }
    // Closing writes the central directory, so the bytes are no zip until then. Left to the
    // deleter, an error here would go unseen.
    if (archive_write_close(a.get()) != ARCHIVE_OK) return fail(a.get());
    return out;
}

std::optional<QList<ZipEntry>> readZip(const QByteArray& zip, const EntryLimit& limit, ZipProblem* problem,
                                       bool firstOnly)
{
    ArchivePtr a(archive_read_new());
    // Seekable reading checks the central directory at the end, so a file
    // cut short is found out; a prefix for the manifest is read as a stream.
    if (firstOnly) archive_read_support_format_zip_streamable(a.get());
    else archive_read_support_format_zip_seekable(a.get());
    auto fail = [&](const QString& why, qsizetype overLimitAt = -1) -> std::optional<QList<ZipEntry>> {
        if (problem) *problem = ZipProblem{why, overLimitAt};
        return std::nullopt;
    };
    if (archive_read_open_memory(a.get(), zip.constData(), size_t(zip.size())) != ARCHIVE_OK)
        return fail(reasonOf(a.get()));
    QList<ZipEntry> entries;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG)
            return fail(QStringLiteral("nem fájl a mentésben: %1").arg(QString::fromUtf8(archive_entry_pathname(entry))));
        ZipEntry e;
        const char* utf8 = archive_entry_pathname_utf8(entry);
        e.path = QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
        const qsizetype index = entries.size();
        // A negative limit counts as 0, which lets only an empty entry through.
        const qint64 most = qMax<qint64>(0, limit(index, e.path));
        const auto tooLarge = [&] {
            return fail(QStringLiteral("a(z) „%1” nagyobb a megengedettnél").arg(e.path), index);
        };
        if (archive_entry_size_is_set(entry)) {
            // The claim is compared before the reserve, so a huge claimed size allocates nothing.
            if (archive_entry_size(entry) > most) return tooLarge();
            e.data.reserve(qsizetype(archive_entry_size(entry)));
        }
        // Inflated a piece at a time, so that a size the header does not
        // tell (or tells wrong) is caught at the limit, not in the memory.
        char buffer[1 << 16];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) {
            // With a limit of 100000, a first piece of 65536 is kept; a second would make 131072,
            // and the entry is refused before the append.
            if (e.data.size() + n > most) return tooLarge();
            e.data.append(buffer, n);
        }
        if (n < 0) return fail(reasonOf(a.get()));
        entries.append(std::move(e));
        // Returns before the next header is looked for, which a prefix may not hold.
        if (firstOnly) return entries;
    }
    // The loop also stops on a warning or an error; only a proper end of the archive counts as
    // success.
    if (status != ARCHIVE_EOF) return fail(reasonOf(a.get()));
    if (entries.isEmpty()) return fail(QStringLiteral("üres archívum"));
    return entries;
}

} // namespace pultavo::backup
