#pragma once
// Small helpers of the record-file tests: recognisable records and a look at
// a file's bytes and permissions.

#include "core/records.h"
#include "support/builders.h"
#include "support/testenv.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace pultavo::test {

// A product told apart by its name; its numbers follow from the name too, so
// a record shifted or mixed up with another would not compare equal.
inline KeszletRekord product(const QString& name)
{
    int price = 7;
    for (QChar c : name) price = (price * 31 + c.unicode()) % 100000;
    KeszletRekord r = ProductBuilder(name).unitPrice(price).opening(price / double(Currency::Scale)).remaining(
        -price / double(Currency::Scale));
    r.VetelezesDatum = 46000.5 + price;
    return r;
}

inline QByteArray productImage(const QStringList& names)
{
    QByteArray out;
    for (const QString& n : names) out.append(product(n).toBytes());
    return out;
}

inline FelhasznaloRekord user(const QString& name, std::int32_t password, std::int16_t right0 = 0)
{
    FelhasznaloRekord u;
    u.Nev = name;
    u.Jelszo = password;
    u.Jogok = {right0, 1, 0, 1, 0, 1, 0};
    return u;
}

// The names of the products of a file, in order.
inline QStringList namesIn(const QByteArray& image)
{
    QStringList names;
    for (qsizetype off = 0; off + KeszletRekord::Size <= image.size(); off += KeszletRekord::Size)
        names.append(KeszletRekord::fromBytes(image.constData() + off).Megnevezes);
    return names;
}

// The permission bits of a file, -1 when it is missing.
inline int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

} // namespace pultavo::test
