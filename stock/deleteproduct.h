#pragma once
// "Sor Törlés" of the main window: deleting the product held in the entry
// boxes, after the access check for right 2 and a Yes to the question.

#include <QString>

namespace pultavo::stock {

struct DeleteRequest {
    int kijeloltTetel = 0; // the record held
    bool held = false;     // the boxes hold a product
    QString megnevezes;    // the name box as it stands, for the question
};

// True when the record was deleted: the records after it moved down one
// number. A refused check, a No or a failed delete leave the file as it was;
// a failed delete says so.
bool deleteProduct(const DeleteRequest& request);

} // namespace pultavo::stock
