#pragma once
// Dialogs for tests: every prompt is matched against a script of expected
// prompts with their answers; what was asked is recorded. A prompt that the
// script does not expect fails the running test.

#include "core/dialogs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace pultavo::test {

struct Asked {
    enum Kind { Message, Input, Password, Colour, SaveFile, OpenFiles, Folder, Choose } kind = Message;
    MessageRequest message;     // Message
    QString prompt, title, defaultText; // Input (title), Password (title = caption, prompt = note)
    SaveFileRequest saveFile;           // SaveFile
    OpenFilesRequest openFiles;         // OpenFiles
    QStringList items;                  // Choose (prompt, title); Folder: title, defaultText = start
};

class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override; // uninstalls; fails the test when expected prompts were not asked

    // Expect a message box and answer it.
    ScriptedDialogs& expectMessage(Answer answer);
    // Expect an input box; nothing = Cancel.
    ScriptedDialogs& expectInput(std::optional<QString> answer);
    // Expect the master-password prompt; nothing = cancelled.
    ScriptedDialogs& expectPassword(std::optional<QString> answer);
    ScriptedDialogs& expectColour(std::optional<std::int32_t> answer);
    // Expect a save dialog; nothing = cancelled.
    ScriptedDialogs& expectSaveFile(std::optional<SaveFileAnswer> answer);
    // Expect a chooser of files to open; nothing = cancelled.
    ScriptedDialogs& expectOpenFiles(std::optional<QStringList> answer);
    ScriptedDialogs& expectFolder(std::optional<QString> answer);
    // Expect a list to choose from; nothing = cancelled.
    ScriptedDialogs& expectChoose(std::optional<int> answer);

    const QList<Asked>& asked() const { return asked_; }
    const Asked& last() const { return asked_.last(); }
    int pending() const { return int(script_.size()); }
    // Forgets the remaining script without failing.
    void clear() { script_.clear(); }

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

private:
    struct Step {
        Asked::Kind kind = Asked::Message;
        Answer answer = Answer::Ok;
        std::optional<QString> text;
        std::optional<std::int32_t> colour;
        std::optional<SaveFileAnswer> saveFile;
        std::optional<QStringList> files;
        std::optional<int> choice;
    };
    static Step step(Asked::Kind kind);
    ScriptedDialogs& expect(Step step);
    Step take(Asked::Kind kind, const QString& what);
    // Records what was asked (the kind, and what `fill` puts in) and takes
    // the script's next step for it; `what` names it in a failure.
    Step ask(Asked::Kind kind, const QString& what, const std::function<void(Asked&)>& fill);
    QList<Step> script_;
    QList<Asked> asked_;
};

} // namespace pultavo::test
