#pragma once
// The side files that give a product, by its name, two numbers: the name as
// fixed text of 30 characters (as keszlet.dat stores it), then two Currency
// values (8 bytes each, little-endian, × 10 000): 46 bytes a record, no
// header. The par levels and the bottle weights are both kept so.

#include "core/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

namespace pultavo::stock {

struct NamedPair {
    static constexpr int Size = 46;
    QString name; // trimmed
    Currency first;
    Currency second;
};
QByteArray encodeNamedPair(const NamedPair& pair);
NamedPair decodeNamedPair(const char* data);

// The record of a name.
template <typename T>
std::optional<T> recordNamed(const QList<T>& records, const QString& name)
{
    const auto it = std::find_if(records.cbegin(), records.cend(), [&](const T& r) { return r.name == name; });
    if (it == records.cend()) return std::nullopt;
    return *it;
}

// The records with the name's record replaced by `record`, or removed when
// there is none; a name that had a record keeps its place in the file.
template <typename T>
QList<T> withRecordNamed(const QList<T>& records, const QString& name, const std::optional<T>& record)
{
    QList<T> changed = records;
    changed.removeIf([&](const T& r) { return r.name == name; });
    if (record) {
        qsizetype at = 0;
        while (at < records.size() && records.at(at).name != name) ++at;
        changed.insert(std::min(at, changed.size()), *record);
    }
    return changed;
}

// A product renamed `from` → `to` takes its record along; its own record wins
// over one the new name had. Without `to` (deleted) its record goes.
template <typename T>
void followName(QList<T>& records, const QString& from, const std::optional<QString>& to)
{
    if (!to) {
        records.removeIf([&](const T& r) { return r.name == from; });
        return;
    }
    if (!recordNamed(records, from)) return;
    records.removeIf([&](const T& r) { return r.name == *to; });
    for (T& r : records)
        if (r.name == from) r.name = *to;
}

} // namespace pultavo::stock
