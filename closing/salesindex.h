#pragma once
// The first sale of every product in each closing file, kept from one sales
// summary to the next so that a click reads only the files changed since.
// At every use a file is checked against what it was when its sales were
// taken: its size, its modification and change times and its identity on
// the disk. A file changed since is read afresh, and so is one changed so
// recently that the file system's clock could not yet tell a further
// change from it. What it gives is what reading the file gives.

#include "salessummary.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include "core/filestamp.h"
#include "core/records.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pultavo::closing {

class SalesIndex {
public:
    // Files whose times lie less than `settle` before the moment they are
    // looked at are read afresh each time: a change within the same tick of
    // a coarse file-system clock (two seconds on some) leaves the times as
    // they were.
    explicit SalesIndex(std::chrono::milliseconds settle = FileTimesSettle) : settle_(settle) {}

    // The first sale of the product (fieldBytesOf its name) in the closing
    // file: nothing when it has none, or the file is missing or cannot be
    // read whole.
    std::optional<Sale> saleIn(const QString& path, const QByteArray& product);
    // Forgets the files not asked for since the last call.
    void forgetUnused();
    // About this many files are to be looked at: room for their sales is
    // made at once when the first of them is read.
    void expectFiles(qsizetype files) { expectedFiles_ = std::max<qsizetype>(files, 1); }

private:
    // Sixteen bytes: a year's index is a few entries a product a closing.
    struct Entry {
        std::int32_t name; // in names_
        std::int32_t napok;
        Currency fogyas;
    };
    // A file's sales are a run of entries_, by name.
    struct File {
        FileStamp stamp;
        std::size_t first = 0;
        std::size_t count = 0;
        bool used = true;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::optional<File> read(const QString& path, const FileStamp& stamp);
    void makeRoom(std::size_t more, std::size_t records);
    std::vector<Entry> inBlockOf(std::size_t capacity) const;
    void drop(const QString& path);
    void compact();
    std::int32_t nameNumber(const char* field, std::size_t place);
    std::optional<Sale> saleOf(const File& file, const QByteArray& product) const;

    std::chrono::milliseconds settle_;
    QHash<QString, File> files_;
    // The sales of every file kept, one run after the other, in one block:
    // a busy year of closings is a million entries and more, which built
    // in one block (of large pages where the system has them) costs far
    // fewer page faults than a block a file.
    std::vector<Entry> entries_;
    std::size_t dropped_ = 0; // entries of runs no file holds any more
    qsizetype expectedFiles_ = 1;
    // Every name met, by its comparable bytes, numbered.
    std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> names_;
    // The name fields met last in each record place, with their numbers:
    // the next closing mostly lists the same products in the same order,
    // so a name is looked up only where it differs.
    struct Placed {
        std::array<char, ZarasRekord::NameWidth> field;
        std::int32_t name;
    };
    std::vector<Placed> lastFile_;
};

} // namespace pultavo::closing
