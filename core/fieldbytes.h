#pragma once
// The numbers of a record as the files hold them: little-endian, without
// gaps; a Currency as its raw 8-byte value (× 10 000), a date or other
// double as its 8 bytes. One place for every record layout and side file.

#include "currency.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <type_traits>

namespace pultavo {

template <typename T> void appendNumber(QByteArray& out, const T& value)
{
    if constexpr (std::is_same_v<T, Currency>) {
        appendNumber(out, value.raw());
    } else if constexpr (std::is_same_v<T, double>) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        appendNumber(out, bits);
    } else {
        static_assert(std::is_integral_v<T>);
        char buf[sizeof(T)];
        qToLittleEndian(value, buf);
        out.append(buf, sizeof(T));
    }
}

// The number of type T that starts at `data`.
template <typename T> Q_ALWAYS_INLINE T numberAt(const char* data)
{
    if constexpr (std::is_same_v<T, Currency>) {
        return Currency::fromRaw(numberAt<qint64>(data));
    } else if constexpr (std::is_same_v<T, double>) {
        const quint64 bits = numberAt<quint64>(data);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        static_assert(std::is_integral_v<T>);
        return qFromLittleEndian<T>(data);
    }
}

} // namespace pultavo
