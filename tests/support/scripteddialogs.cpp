/*
 * Answers the program's dialogs from a queue instead of showing them. The expect methods append
 * steps with a kind and an answer; each overridden dialog method goes through ask, which records
 * the request and takes the first step. Only the kind and the order are matched, so titles and
 * texts are for the test to check in asked(). A prompt out of turn fails the running test, and so
 * do steps left over at destruction.
 */
#include "scripteddialogs.h"

#include <QTest>

namespace pultavo::test {

namespace {
// The words go into failure messages; the return after the switch serves a value outside the enum.
const char* kindName(Asked::Kind k)
{
    switch (k) {
    case Asked::Message: return "message box";
    case Asked::Input: return "input box";
    case Asked::Password: return "password prompt";
    case Asked::Colour: return "colour picker";
    case Asked::SaveFile: return "save dialog";
    case Asked::OpenFiles: return "file chooser";
    case Asked::Folder: return "folder chooser";
    case Asked::Choose: return "list to choose from";
    }
    return "?";
}
} // namespace

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    // Uninstalled before the check, so a failing test leaves no pointer to this object behind.
    setDialogs(nullptr);
    if (!script_.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 expected prompt(s) never asked, the first a %2")
                                    .arg(script_.size()).arg(kindName(script_.first().kind))),
                     __FILE__, __LINE__);
}

ScriptedDialogs::Step ScriptedDialogs::step(Asked::Kind kind)
{
    Step s;
    s.kind = kind;
    return s;
}

// Steps are answered in the order they were added; returning the object lets a test chain its
// expectations.
ScriptedDialogs& ScriptedDialogs::expect(Step step)
{
    script_.append(std::move(step));
    return *this;
}

// The step's other fields keep their defaults, as message() reads back nothing but the answer.
ScriptedDialogs& ScriptedDialogs::expectMessage(Answer answer)
{
    Step s = step(Asked::Message);
    s.answer = answer;
    return expect(s);
}

// No value means Cancel, while an empty string is an answer: the box confirmed with nothing typed.
ScriptedDialogs& ScriptedDialogs::expectInput(std::optional<QString> answer)
{
    Step s = step(Asked::Input);
    s.text = std::move(answer);
    return expect(s);
}

ScriptedDialogs& ScriptedDialogs::expectPassword(std::optional<QString> answer)
{
    Step s = step(Asked::Password);
    s.text = std::move(answer);
    return expect(s);
}

ScriptedDialogs& ScriptedDialogs::expectColour(std::optional<std::int32_t> answer)
{
    Step s = step(Asked::Colour);
    s.colour = answer;
    return expect(s);
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(std::optional<SaveFileAnswer> answer)
{
    Step s = step(Asked::SaveFile);
    s.saveFile = std::move(answer);
    return expect(s);
}

ScriptedDialogs& ScriptedDialogs::expectOpenFiles(std::optional<QStringList> answer)
{
    Step s = step(Asked::OpenFiles);
    s.files = std::move(answer);
    return expect(s);
}

// Shares the text field with the input box and the password prompt; the kind keeps the three
// apart.
ScriptedDialogs& ScriptedDialogs::expectFolder(std::optional<QString> answer)
{
    Step s = step(Asked::Folder);
    s.text = std::move(answer);
    return expect(s);
}

// The number is handed back as it is, without a check against the items offered.
ScriptedDialogs& ScriptedDialogs::expectChoose(std::optional<int> answer)
{
    Step s = step(Asked::Choose);
    s.choice = answer;
    return expect(s);
}

// A mismatch leaves the script as it was. With Input then Message expected, a message box arriving
// first fails the test and is answered No; Input stays first and still answers a later input box.
ScriptedDialogs::Step ScriptedDialogs::take(Asked::Kind kind, const QString& what)
{
    if (script_.isEmpty() || script_.first().kind != kind) {
        const QString msg = QStringLiteral("unexpected %1: %2").arg(kindName(kind), what);
        // qFail is called directly because the QFAIL macro returns without a value, which a
        // function returning a Step cannot do.
        QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
        // The test is already failed; answer as a cancel so the code under test unwinds.
        Step cancel = step(kind);
        // Matters for message boxes only: the other kinds read optional fields, which are empty
        // here and so already mean cancelled.
        cancel.answer = kind == Asked::Message ? Answer::No : Answer::Cancel;
        return cancel;
    }
    return script_.takeFirst();
}

// Recording comes before matching, so an unexpected prompt is found in asked() too. `fill` is
// called before this returns, which is why the callers' lambdas may capture by reference.
ScriptedDialogs::Step ScriptedDialogs::ask(Asked::Kind kind, const QString& what,
                                           const std::function<void(Asked&)>& fill)
{
    Asked a;
    a.kind = kind;
    fill(a);
    asked_.append(a);
    return take(kind, what);
}

Answer ScriptedDialogs::message(const MessageRequest& request)
{
    return ask(Asked::Message, request.title + QStringLiteral(" / ") + request.text,
               [&](Asked& a) { a.message = request; })
        .answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    return ask(Asked::Input, title + QStringLiteral(" / ") + prompt, [&](Asked& a) {
               a.prompt = prompt;
               a.title = title;
               a.defaultText = defaultText;
           })
        .text;
}

std::optional<QString> ScriptedDialogs::password(const QString& caption, const QString& note)
{
    return ask(Asked::Password, caption, [&](Asked& a) {
               a.title = caption;
               a.prompt = note;
           })
        .text;
}

// Asked has no field for a colour, so the initial one is recorded as decimal text in defaultText:
// 255 becomes "255".
std::optional<std::int32_t> ScriptedDialogs::colour(std::int32_t initial)
{
    const QString shown = QString::number(initial);
    return ask(Asked::Colour, shown, [&](Asked& a) { a.defaultText = shown; }).colour;
}

std::optional<SaveFileAnswer> ScriptedDialogs::saveFile(const SaveFileRequest& request)
{
    return ask(Asked::SaveFile, request.title, [&](Asked& a) {
               a.title = request.title;
               a.saveFile = request;
           })
        .saveFile;
}

std::optional<QStringList> ScriptedDialogs::openFiles(const OpenFilesRequest& request)
{
    return ask(Asked::OpenFiles, request.title, [&](Asked& a) {
               a.title = request.title;
               a.openFiles = request;
           })
        .files;
}

std::optional<QString> ScriptedDialogs::folder(const QString& title, const QString& start)
{
    return ask(Asked::Folder, title, [&](Asked& a) {
               a.title = title;
               a.defaultText = start;
           })
        .text;
}

std::optional<int> ScriptedDialogs::choose(const QString& title, const QString& prompt,
                                           const QStringList& items)
{
    return ask(Asked::Choose, title + QStringLiteral(" / ") + prompt, [&](Asked& a) {
               a.title = title;
               a.prompt = prompt;
               a.items = items;
           })
        .choice;
}

} // namespace pultavo::test
