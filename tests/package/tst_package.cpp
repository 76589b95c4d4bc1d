// The Debian package as a venue's computer gets it: its contents and
// metadata checked with Debian's own tools, then installed, started,
// upgraded and removed in throw-away roots whose package database is this
// machine's, so that dpkg checks the package's dependencies against what the
// machine has. The installed program runs headless (offscreen) with the
// start probe, which reports its first window and closes it.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/probe/probedstart.h"

using namespace pultavo;
using test::LoginReached;

namespace {

// The outcome of one finished command. The exit code stays -1 when the program could not start,
// ran out of time or crashed, so a test that asks for 0 fails in each of these cases and all()
// holds what can be shown about it.
struct Run {
    int exitCode = -1;
    QString out, err;
    QString all() const { return out + err; }
};

// Blocks until the command ends. An empty env lets the command inherit the test's own environment;
// a non-empty one replaces it whole rather than adding to it, so the caller must then name every
// variable the command needs.
Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {})
{
    QProcess process;
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(10000)) {
        result.err = program + QStringLiteral(" did not start: ") + process.errorString();
        return result;
    }
    // The limit is two minutes. After the kill a second wait lets the process really end before
    // the QProcess is destroyed; the output gathered until then is not returned, only the reason.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = program + QStringLiteral(" did not end");
        return result;
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // After a crash QProcess's exit code means nothing, so -1 takes its place.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Finds the package of exactly this version, whatever architecture its file name ends in. The
// underscore after the version matters: without it a search for 2.1.6 would also accept
// pultavo_2.1.68_amd64.deb. Returns an empty string when there is none, which initTestCase turns
// into a failure.
QString thePackage()
{
    const QStringList debs = QDir(QStringLiteral(PACKAGE_DIR)).entryList({QStringLiteral("pultavo_*.deb")});
    const QString expected = QStringLiteral("pultavo_" PACKAGE_VERSION "_");
    for (const QString& deb : debs)
        if (deb.startsWith(expected)) return QStringLiteral(PACKAGE_DIR "/") + deb;
    return QString();
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below `folder` with a digest of its contents.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // The map is sorted by relative path, so two snapshots compare equal whatever order the disk
    // lists the entries in. Hidden entries count too. The word "folder" cannot be mistaken for a
    // digest, which is 64 hex digits.
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        entries.insert(QDir(folder).relativeFilePath(path),
                       info.isDir() ? QByteArray("folder")
                                    : QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex());
    }
    return entries;
}

// A throw-away root whose package database is a copy of this machine's,
// without the package `missing` when one is named (a machine that lacks it).
class ThrowAwayRoot {
public:
    // Builds the database by hand, without reporting errors here: valid() shows afterwards whether
    // the status file came to be, and install() asks it first.
    explicit ThrowAwayRoot(const QString& missing = QString())
    {
        const QString admin = path() + QStringLiteral("/var/lib/dpkg");
        for (const char* dir : {"info", "updates", "triggers"}) QDir().mkpath(admin + u'/' + QLatin1String(dir));
        // The status file holds one stanza for each package, with a blank line between them.
        // Splitting and joining by the same separator leaves the remaining stanzas as they were.
        QStringList stanzas = QString::fromUtf8(bytesOf(QStringLiteral("/var/lib/dpkg/status"))).split(QStringLiteral("\n\n"));
        stanzas.removeIf([&missing](const QString& stanza) {
            // The line break after the name makes it match whole: leaving out libqt6widgets6 does
            // not also drop a package whose name merely begins that way.
            return !missing.isEmpty() && stanza.startsWith(QStringLiteral("Package: ") + missing + u'\n');
        });
        QFile status(admin + QStringLiteral("/status"));
        if (status.open(QIODevice::WriteOnly)) status.write(stanzas.join(QStringLiteral("\n\n")).toUtf8());
        status.close();
        // Opening for writing is enough to create the empty file.
        QFile(admin + QStringLiteral("/available")).open(QIODevice::WriteOnly);
        // The installed packages' file lists are not copied: empty ones keep
        // dpkg from warning about each package.
        const Run installed = run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${binary:Package}\\n")});
        // The names come from this machine's database, as no root is passed to the query.
        // binary:Package adds the architecture where dpkg itself does so in its list file names,
        // as in libc6:amd64.list.
        for (const QString& name : installed.out.split(u'\n', Qt::SkipEmptyParts))
            QFile(admin + QStringLiteral("/info/") + name + QStringLiteral(".list")).open(QIODevice::WriteOnly);
    }
    QString path() const { return dir_.path(); }
    bool valid() const { return dir_.isValid() && QFile::exists(path() + QStringLiteral("/var/lib/dpkg/status")); }
    // dpkg on this root; the same as root or not (no maintainer scripts run).
    Run dpkg(const QStringList& arguments) const
    {
        // The root option moves both the place of installation and the package database, so dpkg
        // reads and changes the copy made by the constructor and leaves the machine's own database
        // alone.
        return run(QStringLiteral("dpkg"), QStringList{QStringLiteral("--force-not-root"), QStringLiteral("--root=") + path()}
                                               + arguments);
    }
    // Installs a package: what went wrong, empty when nothing did.
    QString install(const QString& deb) const
    {
        if (!valid()) return QStringLiteral("no throw-away root");
        const Run installed = dpkg({QStringLiteral("-i"), deb});
        return installed.exitCode == 0 ? QString() : installed.all();
    }
    QString installedVersion() const
    {
        // Gives the version and dpkg's short status, for example "2.1.68 ii", where ii means that
        // the package is wanted and fully installed. The status field is padded with a space,
        // hence the trimming. For a package the root does not know, the standard output is empty
        // and so is the result.
        const Run query = run(QStringLiteral("dpkg-query"), {QStringLiteral("--root=") + path(), QStringLiteral("-W"),
                                                             QStringLiteral("-f=${Version} ${db:Status-Abbrev}"),
                                                             QStringLiteral("pultavo")});
        return query.out.trimmed();
    }
    QString program() const { return path() + QStringLiteral("/usr/bin/pultavo"); }

private:
    QTemporaryDir dir_;
};

