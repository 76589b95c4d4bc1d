#pragma once
// A test's world: a data root of temporary program, working and system folders, a fixed
// clock, scripted dialogs installed by the test itself. Restores the real
// world when destroyed.

#include "core/paths.h"
#include "support/fixedclock.h"

#include <QString>
#include <QTemporaryDir>

namespace pultavo::test {

class TestEnv {
public:
    // The clock stands at 2026-03-05 22:07 unless told otherwise.
    explicit TestEnv(QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(22, 7)));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    // The test's data root, which the commands work on while the test runs.
    DataRoot root() const;
    QString programDir() const;
    QString workingDir() const;
    QString systemDir() const;
    FixedClock& clock() { return clock_; }
    // Writes Pultavo.ini with this AlapJelszo (it is written with 979 at construction).
    void setAlapJelszo(const QString& value);
    // A file's bytes (empty when missing).
    static QByteArray bytes(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& data);

private:
    QTemporaryDir root_;
    FixedClock clock_;
};

} // namespace pultavo::test
