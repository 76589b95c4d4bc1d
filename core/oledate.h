#pragma once
// Dates as stored in the record files: days from 1899-12-30 in a double,
// the time of day as the fraction.

#include <QDate>
#include <QDateTime>

namespace pultavo {

double toOleDate(const QDate& date);
double toOleDate(const QDateTime& dateTime);
// The date part (time of day ignored); a value that is not finite or out of
// QDate's range gives an invalid QDate.
QDate oleDateToDate(double value);
QDateTime oleDateToDateTime(double value);
// The time of day a stored value holds (its fraction), without a date or a
// time zone; midnight for a whole day.
QTime oleDateToTime(double value);

} // namespace pultavo
