#pragma once
// A PostgreSQL array literal ("{1,2,NULL}", "{\"a\",\"b\"}") built from
// values, to be bound as one parameter and cast on the server
// (unnest(?::bigint[], ?::text[])): a whole closing's records go in one
// statement. Every text element is quoted and its quotes and backslashes
// escaped, so any text arrives as it was (but a NUL character, which no
// text of the server can hold); the literal is a bound value,
// never part of a statement's text.

#include <QString>
#include <cstdint>

namespace pultavo::chain {

class ArrayLiteral {
public:
    void reserve(qsizetype chars) { text_.reserve(chars); }
    void add(std::int64_t value);
    void add(const QString& value);
    void addNull();
    QString text() const { return text_ + u'}'; }
    int size() const { return count_; }

private:
    void separate();
    QString text_ = QStringLiteral("{");
    int count_ = 0;
};

} // namespace pultavo::chain
