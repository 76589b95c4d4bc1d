/*
 * Checks the fixed-size record types byte for byte in both directions. A test fills a record,
 * compares toBytes() with an image laid out by hand, then decodes that same image with fromBytes()
 * and compares the fields. Because the image does not come from toBytes(), a wrong offset or width
 * made alike in both directions still shows. Text is code page 1250 padded with blanks, numbers
 * are little-endian, and dates are the bits of a double. The last tests of the class go on to
 * decode several records in a row; no file on disk is involved.
 */
#include "core/oledate.h"
#include "core/recordfile.h"
#include "core/records.h"

#include <QTest>
#include <QtEndian>
#include <cstring>

using namespace pultavo;

namespace {

// Byte images built by hand: each field put at its offset.
class Image {
public:
    explicit Image(int size) : bytes_(size, '\x55') {} // filler shows an unwritten byte
    // Puts a text field at its place and returns the image, so that calls can be chained. The
    // caller keeps offset + width within the size given to the constructor.
    Image& text(int offset, const QByteArray& codePage1250, int width)
    {
        // The last argument also cuts text that is too long, so the field is exactly width bytes
        // and the copy below never reads past its end.
        QByteArray field = codePage1250.leftJustified(width, ' ', true);
        std::memcpy(bytes_.data() + offset, field.constData(), size_t(width));
        return *this;
    }
    // The type decides how many bytes are written, so callers name it: integer<qint16>(138, -3)
    // fills two bytes, while a bare -3 would be taken as int and fill four.
    template <typename T> Image& integer(int offset, T value)
    {
        // Lowest byte first whatever the machine: -1500 as qint32 becomes 24 FA FF FF.
        qToLittleEndian(value, bytes_.data() + offset);
        return *this;
    }
    // Amounts are written as their raw 64-bit integer, with no scaling here.
    Image& currency(int offset, qint64 raw) { return integer<qint64>(offset, raw); }
    Image& date(int offset, double value)
    {
        quint64 bits;
        // Copies the bit pattern. A conversion to quint64 would drop the time of day, which is the
        // fraction.
        std::memcpy(&bits, &value, sizeof bits);
        return integer<quint64>(offset, bits);
    }
    // Refers into this object. The tests copy the result at the end of the chain, before the
    // temporary Image goes away; binding a reference to it there would dangle.
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

const double Day = toOleDate(QDate(2026, 3, 5));                        // 46086
// The time is the fraction of a day: 22:07 is 1327 of 1440 minutes, so about 46086.9215.
const double Evening = toOleDate(QDateTime(QDate(2026, 3, 5), QTime(22, 7)));

} // namespace

// The tests share nothing but the constants above, so they need no init() and may run in any
// order.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // The layout is 30 + 8 bytes of text and nine fields of 8 bytes, 110 in all. The numeric
    // fields all hold different values, so two that changed places would be noticed.
    void keszletRekord()
    {
        KeszletRekord k;
        // The letter ő is byte F5 in code page 1250 and has no place in Latin-1, so an encoder
        // using the wrong table would fail here.
        k.Megnevezes = QStringLiteral("Unicum 0,5 l őszi");
        k.Egyseg = QStringLiteral("üveg");
        k.Minimum = Currency::fromRaw(20000);
        k.NyitoKeszlet = Currency::fromRaw(125000);
        k.Vetelezes = Currency::fromRaw(-2500);
        k.VetelezesDatum = Day;
        k.Osszesen = Currency::fromRaw(122500);
        k.Maradvany = Currency::fromRaw(100000);
        k.Fogyas = Currency::fromRaw(22500);
        k.Egysegar = Currency::fromRaw(4300000);
        k.Ertek = Currency::fromRaw(9675000);
        const QByteArray image = Image(KeszletRekord::Size)
            .text(0, "Unicum 0,5 l \xF5szi", 30)
            .text(30, "\xFCveg", 8)
            .currency(38, 20000)
            .currency(46, 125000)
            .currency(54, -2500)
            .date(62, Day)
            .currency(70, 122500)
            .currency(78, 100000)
            .currency(86, 22500)
            .currency(94, 4300000)
            .currency(102, 9675000)
            .bytes();
        QCOMPARE(k.toBytes(), image);
        // fromBytes() gets a bare pointer and no length, so the caller must provide at least Size
        // bytes.
        const KeszletRekord back = KeszletRekord::fromBytes(image.constData());
        QCOMPARE(back.Megnevezes, k.Megnevezes);
        QCOMPARE(back.Egyseg, k.Egyseg);
        QCOMPARE(back.Minimum, k.Minimum);
        QCOMPARE(back.NyitoKeszlet, k.NyitoKeszlet);
        QCOMPARE(back.Vetelezes, k.Vetelezes);
        QCOMPARE(back.VetelezesDatum, Day);
        QCOMPARE(back.Osszesen, k.Osszesen);
        QCOMPARE(back.Maradvany, k.Maradvany);
        QCOMPARE(back.Fogyas, k.Fogyas);
        QCOMPARE(back.Egysegar, k.Egysegar);
        QCOMPARE(back.Ertek, k.Ertek);
    }

