#include "scripteddialogs.h"

#include <QTest>

namespace pultavo::test {

namespace {
const char* kindName(Asked::Kind k)
{
    switch (k) {
    case Asked::Message: return "message box";
    case Asked::Input: return "input box";
    case Asked::Password: return "password prompt";
    case Asked::Colour: return "colour picker";
    case Asked::SaveFile: return "save dialog";
    case Asked::Folder: return "folder chooser";
    case Asked::Choose: return "list to choose from";
    }
    return "?";
}
} // namespace

ScriptedDialogs::Step ScriptedDialogs::makeStep(Asked::Kind kind, Answer answer, std::optional<QString> text,
                                                std::optional<std::int32_t> colour)
{
    Step s;
    s.kind = kind;
    s.answer = answer;
    s.text = std::move(text);
    s.colour = colour;
    return s;
}

ScriptedDialogs::ScriptedDialogs() { setDialogs(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(nullptr);
    if (!script_.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 expected prompt(s) never asked, the first a %2")
                                    .arg(script_.size()).arg(kindName(script_.first().kind))),
                     __FILE__, __LINE__);
}

ScriptedDialogs& ScriptedDialogs::expectMessage(Answer answer)
{
    script_.append(makeStep(Asked::Message, answer, {}, {}));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(std::optional<QString> answer)
{
    script_.append(makeStep(Asked::Input, Answer::Ok, std::move(answer), {}));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPassword(std::optional<QString> answer)
{
    script_.append(makeStep(Asked::Password, Answer::Ok, std::move(answer), {}));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectColour(std::optional<std::int32_t> answer)
{
    script_.append(makeStep(Asked::Colour, Answer::Ok, {}, answer));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(std::optional<SaveFileAnswer> answer)
{
    Step s = makeStep(Asked::SaveFile, Answer::Ok, {}, {});
    s.saveFile = std::move(answer);
    script_.append(s);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFolder(std::optional<QString> answer)
{
    script_.append(makeStep(Asked::Folder, Answer::Ok, std::move(answer), {}));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectChoose(std::optional<int> answer)
{
    Step s = makeStep(Asked::Choose, Answer::Ok, {}, {});
    s.choice = answer;
    script_.append(s);
    return *this;
}

ScriptedDialogs::Step ScriptedDialogs::take(Asked::Kind kind, const QString& what)
{
    if (script_.isEmpty() || script_.first().kind != kind) {
        const QString msg = QStringLiteral("unexpected %1: %2").arg(kindName(kind), what);
        QTest::qFail(qPrintable(msg), __FILE__, __LINE__);
        // The test is already failed; answer as a cancel so the code under test unwinds.
        Step cancel = makeStep(kind, Answer::Cancel, std::nullopt, std::nullopt);
        if (kind == Asked::Message) cancel.answer = Answer::No;
        return cancel;
    }
    return script_.takeFirst();
}

Answer ScriptedDialogs::message(const MessageRequest& request)
{
    Asked a;
    a.kind = Asked::Message;
    a.message = request;
    asked_.append(a);
    Step s = take(Asked::Message, request.title + QStringLiteral(" / ") + request.text);
    return s.answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    Asked a;
    a.kind = Asked::Input;
    a.prompt = prompt;
    a.title = title;
    a.defaultText = defaultText;
    asked_.append(a);
    return take(Asked::Input, title + QStringLiteral(" / ") + prompt).text;
}

std::optional<QString> ScriptedDialogs::password(const QString& caption, const QString& note)
{
    Asked a;
    a.kind = Asked::Password;
    a.title = caption;
    a.prompt = note;
    asked_.append(a);
    return take(Asked::Password, caption).text;
}

std::optional<std::int32_t> ScriptedDialogs::colour(std::int32_t initial)
{
    Asked a;
    a.kind = Asked::Colour;
    a.defaultText = QString::number(initial);
    asked_.append(a);
    return take(Asked::Colour, a.defaultText).colour;
}

std::optional<SaveFileAnswer> ScriptedDialogs::saveFile(const SaveFileRequest& request)
{
    Asked a;
    a.kind = Asked::SaveFile;
    a.title = request.title;
    a.saveFile = request;
    asked_.append(a);
    return take(Asked::SaveFile, request.title).saveFile;
}

std::optional<QString> ScriptedDialogs::folder(const QString& title, const QString& start)
{
    Asked a;
    a.kind = Asked::Folder;
    a.title = title;
    a.defaultText = start;
    asked_.append(a);
    return take(Asked::Folder, title).text;
}

std::optional<int> ScriptedDialogs::choose(const QString& title, const QString& prompt,
                                           const QStringList& items)
{
    Asked a;
    a.kind = Asked::Choose;
    a.title = title;
    a.prompt = prompt;
    a.items = items;
    asked_.append(a);
    return take(Asked::Choose, title + QStringLiteral(" / ") + prompt).choice;
}

} // namespace pultavo::test
