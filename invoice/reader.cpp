/*
 * Turns the bytes of an Online Számla file into either an Invoice or one ReadProblem. read parses
 * the bytes into an element tree, tells a query answer from a plain document by a child of the
 * root, and fills the Invoice through a Walk, whose getters refuse a missing required value or an
 * unreadable one as they fetch it. The content of an answer is decoded and goes through read once
 * more, marked as embedded. The first refusal throws Refused, which read catches and turns into
 * the result, so no half-filled invoice gets out.
 */
#include "reader.h"

#include "gunzip.h"
#include "xmltree.h"

#include "core/fileops.h"

#include <QRegularExpression>

namespace pultavo::invoice {

namespace {

// An embedded invoice is a few MB at most; more is not an invoice.
constexpr qint64 EmbeddedLimit = qint64(64) * 1024 * 1024;

// The first refused part of a file ends the reading.
struct Refused {
    ReadProblem problem;
};

// Carries the file name and the embedded flag, so that a refusal deep in the tree can still name
// its place. need returns a reference into the parsed tree, which must outlive its use.
class Walk {
public:
    Walk(QString file, bool embedded) : file_(std::move(file)), embedded_(embedded) {}

    // Being noreturn, it can stand at the end of a function that returns a value, as in
    // categoryOf.
    [[noreturn]] void refuse(ReadProblem::Kind kind, const XmlElement& at, const QString& element,
                             const QString& value) const
    {
        throw Refused{{kind, file_, at.line, element, value, embedded_}};
    }

    // A missing element has no line of its own, so the refusal gives the line and name of the
    // parent.
    const XmlElement& need(const XmlElement& parent, QStringView name) const
    {
        const XmlElement* found = parent.child(name);
        if (!found) refuse(ReadProblem::Missing, parent, name.toString(), parent.name);
        return *found;
    }
    // An element that is there but empty counts as missing too, this time reported at its own
    // line.
    QString text(const XmlElement& parent, QStringView name) const
    {
        const XmlElement& e = need(parent, name);
        if (e.text.isEmpty()) refuse(ReadProblem::Missing, e, name.toString(), parent.name);
        return e.text;
    }
    // An absent element and an empty one look the same to the caller: both give an empty string.
    QString optionalText(const XmlElement& parent, QStringView name) const
    {
        const XmlElement* e = parent.child(name);
        return e ? e->text : QString();
    }

    // The digits on both sides of the point go on as one run with a negative exponent: -12.50
    // becomes the minus sign, "1250" and -2, so this step needs no binary floating point.
    Currency number(const XmlElement& e) const
    {
        // xs:decimal: a sign, digits, a point and digits; no exponent, no blanks inside.
        static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
        const QRegularExpressionMatch m = decimal.match(e.text);
        // The pattern alone would also accept an empty text, a bare sign or a lone point; the
        // length test refuses these, while ".5" and "5." pass.
        if (!m.hasMatch() || m.capturedLength(2) + m.capturedLength(3) == 0)
            refuse(ReadProblem::NotANumber, e, e.name, e.text);
        const QString digits = m.captured(2) + m.captured(3);
        const std::optional<Currency> value = Currency::fromDecimal(
            m.captured(1) == u'-', digits.toStdString(), -int(m.capturedLength(3)));
        // A figure that Currency cannot take is refused here, so it never passes for one that the
        // file left out.
        if (!value) refuse(ReadProblem::NotANumber, e, e.name, e.text);
        return *value;
    }
    // Only a missing element gives nothing; one that is there but empty or malformed ends the
    // reading. A null parent counts as missing, which lets the overload below go through an absent
    // group.
    std::optional<Currency> optionalNumber(const XmlElement* parent, QStringView name) const
    {
        const XmlElement* e = parent ? parent->child(name) : nullptr;
        if (!e) return std::nullopt;
        return number(*e);
    }
    std::optional<Currency> optionalNumber(const XmlElement* parent, QStringView group, QStringView name) const
    {
        return optionalNumber(parent ? parent->child(group) : nullptr, name);
    }

