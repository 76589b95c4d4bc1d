#include "salessummary.h"

#include "access/users.h"
#include "closing/closingfiles.h"
#include "core/clock.h"
#include "core/fileops.h"
#include "core/fixedtext.h"
#include "core/numtext.h"
#include "core/records.h"

#include <QHash>

namespace pultavo::salessummary {

namespace {

constexpr int NameWidth = closingfiles::field::NameWidth;

// Padding is a blank or, in a record never written whole, a zero byte.
bool isPadding(char byte) { return byte == ' ' || byte == '\0'; }

// A closing covering more than ten days counts as one.
int countedDays(int napok) { return napok > 10 ? 1 : napok; }

// The file is read in pieces of whole records, and the reading stops at the
// product's first sale: the rest of a closing is never read.
std::optional<Sale> saleInFile(const QString& path, const ProductName& product)
{
    constexpr qint64 Piece = 128 * ZarasRekord::Size;
    for (qint64 offset = 0;; offset += Piece) {
        const FileResult<QByteArray> piece = fileOps().read(path, offset, Piece);
        if (!piece) return std::nullopt;
        const qint64 got = piece->size();
        if (got < ZarasRekord::Size) return std::nullopt;
        if (const std::optional<Sale> sale = saleIn(piece->constData(), got - got % ZarasRekord::Size, product))
            return sale;
        if (got < Piece) return std::nullopt;
    }
}

} // namespace

// The bytes stand for the name only when the name goes into code page 1250
// and back unchanged: then a record holds the name exactly when its field,
// padding aside, holds these bytes (a zero byte reading as a blank).
ProductName::ProductName(QString name) : name_(std::move(name))
{
    if (name_.size() > NameWidth) return;
    encoded_ = encodeFixed(name_, int(name_.size()));
    byBytes_ = decodeFixed(encoded_.constData(), int(encoded_.size())) == name_;
}

bool ProductName::matches(const char* record) const
{
    if (!byBytes_) return decodeFixed(record, NameWidth) == name_;
    int begin = 0, end = NameWidth;
    while (begin < end && isPadding(record[begin])) ++begin;
    while (end > begin && isPadding(record[end - 1])) --end;
    if (end - begin != encoded_.size()) return false;
    for (int k = 0; k < encoded_.size(); ++k) {
        const char want = encoded_[k], got = record[begin + k];
        if (got != want && !(want == ' ' && got == '\0')) return false;
    }
    return true;
}

std::optional<Sale> saleIn(const QByteArray& records, const ProductName& product)
{
    return saleIn(records.constData(), records.size(), product);
}

std::optional<Sale> saleIn(const char* records, qint64 size, const ProductName& product)
{
    using namespace closingfiles::field;
    for (qint64 off = 0; off + ZarasRekord::Size <= size; off += ZarasRekord::Size) {
        const char* record = records + off;
        if (!product.matches(record)) continue;
        const Currency fogyas = currencyAt(record, FogyasOffset);
        if (fogyas > Currency()) return Sale{napok(record), fogyas};
    }
    return std::nullopt;
}

void add(Sales& sales, const Sale& sale)
{
    const std::optional<Currency> sum = Currency::checkedAdd(sales.mennyiseg, sale.fogyas);
    if (!sum) return; // beyond any real quantity: left out rather than wrapped
    sales.mennyiseg = *sum;
    sales.napok += countedDays(sale.napok);
}

// With no day to spread the quantity over (closings of zero or fewer days),
// the daily average is shown as 0,00.
QStringList lines(const QString& worker, const QString& product, const Sales& sales)
{
    const bool average = sales.mennyiseg > Currency() && sales.napok > 0;
    const double napi = average ? sales.mennyiseg.toDouble() / sales.napok : 0.0;
    return {worker + u' ' + product + QStringLiteral(" eladásai"),
            QString::number(sales.napok) + QStringLiteral(" Nap alatt eladott mennyiseg= ")
                + boxForm(sales.mennyiseg) + QStringLiteral(" azaz napi ") + formatNumber(napi, Pattern::Grouped2),
            QString()};
}

QStringList termekEladas(const QString& productName)
{
    const ProductName product(productName);
    const QString year = QString::number(clock().today().year()).rightJustified(4, u'0');
    const QString folder = closingfiles::yearFolder(dataRoot(), year).value_or(QString());
    const QStringList files = closingfiles::list(dataRoot(), year);
    // Within this one summary a file is read once, however many users it belongs to.
    QHash<QString, std::optional<Sale>> read;
    auto saleOf = [&](const QString& name) -> std::optional<Sale> {
        auto it = read.constFind(name);
        if (it != read.constEnd()) return *it;
        const std::optional<Sale> sale = saleInFile(folder + u'/' + name, product);
        read.insert(name, sale);
        return sale;
    };
    QStringList out;
    for (const FelhasznaloRekord& user : users::readAll(dataRoot())) {
        const QString worker = user.Nev.trimmed();
        Sales sales;
        for (const QString& name : files)
            if (closingfiles::belongsTo(name, worker))
                if (const std::optional<Sale> sale = saleOf(name)) add(sales, *sale);
        out += lines(worker, productName, sales);
    }
    return out;
}

} // namespace pultavo::salessummary
