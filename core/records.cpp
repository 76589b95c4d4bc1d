/*
 * Holds the layout of the data files' records as paired field sequences: toBytes appends the
 * fields through a Writer, and fromBytes takes them in the same order through a Reader. The bytes
 * carry no tags or lengths, so a field's place follows only from the widths before it, and a
 * change on one side needs the same change on the other. Text goes through a SharedTexts, which
 * the caller passes from record to record or which lives for a single decoding. A few readers pick
 * numbers out at fixed offsets instead and depend on the same layout.
 */
#include "records.h"

#include "fixedtext.h"

#include <QtEndian>
#include <cstring>

namespace pultavo {

namespace {

// Appends fields one after the other, little-endian, without gaps.
class Writer {
public:
    // The size only reserves room. The length of the image comes from the fields appended, so
    // their widths must add up to the record's Size.
    explicit Writer(int size) { bytes_.reserve(size); }

    // T decides how many bytes go into the file, so callers name it explicitly rather than let it
    // follow from the argument.
    template <typename T> void integer(T value)
    {
        char buf[sizeof(T)];
        qToLittleEndian(value, buf);
        bytes_.append(buf, sizeof(T));
    }
    void currency(Currency value) { integer<qint64>(value.raw()); }
    void date(double value)
    {
        // The bits of the double are copied unchanged into an integer of the same size, so that
        // the little-endian conversion can work on them; a cast would convert the value instead.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        integer<quint64>(bits);
    }
    // A result longer or shorter than width would shift every field after it.
    void text(const QString& value, int width) { bytes_.append(encodeFixed(value, width)); }
    // Moves the buffer out, so the Writer is finished after this call.
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

// Reads fields in the order they were written.
class Reader {
public:
    // Text fields decoded through `shared` share the strings of equal
    // fields of the records decoded before.
    Reader(const char* data, SharedTexts& shared) : data_(data), shared_(shared) { shared_.beginRecord(); }

