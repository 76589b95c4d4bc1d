/*
 * Inflates gzip data in 64 KiB chunks and gives back the result only when zlib reaches the end of
 * the stream.
 */
#include "gunzip.h"

#include <zlib.h>

namespace pultavo::invoice {

std::optional<QByteArray> gunzip(const QByteArray& data, qint64 limit)
{
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer, not zlib's own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // Input cut off just as a chunk filled ends here, with Z_BUF_ERROR.
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Tested after the append, so out may pass limit by up to one chunk before it is dropped;
        // exactly limit bytes are accepted.
        if (out.size() > limit) status = Z_MEM_ERROR;
        else if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR; // cut short
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

} // namespace pultavo::invoice
