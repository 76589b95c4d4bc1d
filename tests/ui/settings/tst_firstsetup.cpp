// The Setup.dat a new installation gets: the expenses are deleted at the
// closing, so the next shift does not start short by yesterday's expenses,
// and the numbers print in a fixed-pitch face this machine has, so the
// digits of a number column line up on the right.

#include "core/records.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace pultavo;

class TestFirstSetup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(PULTAVO_SOURCE_DIR "/config/Setup.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), qsizetype(BeallitasRekord::Size));
        setup_ = BeallitasRekord::fromBytes(bytes.constData());
    }

    void expensesDeletedAtTheClosing() { QCOMPARE(setup_.KiadasDel, std::int16_t(1)); }

    void numbersInAFixedPitchFaceOfTheMachine()
    {
        const QString face = setup_.BetuTipusSzam.trimmed();
        QVERIFY(!face.isEmpty());
        QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face + " is not installed"));
        QVERIFY(QFontDatabase::isFixedPitch(face));
        // The face the printouts get by that name is that face, not a stand-in.
        const QFont font(face);
        QCOMPARE(QFontInfo(font).family(), face);
        QVERIFY(QFontInfo(font).fixedPitch());
    }

    void textFaceLeftToThePrinter() { QVERIFY(setup_.BetuTipusSzoveg.trimmed().isEmpty()); }

private:
    BeallitasRekord setup_;
};

QTEST_MAIN(TestFirstSetup)
#include "tst_firstsetup.moc"
