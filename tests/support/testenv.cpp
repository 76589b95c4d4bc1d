/*
 * Gives a test its own temporary data root and a fixed clock, and takes both away again at the
 * end. The folders must exist before the ini file is written into one of them. The data root and
 * the clock are global settings, so only one TestEnv should live at a time.
 */
#include "testenv.h"

#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pultavo::test {

TestEnv::TestEnv(QDateTime now) : clock_(std::move(now))
{
    QStandardPaths::setTestModeEnabled(true);
    QDir r(root_.path());
    r.mkpath(QStringLiteral("program"));
    r.mkpath(QStringLiteral("work"));
    r.mkpath(QStringLiteral("system"));
    setDataRoot(root());
    setClock(&clock_);
    setAlapJelszo(QStringLiteral("979"));
}

TestEnv::~TestEnv()
{
    setClock(nullptr);
    setDataRoot(std::nullopt);
}

DataRoot TestEnv::root() const { return DataRoot(programDir(), workingDir(), systemDir()); }

QString TestEnv::programDir() const { return root_.path() + QStringLiteral("/program"); }
QString TestEnv::workingDir() const { return root_.path() + QStringLiteral("/work"); }
QString TestEnv::systemDir() const { return root_.path() + QStringLiteral("/system"); }

void TestEnv::setAlapJelszo(const QString& value)
{
    writeBytes(programDir() + QStringLiteral("/Pultavo.ini"),
               QByteArray("[Belepes]\nAlapJelszo=") + value.toUtf8() + '\n');
}

// A missing file and an empty one give the same result; check for existence separately where that
// matters.
QByteArray TestEnv::bytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Creates or overwrites the file but not its folder, which must already exist.
void TestEnv::writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(data);
}

} // namespace pultavo::test
