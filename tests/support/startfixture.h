#pragma once
// The main window's test world: temporary folders, scripted dialogs, a shell
// that only records, a logged-in worker, products written to keszlet.dat, and
// the means to click rows and type into the boxes of a window shown
// off-screen.

#include "support/builders.h"
#include "support/modalhelper.h"
#include "ui/common/shell.h"
#include "ui/stock/start.h"

#include "core/currency.h"
#include "core/records.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLineEdit;
class QTableView;

namespace pultavo::test {

class RecordingShell : public ui::Shell {
public:
    bool startCalculator() override;
    bool openFile(const QString& path) override;
    int calculators = 0;
    QStringList opened;
};

// The figures of a product row, in record order of the fields.
struct Product {
    QString name;
    double nyito = 0, vetelezes = 0, osszesen = 0, maradvany = 0, fogyas = 0, egysegar = 0, ertek = 0,
           minimum = 0;
};
KeszletRekord record(const Product& p);

class StartFixture {
public:
    StartFixture();
    ~StartFixture();

    TestEnv env;
    ScriptedDialogs dialogs;
    RecordingShell shell;

    void writeProducts(const QList<Product>& products);
    KeszletRekord stored(int n) const;
    QByteArray productBytes() const;
    // A user without any right, logged in as record 2; the master password is 4321.
    void logInUserWithoutRights(int grantedRight = -1);

    // Builds the window (after the dialogs were scripted) and shows it.
    ui::Start& open();
    ui::Start& window() { return *window_; }

    QLineEdit* box(const char* name) const;
    QTableView* list() const;
    QString label(const char* name) const;
    QString cell(int row, int column) const;
    void clickRow(int row);
    void type(const char* boxName, const QString& text);
    void key(const char* widgetName, int key);
    void enter(const char* boxName) { key(boxName, Qt::Key_Return); }

private:
    std::unique_ptr<ui::Start> window_;
};

} // namespace pultavo::test
