/*
 * Takes a regular file's identity, size and times from a single stat call, and judges their age by
 * the wall clock.
 */
#include "filestamp.h"

#include <QFile>

#include <ctime>
#include <sys/stat.h>

namespace pultavo {

namespace {

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::int64_t now()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

} // namespace

bool FileStamp::settled(std::chrono::milliseconds settle) const
{
    const std::int64_t before = now() - std::chrono::nanoseconds(settle).count();
    // Strict: at 3000 ms, a time exactly three seconds old is unsettled, and so is one in the
    // future.
    return modified < before && changed < before;
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st {};
    // stat follows a symbolic link, so the stamp describes its target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
                     nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

} // namespace pultavo
