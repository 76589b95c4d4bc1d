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

namespace pultavo::parlevels {

namespace {

constexpr int NameWidth = 30;
const QString FileName = QString::fromLatin1(files::Rendszint);

TypedRecordFile<Level> file(const DataRoot& root) { return TypedRecordFile<Level>(path(root)); }

void appendCurrency(QByteArray& out, Currency value)
{
    char buf[sizeof(qint64)];
    qToLittleEndian<qint64>(value.raw(), buf);
    out.append(buf, sizeof buf);
}

Currency currencyAt(const char* data) { return Currency::fromRaw(qFromLittleEndian<qint64>(data)); }

Outcome refuse(const QString& text, Field field)
{
    showError(text);
    return Outcome{false, field};
}

} // namespace

QByteArray Level::toBytes() const
{
    QByteArray out = encodeFixed(name, NameWidth);
    appendCurrency(out, par);
    appendCurrency(out, pack);
    return out;
}

Level Level::fromBytes(const char* data)
{
    return Level{decodeFixed(data, NameWidth), currencyAt(data + NameWidth), currencyAt(data + NameWidth + 8)};
}

QString path(const DataRoot& root) { return root.inWorkingDir(FileName); }

FileResult<QList<Level>> readAll(const DataRoot& root) { return readOptionalFile<Level>(path(root)); }

QByteArray image(const QList<Level>& levels) { return TypedRecordFile<Level>::image(levels); }

FileStatus replaceAll(const DataRoot& root, const QList<Level>& levels) { return file(root).replaceAll(levels); }

std::optional<Level> levelOf(const QList<Level>& levels, const QString& name)
{
    for (const Level& l : levels)
        if (l.name == name) return l;
    return std::nullopt;
}

std::optional<QList<ProductLevel>> productLevels()
{
    const FileResult<QList<Level>> levels = readAll(dataRoot());
    const FileResult<QList<KeszletRekord>> products = productfile::readAllExact(dataRoot());
    if (!levels || !products) {
        showError(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName));
        return std::nullopt;
    }
    QList<ProductLevel> out;
    out.reserve(products->size());
    for (qsizetype i = 0; i < products->size(); ++i) {
        const KeszletRekord& p = products->at(i);
        const QString name = p.Megnevezes.trimmed();
        out.append(ProductLevel{int(i + 1), name, p.Egyseg.trimmed(), ordersheet::currentStock(p), p.Minimum,
                                levelOf(*levels, name)});
    }
    return out;
}

Outcome store(const Request& request)
{
    const QString name = request.name.trimmed();
    if (name.isEmpty()) return refuse(QStringLiteral("Nincs kijelölt termék!"), Field::None);
    const TypedNumber par = readTypedNumber(request.par);
    const TypedNumber pack = readTypedNumber(request.pack);
    if (par.refused() || (par.isNumber() && par.value.raw() < 0))
        return refuse(QStringLiteral("A rendelési szint nem lehet negatív, és számnak kell lennie!"), Field::Par);
    if (pack.refused() || (pack.isNumber() && pack.value.raw() < 0))
        return refuse(QStringLiteral("A kiszerelés nem lehet negatív, és számnak kell lennie!"), Field::Pack);
    if (par.isEmpty() && pack.isNumber() && !pack.value.isZero())
        return refuse(QStringLiteral("Kiszerelés csak rendelési szinttel együtt adható meg!"), Field::Par);
    FileResult<QList<Level>> levels = readAll(dataRoot());
    if (!levels)
        return refuse(QStringLiteral("A rendelési szintek (%1) nem olvashatók!").arg(FileName), Field::None);
    QList<Level> changed = *levels;
    changed.removeIf([&](const Level& l) { return l.name == name; });
    if (!par.isEmpty()) {
        // The product keeps its place in the file when it had one.
        const Level level{name, par.value, pack.value};
        qsizetype at = 0;
        while (at < levels->size() && levels->at(at).name != name) ++at;
        changed.insert(std::min(at, changed.size()), level);
    }
    if (changed == *levels) return Outcome{true, Field::None};
    if (!replaceAll(dataRoot(), changed))
        return refuse(QStringLiteral("A rendelési szint mentése nem sikerült!") + Crlf
                          + QStringLiteral("A rendelési szintek változatlanok maradtak."),
                      Field::None);
    return Outcome{true, Field::None};
}

} // namespace pultavo::parlevels
