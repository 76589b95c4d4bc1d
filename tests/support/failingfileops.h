#pragma once
// A file layer for tests: counts every change to a file and makes the Nth one
// fail, or ends the process there as if it had been killed (optionally after
// writing only half of the data, a torn write). Installs itself while alive.

#include "core/fileops.h"

#include <QStringList>

namespace pultavo::test {

class FailingFileOps : public FileOps {
public:
    enum class Mode { Fail, Die, DieTorn };
    // failAt = 0: never fails, only counts.
    explicit FailingFileOps(int failAt = 0, Mode mode = Mode::Fail);
    ~FailingFileOps() override;

    int calls() const { return calls_; }
    // One line per call: "writeAt <path>", "rename <from> -> <to>", ...
    const QStringList& log() const { return log_; }
    void failAt(int n, Mode mode = Mode::Fail) { failAt_ = n; mode_ = mode; calls_ = 0; log_.clear(); }

    // The exit code of a process ended by Mode::Die.
    static constexpr int DiedExitCode = 86;

    bool writeAt(const QString& path, qint64 offset, const QByteArray& data,
                 QFileDevice::Permissions permissions) override;
    bool truncate(const QString& path, qint64 length, QFileDevice::Permissions permissions) override;
    bool syncFile(const QString& path) override;
    bool syncDir(const QString& dir) override;
    bool rename(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;
    bool makeDir(const QString& path) override;

private:
    // True when this call is to fail; ends the process in the Die modes.
    bool hit(const QString& what);
    FileOps real_;
    int failAt_;
    Mode mode_;
    int calls_ = 0;
    QStringList log_;
};

} // namespace pultavo::test