    template <typename T> T integer()
    {
        // There is no length to check against: data must point at a whole record. The position may
        // be unaligned, which qFromLittleEndian accepts.
        const T value = qFromLittleEndian<T>(data_ + pos_);
        pos_ += int(sizeof(T));
        return value;
    }
    Currency currency() { return Currency::fromRaw(integer<qint64>()); }
    double date()
    {
        const quint64 bits = integer<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString text(int width) { return sharedText(width, false); }
    // The text when `wanted`, else the field left unread and an empty text.
    QString textIf(bool wanted, int width)
    {
        if (wanted) return text(width);
        skip(width);
        return QString();
    }
    QString paddedText(int width) { return sharedText(width, true); }
    // A text field left unread.
    void skip(int width)
    {
        pos_ += width;
        // The field is counted even when unread, so later texts keep their number. In a closing
        // record Dolgozo is text field 2 whether or not Egyseg was decoded.
        ++field_;
    }

private:
    QString sharedText(int width, bool padded)
    {
        // field_ counts text fields only, not numbers. With beginRecord called for each new
        // Reader, the same number means the same field in every record of one type, which is what
        // the sharing goes by.
        QString value = shared_.decode(field_++, data_ + pos_, width, padded);
        pos_ += width;
        return value;
    }

    const char* data_;
    SharedTexts& shared_;
    int pos_ = 0;
    int field_ = 0;
};

// These widths are part of the file format: changing one makes existing files decode wrongly.
constexpr int NameWidth = 30;
// Inside ZarasRekord's own methods the name NameWidth means the class's constant, elsewhere this
// one. The check keeps both, and the callers of nameBytes, on one width.
static_assert(ZarasRekord::NameWidth == NameWidth);
constexpr int UnitWidth = 8;
constexpr int WorkerWidth = 28;
constexpr int CashDateWidth = 10;
constexpr int UserNameWidth = 20;
constexpr int FontWidth = 30;
constexpr int VenueWidth = 30;

// Serves both cash entry types, which differ only in LeirasWidth: 10 + 4 + 50 = 64 bytes for
// PenzTetel and 10 + 4 + 80 = 94 for SzamlaTetel.
template <typename Entry> QByteArray cashEntryBytes(const Entry& e)
{
    Writer w(Entry::Size);
    w.text(e.Datum, CashDateWidth);
    w.integer<qint32>(e.Osszeg);
    w.text(e.Leiras, Entry::LeirasWidth);
    return w.take();
}

template <typename Entry> Entry cashEntryFromBytes(const char* data, SharedTexts& shared)
{
    Reader r(data, shared);
    Entry e;
    e.Datum = r.text(CashDateWidth);
    e.Osszeg = r.integer<qint32>();
    e.Leiras = r.paddedText(Entry::LeirasWidth);
    return e;
}

} // namespace

// Two texts and nine numbers of eight bytes: 30 + 8 + 72 = 110.
QByteArray KeszletRekord::toBytes() const
{
    Writer w(Size);
    w.text(Megnevezes, NameWidth);
    w.text(Egyseg, UnitWidth);
    w.currency(Minimum);
    w.currency(NyitoKeszlet);
    w.currency(Vetelezes);
    w.date(VetelezesDatum);
    w.currency(Osszesen);
    w.currency(Maradvany);
    w.currency(Fogyas);
    w.currency(Egysegar);
    w.currency(Ertek);
    return w.take();
}

KeszletRekord KeszletRekord::fromBytes(const char* data)
{
    // Nothing is shared beyond this one record; a loop over many records should pass its own
    // SharedTexts to the other overload.
    SharedTexts shared;
    return fromBytes(data, shared);
}

KeszletRekord KeszletRekord::fromBytes(const char* data, SharedTexts& shared)
{
    // Every call below moves the reader on, so swapping two initialisers would read the wrong
    // bytes without any error.
    Reader r(data, shared);
    // In the order of the record, as a closing record is made.
    return KeszletRekord{
        .Megnevezes = r.text(NameWidth),
        .Egyseg = r.text(UnitWidth),
        .Minimum = r.currency(),
        .NyitoKeszlet = r.currency(),
        .Vetelezes = r.currency(),
        .VetelezesDatum = r.date(),
        .Osszesen = r.currency(),
        .Maradvany = r.currency(),
        .Fogyas = r.currency(),
        .Egysegar = r.currency(),
        .Ertek = r.currency(),
    };
}

// 30 + 8 + 2 * 8 = 54 bytes.
QByteArray VetelezesRekord::toBytes() const
{
    Writer w(Size);
    w.text(Megnevezes, NameWidth);
    w.text(Egyseg, UnitWidth);
    w.currency(Vetelezes);
    w.date(VetelezesDatum);
    return w.take();
}

VetelezesRekord VetelezesRekord::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}

VetelezesRekord VetelezesRekord::fromBytes(const char* data, SharedTexts& shared)
{
    Reader r(data, shared);
    VetelezesRekord v;
    v.Megnevezes = r.text(NameWidth);
    v.Egyseg = r.text(UnitWidth);
    v.Vetelezes = r.currency();
    v.VetelezesDatum = r.date();
    return v;
}

// 30 + 8 for the first texts, nine numbers of eight bytes, then 28 for Dolgozo and 2 for Napok:
// 140. consumptionOf has offsets into this order and must change with it.
QByteArray ZarasRekord::toBytes() const
{
    Writer w(Size);
    w.text(Megnevezes, NameWidth);
    w.text(Egyseg, UnitWidth);
    w.currency(NyitoKeszlet);
    w.currency(Vetelezes);
    w.date(VetelezesDatum);
    w.currency(Osszesen);
    w.currency(Maradvany);
    w.currency(Fogyas);
    w.currency(Egysegar);
    w.currency(Ertek);
    w.date(ZarasDatum);
    w.text(Dolgozo, WorkerWidth);
    w.integer<qint16>(Napok);
    return w.take();
}

namespace {
// Which texts of a closing record a decoding reads.
enum class ZarasTexts { All, Name };

// One reading of the layout for every decoding; the texts not read stay empty.
ZarasRekord decodeZaras(const char* data, ZarasTexts texts, SharedTexts& shared)
{
    Reader r(data, shared);
    // Only Egyseg and Dolgozo depend on this; the name and all numbers are read either way.
    const bool all = texts == ZarasTexts::All;
    // Each field made where it lies, in the order of the record (the
    // initialisers run in order), rather than cleared first and then set.
    return ZarasRekord{
        .Megnevezes = r.text(NameWidth),
        .Egyseg = r.textIf(all, UnitWidth),
        .NyitoKeszlet = r.currency(),
        .Vetelezes = r.currency(),
        .VetelezesDatum = r.date(),
        .Osszesen = r.currency(),
        .Maradvany = r.currency(),
        .Fogyas = r.currency(),
        .Egysegar = r.currency(),
        .Ertek = r.currency(),
        .ZarasDatum = r.date(),
        .Dolgozo = r.textIf(all, WorkerWidth),
        .Napok = r.integer<qint16>(),
    };
}
} // namespace

ZarasRekord ZarasRekord::fromBytes(const char* data)
{
    SharedTexts shared;
    return decodeZaras(data, ZarasTexts::All, shared);
}
ZarasRekord ZarasRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decodeZaras(data, ZarasTexts::All, shared);
}
ZarasRekord ZarasRekord::fromBytesForSums(const char* data, SharedTexts& shared)
{
    return decodeZaras(data, ZarasTexts::Name, shared);
}
ZarasRekord::Consumption ZarasRekord::consumptionOf(const char* data)
{
    // Fogyas follows the name, the unit and five numbers of eight bytes;
    // Napok closes the record.
    constexpr int fogyasAt = NameWidth + UnitWidth + 5 * 8;
    // fogyasAt is 30 + 8 + 40 = 78 and napokAt is 138. No Reader is involved, so no text is
    // decoded and no SharedTexts is needed.
    constexpr int napokAt = Size - 2;
    return {Currency::fromRaw(qFromLittleEndian<qint64>(data + fogyasAt)), qFromLittleEndian<qint16>(data + napokAt)};
}
// Osszeg takes bytes 10 to 13, right after the date text. A field put before it would have to be
// added to this offset.
std::int32_t cashAmountOf(const char* data) { return qFromLittleEndian<qint32>(data + CashDateWidth); }
QByteArray PenzTetel::toBytes() const { return cashEntryBytes(*this); }
PenzTetel PenzTetel::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}
PenzTetel PenzTetel::fromBytes(const char* data, SharedTexts& shared)
{
    return cashEntryFromBytes<PenzTetel>(data, shared);
}
QByteArray SzamlaTetel::toBytes() const { return cashEntryBytes(*this); }
SzamlaTetel SzamlaTetel::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}
SzamlaTetel SzamlaTetel::fromBytes(const char* data, SharedTexts& shared)
{
    return cashEntryFromBytes<SzamlaTetel>(data, shared);
}

