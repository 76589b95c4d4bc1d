#pragma once
// Keeps the side files true to the product file. The barcodes, the par
// levels and the bottle weights name their product; when a product's name
// leaves the sheet (the row save gave it a new one, or the row was deleted),
// its codes, its level and its weights follow it to the new name or go with it. The product file and the
// side files change together or not at all (a journal, as the daily closing
// uses); a change that touches no side file is the plain write it always was.
//
// A name that another product still carries keeps its codes and level: the
// side files name products, and two products of one name share them.

#include "core/productfile.h"
#include "core/records.h"
#include "stock/barcodes.h"
#include "stock/bottleweights.h"
#include "stock/parlevels.h"

#include <QList>
#include <optional>

namespace pultavo::stock {

// A name as keszlet.dat gives it back once stored: cut to 30 characters in
// the code page, trimmed.
QString storedName(const QString& name);

struct SideRecords {
    QList<BarcodeEntry> codes;
    QList<ParLevel> levels;
    QList<BottleWeight> weights;
    friend bool operator==(const SideRecords&, const SideRecords&) = default;
};

// The side files after the product named `from` was renamed `to`, or
// deleted (no `to`); `after` is the product file once changed.
SideRecords sidesFollowing(const SideRecords& before, const QString& from, const std::optional<QString>& to,
             const QList<KeszletRekord>& after);

// Record n of the root's product file written (the row save). A failure
// when nothing was written.
FileStatus writeProductWithSides(const DataRoot& root, int n, const KeszletRekord& rec);
// The same over a product the command has read to change (after its check
// for a pending closing): nothing is checked or read again unless the name
// changed.
FileStatus writeProductWithSides(const DataRoot& root, const StoredProduct& stored, const KeszletRekord& rec);
// Record r deleted. A failure when nothing was deleted.
FileStatus removeProductWithSides(const DataRoot& root, int r);

} // namespace pultavo::stock
