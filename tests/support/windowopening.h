#pragma once
// A window of the program opened for a table of cases: each row holds how
// to open it in the fixture's world (the main window is the fixture's own,
// for which nothing is given back), and the test shows it.

#include "support/startfixture.h"

#include <QTest>

#include <functional>
#include <memory>

namespace pultavo::test {

using Opening = std::function<std::unique_ptr<QWidget>(StartFixture&)>;

// A window built from its constructor's arguments.
template <typename W, typename... Args> Opening window(Args... args)
{
    return [=](StartFixture&) -> std::unique_ptr<QWidget> { return std::make_unique<W>(args...); };
}

// The main window.
inline const Opening MainWindowOpening = [](StartFixture& f) -> std::unique_ptr<QWidget> {
    f.open();
    return nullptr;
};

// The window opened (or the fixture's main window), shown and exposed.
inline QWidget& shownWindow(StartFixture& f, std::unique_ptr<QWidget>& opened)
{
    QWidget& w = opened ? *opened : static_cast<QWidget&>(f.window());
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) qWarning("the window was not exposed");
    return w;
}

} // namespace pultavo::test

Q_DECLARE_METATYPE(pultavo::test::Opening)