// 20 + 4 + 7 * 2 = 38 bytes, so the length of Jogok is part of the file format.
QByteArray FelhasznaloRekord::toBytes() const
{
    Writer w(Size);
    w.text(Nev, UserNameWidth);
    w.integer<qint32>(Jelszo);
    for (std::int16_t jog : Jogok) w.integer<qint16>(jog);
    return w.take();
}

FelhasznaloRekord FelhasznaloRekord::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}

FelhasznaloRekord FelhasznaloRekord::fromBytes(const char* data, SharedTexts& shared)
{
    Reader r(data, shared);
    FelhasznaloRekord f;
    f.Nev = r.text(UserNameWidth);
    f.Jelszo = r.integer<qint32>();
    for (std::int16_t& jog : f.Jogok) jog = r.integer<qint16>();
    return f;
}

// Three 4-byte and three 2-byte numbers, two font texts, two more 2-byte numbers, the venue text
// and a last pair: 12 + 6 + 60 + 4 + 30 + 4 = 116.
QByteArray BeallitasRekord::toBytes() const
{
    Writer w(Size);
    w.integer<qint32>(FoAblakHatter);
    w.integer<qint32>(ArulistaSzin);
    w.integer<qint32>(ZarasokAblakSzin);
    w.integer<qint16>(MinFigyel);
    w.integer<qint16>(PrintNum);
    w.integer<qint16>(AlapNyomtato);
    w.text(BetuTipusSzoveg, FontWidth);
    w.text(BetuTipusSzam, FontWidth);
    w.integer<qint16>(ArJel);
    w.integer<qint16>(Kave);
    w.text(BoltNeve, VenueWidth);
    w.integer<qint16>(KiadasDel);
    w.integer<qint16>(AblakMagassag);
    return w.take();
}

BeallitasRekord BeallitasRekord::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}

BeallitasRekord BeallitasRekord::fromBytes(const char* data, SharedTexts& shared)
{
    // The settings are read one statement at a time, so the order of these lines must match
    // toBytes, not just the set of fields.
    Reader r(data, shared);
    BeallitasRekord b;
    b.FoAblakHatter = r.integer<qint32>();
    b.ArulistaSzin = r.integer<qint32>();
    b.ZarasokAblakSzin = r.integer<qint32>();
    b.MinFigyel = r.integer<qint16>();
    b.PrintNum = r.integer<qint16>();
    b.AlapNyomtato = r.integer<qint16>();
    b.BetuTipusSzoveg = r.text(FontWidth);
    b.BetuTipusSzam = r.text(FontWidth);
    b.ArJel = r.integer<qint16>();
    b.Kave = r.integer<qint16>();
    b.BoltNeve = r.text(VenueWidth);
    b.KiadasDel = r.integer<qint16>();
    b.AblakMagassag = r.integer<qint16>();
    return b;
}

// The record is the one text field, so its Size equals UnitWidth.
QByteArray EgysegRekord::toBytes() const
{
    Writer w(Size);
    w.text(Egyseg, UnitWidth);
    return w.take();
}

EgysegRekord EgysegRekord::fromBytes(const char* data)
{
    SharedTexts shared;
    return fromBytes(data, shared);
}

EgysegRekord EgysegRekord::fromBytes(const char* data, SharedTexts& shared)
{
    Reader r(data, shared);
    return EgysegRekord{r.text(UnitWidth)};
}

} // namespace pultavo