    void longNamesAreCutAndReadBackTrimmed()
    {
        KeszletRekord k;
        // The first 30 characters end in "35", not in a blank, so the trimming on reading takes
        // nothing more away and left(30) is the exact result.
        k.Megnevezes = QStringLiteral("Egy nagyon hosszú terméknév 35 kar"); // 34 characters
        // Blanks on both sides are lost, including those in front that belong to the text itself
        // and not to the padding.
        k.Egyseg = QStringLiteral("  db  ");
        // The temporary from toBytes() lives until the end of this statement, long enough for
        // fromBytes() to read from its pointer.
        const KeszletRekord back = KeszletRekord::fromBytes(k.toBytes().constData());
        QCOMPARE(back.Megnevezes, k.Megnevezes.left(30));
        QCOMPARE(back.Egyseg, QStringLiteral("db"));
    }

    // Starts like the product record, with 30 + 8 bytes of text, but goes straight on to the
    // amount at 38 and the date at 46, which makes 54 bytes.
    void vetelezesRekord()
    {
        VetelezesRekord v;
        v.Megnevezes = QStringLiteral("Sör");
        v.Egyseg = QStringLiteral("l");
        v.Vetelezes = Currency::fromRaw(125000);
        v.VetelezesDatum = Day;
        const QByteArray image = Image(VetelezesRekord::Size)
            .text(0, "S\xF6r", 30).text(30, "l", 8).currency(38, 125000).date(46, Day).bytes();
        QCOMPARE(v.toBytes(), image);
        const VetelezesRekord back = VetelezesRekord::fromBytes(image.constData());
        QCOMPARE(back.Megnevezes, v.Megnevezes);
        QCOMPARE(back.Egyseg, v.Egyseg);
        QCOMPARE(back.Vetelezes, v.Vetelezes);
        QCOMPARE(back.VetelezesDatum, Day);
    }

