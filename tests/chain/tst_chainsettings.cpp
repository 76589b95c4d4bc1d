// Joining a chain: [Kozpont] of Pultavo.ini written and read back whatever
// its values hold, the rest of the file kept, the file left to its owner
// only; the settings' boxes checked and stored under the master password;
// the connection failures told apart and told without the password.

#include "chain/commands.h"
#include "chain/connection.h"
#include "chain/sending.h"
#include "core/fileops.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "core/records.h"
#include "access/access.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>

using namespace pultavo;
using namespace pultavo::chain;
using pultavo::test::ScriptedDialogs;
using pultavo::test::TestEnv;

// Cells of the _data tables travel through Qt's meta-type system, so the types that serve as
// columns are declared to it here, at global scope and before the class uses them.
Q_DECLARE_METATYPE(pultavo::chain::CentralBox)
Q_DECLARE_METATYPE(pultavo::chain::CentralBoxes)
Q_DECLARE_METATYPE(pultavo::chain::ConnectFailure::Kind)

namespace {

// Holds no [Kozpont] section, so the first write has to add one; the comment line and the two
// foreign keys are what the tests then look for.
const QByteArray OtherLines = "; Settings of this installation of Pultavo.\n[Belepes]\nAlapJelszo=979\n"
                              "[Elszamolas]\nAtadottKeszpenz=1\n";

// The values would show a careless write or read: a semicolon in the password, an accent and a
// blank in the venue, blanks, quotes and an accent in the CA path. That path is absolute, because
// a relative one comes back joined to the program folder and would not compare equal.
CentralSettings sample()
{
    CentralSettings s;
    s.host = QStringLiteral("kozpont.example");
    s.port = 6543;
    s.database = QStringLiteral("pultavo");
    s.user = QStringLiteral("bar_a");
    s.password = QStringLiteral("Titok;1");
    s.venue = QStringLiteral("A bár");
    s.tls = true;
    s.caCertificate = QStringLiteral("/etc/pultavo/lánc CA 'kozpont'.crt");
    return s;
}

QString iniPath() { return settingsFile(dataRoot()); }

// Keeps the nine permission bits and drops the file type, so the result compares directly with
// 0600. A failed stat gives -1, which equals none of the modes expected below, so a missing file
// fails the comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 0777);
}

// users.dat with a master password, and a worker logged in.
void masterAndWorker()
{
    // This record goes first in users.dat, and its 4321 is what the tests type as the master
    // password; 11 is the worker's own.
    FelhasznaloRekord admin;
    admin.Nev = QStringLiteral("Admin");
    admin.Jelszo = 4321;
    FelhasznaloRekord worker;
    worker.Nev = QStringLiteral("Kati");
    worker.Jelszo = 11;
    TestEnv::writeBytes(dataRoot().inProgramDir(QStringLiteral("users.dat")), admin.toBytes() + worker.toBytes());
    access::loginState() = access::LoginState{QStringLiteral("Kati"), 2, 11};
}

// Fills the boxes by position, so the order has to match the fields of CentralBoxes: the first six
// are strings, and swapping two of them would still compile. The port becomes text, 6543 turning
// into "6543".
CentralBoxes boxesOf(const CentralSettings& s)
{
    return {s.host, QString::number(s.port), s.database, s.user, s.password, s.venue, s.tls, s.caCertificate};
}

} // namespace

