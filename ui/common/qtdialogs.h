#pragma once
// The real dialogs of the program: Qt message boxes, input box and colour
// picker, and the master-password prompt frmJelszoKeres. Each opens modally
// over the active window.

#include "core/dialogs.h"

#include <QColor>

namespace pultavo::ui {

class QtDialogs : public Dialogs {
public:
    Answer message(const MessageRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> password(const QString& caption, const QString& note) override;
    std::optional<std::int32_t> colour(std::int32_t initial) override;
    using Dialogs::message;
};

} // namespace pultavo::ui
