#include "newproduct.h"

#include "core/clock.h"
#include "core/journal.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"

namespace pultavo::stock {

namespace {

NewProductNotice refusal(const QString& firstLine, NewProductBox focus)
{
    return NewProductNotice{errorMessage(firstLine + Crlf + QStringLiteral("Így nem rögzíthető!") + Crlf), focus};
}

NewProductNotice tooLarge(NewProductBox focus)
{
    return refusal(QStringLiteral("A beírt szám túl nagy!"), focus);
}

NewProductNotice writeFailure(const QString& text)
{
    return NewProductNotice{errorMessage(text), NewProductBox::None};
}

NewProductNotice notStored(const QString& reason)
{
    return writeFailure(reason + Crlf + QStringLiteral("A termék nem lett rögzítve.") + Crlf);
}

// A number that must be present and non-zero. A text that reads as a number
// but does not fit the stored form is refused on its own, so that it is never
// stored as something else.
std::variant<Currency, NewProductNotice> requiredNumber(const QString& text, const QString& missing, NewProductBox box)
{
    const TypedNumber typed = readTypedNumber(text);
    if (typed.kind == TypedNumber::Kind::TooLarge) return tooLarge(box);
    // A value below the fourth decimal would be stored as zero.
    if (!typed.isNumber() || typed.value.isZero()) return refusal(missing, box);
    return typed.value;
}

// Tells the notice and keeps the box to focus.
NewProductOutcome told(NewProductOutcome out, const NewProductNotice& notice)
{
    dialogs().message(notice.message);
    out.focus = notice.focus;
    return out;
}

} // namespace

std::variant<NewProductNumbers, NewProductNotice> checkNewProduct(const NewProductEntry& entry)
{
    if (entry.megnevezes.trimmed().isEmpty())
        return refusal(QStringLiteral("Nincs megnevezés!"), NewProductBox::Megnevezes);

    NewProductNumbers numbers;
    auto quantity = requiredNumber(entry.vetelezes, QStringLiteral("Nincs mennyiség!"), NewProductBox::Vetelezes);
    if (auto* notice = std::get_if<NewProductNotice>(&quantity)) return *notice;
    numbers.quantity = std::get<Currency>(quantity);

    auto price = requiredNumber(entry.egysar, QStringLiteral("Nincs egységár!"), NewProductBox::Egysar);
    if (auto* notice = std::get_if<NewProductNotice>(&price)) return *notice;
    numbers.price = std::get<Currency>(price);

    // A minimum that is no number is none (0), as an empty box is; one too
    // large to store is refused, so that a typed figure never becomes 0.
    const TypedNumber minimum = readTypedNumber(entry.minimum);
    if (minimum.kind == TypedNumber::Kind::TooLarge) return tooLarge(NewProductBox::Minimum);
    numbers.minimum = minimum.isNumber() ? minimum.value : Currency();
    return numbers;
}

int newProductPosition(bool beforeSelected, int kijeloltTetel, int count)
{
    if (beforeSelected && kijeloltTetel >= 1 && kijeloltTetel <= count) return kijeloltTetel;
    return count + 1;
}

QString priceBoxText(const QString& egysar)
{
    return lazaSzam(egysar) == 0 ? QStringLiteral("0") : egysar;
}

KeszletRekord buildProductRecord(const NewProductEntry& entry, const NewProductNumbers& numbers)
{
    KeszletRekord rec;
    rec.Megnevezes = entry.megnevezes;
    rec.Egyseg = entry.egyseg;
    rec.Egysegar = numbers.price;
    rec.Minimum = numbers.minimum;
    rec.NyitoKeszlet = Currency{};
    rec.Vetelezes = numbers.quantity;
    rec.Osszesen = numbers.quantity;
    rec.Maradvany = numbers.quantity;
    rec.Fogyas = Currency{};
    rec.Ertek = Currency{};
    rec.VetelezesDatum = toOleDate(clock().today());
    return rec;
}

// The unit of the combo box when the unit list does not hold it yet.
std::optional<QString> newUnit(const QString& comboText)
{
    const QString unit = comboText.trimmed();
    if (readUnits(dataRoot()).contains(unit, Qt::CaseSensitive)) return std::nullopt;
    return unit;
}

NewProductOutcome storeNewProduct(const NewProductEntry& entry, bool beforeSelected, int kijeloltTetel)
{
    NewProductOutcome out;
    out.kijeloltTetel = kijeloltTetel;
    out.priceBox = entry.egysar;
    auto checked = checkNewProduct(entry);
    if (auto* notice = std::get_if<NewProductNotice>(&checked)) return told(out, *notice);
    NewProductNumbers numbers = std::get<NewProductNumbers>(checked);

    // A closing left half done is finished before the products are read:
    // the file written back holds its rolled rows, never older ones.
    if (const FileStatus pending = finishPendingClosingBefore(dataRoot(), productFilePath(dataRoot())); !pending)
        return told(out, notStored(pending.error().text()));
    // The file is rewritten from what was read: a read that fell short must
    // not cost the products it missed.
    auto read = readProductsExact(dataRoot());
    if (!read) return told(out, notStored(QStringLiteral("A készletfájl nem olvasható!")));
    QList<KeszletRekord> products = std::move(*read);
    const int target = newProductPosition(beforeSelected, kijeloltTetel, int(products.size()));
    out.priceBox = priceBoxText(entry.egysar);
    numbers.price = readTypedNumber(out.priceBox).value;

    // The whole file is replaced in one step, at the end too: an append that
    // fails half way could leave the product written yet reported as not
    // stored. A new unit joins the unit list in the same change.
    products.insert(target - 1, buildProductRecord(entry, numbers));
    const std::optional<QString> unit = newUnit(entry.egyseg);
    const FileStatus stored = unit ? replaceProductsWithUnit(dataRoot(), products, *unit)
                                   : replaceProducts(dataRoot(), products);
    if (!stored) {
        return told(out, stored.error().mayHaveTakenEffect
                             ? writeFailure(QStringLiteral("A termék rögzítése nem fejeződött be!") + Crlf
                                            + QStringLiteral("A program következő indításakor befejeződik.") + Crlf)
                             : notStored(QStringLiteral("A készletfájl nem írható!")));
    }
    out.kijeloltTetel = target;
    out.stored = true;
    out.target = target;
    return out;
}

NewProductOpening newProductOpening(int kijeloltTetel)
{
    NewProductOpening o;
    o.units = readUnits(dataRoot());
    if (productCount(dataRoot()) == 0) return o;
    o.beforeEnabled = true;
    // A selection beyond the end (the last product was deleted while
    // selected) names no product: the new one can only go to the end.
    const std::optional<KeszletRekord> selected =
        kijeloltTetel != 0 ? readProduct(dataRoot(), kijeloltTetel).optional() : std::nullopt;
    if (!selected) return o;
    o.beforeChosen = true;
    o.beforeCaption = QStringLiteral("Rögzítés a kijelölt (") + selected->Megnevezes.trimmed()
                    + QStringLiteral(") sor elé");
    return o;
}

bool chooseBeforeSelected(int kijeloltTetel)
{
    if (kijeloltTetel >= 1 && kijeloltTetel <= productCount(dataRoot())) return true;
    dialogs().message(QStringLiteral("Nem lett kijelölve tétel sor!") + Crlf
                          + QStringLiteral("Így csak a végére rögzíthető..."),
                      QStringLiteral("!  Figyelem  ! "), Buttons::Ok, Icon::None);
    return false;
}

} // namespace pultavo::stock
