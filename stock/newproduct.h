#pragma once
// Storing a new product from the boxes of the new-product window: the input
// checks, the place of the new record, the record itself and the unit list.
// The refusals and failures are told through the dialogs; the window moves
// the focus to the box the outcome names.

#include "core/dialogs.h"
#include "core/records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace pultavo::stock {

// The boxes as typed.
struct NewProductEntry {
    QString megnevezes;
    QString egyseg;    // the combo's text
    QString vetelezes; // quantity on hand
    QString egysar;    // selling unit price
    QString minimum;
};

// The box that gets the focus after a message.
enum class NewProductBox { None, Megnevezes, Vetelezes, Egysar, Minimum };

struct NewProductNotice {
    MessageRequest message;
    NewProductBox focus = NewProductBox::None;
};

// The numbers of an entry that passed the checks.
struct NewProductNumbers {
    Currency quantity;
    Currency price;
    Currency minimum; // 0 when the box is empty or not a number
};

// The checks in the window's order: name, quantity, price, then a minimum
// too large to store (an empty minimum, or one that is no number, is 0). Numbers
// are read as typed numbers: "4.5" is 4,5. The first failure's message, or
// the numbers.
std::variant<NewProductNumbers, NewProductNotice> checkNewProduct(const NewProductEntry& entry);

// The record number of the new product: before the selected record when
// asked for and the selection names a record of the file, otherwise count + 1.
int newProductPosition(bool beforeSelected, int kijeloltTetel, int count);

// A price whose lenient reading is 0 (a price below one forint written with
// a decimal comma) is stored as "0".
QString priceBoxText(const QString& egysar);

// The record of a new product: its first stock enters as an intake of today.
KeszletRekord buildProductRecord(const NewProductEntry& entry, const NewProductNumbers& numbers);

// Appends the trimmed unit to Egysegek.dat unless a unit equal to it
// (trimmed, case counts) is already there. False when the file cannot be written.
bool rememberUnit(const QString& comboText);

struct NewProductOutcome {
    bool stored = false;
    int target = 0;            // the record number of the new product
    int kijeloltTetel = 0;     // the selection afterwards: the new record once stored
    QString priceBox;         // the price box after the price rule
    NewProductBox focus = NewProductBox::None;     // after a refusal: the box the window focuses
};

// Checks and stores; a refusal or a failure is told ("! HIBA !"). A refused
// entry or a failed write leaves the files and the selection unchanged.
NewProductOutcome storeNewProduct(const NewProductEntry& entry, bool beforeSelected, int kijeloltTetel);

// What the window shows when it opens: the units of Egysegek.dat, and the
// option "before the selected row", enabled when the file has products and
// chosen (with the product's name in its caption) when the selection names one.
struct NewProductOpening {
    QStringList units;
    bool beforeEnabled = false;
    bool beforeChosen = false;
    QString beforeCaption; // empty: the designed caption stays
};
NewProductOpening newProductOpening(int kijeloltTetel);

// "Before the selected row" chosen: true when the selection names a product;
// otherwise the user is told that only the end is possible.
bool chooseBeforeSelected(int kijeloltTetel);

} // namespace pultavo::stock
