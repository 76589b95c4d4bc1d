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
#include "stock/bottleweights.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::stock {

struct ParLevel {
    static constexpr int Size = 46;
    QString name; // 30, trimmed
    Currency par;
    Currency pack;
    QByteArray toBytes() const;
    static ParLevel fromBytes(const char* data);
    friend bool operator==(const ParLevel&, const ParLevel&) = default;
};

QString parLevelFilePath(const DataRoot& root);
// A failure when the file is there and cannot be read.
FileResult<QList<ParLevel>> readParLevels(const DataRoot& root);
QByteArray parLevelFileImage(const QList<ParLevel>& levels);
FileStatus replaceParLevels(const DataRoot& root, const QList<ParLevel>& levels);

// The level of a product.
std::optional<ParLevel> parLevelOf(const QList<ParLevel>& levels, const QString& name);

// The products with their levels, in sheet order, for the par-level window.
struct ProductLevel {
    int recNo = 0;
    QString name; // trimmed
    QString unit; // trimmed
    Currency stock;   // the stock now (currentStock)
    Currency minimum;
    std::optional<ParLevel> level;
    std::optional<BottleWeight> weight; // counted by weight (stock/bottleweights.h)
};
// Nothing when keszlet.dat, rendszint.dat or palacksuly.dat cannot be read
// (the user is told).
std::optional<QList<ProductLevel>> productLevels();

// The boxes of the par-level window for one product.
struct ParLevelRequest {
    QString name; // the product's name
    QString par;  // empty: the product has no par level
    QString pack; // empty: no pack size
};
enum class ParLevelField { None, Par, Pack };
struct ParLevelOutcome {
    bool stored = false;
    ParLevelField focus = ParLevelField::None; // the box refused
};
// Checks the two numbers (not negative; a pack only with a par level) and
// stores them, or removes the product's level when the par box is empty.
// Messages through the dialogs; a refusal or a failed write changes nothing.
ParLevelOutcome storeParLevel(const ParLevelRequest& request);

} // namespace pultavo::stock
