#include "focus.h"

#include <QComboBox>
#include <QLineEdit>

namespace pultavo::ui {

void focusSelected(QWidget* box)
{
    if (!box) return;
    box->setFocus(Qt::TabFocusReason);
    // Selected here as well: a box that has the focus already gets no focus
    // event, and a combo box passes it to its editor only when it is shown.
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

} // namespace pultavo::ui
