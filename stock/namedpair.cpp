#include "namedpair.h"

#include "core/fixedtext.h"

#include <QtEndian>

namespace pultavo::stock {

namespace {

constexpr int NameWidth = 30;

void appendCurrency(QByteArray& out, Currency value)
{
    char buf[sizeof(qint64)];
    qToLittleEndian<qint64>(value.raw(), buf);
    out.append(buf, sizeof buf);
}

Currency currencyAt(const char* data) { return Currency::fromRaw(qFromLittleEndian<qint64>(data)); }

} // namespace

QByteArray encodeNamedPair(const NamedPair& pair)
{
    QByteArray out = encodeFixed(pair.name, NameWidth);
    appendCurrency(out, pair.first);
    appendCurrency(out, pair.second);
    return out;
}

NamedPair decodeNamedPair(const char* data)
{
    return NamedPair{decodeFixed(data, NameWidth), currencyAt(data + NameWidth), currencyAt(data + NameWidth + 8)};
}

} // namespace pultavo::stock
