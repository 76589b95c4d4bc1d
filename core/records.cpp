#include "records.h"

#include "fieldbytes.h"
#include "fixedtext.h"

#include <QtEndian>
#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace pultavo {

namespace {

// Each record layout is one table of its fields in the order they lie (and
// the order the struct declares them): the encoder walks it writing each
// field, the decoder walks it reading each field straight into the record
// it makes, so the two cannot drift apart.

// How a text field is read back.
enum class TextKind {
    Trimmed, // decodeFixed
    Padded,  // decodeFixedRaw: with its padding
    Sumless, // trimmed, and left unread (empty) by a decoding for sums
};

template <typename> struct MemberOf;
template <typename Record, typename T> struct MemberOf<T Record::*> {
    using Type = T;
};

// One field of a layout: the member, and for a text its width and kind. They
// are part of the type, so that each field is read with its width and kind
// as constants, as a decoder written out by hand would.
template <auto Member, int Width = 0, TextKind Kind = TextKind::Trimmed> struct Field {
    using Type = typename MemberOf<decltype(Member)>::Type;
    static constexpr auto member = Member;
    static constexpr int width = Width;
    static constexpr TextKind kind = Kind;
};
template <auto Member> using Number = Field<Member>;
template <auto Member, int Width, TextKind Kind = TextKind::Trimmed> using Text = Field<Member, Width, Kind>;

// Appends fields one after the other, little-endian, without gaps.
class Writer {
public:
    // The size only reserves room. The length of the image comes from the fields appended, so
    // their widths must add up to the record's Size.
    explicit Writer(int size) { bytes_.reserve(size); }

    template <typename F, typename T> void put(const T& value)
    {
        if constexpr (std::is_same_v<T, QString>)
            bytes_.append(encodeFixed(value, F::width));
        else
            number(value);
    }
    QByteArray take() { return std::move(bytes_); }

private:
    template <typename T> void number(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Currency>) {
            appendNumber(bytes_, value);
        } else {
            for (const auto& each : value) number(each); // a std::array of numbers
        }
    }

    QByteArray bytes_;
};

// Which texts a decoding reads.
enum class Texts { All, ForSums };

// Reads fields in the order they lie.
template <Texts Read> class Reader {
public:
    // Text fields decoded through `shared` share the strings of equal
    // fields of the records decoded before.
    Reader(const char* data, SharedTexts& shared) : data_(data), shared_(shared) { shared_.beginRecord(); }

    template <typename F> Q_ALWAYS_INLINE typename F::Type get()
    {
        using T = typename F::Type;
        if constexpr (std::is_same_v<T, QString>)
            return text<F::width, F::kind>();
        else
            return number<T>();
    }

private:
    template <typename T> Q_ALWAYS_INLINE T number()
    {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Currency>) {
            const T value = numberAt<T>(data_ + pos_);
            pos_ += std::is_same_v<T, Currency> ? 8 : int(sizeof(T));
            return value;
        } else {
            T values{}; // a std::array of numbers
            for (auto& value : values) value = number<std::remove_cvref_t<decltype(value)>>();
            return values;
        }
    }

    template <int Width, TextKind Kind> Q_ALWAYS_INLINE QString text()
    {
        const int at = pos_;
        pos_ += Width;
        if constexpr (Read == Texts::ForSums && Kind == TextKind::Sumless) {
            ++field_;
            return QString();
        } else {
            return shared_.decode(field_++, data_ + at, Width, Kind == TextKind::Padded);
        }
    }

    const char* data_;
    SharedTexts& shared_;
    int pos_ = 0;
    int field_ = 0;
};

template <typename Record, typename... F> QByteArray encode(const Record& rec, std::tuple<F...>)
{
    Writer w(Record::Size);
    (w.put<F>(rec.*F::member), ...);
    return w.take();
}

// Each field made where it lies, in the order of the record (the elements
// of a braced list are evaluated in order), rather than cleared first and
// then set.
template <typename Record, Texts Read = Texts::All, typename... F>
Record decode(const char* data, SharedTexts& shared, std::tuple<F...>)
{
    Reader<Read> r(data, shared);
    return Record{r.template get<F>()...};
}

// A record decoded on its own, sharing nothing.
template <typename Record, typename Fields> Record decodeAlone(const char* data, Fields fields)
{
    SharedTexts shared;
    return decode<Record>(data, shared, fields);
}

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

// The layouts.

// The count of a product, from the opening stock to the value sold: a
// product record holds it after its minimum, a closing record keeps it as
// it was at the closing.
template <typename R> constexpr std::tuple countFields{
    Number<&R::NyitoKeszlet>{}, Number<&R::Vetelezes>{}, Number<&R::VetelezesDatum>{}, Number<&R::Osszesen>{},
    Number<&R::Maradvany>{},    Number<&R::Fogyas>{},    Number<&R::Egysegar>{},       Number<&R::Ertek>{},
};

using K = KeszletRekord;
constexpr auto keszletLayout =
    std::tuple_cat(std::tuple{Text<&K::Megnevezes, NameWidth>{}, Text<&K::Egyseg, UnitWidth>{}, Number<&K::Minimum>{}},
                   countFields<K>);

using V = VetelezesRekord;
constexpr std::tuple vetelezesLayout{
    Text<&V::Megnevezes, NameWidth>{},
    Text<&V::Egyseg, UnitWidth>{},
    Number<&V::Vetelezes>{},
    Number<&V::VetelezesDatum>{},
};