// Each test that touches files makes its own TestEnv before its first use of iniPath() or
// dataRoot(), then writes, alters or reads Pultavo.ini and compares settings, bytes and modes. Qt
// Test calls the slot ending in _data first and runs its namesake once for each row, which QFETCH
// reads.
class TestChainSettings : public QObject {
    Q_OBJECT
private slots:
    // Whatever a value holds, QSettings reads back what was written.
    void valuesReadBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("venue");
        QTest::newRow("plain") << QStringLiteral("secret") << QStringLiteral("Bar");
        // Written without quotes, "a,b" would come back from QSettings as a list of two strings
        // instead of one text.
        QTest::newRow("comma makes no list") << QStringLiteral("a,b") << QStringLiteral("Kis, Nagy");
        QTest::newRow("semicolon starts no comment") << QStringLiteral("x;y") << QStringLiteral("A;B");
        // QSettings drops the blanks around an unquoted value, so this password keeps its ends
        // only if it is written in quotes.
        QTest::newRow("blanks at the ends") << QStringLiteral(" lead and trail ") << QStringLiteral("Bár");
        QTest::newRow("quotes and backslashes") << QStringLiteral("q\"u\\o") << QStringLiteral("\"Sarok\"");
        // QSettings marks its own encoded values with a leading @: "@ByteArray(x)" written bare
        // would read back as the bytes x, and "@@bar" would lose one @. A literal @ at the front
        // has to be doubled.
        QTest::newRow("at sign first") << QStringLiteral("@ByteArray(x)") << QStringLiteral("@@bar");
        QTest::newRow("equals and hash") << QStringLiteral("=a#b") << QStringLiteral("Ő és ű");
        QTest::newRow("empty password") << QString() << QStringLiteral("B");
    }
    void valuesReadBack()
    {
        QFETCH(QString, password);
        QFETCH(QString, venue);
        TestEnv env;
        TestEnv::writeBytes(iniPath(), OtherLines);
        CentralSettings s = sample();
        s.password = password;
        s.venue = venue;
        QVERIFY(writeCentralSettings(dataRoot(), s));
        CentralSettings back = *readCentralSettings(dataRoot());
        // The venue's name is read trimmed, as it is stored trimmed.
        s.venue = s.venue.trimmed();
        QCOMPARE(back, s);
        // A separate QSettings reads the two foreign keys, to show that adding the chain's section
        // left them readable. It does not report comment lines, so the raw bytes are searched for
        // the first one.
        const QSettings settings(iniPath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Belepes/AlapJelszo")).toString(), QStringLiteral("979"));
        QCOMPARE(settings.value(QStringLiteral("Elszamolas/AtadottKeszpenz")).toString(), QStringLiteral("1"));
        QVERIFY(TestEnv::bytes(iniPath()).startsWith("; Settings of this installation of Pultavo.\n"));
    }

    // Written twice, the keys stand once; the file is its owner's only.
    void ownerOnlyAndNoRepeats()
    {
        TestEnv env;
        TestEnv::writeBytes(iniPath(), OtherLines);
        // The hex digits are Qt's groups for owner, user, group and others: 6, 6, 4, 4 make
        // rw-r--r--. As the file starts open to others, the 0600 found below is the work of the
        // write.
        QFile::setPermissions(iniPath(), QFileDevice::Permissions(0x6644));
        QVERIFY(writeCentralSettings(dataRoot(), sample()));
        // The second write carries another host, so the final read tells whether the newer value
        // took the older one's place. A key or section appended instead of replaced would raise
        // the counts to 2.
        CentralSettings s = sample();
        s.host = QStringLiteral("masik.example");
        QVERIFY(writeCentralSettings(dataRoot(), s));
        QCOMPARE(modeOf(iniPath()), 0600);
        const QByteArray text = TestEnv::bytes(iniPath());
        QCOMPARE(text.count("Kiszolgalo="), 1);
        QCOMPARE(text.count("[Kozpont]"), 1);
        QCOMPARE(readCentralSettings(dataRoot())->host, QStringLiteral("masik.example"));
    }

    // A write that fails leaves the file as it was.
    void failedWriteKeepsFile()
    {
        TestEnv env;
        TestEnv::writeBytes(iniPath(), OtherLines);
        // Fails each rename and lets the other operations through by returning nullopt. Nothing
        // hands ops to the write: it takes effect by existing, so it has to be made before the
        // call and outlive it.
        test::FailingFileOps ops([](const test::FailingFileOps::Call& call) -> std::optional<test::FailingFileOps::Mode> {
            if (call.operation == QLatin1String("rename")) return test::FailingFileOps::Mode::Fail;
            return std::nullopt;
        });
        QVERIFY(!writeCentralSettings(dataRoot(), sample()));
        QCOMPARE(TestEnv::bytes(iniPath()), OtherLines);
    }

    // The read gives settings both before and after Pultavo.ini is removed, and configured() is
    // what tells that there is no chain. A missing file is therefore not a failed read.
    void missingSectionIsNoChain()
    {
        TestEnv env;
        QVERIFY(!readCentralSettings(dataRoot())->configured());
        QFile::remove(iniPath());
        QVERIFY(!readCentralSettings(dataRoot())->configured());
    }

    // Each row spoils one box of a set that storedUnderMasterPassword sees accepted, so the
    // message and the focus can be put down to that box alone.
    void refusedBoxes_data()
    {
        QTest::addColumn<CentralBoxes>("boxes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<CentralBox>("focus");
        CentralBoxes b = boxesOf(sample());
        CentralBoxes noHost = b;
        // Two blanks, not an empty text: a server made of blanks counts as not given.
        noHost.kiszolgalo = QStringLiteral("  ");
        QTest::newRow("no server") << noHost << QStringLiteral("Nincs megadva a központi kiszolgáló címe!") << CentralBox::Kiszolgalo;
        const QString portText = QStringLiteral("1 és 65535 közötti egész számot írj be (általában 5432)!");
        // 0 and 65536 lie just outside the range 1 to 65535, while "abc" and the empty box are no
        // numbers. The message repeats what was typed, so the third row expects „65536” in its
        // first line.
        for (const char* port : {"abc", "0", "65536", ""}) {
            CentralBoxes p = b;
            p.port = QString::fromLatin1(port);
            QTest::addRow("port '%s'", port) << p
                                            << QStringLiteral("Hibás portszám: „") + p.port + QStringLiteral("”") + Crlf + Crlf + portText + Crlf
                                            << CentralBox::Port;
        }
        CentralBoxes noDb = b;
        noDb.adatbazis.clear();
        QTest::newRow("no database") << noDb << QStringLiteral("Nincs megadva a központi adatbázis neve!") << CentralBox::Adatbazis;
        CentralBoxes noUser = b;
        noUser.felhasznalo.clear();
        QTest::newRow("no login") << noUser << QStringLiteral("Nincs megadva a belépési név (felhasználó)!") << CentralBox::Felhasznalo;
        CentralBoxes semicolon = b;
        // Where options are parted at semicolons, the tail of this path would read as a further
        // option, sslmode=disable. The character is refused here although the password may hold
        // one.
        semicolon.tanusitvany = QStringLiteral("/etc/a;sslmode=disable");
        QTest::newRow("semicolon in the CA's path")
            << semicolon << QStringLiteral("A CA-tanúsítvány útvonalában nem lehet pontosvessző (;)!") << CentralBox::Tanusitvany;
    }
    void refusedBoxes()
    {
        QFETCH(CentralBoxes, boxes);
        QFETCH(QString, text);
        QFETCH(CentralBox, focus);
        TestEnv env;
        const QByteArray before = TestEnv::bytes(iniPath());
        ScriptedDialogs dialogs;
        // One message is scripted and no password, since the boxes are checked before the master
        // password is asked for.
        dialogs.expectMessage(Answer::Ok);
        const CentralSaveResult r = saveCentralSettings(dataRoot(), boxes);
        QVERIFY(!r.stored);
        QCOMPARE(r.focus, focus);
        QCOMPARE(dialogs.last().message.text, text);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QCOMPARE(TestEnv::bytes(iniPath()), before);
    }

    void storedUnderMasterPassword()
    {
        TestEnv env;
        masterAndWorker();
        const QByteArray before = TestEnv::bytes(iniPath());
        {
            // Each attempt has its own ScriptedDialogs in its own block, so asked() and last()
            // speak of that attempt. 1111 is neither the master password nor the worker's 11.
            ScriptedDialogs dialogs;
            dialogs.expectPassword(QStringLiteral("1111")).expectMessage(Answer::Ok);
            QVERIFY(!saveCentralSettings(dataRoot(), boxesOf(sample())).stored);
            QCOMPARE(dialogs.asked().first().title, QStringLiteral("Jelszó kérés a központi beállításokhoz"));
            QCOMPARE(dialogs.last().message.text, QStringLiteral("Érvénytelen jelszó, próbáld újra!"));
            QCOMPARE(TestEnv::bytes(iniPath()), before);
        }
        {
            ScriptedDialogs dialogs;
            // nullopt stands for a cancelled password prompt: no message is scripted after it, and
            // the file has to keep its bytes.
            dialogs.expectPassword(std::nullopt);
            QVERIFY(!saveCentralSettings(dataRoot(), boxesOf(sample())).stored);
            QCOMPARE(TestEnv::bytes(iniPath()), before);
        }
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
        QVERIFY(saveCentralSettings(dataRoot(), boxesOf(sample())).stored);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("A központi kapcsolat beállításai rögzítve.") + Crlf
                                                  + QStringLiteral("A zárások ezentúl a központba is elmennek.") + Crlf);
        QCOMPARE(*readCentralSettings(dataRoot()), sample());
        QCOMPARE(modeOf(iniPath()), 0600);
    }

    // The password box left empty keeps the stored password; all boxes
    // empty leave the chain, and the password with it.
    void emptyPasswordBoxKeepsPassword()
    {
        TestEnv env;
        masterAndWorker();
        QVERIFY(writeCentralSettings(dataRoot(), sample()));
        CentralBoxes boxes = boxesOf(sample());
        boxes.jelszo.clear();
        // The venue changes along with the emptied password box, so the new name proves that the
        // save wrote the file and did not merely leave the old one alone.
        boxes.egyseg = QStringLiteral("Új név");
        {
            ScriptedDialogs dialogs;
            dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
            QVERIFY(saveCentralSettings(dataRoot(), boxes).stored);
        }
        QCOMPARE(readCentralSettings(dataRoot())->password, sample().password);
        QCOMPARE(readCentralSettings(dataRoot())->venue, QStringLiteral("Új név"));
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
        // One empty box is refused, as refusedBoxes shows, but a wholly empty set is taken as
        // leaving the chain. The raw bytes are then searched too, because a leftover password line
        // could escape the parsed settings.
        QVERIFY(saveCentralSettings(dataRoot(), CentralBoxes{}).stored);
        QVERIFY(!readCentralSettings(dataRoot())->configured());
        QVERIFY(!TestEnv::bytes(iniPath()).contains(sample().password.toUtf8()));
    }

    // The owner's machine reads the report and sends nothing: its boxes have
    // no venue name, and are stored so.
    void ownersMachineHasNoVenue()
    {
        TestEnv env;
        masterAndWorker();
        CentralBoxes boxes = boxesOf(sample());
        boxes.egyseg = QStringLiteral("  ");
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321")).expectMessage(Answer::Ok);
        QVERIFY(saveCentralSettings(dataRoot(), boxes).stored);
        QCOMPARE(dialogs.last().message.text,
                 QStringLiteral("A központi kapcsolat beállításai rögzítve, egység neve nélkül:") + Crlf
                     + QStringLiteral("ez a gép csak a központi kimutatást olvassa, zárást nem küld a központba.") + Crlf);
        const CentralSettings back = *readCentralSettings(dataRoot());
        // The two answers part here: reachable() holds without a venue name, configured() does
        // not. sendToCentral follows the second and returns NotConfigured.
        QVERIFY(back.reachable());
        QVERIFY(!back.configured());
        QCOMPARE(sendToCentral(dataRoot(), back).status, SendResult::NotConfigured);
    }

    // A CA certificate named relative to the program folder is found there.
    void relativeCaCertificate()
    {
        TestEnv env;
        CentralSettings s = sample();
        // The test itself creates no such file: the name is joined to the program folder when the
        // settings are read, not looked up on the disk.
        s.caCertificate = QStringLiteral("kozpont-ca.crt");
        QVERIFY(writeCentralSettings(dataRoot(), s));
        QCOMPARE(readCentralSettings(dataRoot())->caCertificate, env.programDir() + QStringLiteral("/kozpont-ca.crt"));
    }

    // A Pultavo.ini with the password that others may read is narrowed to
    // its owner before anything reads the password; one without a password,
    // or already its owner's, is left as it is (not even rewritten).
    void passwordFileNarrowed_data()
    {
        // The modes are octal, as chmod takes them; a failed comparison prints them in decimal,
        // 0600 as 384.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<int>("expected");
        QTest::newRow("644 with password") << 0644 << true << 0600;
        QTest::newRow("640 with password") << 0640 << true << 0600;
        QTest::newRow("604 with password") << 0604 << true << 0600;
        QTest::newRow("620 with password") << 0620 << true << 0600;
        QTest::newRow("600 with password") << 0600 << true << 0600;
        // Already closed to others, so it must not be widened to 0600 on the way.
        QTest::newRow("400 with password") << 0400 << true << 0400;
        QTest::newRow("644 without password") << 0644 << false << 0644;
    }
    void passwordFileNarrowed()
    {
        QFETCH(int, mode);
        QFETCH(bool, withPassword);
        QFETCH(int, expected);
        TestEnv env;
        TestEnv::writeBytes(iniPath(), OtherLines);
        CentralSettings s = sample();
        if (!withPassword) s.password.clear();
        QVERIFY(writeCentralSettings(dataRoot(), s));
        // The write leaves the file at 0600, so the mode under test has to be set after it.
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), mode_t(mode)) == 0);
        const QByteArray before = TestEnv::bytes(iniPath());
        // Made after the write and the chmod, so calls() counts what narrowPasswordFile does and
        // nothing earlier. For 0644 with a password the expected mode differs and calls must be
        // seen; for 0400 it does not, and the count must be 0.
        test::FailingFileOps ops;
        QVERIFY(narrowPasswordFile(dataRoot()));
        QCOMPARE(modeOf(iniPath()), expected);
        QCOMPARE(TestEnv::bytes(iniPath()), before);
        QCOMPARE(ops.calls() > 0, expected != mode);
    }

    // Where the file cannot be narrowed, nothing is sent: the send says why
    // before it connects anywhere, and leaves the file as it was.
    void sendRefusedWhilePasswordIsOpen()
    {
        TestEnv env;
        QVERIFY(writeCentralSettings(dataRoot(), sample()));
        QVERIFY(::chmod(QFile::encodeName(iniPath()).constData(), 0644) == 0);
        // With renames failing, the file cannot be narrowed from 0644, and sendToCentral has to
        // stop there with LocalError.
        test::FailingFileOps ops([](const test::FailingFileOps::Call& call) -> std::optional<test::FailingFileOps::Mode> {
            if (call.operation == QLatin1String("rename")) return test::FailingFileOps::Mode::Fail;
            return std::nullopt;
        });
        const SendResult r = sendToCentral(dataRoot(), *readCentralSettings(dataRoot()));
        QCOMPARE(r.status, SendResult::LocalError);
        QVERIFY2(r.problem.startsWith(QStringLiteral("A központi jelszót tartalmazó ") + iniPath()), qPrintable(r.problem));
        QVERIFY(r.problem.contains(QStringLiteral("chmod 600")));
        QVERIFY(!r.problem.contains(sample().password));
        QCOMPARE(statusText(r), QStringLiteral("Központ: a küldés elmaradt"));
        QCOMPARE(modeOf(iniPath()), 0644);
    }

    // The kind is told from the wording of the database client's messages, so the rows hold such
    // texts whole, with their prefixes and line breaks.
    void classify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ConnectFailure::Kind>("kind");
        QTest::newRow("wrong password")
            << "connection to server at \"127.0.0.1\", port 5 failed: FATAL:  password authentication failed for user \"x\"\n"
            << ConnectFailure::Credentials;
        // This row and "no database" both end in "does not exist"; the words before it have to
        // decide between Credentials and NoDatabase.
        QTest::newRow("unknown role") << "FATAL:  role \"nobody\" does not exist" << ConnectFailure::Credentials;
        QTest::newRow("no password") << "fe_sendauth: no password supplied" << ConnectFailure::Credentials;
        QTest::newRow("refused")
            << "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running?"
            << ConnectFailure::Unreachable;
        QTest::newRow("unknown host") << "could not translate host name \"nincs\" to address: Name or service not known"
                                      << ConnectFailure::Unreachable;
        QTest::newRow("timeout") << "timeout expired" << ConnectFailure::Unreachable;
        QTest::newRow("no database") << "FATAL:  database \"nincs\" does not exist" << ConnectFailure::NoDatabase;
        QTest::newRow("no tls") << "server does not support SSL, but SSL was required" << ConnectFailure::TlsRequired;
        QTest::newRow("untrusted certificate")
            << "connection to server at \"127.0.0.1\", port 5 failed: SSL error: certificate verify failed"
            << ConnectFailure::Certificate;
        QTest::newRow("certificate of another host")
            << "server certificate for \"kozpont.example\" does not match host name \"127.0.0.1\""
            << ConnectFailure::Certificate;
        QTest::newRow("no CA file")
            << "could not read root certificate file \"/nincs/ca.crt\": No such file or directory"
            << ConnectFailure::Certificate;
        // FATAL also opens the role and database rows, so that prefix alone must not settle the
        // kind.
        QTest::newRow("anything else") << "FATAL:  sorry, too many clients already" << ConnectFailure::Other;
    }
    void classify()
    {
        QFETCH(QString, text);
        QFETCH(ConnectFailure::Kind, kind);
        QCOMPARE(classifyConnectError(text), kind);
        // Whatever the failure, its message never tells the password.
        const CentralSettings s = sample();
        // No row's text holds the sample password, so if it turned up it would have come from the
        // settings passed in. The host has to be named, except where the credentials are at fault.
        const QString message = ConnectFailure{kind, text}.message(s);
        QVERIFY(!message.contains(s.password));
        QVERIFY(message.contains(s.host) || kind == ConnectFailure::Credentials);
    }
};

QTEST_GUILESS_MAIN(TestChainSettings)
#include "tst_chainsettings.moc"
