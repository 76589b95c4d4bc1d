/*
 * Converts a remainder typed as a weight into bottles, and keeps the file of full and empty bottle
 * weights this needs. remainderFromWeight drives the first path: readWeighedCount splits the text,
 * the product's record is looked up, weighedRemainder checks the ranges and openPart divides; a
 * fault goes back as text for the caller to show. storeBottleWeight drives the second: it
 * validates both boxes, changes the list in memory and rewrites the file if something differs,
 * showing its own messages. No list is kept between calls, so both paths read the file afresh.
 */
#include "bottleweights.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/recordfile.h"
#include "stock/entry.h"
#include "stock/namedpair.h"
#include "stock/optionalfile.h"
#include "stock/sidefiles.h"

namespace pultavo::stock {

namespace {

const QString FileName = QString::fromLatin1(PalackSulyDat);

// The part of the open bottle's contents left, as a Currency fraction;
// wide arithmetic so that no weight a file may hold overflows on the way.
Currency openPart(Currency grams, Currency full, Currency empty)
{
    // Both differences carry the same Currency scale, which cancels in the division, so one
    // multiplication by Scale makes the quotient a raw Currency. For 812 g in a bottle of 1200 g
    // full and 450 g empty that is 362 / 750 = 0.4827.
    const __int128 num = __int128(grams.raw() - empty.raw()) * Currency::Scale;
    const __int128 den = __int128(full.raw() - empty.raw());
    // Adding den to the doubled numerator rounds halves up. This needs a numerator that is not
    // negative and a denominator above 0; weighedRemainder checks both before it calls.
    return Currency::fromRaw(std::int64_t((2 * num + den) / (2 * den)));
}

// An empty text gives nothing, just like one that is no number, so a missing part of a weighed
// count is not taken as 0.
std::optional<Currency> typedValue(const QString& text)
{
    const TypedNumber n = readTypedNumber(text);
    if (!n.isNumber()) return std::nullopt;
    return n.value;
}

// The message is shown here, so a caller must not report it again; the field tells which box was
// refused.
BottleWeightOutcome refuse(const QString& text, BottleWeightField field)
{
    showError(text);
    return BottleWeightOutcome{false, field};
}

} // namespace

// The order name, full, empty is the record's layout and must match fromBytes; changing one side
// alone would exchange the two weights of records already stored.
QByteArray BottleWeight::toBytes() const { return encodeNamedPair({name, full, empty}); }

BottleWeight BottleWeight::fromBytes(const char* data)
{
    const NamedPair pair = decodeNamedPair(data);
    return BottleWeight{pair.name, pair.first, pair.second};
}

QString bottleWeightFilePath(const DataRoot& root) { return root.inWorkingDir(FileName); }

FileResult<QList<BottleWeight>> readBottleWeights(const DataRoot& root)
{
    return readOptionalFile<BottleWeight>(bottleWeightFilePath(root));
}

QByteArray bottleWeightFileImage(const QList<BottleWeight>& weights)
{
    return TypedRecordFile<BottleWeight>::image(weights);
}

FileStatus replaceBottleWeights(const DataRoot& root, const QList<BottleWeight>& weights)
{
    return TypedRecordFile<BottleWeight>(bottleWeightFilePath(root)).replaceAll(weights);
}

std::optional<BottleWeight> bottleWeightOf(const QList<BottleWeight>& weights, const QString& name)
{
    return recordNamed(weights, name);
}

std::optional<WeighedCount> readWeighedCount(const QString& text)
{
    QString t = text.trimmed();
    std::int64_t gramsPerUnit = 1;
    // "kg" has to be tested before "g": "0,812 kg" ends in "g" too and would be cut to "0,812 k",
    // which is no number.
    if (t.endsWith(QStringLiteral("kg"), Qt::CaseInsensitive)) {
        gramsPerUnit = 1000;
        t.chop(2);
    } else if (t.endsWith(u'g', Qt::CaseInsensitive)) {
        t.chop(1);
    } else {
        return std::nullopt;
    }
    const QStringList parts = t.split(u'+');
    // One part is the reading alone, with 0 whole bottles. "+ 812 g" gives two parts, but the
    // empty first one makes the text no weighed count.
    if (parts.size() > 2) return std::nullopt;
    const std::optional<Currency> whole =
        parts.size() == 2 ? typedValue(parts.front()) : std::optional<Currency>(Currency());
    const std::optional<Currency> reading = typedValue(parts.back());
    if (!whole || !reading) return std::nullopt;
    // 0,812 kg becomes 812 g here. A result outside the Currency range gives nothing, so the
    // caller treats the text as not typed by weight.
    const std::optional<Currency> grams = Currency::checkedMul(*reading, *Currency::fromUnits(gramsPerUnit));
    if (!grams) return std::nullopt;
    return WeighedCount{*whole, *grams};
}

Weighed weighedRemainder(const WeighedCount& count, const std::optional<BottleWeight>& weight)
{
    // This check comes first because the later ones dereference weight, and openPart divides by
    // full less empty.
    if (!weight || weight->full <= weight->empty) return {{}, WeighFault::NoWeights};
    if (count.whole.raw() < 0 || count.whole.raw() % Currency::Scale != 0) return {{}, WeighFault::NotWhole};
    // Both limits are inclusive: an open bottle at the full weight counts as 1, one at the empty
    // weight as 0.
    if (count.grams > weight->full) return {{}, WeighFault::AboveFull};
    if (count.grams < weight->empty) return {{}, WeighFault::BelowEmpty};
    const std::optional<Currency> sum =
        Currency::checkedAdd(count.whole, openPart(count.grams, weight->full, weight->empty));
    if (!sum) return {{}, WeighFault::TooLarge};
    return {*sum, WeighFault::None};
}

// Pass the same weight that produced the fault: the AboveFull and BelowEmpty texts dereference it
// without a check.
QString weighFaultText(WeighFault fault, const WeighedCount& count, const std::optional<BottleWeight>& weight)
{
    switch (fault) {
    case WeighFault::None: break;
    case WeighFault::NoWeights:
        return QStringLiteral("Ennél a terméknél nincs megadva a teli és az üres palack súlya, "
                              "így a maradvány nem adható meg grammban!");
    case WeighFault::NotWhole: return QStringLiteral("A teli palackok száma csak nem negatív egész szám lehet!");
    case WeighFault::AboveFull:
        return QStringLiteral("A nyitott palack (%1 g) nehezebb a teli palacknál (%2 g)!")
            .arg(boxForm(count.grams), boxForm(weight->full));
    case WeighFault::BelowEmpty:
        return QStringLiteral("A nyitott palack (%1 g) könnyebb az üres palacknál (%2 g)!")
            .arg(boxForm(count.grams), boxForm(weight->empty));
    case WeighFault::TooLarge: return refusalText({EntryBox::Maradvany, EntryFault::TooLarge});
    }
    return {};
}

RemainderText remainderFromWeight(const DataRoot& root, const QString& megnevezes, const QString& maradvany)
{
    const std::optional<WeighedCount> count = readWeighedCount(maradvany);
    // Leaving before the file is read means that an unreadable weights file cannot hold up a
    // remainder typed as a plain number.
    if (!count) return {maradvany, std::nullopt};
    const FileResult<QList<BottleWeight>> weights = readBottleWeights(root);
    if (!weights) return {maradvany, QStringLiteral("A palacksúlyok (%1) nem olvashatók!").arg(FileName)};
    const std::optional<BottleWeight> weight = bottleWeightOf(*weights, storedName(megnevezes));
    const Weighed weighed = weighedRemainder(*count, weight);
    if (weighed.fault != WeighFault::None) return {maradvany, weighFaultText(weighed.fault, *count, weight)};
    return {boxForm(weighed.remainder), std::nullopt};
}

BottleWeightOutcome storeBottleWeight(const DataRoot& root, const BottleWeightRequest& request)
{
    const QString name = request.name.trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("Nincs kijelölt termék!"), BottleWeightField::None);
    const TypedNumber full = readTypedNumber(request.full);
    const TypedNumber empty = readTypedNumber(request.empty);
    const QString notAWeight = QStringLiteral("A palack súlya nem lehet negatív, és számnak kell lennie!");
    if (full.refused() || full.value.raw() < 0) return refuse(notAWeight, BottleWeightField::Full);
    if (empty.refused() || empty.value.raw() < 0) return refuse(notAWeight, BottleWeightField::Empty);
    // The focus goes to the box left empty, since that is the one still to be filled in.
    if (full.isEmpty() != empty.isEmpty())
        return refuse(QStringLiteral("A teli és az üres palack súlyát együtt kell megadni!"),
                      full.isEmpty() ? BottleWeightField::Full : BottleWeightField::Empty);
    // Two empty boxes skip this test, as they ask for the record's removal. After the check above,
    // a number in full means there is one in empty too.
    if (full.isNumber() && full.value <= empty.value)
        return refuse(QStringLiteral("A teli palacknak nehezebbnek kell lennie az üresnél!"), BottleWeightField::Full);
    const FileResult<QList<BottleWeight>> weights = readBottleWeights(root);
    if (!weights)
        return refuse(QStringLiteral("A palacksúlyok (%1) nem olvashatók!").arg(FileName), BottleWeightField::None);
    const QList<BottleWeight> changed = withRecordNamed(
        *weights, name,
        full.isEmpty() ? std::nullopt : std::optional<BottleWeight>(BottleWeight{name, full.value, empty.value}));
    // An unchanged list counts as stored without a write, for example when the weights of a
    // product that has none are cleared.
    if (changed == *weights) return BottleWeightOutcome{true, BottleWeightField::None};
    if (!replaceBottleWeights(root, changed))
        return refuse(QStringLiteral("A palacksúlyok mentése nem sikerült!") + Crlf
                          + QStringLiteral("A palacksúlyok változatlanok maradtak."),
                      BottleWeightField::None);
    return BottleWeightOutcome{true, BottleWeightField::None};
}

} // namespace pultavo::stock
