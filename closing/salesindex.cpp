#include "salesindex.h"

#include "core/fileops.h"
#include "core/fixedtext.h"
#include "core/records.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace pultavo::closing {

namespace {

// Places remembered at most: a closing lists a venue's products.
constexpr std::size_t MostPlaces = 100000;

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::int64_t now()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

} // namespace

std::optional<Sale> SalesIndex::saleIn(const QString& path, const QByteArray& product)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        files_.remove(path);
        return std::nullopt;
    }
    const Stamp stamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
                      nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    auto it = files_.find(path);
    if (it == files_.end() || !(it->stamp == stamp)) {
        std::optional<File> file = read(path, stamp);
        files_.remove(path);
        if (!file) return std::nullopt;
        // Kept only once its times have settled: a later change then
        // always shows in them.
        const std::int64_t settled = now() - std::chrono::nanoseconds(settle_).count();
        if (stamp.modified >= settled || stamp.changed >= settled) return saleOf(*file, product);
        it = files_.insert(path, std::move(*file));
    }
    it->used = true;
    return saleOf(*it, product);
}

std::optional<Sale> SalesIndex::saleOf(const File& file, const QByteArray& product) const
{
    const auto name = names_.find(std::string_view(product.constData(), std::size_t(product.size())));
    if (name == names_.end()) return std::nullopt;
    const auto found = std::lower_bound(file.sales.begin(), file.sales.end(), name->second,
                                        [](const Entry& e, std::int32_t n) { return e.name < n; });
    if (found == file.sales.end() || found->name != name->second) return std::nullopt;
    return Sale{found->napok, found->fogyas};
}

void SalesIndex::forgetUnused()
{
    for (auto it = files_.begin(); it != files_.end();) {
        if (!it->used) {
            it = files_.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
}

// The file read as it stands now (its stamp taken before the read, so a
// change during the read shows at the next use); the first record of each
// name with a consumption above zero.
std::optional<SalesIndex::File> SalesIndex::read(const QString& path, const Stamp& stamp)
{
    const qint64 whole = stamp.size - stamp.size % ZarasRekord::Size;
    const FileResult<QByteArray> bytes = fileOps().read(path, 0, whole);
    if (!bytes || bytes->size() != whole) return std::nullopt;
    File file{stamp, {}, true};
    const auto sold = [&bytes](qsizetype off) { return ZarasRekord::consumptionOf(bytes->constData() + off); };
    std::size_t sales = 0;
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size)
        sales += sold(off).Fogyas > Currency() ? 1 : 0;
    file.sales.reserve(sales);
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size) {
        const ZarasRekord::Consumption consumption = sold(off);
        if (consumption.Fogyas <= Currency()) continue;
        const char* name = ZarasRekord::nameBytes(bytes->constData() + off);
        file.sales.push_back(Entry{nameNumber(name, std::size_t(off / ZarasRekord::Size)),
                                   consumption.Napok, consumption.Fogyas});
    }
    // By name, the first record of a name first; then one entry a name.
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    if (!std::is_sorted(file.sales.begin(), file.sales.end(), byName))
        std::stable_sort(file.sales.begin(), file.sales.end(), byName);
    file.sales.erase(std::unique(file.sales.begin(), file.sales.end(),
                                 [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                     file.sales.end());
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
