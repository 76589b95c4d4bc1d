#pragma once
// The one clock of the program: today's date and the time of day. Tests set it.

#include <QDateTime>

namespace pultavo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The clock in use (the system clock unless a test installed another).
const Clock& clock();
// Installs a clock; nullptr restores the system clock. The caller keeps ownership.
void setClock(const Clock* clock);

} // namespace pultavo
