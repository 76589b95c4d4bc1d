/*
 * Reads an XML document whole into a tree of elements that can be searched by local name, whatever
 * the prefix. parseXml keeps a stack of open elements and moves each finished one into its parent;
 * the outermost becomes the root. child and all return pointers into the tree, valid only while it
 * lives unchanged.
 */
#include "xmltree.h"

#include <QXmlStreamReader>

namespace pultavo::invoice {

const XmlElement* XmlElement::child(QStringView local) const
{
    for (const XmlElement& c : children)
        if (c.name == local) return &c;
    return nullptr;
}

QList<const XmlElement*> XmlElement::all(QStringView local) const
{
    QList<const XmlElement*> found;
    for (const XmlElement& c : children)
        if (c.name == local) found.append(&c);
    return found;
}

XmlParse parseXml(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    XmlParse result;
    // The open elements, outermost first; a finished one moves into its parent.
    QList<XmlElement> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlElement e;
            e.ns = xml.namespaceUri().toString();
            e.name = xml.name().toString();
            e.line = xml.lineNumber();
            open.append(std::move(e));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, for instance around a comment, so it is appended
            // here and trimmed only at the end tag.
            if (!open.isEmpty()) open.last().text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            XmlElement done = open.takeLast();
            done.text = done.text.trimmed();
            if (open.isEmpty()) result.root = std::move(done);
            else open.last().children.append(std::move(done));
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError() || !result.root) {
        // An error after the root has closed discards the finished tree too; the innermost element
        // still open, if there is one, is named.
        result.root.reset();
        result.errorLine = xml.lineNumber();
        result.errorElement = open.isEmpty() ? QString() : open.last().name;
    }
    return result;
}

} // namespace pultavo::invoice
