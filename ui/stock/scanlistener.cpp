#include "scanlistener.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

namespace pultavo::ui {

namespace {

// The key that ends a scan: Enter, or the line feed that some scanners
// (and keyboard simulators) send in its place.
bool endsLine(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\n")
        || key->text() == QLatin1String("\r");
}

bool modifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

} // namespace

ScanListener::ScanListener(QWidget* window) : QObject(window), window_(window)
{
    // The keys come to the native window first, then to the focused control.
    window_->winId();
    window_->windowHandle()->installEventFilter(this);
}

bool ScanListener::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::uint64_t time = key->timestamp();
    if (endsLine(key)) {
        const std::optional<QString> code = detector_.enter(time);
        if (!code) return false;
        restore();
        emit scanned(*code);
        return true;
    }
    if (modifierOnly(key->key())) return false;
    const QString text = key->text();
    // A key held down repeats as fast as a scanner types; it is no scan.
    if (text.size() != 1 || key->isAutoRepeat() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        detector_.interrupt();
        return false;
    }
    if (detector_.character(text.front(), time)) remember();
    return false;
}

void ScanListener::remember()
{
    box_ = qobject_cast<QLineEdit*>(window_->focusWidget());
    if (!box_) return;
    text_ = box_->text();
    cursor_ = box_->cursorPosition();
    selectionStart_ = box_->selectionStart();
    selectionLength_ = box_->selectedText().size();
}

void ScanListener::restore()
{
    if (!box_) return;
    box_->setText(text_);
    if (selectionStart_ >= 0) box_->setSelection(selectionStart_, selectionLength_);
    else box_->setCursorPosition(cursor_);
    box_.clear();
}

} // namespace pultavo::ui
