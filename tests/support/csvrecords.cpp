/*
 * Splits semicolon-separated CSV bytes into records of unquoted fields, so tests can compare an
 * export cell by cell. Bytes without a UTF-8 byte order mark give nullopt rather than an empty
 * list.
 */
#include "csvrecords.h"

#include <QString>

namespace pultavo::test {

namespace {

QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote; it must be tested before the
            // closing quote, or the field would end early.
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u';') {
            record.append(field);
            field.clear();
        } else if (ch == u'\r' || ch == u'\n') {
            // A spreadsheet ends a record at a line break outside quotes,
            // whether CR LF, a bare CR or a bare LF.
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            // Skipping the LF keeps CR LF from adding a record with one empty field.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        } else {
            field += ch;
        }
    }
    // Keeps a last record without a line break: "a;" still gives two fields.
    if (!field.isEmpty() || !record.isEmpty()) records.append(record << field);
    return records;
}

} // namespace

std::optional<QList<QStringList>> csvRecords(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF")) return std::nullopt;
    return parseCsv(QString::fromUtf8(bytes.mid(3)));
}

} // namespace pultavo::test
