#include "salesindex.h"

#include "core/fileops.h"
#include "core/fixedtext.h"
#include "core/records.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <ctime>
#include <sys/stat.h>

namespace pultavo::salessummary {

namespace {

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
    return found->sale;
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
    const std::optional<QByteArray> bytes = fileOps().read(path, 0, whole);
    if (!bytes || bytes->size() != whole) return std::nullopt;
    File file{stamp, {}, true};
    std::array<char, ZarasRekord::NameWidth> name{};
    for (qsizetype off = 0; off + ZarasRekord::Size <= bytes->size(); off += ZarasRekord::Size) {
        const char* record = bytes->constData() + off;
        const ZarasRekord numbers = ZarasRekord::numbersOf(record);
        if (numbers.Fogyas <= Currency()) continue;
        const int length = comparableBytes(ZarasRekord::nameBytes(record), ZarasRekord::NameWidth, name.data());
        file.sales.push_back(Entry{nameNumber(std::string_view(name.data(), std::size_t(length))),
                                   Sale{numbers.Napok, numbers.Fogyas}});
    }
    // By name, the first record of a name first; then one entry a name.
    std::stable_sort(file.sales.begin(), file.sales.end(),
                     [](const Entry& a, const Entry& b) { return a.name < b.name; });
    file.sales.erase(std::unique(file.sales.begin(), file.sales.end(),
                                 [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                     file.sales.end());
    file.sales.shrink_to_fit();
    return file;
}

std::int32_t SalesIndex::nameNumber(std::string_view bytes)
{
    const auto it = names_.find(bytes);
    if (it != names_.end()) return it->second;
    const auto number = std::int32_t(names_.size());
    names_.emplace(std::string(bytes), number);
    return number;
}

} // namespace pultavo::salessummary
