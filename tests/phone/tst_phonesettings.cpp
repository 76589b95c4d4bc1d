// [Telefon] of Pultavo.ini as the phone server reads it, and as the
// settings' "Telefon" tab stores it under the master password.

#include "access/users.h"
#include "core/inifile.h"
#include "phone/settings.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QTest>

using namespace pultavo;
using namespace pultavo::test;

// Registers the type with Qt's meta-type system, through which QTest carries the "settings" column
// from reads_data to QFETCH. It stands outside any namespace because the macro specializes a Qt
// template.
Q_DECLARE_METATYPE(pultavo::phone::PhoneSettings)

namespace {

QString iniPath() { return dataRoot().inProgramDir(QString::fromLatin1(PultavoIni)); }

// The stored password 4321 is the one the last part of storedUnderTheMasterPassword types in; 1111
// there is the wrong one.
void writeMaster()
{
    FelhasznaloRekord admin;
    admin.Nev = QStringLiteral("Admin");
    admin.Jelszo = 4321;
    QVERIFY(access::writeMaster(dataRoot(), admin));
}

} // namespace

class TestPhoneSettings : public QObject {
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<phone::PhoneSettings>("settings");
        // Port 8443 is expected whenever none usable is given: no section, no Port, 99999 or text.
        // A bad port leaves Be alone, so such a row is still on, and a server turned off keeps its
        // own port 9443.
        QTest::newRow("no section: off") << QByteArray() << phone::PhoneSettings{false, 8443};
        QTest::newRow("on, own port") << QByteArray("[Telefon]\nBe=1\nPort=9443\n") << phone::PhoneSettings{true, 9443};
        QTest::newRow("on, no port") << QByteArray("[Telefon]\nBe=1\n") << phone::PhoneSettings{true, 8443};
        QTest::newRow("turned off") << QByteArray("[Telefon]\nBe=0\nPort=9443\n") << phone::PhoneSettings{false, 9443};
        QTest::newRow("no port at all") << QByteArray("[Telefon]\nBe=1\nPort=99999\n")
                                        << phone::PhoneSettings{true, 8443};
        QTest::newRow("not a port") << QByteArray("[Telefon]\nBe=1\nPort=sok\n") << phone::PhoneSettings{true, 8443};
    }
    void reads()
    {
        QFETCH(QByteArray, section);
        QFETCH(phone::PhoneSettings, settings);
        TestEnv env;
        // The leading line break puts [Telefon] on a line of its own even if the existing text
        // ends without one. The rest of the ini stays in front, so the section is read among the
        // others.
        TestEnv::writeBytes(iniPath(), TestEnv::bytes(iniPath()) + "\n" + section);
        QCOMPARE(*phone::readPhoneSettings(dataRoot()), settings);
    }

    void storedUnderTheMasterPassword()
    {
        TestEnv env;
        writeMaster();
        // Taken after writeMaster, so a later difference can only come from storePhoneSettings.
        const QByteArray before = TestEnv::bytes(iniPath());
        {
            ScriptedDialogs dialogs;
            // One wrong password, then one message to acknowledge: the outcome is Cancelled and
            // the file stays the same byte for byte.
            dialogs.expectPassword(QStringLiteral("1111")).expectMessage(Answer::Ok);
            QCOMPARE(phone::storePhoneSettings(dataRoot(), {true, "9443"}), phone::PhoneSettingsOutcome::Cancelled);
            QCOMPARE(dialogs.asked().first().title, QStringLiteral("Jelszó kérés a telefonos számoláshoz"));
            QCOMPARE(TestEnv::bytes(iniPath()), before);
        }
        {
            ScriptedDialogs dialogs;
            // Only a message is scripted, no password: a bad port is refused before the master
            // password is asked for. "0" lies just below the lowest port allowed, 1.
            dialogs.expectMessage(Answer::Ok);
            QCOMPARE(phone::storePhoneSettings(dataRoot(), {true, "0"}), phone::PhoneSettingsOutcome::BadPort);
            QCOMPARE(dialogs.last().message.text, QStringLiteral("A port 1 és 65535 közötti egész szám legyen!"));
            QCOMPARE(TestEnv::bytes(iniPath()), before);
        }
        ScriptedDialogs dialogs;
        dialogs.expectPassword(QStringLiteral("4321"));
        QCOMPARE(phone::storePhoneSettings(dataRoot(), {true, "9443"}), phone::PhoneSettingsOutcome::Stored);
        QCOMPARE(*phone::readPhoneSettings(dataRoot()), (phone::PhoneSettings{true, 9443}));
        // Reading the raw values as well fixes the stored form, "1" and "9443", and not merely
        // that reader and writer agree with each other.
        const IniSettings ini = *readIniFile(iniPath());
        QCOMPARE(ini.value("Telefon", "Be"), std::optional<QString>("1"));
        QCOMPARE(ini.value("Telefon", "Port"), std::optional<QString>("9443"));
        // The rest of the file stays as it was.
        QVERIFY(TestEnv::bytes(iniPath()).startsWith(before.trimmed()));
    }
};

// Dialogs are answered by ScriptedDialogs, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestPhoneSettings)
#include "tst_phonesettings.moc"