using Z = ZarasRekord;
constexpr auto zarasLayout = std::tuple_cat(
    std::tuple{Text<&Z::Megnevezes, NameWidth>{}, Text<&Z::Egyseg, UnitWidth, TextKind::Sumless>{}}, countFields<Z>,
    std::tuple{Number<&Z::ZarasDatum>{}, Text<&Z::Dolgozo, WorkerWidth, TextKind::Sumless>{}, Number<&Z::Napok>{}});

// PenzTetel and SzamlaTetel: the same layout with a longer description.
template <typename E> constexpr std::tuple cashEntryLayout{
    Text<&E::Datum, CashDateWidth>{},
    Number<&E::Osszeg>{},
    Text<&E::Leiras, E::LeirasWidth, TextKind::Padded>{},
};

using U = FelhasznaloRekord;
constexpr std::tuple felhasznaloLayout{Text<&U::Nev, UserNameWidth>{}, Number<&U::Jelszo>{}, Number<&U::Jogok>{}};

using B = BeallitasRekord;
constexpr std::tuple beallitasLayout{
    Number<&B::FoAblakHatter>{},
    Number<&B::ArulistaSzin>{},
    Number<&B::ZarasokAblakSzin>{},
    Number<&B::MinFigyel>{},
    Number<&B::PrintNum>{},
    Number<&B::AlapNyomtato>{},
    Text<&B::BetuTipusSzoveg, FontWidth>{},
    Text<&B::BetuTipusSzam, FontWidth>{},
    Number<&B::ArJel>{},
    Number<&B::Kave>{},
    Text<&B::BoltNeve, VenueWidth>{},
    Number<&B::KiadasDel>{},
    Number<&B::AblakMagassag>{},
};

constexpr std::tuple egysegLayout{Text<&EgysegRekord::Egyseg, UnitWidth>{}};

} // namespace

QByteArray KeszletRekord::toBytes() const { return encode(*this, keszletLayout); }
KeszletRekord KeszletRekord::fromBytes(const char* data) { return decodeAlone<KeszletRekord>(data, keszletLayout); }
KeszletRekord KeszletRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<KeszletRekord>(data, shared, keszletLayout);
}

QByteArray VetelezesRekord::toBytes() const { return encode(*this, vetelezesLayout); }
VetelezesRekord VetelezesRekord::fromBytes(const char* data)
{
    return decodeAlone<VetelezesRekord>(data, vetelezesLayout);
}
VetelezesRekord VetelezesRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<VetelezesRekord>(data, shared, vetelezesLayout);
}

QByteArray ZarasRekord::toBytes() const { return encode(*this, zarasLayout); }
ZarasRekord ZarasRekord::fromBytes(const char* data) { return decodeAlone<ZarasRekord>(data, zarasLayout); }
ZarasRekord ZarasRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<ZarasRekord>(data, shared, zarasLayout);
}

QByteArray PenzTetel::toBytes() const { return encode(*this, cashEntryLayout<PenzTetel>); }
PenzTetel PenzTetel::fromBytes(const char* data) { return decodeAlone<PenzTetel>(data, cashEntryLayout<PenzTetel>); }
PenzTetel PenzTetel::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<PenzTetel>(data, shared, cashEntryLayout<PenzTetel>);
}

QByteArray SzamlaTetel::toBytes() const { return encode(*this, cashEntryLayout<SzamlaTetel>); }
SzamlaTetel SzamlaTetel::fromBytes(const char* data)
{
    return decodeAlone<SzamlaTetel>(data, cashEntryLayout<SzamlaTetel>);
}
SzamlaTetel SzamlaTetel::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<SzamlaTetel>(data, shared, cashEntryLayout<SzamlaTetel>);
}

QByteArray FelhasznaloRekord::toBytes() const { return encode(*this, felhasznaloLayout); }
FelhasznaloRekord FelhasznaloRekord::fromBytes(const char* data)
{
    return decodeAlone<FelhasznaloRekord>(data, felhasznaloLayout);
}
FelhasznaloRekord FelhasznaloRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<FelhasznaloRekord>(data, shared, felhasznaloLayout);
}

QByteArray BeallitasRekord::toBytes() const { return encode(*this, beallitasLayout); }
BeallitasRekord BeallitasRekord::fromBytes(const char* data)
{
    return decodeAlone<BeallitasRekord>(data, beallitasLayout);
}
BeallitasRekord BeallitasRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<BeallitasRekord>(data, shared, beallitasLayout);
}

QByteArray EgysegRekord::toBytes() const { return encode(*this, egysegLayout); }
EgysegRekord EgysegRekord::fromBytes(const char* data) { return decodeAlone<EgysegRekord>(data, egysegLayout); }
EgysegRekord EgysegRekord::fromBytes(const char* data, SharedTexts& shared)
{
    return decode<EgysegRekord>(data, shared, egysegLayout);
}

ZarasRekord ZarasRekord::fromBytesForSums(const char* data, SharedTexts& shared)
{
    return decode<ZarasRekord, Texts::ForSums>(data, shared, zarasLayout);
}

ZarasRekord::Consumption ZarasRekord::consumptionOf(const char* data)
{
    // Fogyas follows the name, the unit and five numbers of eight bytes;
    // Napok closes the record.
    constexpr int fogyasAt = NameWidth + UnitWidth + 5 * 8;
    constexpr int napokAt = Size - 2;
    return {numberAt<Currency>(data + fogyasAt), numberAt<qint16>(data + napokAt)};
}

std::int32_t cashAmountOf(const char* data) { return numberAt<qint32>(data + CashDateWidth); }

} // namespace pultavo
