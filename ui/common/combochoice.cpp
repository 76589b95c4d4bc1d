#include "combochoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace pultavo::ui {

namespace {

// Marks the user's own choosing: the events after which the combo may
// report an activation that is a choice. Each mark lasts for the event that
// set it. The list's viewport is watched ahead of the combo's popup, which
// was installed on it first and so sees each event after this one.
class ChoiceWatch : public QObject {
public:
    ChoiceWatch(QComboBox* combo, std::function<void(int)> chosen) : QObject(combo), chosen_(std::move(chosen))
    {
        combo->installEventFilter(this);
        if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
        combo->view()->installEventFilter(this);
        viewport_ = combo->view()->viewport();
        viewport_->installEventFilter(this);
        connect(combo, &QComboBox::activated, this, [this](int index) {
            if (choosing_) chosen_(index);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (choosingKey(static_cast<QKeyEvent*>(event)->key())) mark();
            return false;
        case QEvent::Wheel:
            if (watched != viewport_) mark();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == viewport_) pressed_ = true;
            return false;
        case QEvent::MouseButtonRelease: {
            if (watched != viewport_) return false;
            // A release on the list without a press on it ends the click
            // that opened the list: no choice, the list stays open.
            if (!std::exchange(pressed_, false)) return true;
            mark();
            return false;
        }
        default: return false;
        }
    }

private:
    static bool choosingKey(int key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select: return true;
        default: return false;
        }
    }

    // The combo reports the choice while it handles the event.
    void mark()
    {
        choosing_ = true;
        QTimer::singleShot(0, this, [this] { choosing_ = false; });
    }

    std::function<void(int)> chosen_;
    QWidget* viewport_ = nullptr;
    bool pressed_ = false;
    bool choosing_ = false;
};

} // namespace

void onChoice(QComboBox* combo, std::function<void(int)> chosen)
{
    new ChoiceWatch(combo, std::move(chosen));
}

} // namespace pultavo::ui