    QDate date(const XmlElement& parent, QStringView name) const
    {
        const XmlElement& e = need(parent, name);
        return dateOf(e);
    }
    QDate dateOf(const XmlElement& e) const
    {
        // The length test admits just the ten characters of a plain date such as 2024-05-31; a
        // value with a time or zone after it is refused.
        const QDate d = e.text.size() == 10 ? QDate::fromString(e.text, Qt::ISODate) : QDate();
        if (!d.isValid()) refuse(ReadProblem::NotADate, e, e.name, e.text);
        return d;
    }
    int whole(const XmlElement& e) const
    {
        bool ok = false;
        // toInt also fails on a number outside the int range, so such a value is refused and not
        // wrapped.
        const int n = e.text.toInt(&ok);
        if (!ok) refuse(ReadProblem::NotANumber, e, e.name, e.text);
        return n;
    }

private:
    QString file_;
    bool embedded_;
};

// The category decides in readLine whether a line must have its own delivery date, so an unknown
// one is refused, not defaulted.
Category categoryOf(const Walk& walk, const XmlElement& detail)
{
    const XmlElement& e = walk.need(detail, u"invoiceCategory");
    if (e.text == QLatin1String("NORMAL")) return Category::Normal;
    if (e.text == QLatin1String("SIMPLIFIED")) return Category::Simplified;
    if (e.text == QLatin1String("AGGREGATE")) return Category::Aggregate;
    walk.refuse(ReadProblem::UnknownValue, e, e.name, e.text);
}

// A value other than the two named here becomes Other, which isNonStock treats like a service; an
// absent element stays Unspecified, which it does not.
LineNature natureOf(const XmlElement& line)
{
    const XmlElement* e = line.child(u"lineNatureIndicator");
    if (!e) return LineNature::Unspecified;
    if (e->text == QLatin1String("PRODUCT")) return LineNature::Product;
    if (e->text == QLatin1String("SERVICE")) return LineNature::Service;
    return LineNature::Other;
}

// Without a reference the line keeps its defaults, Create and no original line. With one, both the
// number and the operation are required.
void readReference(const Walk& walk, const XmlElement& line, InvoiceLine& out)
{
    const XmlElement* ref = line.child(u"lineModificationReference");
    if (!ref) return;
    out.lineNumberReference = walk.whole(walk.need(*ref, u"lineNumberReference"));
    const XmlElement& op = walk.need(*ref, u"lineOperation");
    if (op.text == QLatin1String("CREATE")) out.operation = LineOperation::Create;
    else if (op.text == QLatin1String("MODIFY")) out.operation = LineOperation::Modify;
    else walk.refuse(ReadProblem::UnknownValue, op, op.name, op.text);
}

// A plain line must have only its lineNumber; texts and figures left out stay empty or nothing,
// but a malformed figure still refuses the whole file.
InvoiceLine readLine(const Walk& walk, const XmlElement& line, Category category)
{
    InvoiceLine out;
    out.lineNumber = walk.whole(walk.need(line, u"lineNumber"));
    readReference(walk, line, out);
    if (const XmlElement* codes = line.child(u"productCodes")) {
        for (const XmlElement* code : codes->all(u"productCode")) {
            const QString cat = walk.text(*code, u"productCodeCategory");
            QString value = walk.optionalText(*code, u"productCodeValue");
            // The own value stands in for a missing or empty standard one. If both are empty the
            // code is still added, and lineKey skips it later.
            if (value.isEmpty()) value = walk.optionalText(*code, u"productCodeOwnValue");
            out.codes.append({cat, value});
        }
    }
    out.nature = natureOf(line);
    out.description = walk.optionalText(line, u"lineDescription");
    out.quantity = walk.optionalNumber(&line, u"quantity");
    out.unit = walk.optionalText(line, u"unitOfMeasure");
    if (out.unit == QLatin1String("OWN")) out.unit = walk.optionalText(line, u"unitOfMeasureOwn");
    out.unitPrice = walk.optionalNumber(&line, u"unitPrice");
    out.unitPriceHUF = walk.optionalNumber(&line, u"unitPriceHUF");
    // The normal form is looked for first. The simplified form gives gross figures only, so the
    // net amounts stay nothing.
    if (const XmlElement* normal = line.child(u"lineAmountsNormal")) {
        out.netAmount = walk.optionalNumber(normal, u"lineNetAmountData", u"lineNetAmount");
        out.netAmountHUF = walk.optionalNumber(normal, u"lineNetAmountData", u"lineNetAmountHUF");
        out.grossAmount = walk.optionalNumber(normal, u"lineGrossAmountData", u"lineGrossAmountNormal");
        out.grossAmountHUF = walk.optionalNumber(normal, u"lineGrossAmountData", u"lineGrossAmountNormalHUF");
    } else if (const XmlElement* simplified = line.child(u"lineAmountsSimplified")) {
        out.grossAmount = walk.optionalNumber(simplified, u"lineGrossAmountSimplified");
        out.grossAmountHUF = walk.optionalNumber(simplified, u"lineGrossAmountSimplifiedHUF");
    }
    // For the other categories the line's date is not read and stays invalid, which leaves the
    // invoice's own date to book on.
    if (category == Category::Aggregate) {
        const XmlElement& aggregate = walk.need(line, u"aggregateInvoiceLineData");
        out.deliveryDate = walk.date(aggregate, u"lineDeliveryDate");
    }
    return out;
}

// The first required element found missing or wrong ends the reading, so the order of the steps
// decides which of several problems is reported.
Invoice readInvoiceData(const Walk& walk, const XmlElement& root, const QString& file)
{
    Invoice inv;
    inv.file = file;
    inv.number = walk.text(root, u"invoiceNumber");
    inv.issueDate = walk.date(root, u"invoiceIssueDate");
    const XmlElement& invoice = walk.need(walk.need(root, u"invoiceMain"), u"invoice");
    // text refuses an empty number, so isModification is true exactly when this reference element
    // is there.
    if (const XmlElement* ref = invoice.child(u"invoiceReference")) {
        inv.originalInvoiceNumber = walk.text(*ref, u"originalInvoiceNumber");
        inv.modificationIndex = walk.whole(walk.need(*ref, u"modificationIndex"));
    }
    const XmlElement& head = walk.need(invoice, u"invoiceHead");
    const XmlElement& supplier = walk.need(head, u"supplierInfo");
    inv.supplierTaxNumber = walk.text(walk.need(supplier, u"supplierTaxNumber"), u"taxpayerId");
    inv.supplierName = walk.text(supplier, u"supplierName");
    const XmlElement& detail = walk.need(head, u"invoiceDetail");
    // Must be set before the lines are read, because readLine depends on it.
    inv.category = categoryOf(walk, detail);
    inv.deliveryDate = walk.date(detail, u"invoiceDeliveryDate");
    inv.currency = walk.text(detail, u"currencyCode");
    // Required whatever the currency, so a forint invoice must state its rate too.
    inv.exchangeRate = walk.number(walk.need(detail, u"exchangeRate"));
    // An invoice without this element is accepted and simply has no lines.
    if (const XmlElement* lines = invoice.child(u"invoiceLines"))
        for (const XmlElement* line : lines->all(u"line")) inv.lines.append(readLine(walk, *line, inv.category));
    const XmlElement& gross = walk.need(walk.need(invoice, u"invoiceSummary"), u"summaryGrossData");
    inv.grossTotal = walk.number(walk.need(gross, u"invoiceGrossAmount"));
    inv.grossTotalHUF = walk.optionalNumber(&gross, u"invoiceGrossAmountHUF");
    return inv;
}

// The version an Online Számla namespace names, or nothing for another one.
std::optional<QString> osaVersion(const QString& ns)
{
    static const QRegularExpression osa(QStringLiteral("^http://schemas\\.nav\\.gov\\.hu/OSA/([0-9.]+)/"));
    const QRegularExpressionMatch m = osa.match(ns);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

// An Online Számla namespace of version 2.0 is refused as Version, so the message can name the
// version found. One of version 3.0 that belongs to another schema is refused as Namespace, like a
// foreign one.
void checkNamespace(const Walk& walk, const XmlElement& root, const char* expected)
{
    if (root.ns == QLatin1String(expected)) return;
    if (const std::optional<QString> version = osaVersion(root.ns); version && *version != QLatin1String("3.0"))
        walk.refuse(ReadProblem::Version, root, root.name, *version);
    walk.refuse(ReadProblem::Namespace, root, root.name, root.ns);
}

// Declared ahead because readAnswer and read call each other; the embedded flag ends that after
// one level.
ReadResult read(const QString& file, const QByteArray& bytes, bool embedded);

// The query answer: the invoice in base64, gzip-compressed when it says so.
ReadResult readAnswer(const Walk& walk, const XmlElement& root, const QString& file)
{
    checkNamespace(walk, root, ApiNamespace);
    const XmlElement& result = walk.need(root, u"invoiceDataResult");
    const XmlElement& data = walk.need(result, u"invoiceData");
    QByteArray bytes;
    const QByteArray base64 = data.text.toLatin1();
    // With this option a character outside the base64 alphabet fails the decoding; by default Qt
    // skips it and would go on with altered content. An empty result is refused as well.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) walk.refuse(ReadProblem::BadContent, data, data.name, QString());
    bytes = decoded.decoded;
    const XmlElement* compressed = result.child(u"compressedContentIndicator");
    // A missing indicator, or a text other than "true", means the decoded bytes are parsed as they
    // are.
    if (compressed && compressed->text == QLatin1String("true")) {
        const std::optional<QByteArray> inflated = gunzip(bytes, EmbeddedLimit);
        if (!inflated) walk.refuse(ReadProblem::BadContent, data, data.name, QString());
        bytes = *inflated;
    }
    // From here on line numbers count within the decoded document, and the flag makes text() say
    // so.
    return read(file, bytes, true);
}

ReadResult read(const QString& file, const QByteArray& bytes, bool embedded)
{
    const XmlParse xml = parseXml(bytes);
    // There is no element yet for a Walk to refuse, so the problem is built directly from the
    // parser's line and element.
    if (!xml.root)
        return {std::nullopt, {ReadProblem::Malformed, file, xml.errorLine, xml.errorElement, QString(), embedded}};
    const Walk walk(file, embedded);
    try {
        const XmlElement& root = *xml.root;
        // Only a file given as it is may be a query answer: an answer inside
        // an answer is not what the system sends.
        if (!embedded && root.child(u"invoiceDataResult")) return readAnswer(walk, root, file);
        // An answer inside an answer also ends up at this check, where the API namespace is
        // refused.
        checkNamespace(walk, root, DataNamespace);
        // The namespace does not settle which document this is, so the root's name is checked too.
        // The empty value makes text() leave out the parent element.
        if (root.name != QLatin1String("InvoiceData")) walk.refuse(ReadProblem::Missing, root, QStringLiteral("InvoiceData"), QString());
        return {readInvoiceData(walk, root, file), {}};
    } catch (const Refused& refused) {
        return {std::nullopt, refused.problem};
    }
}

} // namespace

QString ReadProblem::text() const
{
    const QString where = embedded ? QStringLiteral("%1 (a benne küldött számla %2. sora)").arg(file).arg(line)
                                   : QStringLiteral("%1, %2. sor").arg(file).arg(line);
    // The messages below are each filled by a single arg call, so a "%1" inside a value or a file
    // name is not taken for a placeholder there.
    switch (kind) {
    case Unreadable:
        return QStringLiteral("A(z) %1 fájl nem olvasható: %2").arg(file, value);
    case Malformed:
        return QStringLiteral("%1, <%2> elem: a fájl nem szabályos XML.").arg(where, element);
    case Namespace:
        return QStringLiteral("%1, <%2> elem: nem Online Számla 3.0 számla (névtér: „%3”).").arg(where, element, value);
    case Version:
        return QStringLiteral("%1, <%2> elem: az Online Számla %3 változatának fájlja; csak a 3.0 változat "
                              "olvasható be.")
            .arg(where, element, value);
    case Missing:
        return value.isEmpty() ? QStringLiteral("%1: hiányzik a(z) <%2> elem.").arg(where, element)
                               : QStringLiteral("%1: hiányzik a(z) <%2> elem a(z) <%3> elemből.").arg(where, element, value);
    case NotANumber:
        return QStringLiteral("%1, <%2> elem: „%3” nem szám.").arg(where, element, value);
    case NotADate:
        return QStringLiteral("%1, <%2> elem: „%3” nem dátum.").arg(where, element, value);
    case UnknownValue:
        return QStringLiteral("%1, <%2> elem: ismeretlen érték: „%3”.").arg(where, element, value);
    case BadContent:
        return QStringLiteral("%1, <%2> elem: a benne küldött számla nem bontható ki.").arg(where, element);
    }
    // Each enumerator returns above; this serves only a kind outside the enumeration.
    return {};
}

// Starting as not embedded lets the bytes be either a plain document or a query answer.
ReadResult readInvoice(const QString& file, const QByteArray& bytes) { return read(file, bytes, false); }

ReadResult readInvoiceFile(const QString& path)
{
    const FileResult<QByteArray> bytes = readWhole(path);
    // Nothing was parsed, so line and element stay unset; the file layer's reason goes into value,
    // which the Unreadable message prints.
    if (!bytes) return {std::nullopt, {ReadProblem::Unreadable, path, 0, QString(), bytes.error().text(), false}};
    return readInvoice(path, *bytes);
}

} // namespace pultavo::invoice
