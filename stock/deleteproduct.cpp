/*
 * Deletes one product after three gates in a fixed order: a record must be held, the access check
 * must pass, and the question must be answered Yes. The name serves the question alone; the record
 * number decides what is removed.
 */
#include "deleteproduct.h"

#include "access/access.h"
#include "core/dialogs.h"
#include "stock/sidefiles.h"

namespace pultavo::stock {

bool deleteProduct(const DeleteRequest& request)
{
    if (!request.held) return false;
    if (!access::jogEllenorzes(access::TetelTorles, QStringLiteral("Jelszó kérés törléshez"))) return false;
    const QString question = QStringLiteral("Biztos hogy Törölhető ") + Crlf + request.megnevezes.trimmed()
                           + QStringLiteral(" tétel?") + Crlf;
    if (dialogs().message(question, QStringLiteral(" TÖRLÉS "), Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    // The product's barcodes and par level go with it.
    if (const FileStatus removed = removeProductWithSides(dataRoot(), request.kijeloltTetel); !removed) {
        // A deletion whose journal is written is carried out at the next start.
        if (removed.error().mayHaveTakenEffect)
            showError(QStringLiteral("A tétel törlése nem fejeződött be!") + Crlf + removed.error().text() + Crlf
                      + QStringLiteral("A program a következő indításkor befejezi."));
        else
            showError(QStringLiteral("A tétel törlése nem sikerült!") + Crlf
                      + QStringLiteral("A készlet változatlan maradt."));
        return false;
    }
    return true;
}

} // namespace pultavo::stock
