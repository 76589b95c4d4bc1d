#pragma once
// What a file is on the disk, to tell whether it changed since it was read:
// its identity (device and inode, which a file renamed over it changes), its
// size, and its modification and change times in nanoseconds. A write, a
// truncation, a change of its permissions or its replacement changes one of
// them; a change within the same tick of a coarse file-system clock may not,
// so what was read from a file is kept only once its times have settled.

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace pultavo {

struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1, modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;

    // Whether both times lie at least `settle` before now: a later change
    // then always shows in them.
    bool settled(std::chrono::milliseconds settle) const;
};

// The stamp of an existing regular file, taken before it is read; nothing
// for a missing file, anything but a regular file, or one that cannot be
// looked at.
std::optional<FileStamp> fileStamp(const QString& path);

// Files whose times lie less than this before the moment they are looked
// at are read afresh each time: some file systems keep times to two seconds.
inline constexpr std::chrono::milliseconds FileTimesSettle{3000};

} // namespace pultavo
