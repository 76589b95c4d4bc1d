#include "combochoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace pultavo::ui {

namespace {

// Watches the list's viewport ahead of the combo's own popup, which was
// installed on it first and so sees each event after this one.
class ChoiceWatch : public QObject {
public:
    explicit ChoiceWatch(QComboBox* combo) : QObject(combo)
    {
        combo->view()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: pressed_ = true; return false;
        case QEvent::Show:
        case QEvent::Hide: pressed_ = false; return false;
        case QEvent::MouseButtonRelease: {
            const bool clickOnTheList = pressed_;
            pressed_ = false;
            return !clickOnTheList;
        }
        default: return false;
        }
    }

private:
    bool pressed_ = false;
};

} // namespace

void onChoice(QComboBox* combo, std::function<void(int)> chosen)
{
    new ChoiceWatch(combo);
    QObject::connect(combo, &QComboBox::activated, combo, std::move(chosen));
}

} // namespace pultavo::ui
