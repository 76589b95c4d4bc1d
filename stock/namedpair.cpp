/*
 * Packs a name and two amounts into one record and unpacks them by the same layout.
 */
#include "namedpair.h"

#include "core/fieldbytes.h"
#include "core/fixedtext.h"


namespace pultavo::stock {

namespace {

constexpr int NameWidth = 30;

} // namespace

QByteArray encodeNamedPair(const NamedPair& pair)
{
    QByteArray out = encodeFixed(pair.name, NameWidth);
    appendNumber(out, pair.first);
    appendNumber(out, pair.second);
    return out;
}

NamedPair decodeNamedPair(const char* data)
{
    // The amounts start at bytes 30 and 38; no length is checked here.
    return NamedPair{decodeFixed(data, NameWidth), numberAt<Currency>(data + NameWidth), numberAt<Currency>(data + NameWidth + 8)};
}

} // namespace pultavo::stock
