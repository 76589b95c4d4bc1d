#pragma once
// The plain total of a cash book (cashTotal), read again only when its file
// changed since the last read: the main window shows the expenses at every
// reload of its sheet, after every count. The file is known unchanged by
// its stamp (core/filestamp.h); a total is kept only once the file's times
// have settled, and a failure to read is never kept, so what it gives is
// what reading the file gives.

#include "cashfile.h"
#include "filestamp.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>

namespace pultavo {

class CashTotalCache {
public:
    explicit CashTotalCache(std::chrono::milliseconds settle = FileTimesSettle) : settle_(settle) {}

    FileResult<std::int64_t> total(const DataRoot& root, CashBook book);

private:
    struct Kept {
        FileStamp stamp;
        std::int64_t total = 0;
    };
    std::chrono::milliseconds settle_;
    QHash<QString, Kept> kept_; // by the file's path
};

} // namespace pultavo
