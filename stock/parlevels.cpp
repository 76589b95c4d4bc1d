/*
 * Keeps the par levels as a list that is read and replaced whole, with nothing cached between
 * calls. For the window, products are joined to their levels and bottle weights by trimmed name. A
 * save checks both boxes first, then reads the list, changes a copy and writes it back only if
 * something differs.
 */
#include "parlevels.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "core/paths.h"
#include "core/productfile.h"
#include "stock/ordersheet.h"
#include "core/recordfile.h"
#include "stock/namedpair.h"
#include "stock/optionalfile.h"

namespace pultavo::stock {

namespace {

const QString FileName = QString::fromLatin1(RendszintDat);

TypedRecordFile<ParLevel> file(const DataRoot& root) { return TypedRecordFile<ParLevel>(parLevelFilePath(root)); }

// The field is None when no box is at fault, as with a file that cannot be read.
ParLevelOutcome refuse(const QString& text, ParLevelField field)
{
    showError(text);
    return ParLevelOutcome{false, field};
}

} // namespace

// Par goes first and pack second; fromBytes relies on this order, and changing it would swap the
// two in files already stored.
QByteArray ParLevel::toBytes() const { return encodeNamedPair({name, par, pack}); }

ParLevel ParLevel::fromBytes(const char* data)
{
    const NamedPair pair = decodeNamedPair(data);
    return ParLevel{pair.name, pair.first, pair.second};
}

QString parLevelFilePath(const DataRoot& root) { return root.inWorkingDir(FileName); }

FileResult<QList<ParLevel>> readParLevels(const DataRoot& root) { return readOptionalFile<ParLevel>(parLevelFilePath(root)); }

QByteArray parLevelFileImage(const QList<ParLevel>& levels) { return TypedRecordFile<ParLevel>::image(levels); }

FileStatus replaceParLevels(const DataRoot& root, const QList<ParLevel>& levels) { return file(root).replaceAll(levels); }

std::optional<ParLevel> parLevelOf(const QList<ParLevel>& levels, const QString& name)
{
    return recordNamed(levels, name);
}

std::optional<QList<ProductLevel>> productLevels()
{
    const FileResult<QList<ParLevel>> levels = readParLevels(dataRoot());
    const FileResult<QList<KeszletRekord>> products = readProductsExact(dataRoot());
    if (!levels || !products) {
        showError(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName));
        return std::nullopt;
    }
    const FileResult<QList<BottleWeight>> weights = readBottleWeights(dataRoot());
    if (!weights) {
        showError(QStringLiteral("A palacksúlyok (%1) nem olvashatók!").arg(QString::fromLatin1(PalackSulyDat)));
        return std::nullopt;
    }
    QList<ProductLevel> out;
    out.reserve(products->size());
    for (qsizetype i = 0; i < products->size(); ++i) {
        const KeszletRekord& p = products->at(i);
        // Levels are matched by exact, case-sensitive comparison, so the padding must be trimmed
        // off first.
        const QString name = p.Megnevezes.trimmed();
        out.append(ProductLevel{int(i + 1), name, p.Egyseg.trimmed(), currentStock(p), p.Minimum,
                                parLevelOf(*levels, name), bottleWeightOf(*weights, name)});
    }
    return out;
}

ParLevelOutcome storeParLevel(const ParLevelRequest& request)
{
    const QString name = request.name.trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("Nincs kijelölt termék!"), ParLevelField::None);
    const TypedNumber par = readTypedNumber(request.par);
    const TypedNumber pack = readTypedNumber(request.pack);
    // Zero passes, as only values below it are refused. Par is tested before pack, so when both
    // are wrong the focus goes to par.
    if (par.refused() || (par.isNumber() && par.value.raw() < 0))
        return refuse(QStringLiteral("A rendelési szint nem lehet negatív, és számnak kell lennie!"), ParLevelField::Par);
    if (pack.refused() || (pack.isNumber() && pack.value.raw() < 0))
        return refuse(QStringLiteral("A kiszerelés nem lehet negatív, és számnak kell lennie!"), ParLevelField::Pack);
    // With par empty, a pack of 24 is refused, but a pack of 0 goes through and the level is
    // removed.
    if (par.isEmpty() && pack.isNumber() && !pack.value.isZero())
        return refuse(QStringLiteral("Kiszerelés csak rendelési szinttel együtt adható meg!"), ParLevelField::Par);
    FileResult<QList<ParLevel>> levels = readParLevels(dataRoot());
    // The file is rewritten from this list, so going on after a failed read would lose the other
    // products' levels.
    if (!levels)
        return refuse(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName), ParLevelField::None);
    const QList<ParLevel> changed = withRecordNamed(
        *levels, name, par.isEmpty() ? std::nullopt : std::optional<ParLevel>(ParLevel{name, par.value, pack.value}));
    // A replaced record keeps its place, so storing the same numbers again gives an equal list and
    // no write. Clearing a product that has no level also ends here.
    if (changed == *levels) return ParLevelOutcome{true, ParLevelField::None};
    if (!replaceParLevels(dataRoot(), changed))
        return refuse(QStringLiteral("A rendelési szint mentése nem sikerült!") + Crlf
                          + QStringLiteral("A rendelési szintek változatlanok maradtak."),
                      ParLevelField::None);
    return ParLevelOutcome{true, ParLevelField::None};
}

} // namespace pultavo::stock
