#pragma once
// The line where a window says what a command has done (a product stored,
// the settings saved, a list exported, a report printed): the window's own
// message line, which sits in a main window's status line or at the foot
// of a dialog.

#include <QLabel>

namespace pultavo::ui {

class MessageLine : public QLabel {
    Q_OBJECT
public:
    explicit MessageLine(QWidget* parent = nullptr);
};

// Shows the text in the message line of the window `from` lies in, and
// shows a hidden status line that holds it. Nothing when the window has
// none: a command never fails for want of a line to tell it in.
void tellDone(const QWidget* from, const QString& text);

} // namespace pultavo::ui
