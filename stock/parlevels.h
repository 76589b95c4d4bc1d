#pragma once
// Par levels beside the products: rendszint.dat in the working folder holds,
// for a product by its name, the stock wanted after a delivery (the par
// level) and the pack it is bought in (24 bottles in a crate). Beside the
// product's minimum, which stays in keszlet.dat; renaming or deleting a
// product carries the change into this file (stock/sidefiles.h).
//
// rendszint.dat: records of 46 bytes, no header: the product's name as fixed
// text of 30 characters (as keszlet.dat stores it), the par level and the
// pack size, each a Currency (8 bytes, little-endian, × 10 000). A pack size
// of 0 means the product is ordered in any amount.

#include "core/currency.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::parlevels {

struct Level {
    static constexpr int Size = 46;
    QString name; // 30, trimmed
    Currency par;
    Currency pack;
    QByteArray toBytes() const;
    static Level fromBytes(const char* data);
    friend bool operator==(const Level&, const Level&) = default;
};

QString path(const DataRoot& root);
// A failure when the file is there and cannot be read.
FileResult<QList<Level>> readAll(const DataRoot& root);
QByteArray image(const QList<Level>& levels);
FileStatus replaceAll(const DataRoot& root, const QList<Level>& levels);

// The level of a product.
std::optional<Level> levelOf(const QList<Level>& levels, const QString& name);

// The products with their levels, in sheet order, for the par-level window.
struct ProductLevel {
    int recNo = 0;
    QString name; // trimmed
    QString unit; // trimmed
    Currency stock;   // the stock now (ordersheet::currentStock)
    Currency minimum;
    std::optional<Level> level;
};
// Nothing when keszlet.dat or rendszint.dat cannot be read (the user is told).
std::optional<QList<ProductLevel>> productLevels();

// The boxes of the par-level window for one product.
struct Request {
    QString name; // the product's name
    QString par;  // empty: the product has no par level
    QString pack; // empty: no pack size
};
enum class Field { None, Par, Pack };
struct Outcome {
    bool stored = false;
    Field focus = Field::None; // the box refused
};
// Checks the two numbers (not negative; a pack only with a par level) and
// stores them, or removes the product's level when the par box is empty.
// Messages through the dialogs; a refusal or a failed write changes nothing.
Outcome store(const Request& request);

} // namespace pultavo::parlevels
