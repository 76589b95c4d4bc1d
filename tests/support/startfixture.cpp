/*
 * Gives a test the main window with a recording shell and a logged-in user, and drives its widgets
 * by object name. The login must be settled before open(), which hands the current login state to
 * the new window. The widget helpers go through window_, so they need open() to have run. The
 * shell and the login state live outside the fixture and are reset when it ends.
 */
#include "support/startfixture.h"

#include "access/access.h"
#include "access/users.h"
#include "core/productfile.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace pultavo::test {

// Counts the request and starts nothing; the caller is told false.
bool RecordingShell::startCalculator()
{
    ++calculators;
    return false;
}

// Notes the path and opens nothing, but reports success so that the caller carries on.
bool RecordingShell::openFile(const QString& path)
{
    opened << path;
    return true;
}


// The figures are passed on as given: with an opening of 2 and an intake of 3, a total of 7 is
// still handed over as 7.
KeszletRekord record(const Product& p)
{
    return ProductBuilder(p.name)
        .opening(p.nyito)
        .intake(p.vetelezes)
        .total(p.osszesen)
        .remaining(p.maradvany)
        .consumption(p.fogyas)
        .unitPrice(p.egysegar)
        .value(p.ertek)
        .minimum(p.minimum);
}

StartFixture::StartFixture()
{
    ui::setShell(&shell);
    access::loginState() = access::LoginState{QStringLiteral("Pista"), 1, 979};
}

StartFixture::~StartFixture()
{
    // The window goes first, while the shell and the login it was opened with are still in place.
    window_.reset();
    ui::setShell(nullptr);
    access::loginState() = access::LoginState{};
}

void StartFixture::writeProducts(const QList<Product>& products)
{
    QList<KeszletRekord> recs;
    for (const Product& p : products) recs.append(record(p));
    // QVERIFY leaves only this helper on failure; the calling test is marked failed but runs on.
    QVERIFY(replaceProducts(dataRoot(), recs));
}

// A failed read gives a default record, so a test sees its default fields instead of an error.
KeszletRekord StartFixture::stored(int n) const
{
    const std::optional<KeszletRekord> r = readProduct(dataRoot(), n).optional();
    return r.value_or(KeszletRekord{});
}

QByteArray StartFixture::productBytes() const { return TestEnv::bytes(productFilePath(dataRoot())); }

// `grantedRight` is an index into Jogok, so 0 grants the first right and a negative number none.
// Call it before open().
void StartFixture::logInUserWithoutRights(int grantedRight)
{
    FelhasznaloRekord admin;
    admin.Nev = QStringLiteral("Admin");
    admin.Jelszo = 4321;
    QVERIFY(access::writeMaster(dataRoot(), admin));
    FelhasznaloRekord juli;
    juli.Nev = QStringLiteral("Juli");
    juli.Jelszo = 11;
    if (grantedRight >= 0) juli.Jogok[grantedRight] = 1;
    QVERIFY(access::appendUser(dataRoot(), juli));
    // Repeats the name and the 11 of the record stored above; change them together.
    access::loginState() = access::LoginState{QStringLiteral("Juli"), 2, 11};
}

// A second call destroys the earlier window, and references to it with it. A window not exposed in
// time only warns.
ui::Start& StartFixture::open()
{
    window_ = std::make_unique<ui::Start>(app::Session::installed(access::loginState()));
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) qWarning("the main window was not exposed");
    window_->activateWindow();
    return *window_;
}

// qFatal ends the whole test program and names the missing widget, so callers need no null check.
QLineEdit* StartFixture::box(const char* name) const
{
    auto* b = window_->findChild<QLineEdit*>(QString::fromUtf8(name));
    if (!b) qFatal("no box %s", name);
    return b;
}

QTableView* StartFixture::list() const
{
    auto* v = window_->findChild<QTableView*>(QStringLiteral("ListView1"));
    if (!v) qFatal("no ListView1");
    return v;
}

QString StartFixture::label(const char* name) const
{
    auto* l = window_->findChild<QLabel*>(QString::fromUtf8(name));
    if (!l) qFatal("no label %s", name);
    return l->text();
}

QString StartFixture::cell(int row, int column) const
{
    return list()->model()->index(row, column).data().toString();
}

void StartFixture::clickRow(int row)
{
    QTableView* v = list();
    const QRect rect = v->visualRect(v->model()->index(row, 0));
    // The view takes mouse events on its viewport, and visualRect is in the viewport's
    // coordinates. The row must be in view.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rect.center());
}

void StartFixture::type(const char* boxName, const QString& text)
{
    QLineEdit* b = box(boxName);
    b->setFocus();
    b->clear();
    // Key clicks carry ASCII only; accented letters go in as typed text.
    bool ascii = true;
    // One character from 128 up sends the whole text by insert: "Sör" arrives at once, without key
    // events. An empty text counts as ASCII and just leaves the box cleared.
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) QTest::keyClicks(b, text);
    else b->insert(text);
}

// The key goes straight to the named widget; focus is not moved there first.
void StartFixture::key(const char* widgetName, int key)
{
    auto* w = window_->findChild<QWidget*>(QString::fromUtf8(widgetName));
    if (!w) qFatal("no widget %s", widgetName);
    QTest::keyClick(w, Qt::Key(key));
}


} // namespace pultavo::test