// A user of the machine: a home folder of its own.
struct User {
    // Deleted with the User, so a test must keep the object for as long as it looks at the data
    // folder.
    QTemporaryDir home;
    QString dataFolder() const { return home.path() + QStringLiteral("/Pultavo"); }
};

// The installed program started as the user would, headless, up to its
// first window: the probe's report of it, or what went wrong.
QString startInstalled(const ThrowAwayRoot& root, const User& user, const QStringList& arguments = {})
{
    // Built from nothing, so that no setting of the session running the tests, such as its display
    // or its Qt variables, reaches the program. HOME is what leads it to this user's folder
    // instead of the tester's.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), user.home.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return test::startProbed(root.program(), arguments, env).outcome();
}

// The package with another version, as an older release would be.
QString repackaged(const QString& deb, const QString& version, const QString& folder)
{
    // Unpacks the package together with its control data, changes the version there and builds it
    // again, so the two packages differ in version but carry the same program. Any step that fails
    // gives an empty string.
    const QString tree = folder + QStringLiteral("/tree");
    if (run(QStringLiteral("dpkg-deb"), {QStringLiteral("-R"), deb, tree}).exitCode != 0) return QString();
    QFile control(tree + QStringLiteral("/DEBIAN/control"));
    if (!control.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(control.readAll());
    control.close();
    // In multiline mode the anchors hold the match to the one line that begins with "Version: ";
    // version numbers elsewhere, as in the dependencies, stay untouched.
    text.replace(QRegularExpression(QStringLiteral("^Version: .*$"), QRegularExpression::MultilineOption),
                 QStringLiteral("Version: ") + version);
    if (!control.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    control.write(text.toUtf8());
    // Closed before dpkg-deb reads it, since the text may still be in the file's buffer.
    control.close();
    const QString out = folder + QStringLiteral("/pultavo_") + version + QStringLiteral(".deb");
    // The tree was unpacked by whoever runs the tests; this option records root as the owner of
    // its files in the package all the same.
    const Run built = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-b"), tree, out});
    return built.exitCode == 0 ? out : QString();
}

// Creates the missing folders on the way, such as 2027. A failed QVERIFY here marks the running
// test as failed but returns only from this function, so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The tests of the contents read one shared unpacked copy, which they must not change. Each test
// that installs makes its own root and user, so these neither depend on one another nor on their
// order.
class TestPackage : public QObject {
    Q_OBJECT

    QString deb_;
    QTemporaryDir unpacked_;

    // An empty path gives the top of the unpacked tree, which the AppStream tree check relies on.
    QString unpacked(const QString& path) const { return unpacked_.path() + u'/' + path; }

private slots:
    // Qt Test runs this first and skips all the other tests when it fails, so they may take deb_
    // and the unpacked tree for granted.
    void initTestCase()
    {
        deb_ = thePackage();
        QVERIFY2(!deb_.isEmpty(), "no pultavo_" PACKAGE_VERSION "_*.deb in " PACKAGE_DIR " (the package_build test makes it)");
        // Extracts the files only, without the DEBIAN control folder, which would otherwise show
        // up beside usr in installsNothingOutsideUsr.
        const Run extracted = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, unpacked_.path()});
        QVERIFY2(extracted.exitCode == 0, qPrintable(extracted.all()));
    }

    void holdsTheProgramUnderUsr_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "usr/bin/pultavo";
        QTest::newRow("help start page") << "usr/share/pultavo/Help/Pultavo.htm";
        QTest::newRow("help picture") << "usr/share/pultavo/Help/img/belepes.png";
        QTest::newRow("desktop entry") << "usr/share/applications/pultavo.desktop";
        QTest::newRow("invoice file type") << "usr/share/mime/packages/pultavo-szamla.xml";
        QTest::newRow("scalable icon") << "usr/share/icons/hicolor/scalable/apps/pultavo.svg";
        QTest::newRow("metadata") << "usr/share/metainfo/hu.pultavo.pultavo.metainfo.xml";
        QTest::newRow("manual page") << "usr/share/man/man1/pultavo.1.gz";
        QTest::newRow("copyright") << "usr/share/doc/pultavo/copyright";
        QTest::newRow("changelog") << "usr/share/doc/pultavo/changelog.gz";
    }
    void holdsTheProgramUnderUsr()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(unpacked(path)).isFile(), qPrintable(path));
    }

    void installsNothingOutsideUsr()
    {
        const QStringList top = QDir(unpacked_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // The whole list is compared, so a missing usr fails as well as an extra entry, hidden
        // ones included.
        QCOMPARE(top, QStringList{QStringLiteral("usr")});
    }

    // The run command's `cmake --install` leaves the package's files out:
    // the folder installation keeps its layout.
    void folderInstallationKeepsItsLayout()
    {
        QTemporaryDir folder;
        const Run installed = run(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                                 QStringLiteral("--prefix"), folder.path()});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.all()));
        QStringList top = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // This sort heeds case and puts capitals first, so Setup.dat comes before pultavo; QDir's
        // own order ignores case and would differ from the expected list.
        top.sort();
        QCOMPARE(top, (QStringList{"Help", "Pultavo.ini", "Setup.dat", "pultavo"}));
    }

    // The width and height in each PNG's header match its hicolor folder.
    void iconsHaveTheirFoldersSizes_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) QTest::addRow("%dx%d", size, size) << size;
    }
    void iconsHaveTheirFoldersSizes()
    {
        QFETCH(int, size);
        // Both places marked %1 take the size, giving 16x16 for 16.
        const QByteArray png = bytesOf(unpacked(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/pultavo.png").arg(size)));
        // The size is checked before the numbers are read: the last byte needed is at offset 23. A
        // missing icon gives an empty array and fails here too.
        QVERIFY2(png.startsWith("\x89PNG\r\n\x1a\n") && png.size() > 24, "not a PNG");
        // PNG stores its numbers with the highest byte first: the bytes 0, 0, 1, 0 make 256. The
        // casts to uchar keep a byte above 127 from turning negative and spoiling the sum.
        const auto bigEndian = [&png](int at) {
            return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]);
        };
        // The 8-byte signature and the 8 bytes of the first chunk's length and type come before
        // the width at 16 and the height at 20.
        QCOMPARE(bigEndian(16), size);
        QCOMPARE(bigEndian(20), size);
    }

    void lintianFindsNoError()
    {
        // Only errors make lintian fail; its lesser findings are printed below for the reader and
        // let the test pass.
        const Run lintian = run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), deb_});
        if (!lintian.out.trimmed().isEmpty()) qInfo().noquote() << lintian.out;
        QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.all()));
    }

    void metadataIsValid_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("path"); // inside the unpacked package, the command's last argument
        QTest::newRow("AppStream metadata") << QStringList{"appstreamcli", "validate", "--no-net"}
                                            << "usr/share/metainfo/hu.pultavo.pultavo.metainfo.xml";
        // The metadata together with the desktop entry and icon it names.
        QTest::newRow("AppStream tree") << QStringList{"appstreamcli", "validate-tree", "--no-net"} << "";
        QTest::newRow("desktop entry") << QStringList{"desktop-file-validate"} << "usr/share/applications/pultavo.desktop";
    }
    void metadataIsValid()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, path);
        // The first word is the program, the rest are its arguments, and the path goes last:
        // appstreamcli validate --no-net and then the file.
        const Run validated = run(command.first(), command.mid(1) << unpacked(path));
        QVERIFY2(validated.exitCode == 0, qPrintable(validated.all()));
        // desktop-file-validate warns with exit code 0.
        QVERIFY2(!validated.all().contains(QLatin1String("warning")), qPrintable(validated.all()));
    }

    // Each library the program links comes with the package of this machine
    // that holds it: the dependencies come from the binary.
    void dependsOnThePackagesOfItsLibraries()
    {
        // Asked for a single field, dpkg-deb prints its value without the field's name.
        const QString depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Depends")}).out;
        const Run dynamic = run(QStringLiteral("objdump"), {QStringLiteral("-p"), unpacked(QStringLiteral("usr/bin/pultavo"))});
        QVERIFY2(dynamic.exitCode == 0, qPrintable(dynamic.all()));
        const QRegularExpression needed(QStringLiteral("^\\s*NEEDED\\s+(\\S+)$"), QRegularExpression::MultilineOption);
        // The loader's cache maps library names to files. The full path is given because /sbin is
        // often not in an ordinary user's PATH.
        const QString cache = run(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")}).out;
        int libraries = 0;
        for (const QRegularExpressionMatch& library : needed.globalMatch(dynamic.out)) {
            ++libraries;
            const QString name = library.captured(1);
            // The name is escaped because of its dots and of names like libstdc++.so.6, where a
            // plus would otherwise be an operator. The space after it ends the name, so a longer
            // one does not match.
            const QRegularExpression place(QStringLiteral("^\\s*") + QRegularExpression::escape(name)
                                               + QStringLiteral(" .*=> (\\S+)$"),
                                           QRegularExpression::MultilineOption);
            const QString file = place.match(cache).captured(1);
            QVERIFY2(!file.isEmpty(), qPrintable(name));
            // The package database names a library by one of its spellings
            // (/lib or /usr/lib, the link or the file).
            QStringList spellings;
            // Each of the two paths is given with and without /usr: /usr/lib/x also as /lib/x, by
            // dropping four characters, and /lib/x also as /usr/lib/x.
            for (const QString& path : {file, QFileInfo(file).canonicalFilePath()})
                spellings << path << (path.startsWith(QLatin1String("/usr/")) ? path.mid(4) : QStringLiteral("/usr") + path);
            const Run owner = run(QStringLiteral("dpkg"), QStringList{QStringLiteral("-S")} + spellings);
            // dpkg answers with a line like "libqt6core6:amd64: /usr/lib/...", of which the part
            // before the first colon is the package. Its exit code is not tested, because it
            // reports failure as soon as one of the spellings is unknown.
            const QString package = owner.out.section(u':', 0, 0).trimmed();
            QVERIFY2(!package.isEmpty(), qPrintable(owner.all()));
            // The name must stand at the start or after a comma and be followed by a lowest
            // version. A package with a longer name does not count, nor does a dependency without
            // a version.
            QVERIFY2(QRegularExpression(QStringLiteral("(^|, )") + QRegularExpression::escape(package) + QStringLiteral(" \\(>= "))
                         .match(depends).hasMatch(),
                     qPrintable(package + QStringLiteral(" (for ") + name + QStringLiteral(") not in: ") + depends));
        }
        // Without this, output in which the pattern finds nothing would pass, as the loop would
        // check no library.
        QVERIFY(libraries > 0);
    }

    // dpkg checks the package's dependencies against the root's database:
    // a machine without Qt's widgets does not get the program.
    void refusedWithoutADependency()
    {
        ThrowAwayRoot root(QStringLiteral("libqt6widgets6"));
        const QString refused = root.install(deb_);
        QVERIFY2(refused.contains(QLatin1String("libqt6widgets6")) && refused.contains(QLatin1String("dependency")),
                 qPrintable(refused));
        // dpkg unpacks a package before it checks whether it can be configured, so the version may
        // already be on record; what must not appear is the ii of a complete installation.
        QVERIFY(root.installedVersion() != QStringLiteral(PACKAGE_VERSION " ii"));
    }

    // The first start furnishes the user's ~/Pultavo as a new installation
    // and writes nothing under /usr.
    void installedProgramReachesTheLogin()
    {
        ThrowAwayRoot root;
        // Comparing with an empty string, rather than testing for one, makes a failure print what
        // dpkg said.
        QCOMPARE(root.install(deb_), QString());
        QCOMPARE(root.installedVersion(), QStringLiteral(PACKAGE_VERSION " ii"));
        // Taken after the installation and before the start, so that any difference later comes
        // from the program's run.
        const auto usr = snapshot(root.path() + QStringLiteral("/usr"));

        User user;
        QCOMPARE(startInstalled(root, user), LoginReached);
        QCOMPARE(bytesOf(user.dataFolder() + QStringLiteral("/Setup.dat")), bytesOf(QStringLiteral(CONFIG_DIR "/Setup.dat")));
        QCOMPARE(bytesOf(user.dataFolder() + QStringLiteral("/Pultavo.ini")), bytesOf(QStringLiteral(CONFIG_DIR "/Pultavo.ini")));
        QCOMPARE(snapshot(root.path() + QStringLiteral("/usr")), usr);
    }

    void dataFolderFromTheCommandLine_data()
    {
        QTest::addColumn<bool>("oneArgument");
        QTest::newRow("--adatok DIR") << false;
        QTest::newRow("--adatok=DIR") << true;
    }
    void dataFolderFromTheCommandLine()
    {
        QFETCH(bool, oneArgument);
        ThrowAwayRoot root;
        QCOMPARE(root.install(deb_), QString());
        User user;
        // The folder does not exist yet, and its name has a space and an accented letter: the
        // program must take the path whole and create it with its parent.
        const QString venue = user.home.path() + QStringLiteral("/másik hely/Pultavo2");
        const QStringList arguments = oneArgument ? QStringList{QStringLiteral("--adatok=") + venue}
                                                  : QStringList{QStringLiteral("--adatok"), venue};
        QCOMPARE(startInstalled(root, user, arguments), LoginReached);
        QCOMPARE(bytesOf(venue + QStringLiteral("/Pultavo.ini")), bytesOf(QStringLiteral(CONFIG_DIR "/Pultavo.ini")));
        // The given folder replaces the default one, which must not appear beside it.
        QVERIFY(!QFileInfo::exists(user.dataFolder()));
    }

    void upgradeKeepsTheVenuesData()
    {
        QTemporaryDir scratch;
        // This has to sort below the version under test, or the second installation would be no
        // upgrade.
        const QString older = repackaged(deb_, QStringLiteral("2.1.68"), scratch.path());
        QVERIFY(!older.isEmpty());
        ThrowAwayRoot root;
        QCOMPARE(root.install(older), QString());
        QCOMPARE(root.installedVersion(), QStringLiteral("2.1.68 ii"));
        User user;
        // The first start creates the data folder; the files written next replace or join what it
        // put there, so this order matters.
        QCOMPARE(startInstalled(root, user), LoginReached);
        // What a venue's work leaves: its own password, a product, a closing.
        writeFile(user.dataFolder() + QStringLiteral("/Pultavo.ini"), "[Belepes]\r\nAlapJelszo=4321\r\n");
        writeFile(user.dataFolder() + QStringLiteral("/keszlet.dat"), QByteArray(110, 'k'));
        writeFile(user.dataFolder() + QStringLiteral("/2027/A01042207.zar"), QByteArray(140, 'z'));
        const auto data = snapshot(user.dataFolder());

        QCOMPARE(root.install(deb_), QString());
        QCOMPARE(root.installedVersion(), QStringLiteral(PACKAGE_VERSION " ii"));
        // Compared twice: here for what dpkg did during the upgrade, and again after the start for
        // what the new program did to existing data.
        QCOMPARE(snapshot(user.dataFolder()), data);
        QCOMPARE(startInstalled(root, user), LoginReached);
        QCOMPARE(snapshot(user.dataFolder()), data);
    }

    void removalLeavesTheData_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("remove") << "--remove";
        QTest::newRow("purge") << "--purge";
    }
    void removalLeavesTheData()
    {
        QFETCH(QString, how);
        ThrowAwayRoot root;
        QCOMPARE(root.install(deb_), QString());
        User user;
        QCOMPARE(startInstalled(root, user), LoginReached);
        const auto data = snapshot(user.dataFolder());
        // A snapshot of a missing folder is empty, and two empty ones would compare equal; this
        // makes sure there is data to lose.
        QVERIFY(data.contains(QStringLiteral("Setup.dat")));

        // Purging goes further than removing, as it also drops a package's configuration files,
        // yet neither may reach into the home folder.
        const Run removed = root.dpkg({how, QStringLiteral("pultavo")});
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.all()));
        QVERIFY(!QFileInfo::exists(root.program()));
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("/usr/share/pultavo")));
        QCOMPARE(snapshot(user.dataFolder()), data);
    }
};

// Needs no display for the test itself, since only the program it starts has windows. The moc file
// is included below because the class with Q_OBJECT is defined in this source file rather than in
// a header.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
