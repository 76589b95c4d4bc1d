/*
 * Turns zips into maps of entries and builds awkward zips for tests, all in memory. Reading runs
 * through libarchive and ends in a complete map or in nothing. Building goes two ways: one lays
 * out the zip records by hand, which lets a header disagree with the data it describes, and the
 * other streams through libarchive's deflate writer into a byte array. The functions share no
 * state between calls.
 */
#include "zipentries.h"

#include <archive.h>
#include <archive_entry.h>

namespace pultavo::test {

// A zip read to its end without entries gives an empty map, while a failed open or a failure at a
// later entry gives nullopt and drops what was read before it. With a repeated path the last
// entry's bytes win.
std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& zip)
{
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    std::optional<QMap<QString, QByteArray>> entries;
    if (archive_read_open_memory(a, zip.constData(), std::size_t(zip.size())) == ARCHIVE_OK) {
        entries.emplace();
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        // ARCHIVE_WARN ends the loop too, so a header libarchive merely warns about makes the
        // whole read fail.
        while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
            QByteArray data;
            char buffer[65536];
            la_ssize_t n = 0;
            while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) data.append(buffer, n);
            if (n < 0) {
                status = ARCHIVE_FATAL;
                break;
            }
            entries->insert(QString::fromUtf8(archive_entry_pathname_utf8(entry)), data);
        }
        if (status != ARCHIVE_EOF) entries.reset();
    }
    archive_read_free(a);
    return entries;
}

namespace {

// Bitwise CRC-32 with the reflected polynomial. The mask 0u - (crc & 1u) is all ones when the low
// bit is set and zero otherwise, which replaces a branch. The quint8 cast keeps a negative char
// from flipping the upper 24 bits. Empty data gives 0.
quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the lowest bytes of the value, least significant first, as zip fields need: 0x0800 in 2
// bytes becomes 00 08. Higher bytes are dropped.
void le(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

// libarchive's write callback; out is the QByteArray given to archive_write_open2. Returning the
// full length reports that everything was taken.
la_ssize_t appendTo(archive*, void* out, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

} // namespace

// Entries go straight to out while their directory records gather in central, which has to follow
// the last entry. One entry "a" holding "hi" takes 30 + 1 + 2 bytes, so the directory starts at
// 33, is 46 + 1 bytes long, and with the 22 closing bytes the zip has 102.
QByteArray rawZip(const QList<RawZipEntry>& entries)
{
    QByteArray out, central;
    for (const RawZipEntry& e : entries) {
        const QByteArray name = e.path.toUtf8();
        const bool zip64 = e.claimed.has_value();
        QByteArray extra;
        // The 16 counts the two 8-byte sizes after it, not the 4 bytes of tag and length. The
        // 32-bit size fields then hold 0xFFFFFFFF, which sends a reader to this field.
        if (zip64) {
            le(extra, 0x0001, 2);
            le(extra, 16, 2);
            le(extra, *e.claimed, 8);     // uncompressed
            le(extra, quint64(e.data.size()), 8); // compressed
        }
        // Taken before the local header is appended, because the directory record must point at
        // that header's first byte.
        const quint64 offset = quint64(out.size());
        const auto header = [&](QByteArray& to, bool local) {
            le(to, local ? 0x04034b50 : 0x02014b50, 4);
            if (!local) le(to, 45, 2);       // made by
            le(to, zip64 ? 45 : 20, 2);      // needed
            le(to, 0x0800, 2);               // UTF-8 names
            le(to, 0, 2);                    // stored
            le(to, 0, 4);                    // time and date
            le(to, crc32Of(e.data), 4);
            le(to, zip64 ? 0xFFFFFFFFu : quint64(e.data.size()), 4);
            le(to, zip64 ? 0xFFFFFFFFu : quint64(e.data.size()), 4);
            le(to, quint64(name.size()), 2);
            le(to, quint64(extra.size()), 2);
            if (!local) {
                le(to, 0, 2); // comment
                le(to, 0, 2); // disk
                le(to, 0, 2); // internal attributes
                le(to, 0, 4); // external attributes
                le(to, offset, 4);
            }
            to += name + extra;
        };
        header(out, true);
        out += e.data;
        header(central, false);
    }
    const quint64 centralAt = quint64(out.size());
    out += central;
    le(out, 0x06054b50, 4);
    le(out, 0, 4);
    le(out, quint64(entries.size()), 2);
    le(out, quint64(entries.size()), 2);
    le(out, quint64(central.size()), 4);
    le(out, centralAt, 4);
    le(out, 0, 2);
    return out;
}

QByteArray zipEndingInZeros(const QList<std::pair<QString, QByteArray>>& entries, const QString& path, qint64 zeros)
{
    QByteArray out;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:compression=deflate");
    // A last block size of 1 means no padding, so the array ends where the zip does.
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open2(a, &out, nullptr, appendTo, nullptr, nullptr);
    archive_entry* entry = archive_entry_new();
    // One entry object serves all headers, so it is cleared first to keep the previous file's
    // attributes out of the next.
    const auto add = [&](const QString& name, qint64 size) {
        archive_entry_clear(entry);
        archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, size);
        archive_write_header(a, entry);
    };
    for (const auto& [name, data] : entries) {
        add(name, data.size());
        archive_write_data(a, data.constData(), size_t(data.size()));
    }
    add(path, zeros);
    const QByteArray piece(1 << 20, '\0');
    // The last piece is cut to what is left: 2621440 zeros go out as 1048576, 1048576 and 524288.
    // Zero or less writes no data.
    for (qint64 left = zeros; left > 0; left -= piece.size())
        archive_write_data(a, piece.constData(), size_t(qMin<qint64>(left, piece.size())));
    archive_entry_free(entry);
    // Closing writes the zip's directory through appendTo, so out is complete only after this
    // call.
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

} // namespace pultavo::test