    // Not the product layout with more fields at the end: there is no Minimum, so what follows the
    // unit lies 8 bytes earlier and the date is at 54 instead of 62. A second date, a name of 28
    // bytes and a 16-bit number bring the size to 140.
    void zarasRekord()
    {
        ZarasRekord z;
        z.Megnevezes = QStringLiteral("Kávé");
        z.Egyseg = QString();
        z.NyitoKeszlet = Currency::fromRaw(10);
        z.Vetelezes = Currency::fromRaw(20);
        z.VetelezesDatum = Day;
        z.Osszesen = Currency::fromRaw(30);
        z.Maradvany = Currency::fromRaw(-40);
        z.Fogyas = Currency::fromRaw(50);
        z.Egysegar = Currency::fromRaw(60);
        // The largest 64-bit value would not survive a detour through a double, which holds 53
        // bits exactly.
        z.Ertek = Currency::fromRaw(std::numeric_limits<qint64>::max());
        z.ZarasDatum = Evening;
        z.Dolgozo = QStringLiteral("Csapos Ödön");
        z.Napok = -3;
        // The name is written as two literals because a hex escape takes in as many hex digits as
        // follow: "\xD6d" would be read as a single, too large character code.
        const QByteArray image = Image(ZarasRekord::Size)
            .text(0, "K\xE1v\xE9", 30).text(30, "", 8)
            .currency(38, 10).currency(46, 20).date(54, Day).currency(62, 30)
            .currency(70, -40).currency(78, 50).currency(86, 60)
            .currency(94, std::numeric_limits<qint64>::max())
            .date(102, Evening).text(110, "Csapos \xD6" "d\xF6n", 28).integer<qint16>(138, -3)
            .bytes();
        QCOMPARE(z.toBytes(), image);
        const ZarasRekord back = ZarasRekord::fromBytes(image.constData());
        QCOMPARE(back.Megnevezes, z.Megnevezes);
        // A field of blanks reads as empty. QCOMPARE treats a null and an empty QString as equal.
        QCOMPARE(back.Egyseg, QString());
        QCOMPARE(back.NyitoKeszlet, z.NyitoKeszlet);
        QCOMPARE(back.Vetelezes, z.Vetelezes);
        QCOMPARE(back.VetelezesDatum, Day);
        QCOMPARE(back.Osszesen, z.Osszesen);
        QCOMPARE(back.Maradvany, z.Maradvany);
        QCOMPARE(back.Fogyas, z.Fogyas);
        QCOMPARE(back.Egysegar, z.Egysegar);
        QCOMPARE(back.Ertek, z.Ertek);
        QCOMPARE(back.ZarasDatum, Evening);
        QCOMPARE(back.Dolgozo, z.Dolgozo);
        QCOMPARE(back.Napok, std::int16_t(-3));
    }

    // The two text fields are read by different rules: the date is trimmed, the description comes
    // back at its full width, here 11 characters and 39 blanks. Code that compares or shows Leiras
    // has to reckon with that.
    void penzTetelKeepsTheDescriptionsPadding()
    {
        PenzTetel p;
        p.Datum = QStringLiteral("2026.03.05");
        p.Osszeg = -1500;
        p.Leiras = QStringLiteral("Jég, citrom");
        const QByteArray image = Image(PenzTetel::Size)
            .text(0, "2026.03.05", 10).integer<qint32>(10, -1500).text(14, "J\xE9g, citrom", 50).bytes();
        QCOMPARE(p.toBytes(), image);
        const PenzTetel back = PenzTetel::fromBytes(image.constData());
        QCOMPARE(back.Datum, p.Datum);
        QCOMPARE(back.Osszeg, -1500);
        QCOMPARE(back.Leiras, p.Leiras.leftJustified(50, u' '));
    }

    void penzTetelBlankedRecord()
    {
        // A deleted entry: ten spaces, 0, spaces; the date reads as empty.
        PenzTetel blank;
        // The amount and the description are left at their defaults, so the comparison also relies
        // on a new PenzTetel having the amount 0 and an empty description.
        blank.Datum = QString(10, u' ');
        const QByteArray image = Image(PenzTetel::Size).text(0, "", 10).integer<qint32>(10, 0).text(14, "", 50).bytes();
        QCOMPARE(blank.toBytes(), image);
        const PenzTetel back = PenzTetel::fromBytes(image.constData());
        QCOMPARE(back.Datum, QString());
        QCOMPARE(back.Osszeg, 0);
        QCOMPARE(back.Leiras, QString(50, u' '));
    }

    // Same order of fields as PenzTetel, but the description is 80 wide, so the record is 10 + 4 +
    // 80 = 94 bytes. Both texts are too long on purpose: 19 characters are cut to 10 and 85 to 80.
    // The amount is the largest a qint32 can hold.
    void szamlaTetelHas80Characters()
    {
        SzamlaTetel s;
        s.Datum = QStringLiteral("2026.03.05 and more");
        s.Osszeg = 2147483647;
        s.Leiras = QString(85, u'x');
        const QByteArray image = Image(SzamlaTetel::Size)
            .text(0, "2026.03.05", 10).integer<qint32>(10, 2147483647).text(14, QByteArray(80, 'x'), 80).bytes();
        QCOMPARE(s.toBytes(), image);
        const SzamlaTetel back = SzamlaTetel::fromBytes(image.constData());
        QCOMPARE(back.Datum, QStringLiteral("2026.03.05"));
        QCOMPARE(back.Osszeg, 2147483647);
        QCOMPARE(back.Leiras, QString(80, u'x'));
    }

