/*
 * Appends elements to a text that starts with an open brace; text() closes a copy, so more can be
 * added afterwards.
 */
#include "pgarray.h"

namespace pultavo::chain {

void ArrayLiteral::separate()
{
    if (count_++ > 0) text_ += u',';
}

void ArrayLiteral::add(std::int64_t value)
{
    separate();
    text_ += QString::number(value);
}

void ArrayLiteral::add(const QString& value)
{
    separate();
    text_ += u'"';
    for (const QChar c : value) {
        if (c == u'\0') continue; // the server's texts hold no NUL
        if (c == u'"' || c == u'\\') text_ += u'\\';
        text_ += c;
    }
    text_ += u'"';
}

void ArrayLiteral::addNull()
{
    separate();
    // Unquoted, since a quoted NULL would be an ordinary text.
    text_ += QStringLiteral("NULL");
}

} // namespace pultavo::chain
