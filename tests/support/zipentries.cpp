/*
 * Walks a zip held in memory entry by entry and collects each path with its unpacked bytes. The
 * result counts only if the walk reaches the end of the archive.
 */
#include "zipentries.h"

#include <archive.h>
#include <archive_entry.h>

namespace pultavo::test {

std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& zip)
{
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    std::optional<QMap<QString, QByteArray>> entries;
    if (archive_read_open_memory(a, zip.constData(), std::size_t(zip.size())) == ARCHIVE_OK) {
        entries.emplace();
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
            QByteArray data;
            char buffer[65536];
            la_ssize_t n = 0;
            while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) data.append(buffer, n);
            // A negative count is a read error, while 0 is the normal end of an entry. The status
            // must not be ARCHIVE_EOF here, so that the entries gathered so far are dropped below.
            if (n < 0) {
                status = ARCHIVE_FATAL;
                break;
            }
            // If a path occurs twice, the later entry replaces the earlier one.
            entries->insert(QString::fromUtf8(archive_entry_pathname_utf8(entry)), data);
        }
        if (status != ARCHIVE_EOF) entries.reset();
    }
    archive_read_free(a);
    return entries;
}

} // namespace pultavo::test