    void felhasznaloRekord()
    {
        FelhasznaloRekord f;
        f.Nev = QStringLiteral("Admin");
        f.Jelszo = -979;
        // Mixes 1 with 0, -1 and 2, since only the exact value 1 grants a right. All seven must
        // still come back unchanged.
        f.Jogok = {1, 0, -1, 1, 2, 0, 1};
        Image image(FelhasznaloRekord::Size);
        image.text(0, "Admin", 20).integer<qint32>(20, -979);
        // Right i lies at 24 + 2 * i, so the last one, 6, is at 36 and the record ends at 38.
        for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) image.integer<qint16>(24 + 2 * i, f.Jogok[size_t(i)]);
        QCOMPARE(f.toBytes(), image.bytes());
        const FelhasznaloRekord back = FelhasznaloRekord::fromBytes(image.bytes().constData());
        QCOMPARE(back.Nev, QStringLiteral("Admin"));
        QCOMPARE(back.Jelszo, -979);
        QCOMPARE(back.Jogok, f.Jogok);
        QVERIFY(back.hasRight(0));
        QVERIFY(!back.hasRight(2)); // -1 is not 1
        QVERIFY(!back.hasRight(4)); // nor is 2
        // The last index is 6. Asking for one beyond it is answered with no.
        QVERIFY(!back.hasRight(7));
    }

    // Zero bytes are not the blanks that toBytes() pads with, yet the name must read as empty, and
    // no right may come out of such a record.
    void anAllZeroUserRecord()
    {
        const QByteArray zeros(FelhasznaloRekord::Size, '\0');
        const FelhasznaloRekord f = FelhasznaloRekord::fromBytes(zeros.constData());
        QCOMPARE(f.Nev, QString());
        QCOMPARE(f.Jelszo, 0);
        for (int i = 0; i < FelhasznaloRekord::JogokSzama; ++i) QVERIFY(!f.hasRight(i));
    }

    // Three 32-bit and three 16-bit numbers fill the first 18 bytes, then texts of 30 alternate
    // with pairs of 16-bit numbers up to 116. The negative values check that the sign survives in
    // both widths.
    void beallitasRekord()
    {
        BeallitasRekord b;
        b.FoAblakHatter = 0x00C0FFEE;
        b.ArulistaSzin = 255;
        b.ZarasokAblakSzin = -1;
        b.MinFigyel = 1;
        b.PrintNum = 2;
        b.AlapNyomtato = -1;
        b.BetuTipusSzoveg = QStringLiteral("Arial");
        b.BetuTipusSzam = QStringLiteral("Courier New");
        b.ArJel = 1;
        b.Kave = 7;
        b.BoltNeve = QStringLiteral("Kőbányai Büfé");
        b.KiadasDel = 1;
        b.AblakMagassag = 10095;
        const QByteArray image = Image(BeallitasRekord::Size)
            .integer<qint32>(0, 0x00C0FFEE).integer<qint32>(4, 255).integer<qint32>(8, -1)
            .integer<qint16>(12, 1).integer<qint16>(14, 2).integer<qint16>(16, -1)
            .text(18, "Arial", 30).text(48, "Courier New", 30)
            .integer<qint16>(78, 1).integer<qint16>(80, 7)
            .text(82, "K\xF5" "b\xE1nyai B\xFC" "f\xE9", 30)
            .integer<qint16>(112, 1).integer<qint16>(114, 10095)
            .bytes();
        QCOMPARE(b.toBytes(), image);
        const BeallitasRekord back = BeallitasRekord::fromBytes(image.constData());
        QCOMPARE(back.FoAblakHatter, b.FoAblakHatter);
        QCOMPARE(back.ArulistaSzin, b.ArulistaSzin);
        QCOMPARE(back.ZarasokAblakSzin, b.ZarasokAblakSzin);
        QCOMPARE(back.MinFigyel, b.MinFigyel);
        QCOMPARE(back.PrintNum, b.PrintNum);
        QCOMPARE(back.AlapNyomtato, b.AlapNyomtato);
        QCOMPARE(back.BetuTipusSzoveg, b.BetuTipusSzoveg);
        QCOMPARE(back.BetuTipusSzam, b.BetuTipusSzam);
        QCOMPARE(back.ArJel, b.ArJel);
        QCOMPARE(back.Kave, b.Kave);
        QCOMPARE(back.BoltNeve, b.BoltNeve);
        QCOMPARE(back.KiadasDel, b.KiadasDel);
        QCOMPARE(back.AblakMagassag, b.AblakMagassag);
    }

    // A record of zero bytes must give empty texts, not strings of 30 null characters.
    void zeroFontFieldsReadAsEmpty()
    {
        const QByteArray zeros(BeallitasRekord::Size, '\0');
        const BeallitasRekord b = BeallitasRekord::fromBytes(zeros.constData());
        QCOMPARE(b.BetuTipusSzoveg, QString());
        QCOMPARE(b.BoltNeve, QString());
        QCOMPARE(b.AlapNyomtato, std::int16_t(0));
    }

    // The record is a single field of 8 bytes, without any number.
    void egysegRekord()
    {
        const EgysegRekord e{QStringLiteral("üveg")};
        const QByteArray image = Image(EgysegRekord::Size).text(0, "\xFCveg", 8).bytes();
        QCOMPARE(e.toBytes(), image);
        QCOMPARE(EgysegRekord::fromBytes(image.constData()).Egyseg, e.Egyseg);
    }

    // A file decoded record after record shares one string for a field
    // that repeats the record before, and still gives every field as it
    // stands: a name that changes and changes back, a blank field, a
    // padded description beside a trimmed one of the same bytes.
    void decodedFileSharesRepeatedFields()
    {
        // The first two names repeat, then come another, a blank one and the first again, so
        // sharing is tried on a repeat, a change and a return.
        const QList<QByteArray> workers = {"Kov\xe1" "cs \xc9va", "Kov\xe1" "cs \xc9va", "Nagy P\xe9ter", "",
                                           "Kov\xe1" "cs \xc9va"};
        QByteArray file;
        for (const QByteArray& worker : workers) {
            // Amounts and dates keep the filler 0x55, as only the text fields and their sharing
            // matter here.
            file.append(Image(ZarasRekord::Size)
                            .text(0, "S\xf6r", 30)
                            .text(30, "", 8)
                            .text(110, worker, 28)
                            .integer<qint16>(138, 1)
                            .bytes());
        }
        const QList<ZarasRekord> all = TypedRecordFile<ZarasRekord>::decode(file);
        QCOMPARE(all.size(), workers.size());
        const QStringList expected = {"Kovács Éva", "Kovács Éva", "Nagy Péter", "", "Kovács Éva"};
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(all.at(i).Dolgozo, expected.at(i));
            QCOMPARE(all.at(i).Megnevezes, QStringLiteral("Sör"));
            QCOMPARE(all.at(i).Egyseg, QString());
        }
        // Equal addresses prove that both strings use one buffer; equal text alone would not.
        // constData() is used because it never detaches a shared QString.
        QCOMPARE(all.at(1).Dolgozo.constData(), all.at(0).Dolgozo.constData());
        // The product name is the same in all five records, so the buffer is handed on from one to
        // the next and the last still has the first one's. No such check is made for the worker of
        // record 4: the one before it is blank, so sharing is not promised there.
        QCOMPARE(all.at(4).Megnevezes.constData(), all.at(0).Megnevezes.constData());

        // The same bytes read as a padded field and as a trimmed one.
        PenzTetel padded;
        padded.Datum = QStringLiteral("2026.03.05");
        padded.Leiras = QStringLiteral("2026.03.05");
        // Two equal records, because only the second has one before it to share with. A string
        // reused by its bytes alone could give the description the trimmed date, or the date the
        // padding.
        const QList<PenzTetel> entries = TypedRecordFile<PenzTetel>::decode(padded.toBytes() + padded.toBytes());
        QCOMPARE(entries.at(1).Datum, QStringLiteral("2026.03.05"));
        QCOMPARE(entries.at(1).Leiras, QStringLiteral("2026.03.05").leftJustified(PenzTetel::LeirasWidth));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
