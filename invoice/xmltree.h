#pragma once
// A whole XML document as a small tree of elements, each with its line, so
// that the reader can name the line of a missing or refused element after
// the parse. The invoice files are small; a month of them is a few MB.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo::invoice {

struct XmlElement {
    QString ns;
    QString name; // local name
    QString text; // the text directly inside, trimmed
    qint64 line = 0;
    QList<XmlElement> children;

    // The first child of this local name.
    const XmlElement* child(QStringView local) const;
    // Every child of this local name, in document order.
    QList<const XmlElement*> all(QStringView local) const;
};

struct XmlParse {
    std::optional<XmlElement> root;
    // Where the document stopped being well-formed: the line and the
    // element open there.
    qint64 errorLine = 0;
    QString errorElement;
};
XmlParse parseXml(const QByteArray& bytes);

} // namespace pultavo::invoice
