#include "salesindex.h"

#include "core/fileops.h"
#include "core/fixedtext.h"
#include "core/records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/mman.h>

namespace pultavo::closing {

namespace {

// Places remembered at most: a closing lists a venue's products.
constexpr std::size_t MostPlaces = 100000;

// Asks the system to back a large block with large pages where it can:
// filling a block of many megabytes then takes a page fault every two
// megabytes rather than every four kilobytes. Only an advice; it changes
// nothing of what the block holds.
void adviseLargePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

std::optional<Sale> SalesIndex::saleIn(const QString& path, const QByteArray& product)
{
    const std::optional<FileStamp> stamp = fileStamp(path);
    if (!stamp) {
        drop(path);
        return std::nullopt;
    }
    auto it = files_.find(path);
    if (it == files_.end() || !(it->stamp == *stamp)) {
        drop(path);
        std::optional<File> file = read(path, *stamp);
        if (!file) return std::nullopt;
        // Kept only once its times have settled: a later change then
        // always shows in them.
        if (!stamp->settled(settle_)) {
            const std::optional<Sale> sale = saleOf(*file, product);
            entries_.resize(file->first); // its run is the last one
            return sale;
        }
        it = files_.insert(path, *file);
    }
    it->used = true;
    return saleOf(*it, product);
}

std::optional<Sale> SalesIndex::saleOf(const File& file, const QByteArray& product) const
{
    const auto name = names_.find(std::string_view(product.constData(), std::size_t(product.size())));
    if (name == names_.end()) return std::nullopt;
    const auto begin = entries_.begin() + std::ptrdiff_t(file.first);
    const auto end = begin + std::ptrdiff_t(file.count);
    const auto found = std::lower_bound(begin, end, name->second,
                                        [](const Entry& e, std::int32_t n) { return e.name < n; });
    if (found == end || found->name != name->second) return std::nullopt;
    return Sale{found->napok, found->fogyas};
}

void SalesIndex::forgetUnused()
{
    for (auto it = files_.begin(); it != files_.end();) {
        if (!it->used) {
            dropped_ += it->count;
            it = files_.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
    if (dropped_ > entries_.size() / 2) compact();
}

void SalesIndex::drop(const QString& path)
{
    const auto it = files_.constFind(path);
    if (it == files_.cend()) return;
    dropped_ += it->count;
    files_.erase(it);
}

// The runs of the files kept, moved together into a block of their size.
void SalesIndex::compact()
{
    std::vector<Entry> kept;
    kept.reserve(entries_.size() - dropped_);
    adviseLargePages(kept.data(), kept.capacity() * sizeof(Entry));
    for (File& file : files_) {
        const auto begin = entries_.begin() + std::ptrdiff_t(file.first);
        file.first = kept.size();
        kept.insert(kept.end(), begin, begin + std::ptrdiff_t(file.count));
    }
    entries_ = std::move(kept);
    dropped_ = 0;
}

// Room for `more` entries after the last run, `records` the most the file
// at hand can add. Grown at least twofold, and at the first read for every
// file expected as large as this one, so that a summary's reads do not
// move the block again and again.
void SalesIndex::makeRoom(std::size_t more, std::size_t records)
{
    const std::size_t needed = entries_.size() + more;
    if (needed <= entries_.capacity()) return;
    const std::size_t expected = entries_.size() + records * std::size_t(expectedFiles_);
    entries_ = inBlockOf(std::max({needed, 2 * entries_.capacity(), expected}));
}

// The entries kept moved into a new block of room for `capacity`, advised
// before anything is written to it.
std::vector<SalesIndex::Entry> SalesIndex::inBlockOf(std::size_t capacity) const
{
    std::vector<Entry> block;
    block.reserve(capacity);
    adviseLargePages(block.data(), block.capacity() * sizeof(Entry));
    block.insert(block.end(), entries_.begin(), entries_.end());
    return block;
}

// The file read as it stands now (its stamp taken before the read, so a
// change during the read shows at the next use); the first record of each
// name with a consumption above zero, as a run after the last.
std::optional<SalesIndex::File> SalesIndex::read(const QString& path, const FileStamp& stamp)
{
    const qint64 whole = stamp.size - stamp.size % ZarasRekord::Size;
    const FileResult<QByteArray> bytes = fileOps().read(path, 0, whole);
    if (!bytes || bytes->size() != whole) return std::nullopt;
    const auto sold = [&bytes](qsizetype off) { return ZarasRekord::consumptionOf(bytes->constData() + off); };
    std::size_t sales = 0;
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size)
        sales += sold(off).Fogyas > Currency() ? 1 : 0;
    makeRoom(sales, std::size_t(whole / ZarasRekord::Size));
    File file{stamp, entries_.size(), 0, true};
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size) {
        const ZarasRekord::Consumption consumption = sold(off);
        if (consumption.Fogyas <= Currency()) continue;
        const char* name = ZarasRekord::nameBytes(bytes->constData() + off);
        entries_.push_back(Entry{nameNumber(name, std::size_t(off / ZarasRekord::Size)),
                                 consumption.Napok, consumption.Fogyas});
    }
    // By name, the first record of a name first; then one entry a name.
    const auto begin = entries_.begin() + std::ptrdiff_t(file.first);
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    if (!std::is_sorted(begin, entries_.end(), byName)) std::stable_sort(begin, entries_.end(), byName);
    entries_.erase(std::unique(begin, entries_.end(), [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                   entries_.end());
    file.count = entries_.size() - file.first;
    return file;
}

// The number of the name in the name field of the record at `place`, first
// compared with the field last met in that place.
std::int32_t SalesIndex::nameNumber(const char* field, std::size_t place)
{
    if (place < lastFile_.size() && lastFile_[place].name >= 0
        && std::memcmp(lastFile_[place].field.data(), field, ZarasRekord::NameWidth) == 0)
        return lastFile_[place].name;
    std::array<char, ZarasRekord::NameWidth> comparable;
    const int length = comparableBytes(field, ZarasRekord::NameWidth, comparable.data());
    const std::string_view bytes(comparable.data(), std::size_t(length));
    auto it = names_.find(bytes);
    if (it == names_.end()) it = names_.emplace(std::string(bytes), std::int32_t(names_.size())).first;
    Placed placed;
    std::memcpy(placed.field.data(), field, ZarasRekord::NameWidth);
    placed.name = it->second;
    if (place >= MostPlaces) return placed.name;
    if (place >= lastFile_.size()) lastFile_.resize(place + 1, Placed{{}, -1});
    lastFile_[place] = placed;
    return placed.name;
}

} // namespace pultavo::closing
