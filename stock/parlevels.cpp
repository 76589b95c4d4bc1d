/*
 * Keeps the par levels as fixed-size records and changes them only as a whole list.
 * storeParLevel() reads the complete list, edits a copy in memory and hands it to
 * replaceParLevels(), so a failed read has to end the save before the write, or the other products
 * would lose their levels. Products and levels are joined by name alone, which is why names are
 * trimmed before parLevelOf() compares them. A refusal shows its message and returns the box to
 * focus.
 */
#include "parlevels.h"

#include "core/dialogs.h"
#include "core/fixedtext.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "stock/ordersheet.h"
#include "core/recordfile.h"
#include "stock/optionalfile.h"

#include <QtEndian>

namespace pultavo::stock {

namespace {

constexpr int NameWidth = 30;
const QString FileName = QString::fromLatin1(RendszintDat);

TypedRecordFile<ParLevel> file(const DataRoot& root) { return TypedRecordFile<ParLevel>(parLevelFilePath(root)); }

void appendCurrency(QByteArray& out, Currency value)
{
    // The byte order is fixed here and in currencyAt(), so the file reads the same on every
    // machine.
    char buf[sizeof(qint64)];
    qToLittleEndian<qint64>(value.raw(), buf);
    out.append(buf, sizeof buf);
}

Currency currencyAt(const char* data) { return Currency::fromRaw(qFromLittleEndian<qint64>(data)); }

ParLevelOutcome refuse(const QString& text, ParLevelField field)
{
    showError(text);
    return ParLevelOutcome{false, field};
}

} // namespace

QByteArray ParLevel::toBytes() const
{
    // The order and widths must match fromBytes() and add up to Size: 30 + 8 + 8 = 46.
    QByteArray out = encodeFixed(name, NameWidth);
    appendCurrency(out, par);
    appendCurrency(out, pack);
    return out;
}

ParLevel ParLevel::fromBytes(const char* data)
{
    return ParLevel{decodeFixed(data, NameWidth), currencyAt(data + NameWidth), currencyAt(data + NameWidth + 8)};
}

QString parLevelFilePath(const DataRoot& root) { return root.inWorkingDir(FileName); }

FileResult<QList<ParLevel>> readParLevels(const DataRoot& root) { return readOptionalFile<ParLevel>(parLevelFilePath(root)); }

QByteArray parLevelFileImage(const QList<ParLevel>& levels) { return TypedRecordFile<ParLevel>::image(levels); }

FileStatus replaceParLevels(const DataRoot& root, const QList<ParLevel>& levels) { return file(root).replaceAll(levels); }

std::optional<ParLevel> parLevelOf(const QList<ParLevel>& levels, const QString& name)
{
    // The comparison is exact, case included, and the first match wins when a name occurs twice.
    for (const ParLevel& l : levels)
        if (l.name == name) return l;
    return std::nullopt;
}

std::optional<QList<ProductLevel>> productLevels()
{
    const FileResult<QList<ParLevel>> levels = readParLevels(dataRoot());
    const FileResult<QList<KeszletRekord>> products = readProductsExact(dataRoot());
    if (!levels || !products) {
        showError(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName));
        return std::nullopt;
    }
    QList<ProductLevel> out;
    out.reserve(products->size());
    for (qsizetype i = 0; i < products->size(); ++i) {
        const KeszletRekord& p = products->at(i);
        const QString name = p.Megnevezes.trimmed();
        out.append(ProductLevel{int(i + 1), name, p.Egyseg.trimmed(), currentStock(p), p.Minimum,
                                parLevelOf(*levels, name)});
    }
    return out;
}

ParLevelOutcome storeParLevel(const ParLevelRequest& request)
{
    const QString name = request.name.trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("Nincs kijelölt termék!"), ParLevelField::None);
    const TypedNumber par = readTypedNumber(request.par);
    const TypedNumber pack = readTypedNumber(request.pack);
    if (par.refused() || (par.isNumber() && par.value.raw() < 0))
        return refuse(QStringLiteral("A rendelési szint nem lehet negatív, és számnak kell lennie!"), ParLevelField::Par);
    if (pack.refused() || (pack.isNumber() && pack.value.raw() < 0))
        return refuse(QStringLiteral("A kiszerelés nem lehet negatív, és számnak kell lennie!"), ParLevelField::Pack);
    // An empty level with a pack of 0 passes and removes the level like two empty boxes.
    if (par.isEmpty() && pack.isNumber() && !pack.value.isZero())
        return refuse(QStringLiteral("Kiszerelés csak rendelési szinttel együtt adható meg!"), ParLevelField::Par);
    FileResult<QList<ParLevel>> levels = readParLevels(dataRoot());
    if (!levels)
        return refuse(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName), ParLevelField::None);
    QList<ParLevel> changed = *levels;
    // Takes out every entry of this name, so duplicates shrink to one when the level is put back
    // below.
    changed.removeIf([&](const ParLevel& l) { return l.name == name; });
    // A typed 0 is not empty: it is stored as a level of 0 and then replaces the minimum as the
    // target in orderLineOf().
    if (!par.isEmpty()) {
        // The product keeps its place in the file when it had one.
        const ParLevel level{name, par.value, pack.value};
        // The place is looked up in the untouched list: a name first found at index 1 goes back to
        // index 1, while a new name runs to the end and is appended.
        qsizetype at = 0;
        while (at < levels->size() && levels->at(at).name != name) ++at;
        changed.insert(std::min(at, changed.size()), level);
    }
    // An unchanged list counts as stored without a write, so clearing a level that never existed
    // does not create the file.
    if (changed == *levels) return ParLevelOutcome{true, ParLevelField::None};
    if (!replaceParLevels(dataRoot(), changed))
        return refuse(QStringLiteral("A rendelési szint mentése nem sikerült!") + Crlf
                          + QStringLiteral("A rendelési szintek változatlanok maradtak."),
                      ParLevelField::None);
    return ParLevelOutcome{true, ParLevelField::None};
}

} // namespace pultavo::stock
