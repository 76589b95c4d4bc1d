#pragma once
// Open bottles counted by weight. A product may have the weight of its full
// and of its empty bottle in grams; a remainder can then be typed as the
// whole bottles and the weight of the open one ("3 + 812 g"), or as a scale's
// reading alone ("812 g", "0,812 kg": a scale that types its reading as keys
// types into the same box). The open bottle counts as the part of its
// contents left: (weight − empty) / (full − empty), to four decimals, halves
// away from zero.
//
// palacksuly.dat in the working folder: records of 46 bytes, no header: the
// product's name as fixed text of 30 characters, the full and the empty
// bottle's weight in grams, each a Currency. Renaming or deleting a product
// carries into it (stock/sidefiles.h).

#include "core/currency.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::stock {

struct BottleWeight {
    static constexpr int Size = 46;
    QString name; // 30, trimmed
    Currency full;  // grams
    Currency empty; // grams
    QByteArray toBytes() const;
    static BottleWeight fromBytes(const char* data);
    friend bool operator==(const BottleWeight&, const BottleWeight&) = default;
};

QString bottleWeightFilePath(const DataRoot& root);
// A failure when the file is there and cannot be read.
FileResult<QList<BottleWeight>> readBottleWeights(const DataRoot& root);
QByteArray bottleWeightFileImage(const QList<BottleWeight>& weights);
FileStatus replaceBottleWeights(const DataRoot& root, const QList<BottleWeight>& weights);
std::optional<BottleWeight> bottleWeightOf(const QList<BottleWeight>& weights, const QString& name);

// ---- A remainder typed by weight --------------------------------------------

struct WeighedCount {
    Currency whole; // the full bottles
    Currency grams; // the open bottle
    friend bool operator==(const WeighedCount&, const WeighedCount&) = default;
};
// The text read as a count by weight: a weight ends in "g" or "kg"; nothing
// for any other text (a plain number, or a text the count refuses itself).
std::optional<WeighedCount> readWeighedCount(const QString& text);

enum class WeighFault { None, NoWeights, NotWhole, AboveFull, BelowEmpty, TooLarge };
struct Weighed {
    Currency remainder;
    WeighFault fault = WeighFault::None;
};
Weighed weighedRemainder(const WeighedCount& count, const std::optional<BottleWeight>& weight);
// The message of a refused count by weight.
QString weighFaultText(WeighFault fault, const WeighedCount& count, const std::optional<BottleWeight>& weight);

// The remainder box's text for the count: a count by weight becomes the
// remainder in box form (from the product's weights in the root's file), any
// other text stays as it is. A refusal carries its message.
struct RemainderText {
    QString text;
    std::optional<QString> refused;
};
RemainderText remainderFromWeight(const DataRoot& root, const QString& megnevezes, const QString& maradvany);

// ---- The weights edited beside the par levels -------------------------------

struct BottleWeightRequest {
    QString name;  // the product's name
    QString full;  // both empty: the product is counted by weight no more
    QString empty;
};
enum class BottleWeightField { None, Full, Empty };
struct BottleWeightOutcome {
    bool stored = false;
    BottleWeightField focus = BottleWeightField::None; // the box refused
};
// Checks the two weights (numbers, not negative, the full above the empty,
// both or neither) and stores them. Messages through the dialogs; a refusal
// or a failed write changes nothing.
BottleWeightOutcome storeBottleWeight(const DataRoot& root, const BottleWeightRequest& request);

} // namespace pultavo::stock
