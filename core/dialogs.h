#pragma once
// One interface for every message box, question, input box, password prompt
// and colour picker. The windows get the real one; tests install a scripted
// one that checks texts, titles, buttons, default buttons and icons.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pultavo {

enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Icon { None, Information, Exclamation, Question, Critical };
enum class Answer { Ok, Yes, No, Cancel };

// A save dialog: the file types offered ("Excel-munkafüzet (*.xlsx)"), the
// one chosen and the path typed or picked. The dialog itself asks before an
// existing file is replaced.
struct SaveFileRequest {
    QString title;
    QString suggestedPath;
    QStringList filters;
};
struct SaveFileAnswer {
    QString path;
    int filter = 0; // index into SaveFileRequest::filters
};

// A chooser of existing files to open, several at once.
struct OpenFilesRequest {
    QString title;
    QString folder;
    QStringList filters; // "Online Számla számla (*.xml)"
};

struct MessageRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // The button that Enter presses; Ok for Buttons::Ok, otherwise the first one unless told.
    std::optional<Answer> defaultButton;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageRequest& request) = 0;
    // Input box: nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // Master-password prompt frmJelszoKeres: the typed text, nothing when
    // cancelled or closed. `note`, when not empty, is shown above the box.
    virtual std::optional<QString> password(const QString& caption, const QString& note) = 0;
    // Colour picker: a colour as 0x00BBGGRR, nothing when cancelled.
    virtual std::optional<std::int32_t> colour(std::int32_t initial) = 0;
    // File chooser for saving: nothing when cancelled.
    virtual std::optional<SaveFileAnswer> saveFile(const SaveFileRequest& request) = 0;
    // Files to open: nothing when cancelled.
    virtual std::optional<QStringList> openFiles(const OpenFilesRequest& request) = 0;
    // Folder chooser: nothing when cancelled.
    virtual std::optional<QString> folder(const QString& title, const QString& start) = 0;
    // One of a list of items (their index), with the prompt above the list;
    // nothing when cancelled.
    virtual std::optional<int> choose(const QString& title, const QString& prompt,
                                      const QStringList& items) = 0;

    // Shorthands.
    Answer message(const QString& text, const QString& title, Buttons buttons = Buttons::Ok,
                   Icon icon = Icon::None, std::optional<Answer> defaultButton = std::nullopt) {
        return message(MessageRequest{text, title, buttons, icon, defaultButton});
    }
};

Dialogs& dialogs();
// Installs the dialogs; the caller keeps ownership. Must be set before use.
void setDialogs(Dialogs* d);
// The dialogs installed now, nullptr when none are.
Dialogs* installedDialogs();

// The line break of the messages.
inline const QString Crlf = QStringLiteral("\r\n");

// The error box of the program: OK button, exclamation icon, title "! HIBA !".
// errorMessage gives the request for a caller that hands it on; showError shows it.
MessageRequest errorMessage(const QString& text);
void showError(const QString& text);

} // namespace pultavo
