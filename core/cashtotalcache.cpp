#include "cashtotalcache.h"

namespace pultavo {

FileResult<std::int64_t> CashTotalCache::total(const DataRoot& root, CashBook book)
{
    const QString path = cashBookPath(root, book);
    // Taken before the read: a change while it reads shows at the next look.
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (const auto kept = kept_.constFind(path); kept != kept_.cend() && stamp && kept->stamp == *stamp)
        return kept->total;
    kept_.remove(path);
    const FileResult<std::int64_t> read = cashTotal(root, book);
    if (read && stamp && stamp->settled(settle_)) kept_.insert(path, Kept{*stamp, *read});
    return read;
}

} // namespace pultavo
