/*
 * Answers clock() with the installed clock or, while that pointer is null, with a constant clock
 * on local system time.
 */
#include "clock.h"

namespace pultavo {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
const SystemClock systemClock;
const Clock* current = nullptr;
} // namespace

const Clock& clock() { return current ? *current : systemClock; }
void setClock(const Clock* c) { current = c; }

} // namespace pultavo
