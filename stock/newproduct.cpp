#include "newproduct.h"

#include "core/clock.h"
#include "core/numtext.h"
#include "core/oledate.h"
#include "core/productfile.h"

namespace pultavo::newproduct {

namespace {

const QString ErrorTitle = QStringLiteral("! HIBA !");

Notice refusal(const QString& firstLine, Box focus)
{
    return Notice{MessageRequest{firstLine + Crlf + QStringLiteral("Így nem rögzíthető!") + Crlf,
                                 ErrorTitle, Buttons::Ok, Icon::Exclamation, std::nullopt},
                  focus};
}

Notice tooLarge(Box focus)
{
    return refusal(QStringLiteral("A beírt szám túl nagy!"), focus);
}

Notice writeFailure(const QString& text)
{
    return Notice{MessageRequest{text, ErrorTitle, Buttons::Ok, Icon::Exclamation, std::nullopt},
                  Box::None};
}

// A number that must be present and non-zero. A text that reads as a number
// but does not fit the stored form is refused on its own, so that it is never
// stored as something else.
std::variant<Currency, Notice> requiredNumber(const QString& text, const QString& missing, Box box)
{
    const std::optional<double> asDouble = strictDouble(text);
    if (!asDouble || *asDouble == 0) return refusal(missing, box);
    const std::optional<Currency> value = strictCurrency(text);
    if (!value) return tooLarge(box);
    // A value below the fourth decimal would be stored as zero.
    if (value->isZero()) return refusal(missing, box);
    return *value;
}

} // namespace

std::variant<Numbers, Notice> check(const Entry& entry)
{
    if (entry.megnevezes.trimmed().isEmpty())
        return refusal(QStringLiteral("Nincs megnevezés!"), Box::Megnevezes);

    Numbers numbers;
    auto quantity = requiredNumber(entry.vetelezes, QStringLiteral("Nincs mennyiség!"), Box::Vetelezes);
    if (auto* notice = std::get_if<Notice>(&quantity)) return *notice;
    numbers.quantity = std::get<Currency>(quantity);

    auto price = requiredNumber(entry.egysar, QStringLiteral("Nincs egységár!"), Box::Egysar);
    if (auto* notice = std::get_if<Notice>(&price)) return *notice;
    numbers.price = std::get<Currency>(price);

    if (strictDouble(entry.minimum)) {
        const std::optional<Currency> minimum = strictCurrency(entry.minimum);
        if (!minimum) return tooLarge(Box::Minimum);
        numbers.minimum = *minimum;
    }
    return numbers;
}

int targetRecord(bool beforeSelected, int kijeloltTetel, int count)
{
    if (beforeSelected && kijeloltTetel >= 1 && kijeloltTetel <= count) return kijeloltTetel;
    return count + 1;
}

QString priceBoxText(const QString& egysar)
{
    return lazaSzam(egysar) == 0 ? QStringLiteral("0") : egysar;
}

KeszletRekord buildRecord(const Entry& entry, const Numbers& numbers)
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

bool rememberUnit(const QString& comboText)
{
    const QString unit = comboText.trimmed();
    if (units::readAll().contains(unit, Qt::CaseSensitive)) return true;
    return units::append(unit);
}

Outcome store(const Entry& entry, bool beforeSelected, int& kijeloltTetel)
{
    Outcome out;
    out.egysarBox = entry.egysar;
    auto checked = check(entry);
    if (auto* notice = std::get_if<Notice>(&checked)) {
        out.notice = *notice;
        return out;
    }
    Numbers numbers = std::get<Numbers>(checked);

    const int count = productfile::count();
    const int target = targetRecord(beforeSelected, kijeloltTetel, count);
    out.egysarBox = priceBoxText(entry.egysar);
    numbers.price = strictCurrency(out.egysarBox).value_or(Currency{});

    const KeszletRekord rec = buildRecord(entry, numbers);
    const bool written = target <= count ? productfile::insertBefore(target, rec)
                                         : productfile::append(rec);
    if (!written) {
        out.notice = writeFailure(QStringLiteral("A készletfájl nem írható!") + Crlf
                                  + QStringLiteral("A termék nem lett rögzítve.") + Crlf);
        return out;
    }
    kijeloltTetel = target;
    out.stored = true;
    out.target = target;

    // The product is stored either way; the unit list only offers units to pick.
    if (!rememberUnit(entry.egyseg))
        out.notice = writeFailure(QStringLiteral("A termék rögzítve, de az egységlista nem írható!")
                                  + Crlf);
    return out;
}

} // namespace pultavo::newproduct
