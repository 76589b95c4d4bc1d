#pragma once
// A closing as the chain knows it: the venue's year folder and the file's
// name there. The central store keys a venue's closings by the same pair.

#include <QHash>
#include <QString>

namespace pultavo::chain {

struct ClosingKey {
    int year = 0;
    QString fileName;
    bool operator==(const ClosingKey&) const = default;
};

inline size_t qHash(const ClosingKey& key, size_t seed = 0) { return qHashMulti(seed, key.year, key.fileName); }

} // namespace pultavo::chain
