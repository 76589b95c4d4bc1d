#pragma once
// The real dialogs of the program: Qt message boxes, input box, colour
// picker, file and folder choosers, a list to choose from, and the master-password prompt frmJelszoKeres. Each opens modally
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
    std::optional<SaveFileAnswer> saveFile(const SaveFileRequest& request) override;
    std::optional<QStringList> openFiles(const OpenFilesRequest& request) override;
    std::optional<QString> folder(const QString& title, const QString& start) override;
    std::optional<int> choose(const QString& title, const QString& prompt,
                              const QStringList& items) override;
    using Dialogs::message;
};

} // namespace pultavo::ui
