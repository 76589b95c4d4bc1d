/*
 * Sets up the files a daily closing works on and inspects what it leaves. Records are turned into
 * bytes and written straight to their paths under dataRoot(), which must be set first. The four
 * files are captured into one comparable value, so a test can hold the state before a closing
 * against the state after it; inode, mode and leftover checks cover what contents alone do not
 * show.
 */
#include "support/closingfixture.h"

#include "support/testenv.h"
#include "access/access.h"
#include "core/fileops.h"
#include "core/oledate.h"
#include "core/paths.h"
#include "core/productfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace pultavo::test {


KeszletRekord exampleProduct()
{
    return countedExample(QStringLiteral("Sör 0,5"), QDate(2026, 3, 3));
}

KeszletRekord plainProduct(const QString& name, double opening, double remaining, double price)
{
    // The intake stays zero although it has a date, so the total equals the opening: 20 opened, 18
    // left at 50 gives consumption 2 and value 100.
    return ProductBuilder(name).opening(opening).intakeOn(QDate(2026, 2, 1)).remaining(remaining).unitPrice(price).counted();
}

template <typename T>
QByteArray image(const QList<T>& records)
{
    // Records follow each other with no header or separator; an empty list gives empty bytes.
    QByteArray bytes;
    for (const T& r : records) bytes += r.toBytes();
    return bytes;
}

void writeProducts(const QList<KeszletRekord>& products)
{
    TestEnv::writeBytes(productFilePath(dataRoot()), image(products));
}

void writeIntakeLog(const QList<VetelezesRekord>& entries)
{
    TestEnv::writeBytes(intakeLogPath(dataRoot()), image(entries));
}

void writeExpenses(int entries)
{
    QList<PenzTetel> records;
    // Amounts rise with the number, 1000 then 2000, so entries with the same date and text can be
    // told apart.
    for (int i = 1; i <= entries; ++i)
        records.append(PenzTetel{QStringLiteral("2026.03.05"), 1000 * i, QStringLiteral("Jég")});
    TestEnv::writeBytes(dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat)), image(records));
}

void writeSettings(std::int16_t kiadasDel)
{
    BeallitasRekord settings;
    settings.KiadasDel = kiadasDel;
    TestEnv::writeBytes(dataRoot().inProgramDir(QString::fromLatin1(SetupDat)), settings.toBytes());
}

void loginAsAdmin()
{
    access::loginState() = access::LoginState{QStringLiteral("Csapos"), 1, 979};
}

closing::DailyClosingInput csaposInput()
{
    return closing::DailyClosingInput{QStringLiteral("Csapos"), QStringLiteral("1"),
                                      clock().today()};
}

QString csaposClosingFile()
{
    // The name holds 0305 for the day and 2207 for the time, so the path fits just a closing run
    // with the clock at that minute.
    return dataRoot().programDir() + QStringLiteral("/2026/Csapos03052207.zar");
}

namespace {
std::optional<QByteArray> contents(const QString& path)
{
    // A missing file gives no value and an empty one gives empty bytes, so a comparison notices
    // when a file appears or vanishes.
    if (!QFile::exists(path)) return std::nullopt;
    return TestEnv::bytes(path);
}

QString sizeText(const std::optional<QByteArray>& bytes)
{
    return bytes ? QString::number(bytes->size()) + QStringLiteral(" bytes")
                 : QStringLiteral("missing");
}
} // namespace

QString ClosingFiles::describe() const
{
    return QStringLiteral("keszlet %1, Vetelez %2, zar %3, kiadasok %4")
        .arg(sizeText(keszlet), sizeText(vetelez), sizeText(closingFile), sizeText(kiadasok));
}

ClosingFiles captureClosingFiles(const QString& closingFile)
{
    return ClosingFiles{contents(productFilePath(dataRoot())), contents(intakeLogPath(dataRoot())),
                        contents(closingFile),
                        contents(dataRoot().inWorkingDir(QString::fromLatin1(KiadasokDat)))};
}

quint64 inodeOf(const QString& path)
{
    // Writing in place keeps the inode, while renaming another file over the path changes it;
    // equal contents would hide that difference.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

int modeOf(const QString& path)
{
    struct stat st {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    // Failure is -1 because 0 is a possible mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList leftoverClosingFiles()
{
    QStringList found;
    // Both roots are walked with their subfolders, which takes in the year folders where closings
    // land.
    for (const QString& root : {dataRoot().workingDir(), dataRoot().programDir()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (isSideFile(file) || file.contains(QStringLiteral("zaras.naplo")))
                found.append(file);
        }
    }
    return found;
}

void seedTypicalDay()
{
    KeszletRekord withIntake = plainProduct(QStringLiteral("Kóla"), 6, 3, 250);
    // The builder had already counted without an intake: total 6, consumption 3, value 750. Adding
    // 2 makes these 8, 5 and 1250, so the derived figures have to be replaced together with the
    // intake.
    withIntake.Vetelezes = cur(2);
    withIntake.Osszesen = cur(8);
    withIntake.Fogyas = cur(5);
    withIntake.Ertek = cur(1250);
    withIntake.VetelezesDatum = toOleDate(QDate(2026, 3, 4));
    writeProducts({exampleProduct(), plainProduct(QStringLiteral("Szóda"), 20, 18, 50), withIntake});
    writeIntakeLog({VetelezesRekord{QStringLiteral("Bor"), QStringLiteral("l"), cur(3),
                                    toOleDate(QDate(2026, 2, 20))}});
    writeExpenses(2);
    writeSettings(1);
    loginAsAdmin();
}

} // namespace pultavo::test
