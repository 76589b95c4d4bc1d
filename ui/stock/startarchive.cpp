// Start: opening the closings window (guarded by right 4).

#include "start.h"

namespace pultavo::ui {

void Start::openClosings()
{
}

} // namespace pultavo::ui
