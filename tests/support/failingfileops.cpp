#include "failingfileops.h"

#include <unistd.h>

namespace pultavo::test {

FailingFileOps::FailingFileOps(int failAt, Mode mode) : failAt_(failAt), mode_(mode)
{
    setFileOps(this);
}

FailingFileOps::~FailingFileOps() { setFileOps(nullptr); }

bool FailingFileOps::hit(const QString& what)
{
    ++calls_;
    log_.append(what);
    if (failAt_ == 0 || calls_ != failAt_) return false;
    if (mode_ == Mode::Die) ::_exit(DiedExitCode);
    return true;
}

bool FailingFileOps::writeAt(const QString& path, qint64 offset, const QByteArray& data,
                             QFileDevice::Permissions permissions)
{
    if (hit(QStringLiteral("writeAt ") + path)) {
        if (mode_ == Mode::DieTorn) {
            real_.writeAt(path, offset, data.left(data.size() / 2), permissions);
            ::_exit(DiedExitCode);
        }
        return false;
    }
    return real_.writeAt(path, offset, data, permissions);
}

bool FailingFileOps::truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions)
{
    if (hit(QStringLiteral("truncate ") + path)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.truncate(path, length, permissions);
}

bool FailingFileOps::syncFile(const QString& path)
{
    if (hit(QStringLiteral("syncFile ") + path)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.syncFile(path);
}

bool FailingFileOps::syncDir(const QString& dir)
{
    if (hit(QStringLiteral("syncDir ") + dir)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.syncDir(dir);
}

bool FailingFileOps::rename(const QString& from, const QString& to)
{
    if (hit(QStringLiteral("rename ") + from + QStringLiteral(" -> ") + to)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.rename(from, to);
}

bool FailingFileOps::remove(const QString& path)
{
    if (hit(QStringLiteral("remove ") + path)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.remove(path);
}

bool FailingFileOps::makeDir(const QString& path)
{
    if (hit(QStringLiteral("makeDir ") + path)) {
        if (mode_ == Mode::DieTorn) ::_exit(DiedExitCode);
        return false;
    }
    return real_.makeDir(path);
}

} // namespace pultavo::test
