#pragma once
// Barcodes beside the products: vonalkod.dat in the working folder maps each
// code to a product by its name (several codes may name one product). The
// product file keeps its layout; this side file follows the names, and
// renaming or deleting a product carries the change into it (stock/sidefiles.h).
//
// vonalkod.dat: records of 50 bytes, no header, in the order the codes were
// given: the code as fixed text of 20 characters (digits and capital
// letters), then the product's name as fixed text of 30 characters, as
// keszlet.dat stores it.

#include "core/fileops.h"
#include "core/paths.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::stock {

// What a code is: a retail code with a valid check digit, a code of that
// length whose check digit is wrong, any other code of 4–20 digits and
// letters (taken when the user confirms it), or no code at all.
enum class BarcodeKind { Ean13, Ean8, UpcA, WrongCheckDigit, Other, Invalid };

inline constexpr int ShortestBarcode = 4;
inline constexpr int LongestBarcode = 20;

// The GS1 check digit (EAN-8, UPC-A, EAN-13): the digits but the last,
// weighted 3 and 1 alternately from the right. False for a text that is not
// all digits.
bool checkDigitValid(const QString& digits);
BarcodeKind classifyBarcode(const QString& code);
// The form a code is kept and looked up in: blanks removed at the ends,
// letters in capitals, a UPC-A code as its EAN-13 form (a leading 0), since
// a scanner may send either.
QString normalizeBarcode(const QString& typed);

struct BarcodeEntry {
    static constexpr int Size = 50;
    QString code; // 20
    QString name; // 30, trimmed
    QByteArray toBytes() const;
    static BarcodeEntry fromBytes(const char* data);
    friend bool operator==(const BarcodeEntry&, const BarcodeEntry&) = default;
};

QString barcodeFilePath(const DataRoot& root);
// A failure when the file is there and cannot be read.
FileResult<QList<BarcodeEntry>> readBarcodes(const DataRoot& root);
// The file's bytes for these entries.
QByteArray barcodeFileImage(const QList<BarcodeEntry>& entries);
// Replaces the file whole (beside, synced, renamed).
FileStatus replaceBarcodes(const DataRoot& root, const QList<BarcodeEntry>& entries);

// The codes of a product, in file order.
QStringList barcodesOf(const QList<BarcodeEntry>& entries, const QString& name);
// The product a code names.
std::optional<QString> productNameOfBarcode(const QList<BarcodeEntry>& entries, const QString& code);

// The products with their codes, in sheet order, for the barcode window.
struct ProductCodes {
    int recNo = 0;
    QString name; // trimmed
    QString unit; // trimmed
    QStringList codes;
};
// Nothing when keszlet.dat or vonalkod.dat cannot be read (the user is told).
std::optional<QList<ProductCodes>> productCodes();

// ---- Commands --------------------------------------------------------------

enum class AssignOutcome { Assigned, Unchanged, Refused };
// Gives a code to a product: a code that is not a valid retail code is
// taken only when the user confirms it; a code of another product is
// refused, naming it; the file is written once. Messages through the dialogs.
AssignOutcome assignBarcode(const QString& typedCode, const QString& productName);
// Takes a code from its product after a Yes to the question. True when
// the code is gone.
bool unassignBarcode(const QString& code);

// A scanned code on the main window.
struct ScanResult {
    enum Status { Found, Unknown, Unreadable } status = Unknown;
    QString code;  // normalized
    QString name;  // the product's name (Found)
    int recNo = 0; // its first record in keszlet.dat (Found)
};
ScanResult lookupBarcode(const QString& scannedCode);

// The message of an unknown code: it offers to give it to a product.
// True when the user wants to.
bool offerToAssignBarcode(const QString& code);

} // namespace pultavo::stock
