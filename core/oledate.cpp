#include "oledate.h"

#include <cmath>

namespace pultavo {

namespace {

const QDate& epoch()
{
    static const QDate day(1899, 12, 30);
    return day;
}

constexpr double MsPerDay = 86400000.0;

} // namespace

double toOleDate(const QDate& date)
{
    return double(epoch().daysTo(date));
}

double toOleDate(const QDateTime& dateTime)
{
    const double day = toOleDate(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the epoch the whole part counts backwards while the fraction is
    // still the time of day: -1.25 is 1899-12-29 06:00.
    return day >= 0 ? day + fraction : day - fraction;
}

QDate oleDateToDate(double value)
{
    if (!std::isfinite(value)) return QDate();
    const double whole = std::trunc(value);
    // QDate covers far more than any stored date; this bound only keeps the
    // conversion to an integer defined.
    constexpr double Bound = 1e12;
    if (whole > Bound || whole < -Bound) return QDate();
    return epoch().addDays(static_cast<qint64>(whole));
}

QDateTime oleDateToDateTime(double value)
{
    const QDate date = oleDateToDate(value);
    if (!date.isValid()) return QDateTime();
    return QDateTime(date, oleDateToTime(value));
}

QTime oleDateToTime(double value)
{
    if (!std::isfinite(value)) return QTime(0, 0);
    const double fraction = std::fabs(value - std::trunc(value));
    qint64 ms = std::llround(fraction * MsPerDay);
    // A fraction a hair below 1 must not roll over into the next day.
    if (ms >= qint64(MsPerDay)) ms = qint64(MsPerDay) - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

} // namespace pultavo
