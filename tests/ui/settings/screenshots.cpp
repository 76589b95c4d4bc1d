// Renders the program's windows off-screen, filled with a small sample
// venue, and writes each as a PNG into the folder given as the argument.
// The help pages show some of these pictures. Run it with
// QT_QPA_PLATFORM=offscreen; it touches nothing outside temporary folders.

#include "support/builders.h"
#include "access/access.h"
#include "access/users.h"
#include "closing/archivelist.h"
#include "closing/closingfiles.h"
#include "closing/handedin.h"
#include "core/productfile.h"
#include "core/paths.h"
#include "core/settings.h"
#include "stock/barcodes.h"
#include "stock/parlevels.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"
#include "ui/common/frmjelszokeres.h"
#include "ui/access/frmlogin.h"
#include "ui/closing/shiftaccountwindow.h"
#include "ui/products/barcodeswindow.h"
#include "ui/products/ordersheetwindow.h"
#include "ui/products/parlevelswindow.h"
#include "ui/products/frmminkeszlet.h"
#include "ui/products/frmujaru.h"
#include "ui/settings/frmabout.h"
#include "ui/settings/frmsetup.h"
#include "ui/stock/start.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace pultavo;

namespace {

using test::cur;

// Fills a temporary data folder with a sample venue in stages and pictures each window in the
// state reached so far. main is one fixed script in which the seed functions write through
// dataRoot(), the windows read the same place back, and shoot saves what they show. The stages
// build on each other: seedClosings reads the products seedVenue wrote, and the main window's
// session comes from the login state seedVenue sets. Each window lives in its own block, so it is
// gone before later data is written.
KeszletRekord product(const char* name, const char* unit, double nyito, double vetelezes, double maradvany,
                      double ar, double minimum)
{
    // The names hold accented Hungarian letters in plain char literals, so they have to be read as
    // UTF-8.
    test::ProductBuilder b(QString::fromUtf8(name), QString::fromUtf8(unit));
    b.opening(nyito).intake(vetelezes).remaining(maradvany).unitPrice(ar).minimum(minimum).counted();
    // Delivered on the sample day.
    if (vetelezes > 0) b.intakeOn(QDate(2026, 3, 5));
    // The builder converts to the record in the return.
    return b;
}

// The master goes in first and takes record 1, so Anna becomes record 2 and Béla record 3.
void seedVenue()
{
    // The figures belong together: beer opens with 120, takes in 50 and has 96 left, so 74 are
    // gone. The peanuts, 8 left against a minimum of 10, are the one product under its minimum.
    replaceProducts(dataRoot(), {
        product("Sör 0,5 l (csapolt)", "korsó", 120, 50, 96, 650, 40),
        product("Kóla 0,25 l", "üveg", 48, 24, 51, 450, 24),
        product("Kávé", "adag", 0, 0, 0, 390, 0),
        product("Pálinka (szilva)", "cl", 300, 0, 214, 120, 100),
        product("Ásványvíz 0,5 l", "üveg", 36, 0, 30, 350, 12),
        product("Sós mogyoró", "csomag", 20, 0, 8, 400, 10),
        product("Fröccs (kisfröccs)", "pohár", 60, 0, 42, 380, 0),
    });
    updateSettings(dataRoot(), [](BeallitasRekord& r) {
        // Colours are stored as 0x00BBGGRR, so this is red F8, green F0, blue E0.
        r.FoAblakHatter = 0x00E0F0F8;   // a light cream
        r.ArulistaSzin = 0x00FFFFFF;
        r.ZarasokAblakSzin = 0x00F0E8E0;
        r.MinFigyel = 1;
        // -1 stands for the system's default printer, 0 for one chosen from the list.
        r.AlapNyomtato = -1;
        r.BetuTipusSzoveg = QStringLiteral("DejaVu Sans");
        r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
        r.BoltNeve = QStringLiteral("Sarok Büfé");
    });
    FelhasznaloRekord admin;
    admin.Nev = QStringLiteral("Fonok");
    admin.Jelszo = 4321;
    access::writeMaster(dataRoot(), admin);
    FelhasznaloRekord anna;
    anna.Nev = QStringLiteral("Anna");
    anna.Jelszo = 1234;
    // Seven flags counted from 0; Anna has 0, 1, 3 and 5.
    anna.Jogok = {1, 1, 0, 1, 0, 1, 0};
    access::appendUser(dataRoot(), anna);
    // Béla starts as a copy of Anna, so he has her password too; only the name and the rights are
    // replaced.
    FelhasznaloRekord bela = anna;
    bela.Nev = QStringLiteral("Béla");
    bela.Jogok = {0, 0, 0, 1, 0, 0, 0};
    access::appendUser(dataRoot(), bela);
    // Nobody logs in through the window, so the state is set by hand. The name, record number 2
    // and password have to agree with the user stored above.
    access::loginState() = access::LoginState{QStringLiteral("Anna"), 2, 1234};
}

// Codes and par levels for some of the sample products.
void seedSideFiles()
{
    // The product names have to match those in seedVenue letter for letter. The peanuts have two
    // codes, to show one product under several.
    stock::replaceBarcodes(dataRoot(), {{QStringLiteral("5991234000018"), QStringLiteral("Kóla 0,25 l")},
                          {QStringLiteral("5991234000025"), QStringLiteral("Ásványvíz 0,5 l")},
                          {QStringLiteral("40063812"), QStringLiteral("Sós mogyoró")},
                          {QStringLiteral("5997654001017"), QStringLiteral("Sós mogyoró")}});
    stock::replaceParLevels(dataRoot(), {{QStringLiteral("Kóla 0,25 l"), cur(96), cur(24)},
                           {QStringLiteral("Ásványvíz 0,5 l"), cur(48), cur(12)},
                           {QStringLiteral("Sör 0,5 l (csapolt)"), cur(150), cur(50)}});
}

// Two months of closings of three workers: each shift opens with what the
// one before left (once with a bottle less), refills what runs low, and now
// and then comes out short; most hand in the cash.
void seedClosings()
{
    const QStringList workers{QStringLiteral("Anna"), QStringLiteral("Béla"), QStringLiteral("Csilla")};
    // The folder has to exist before the first closing is written. One year is enough: 63 days
    // from 1 January end on 4 March, the day before the sample intake.
    QDir(dataRoot().programDir()).mkpath(QStringLiteral("2026"));
    const QList<KeszletRekord> products = readProducts(dataRoot());
    // The run starts from 40 of everything, not from the opening figures in the product list.
    QList<int> left(products.size(), 40);
    for (int day = 0; day < 63; ++day) {
        const QString worker = workers.at(day % 3);
        QByteArray bytes;
        qint64 sales = 0;
        for (int i = 0; i < products.size(); ++i) {
            const KeszletRekord& p = products.at(i);
            // On day 30 the second product opens one short of what the shift before left.
            const int opening = left[i] - (day == 30 && i == 1 ? 1 : 0);
            const int intake = opening < 15 ? 30 : 0;
            // Sells 1 to 11 a shift, or 3 to 13 for Béla. With one missing that is 14 at most, and
            // a stock under 15 gets 30 more first, so the remainder can't go negative.
            const int sold = (day * 7 + i * 3) % 11 + (worker == u"Béla" ? 3 : 1);
            // Béla loses a piece when day plus product index divides by 9, the others when it
            // divides by 23. Day 0, product 0 is such a case: 40 opened, 1 sold, 1 missing, 38
            // left.
            const int missing = (day + i) % (worker == u"Béla" ? 9 : 23) == 0 ? 1 : 0;
            ZarasRekord r;
            r.Megnevezes = p.Megnevezes;
            r.Egyseg = p.Egyseg;
            r.NyitoKeszlet = cur(opening);
            r.Vetelezes = cur(intake);
            r.Osszesen = cur(opening + intake);
            r.Fogyas = cur(sold);
            r.Maradvany = cur(opening + intake - sold - missing);
            r.Egysegar = p.Egysegar;
            // Only what was sold counts as value; a missing piece shows just as a lower remainder.
            r.Ertek = r.Fogyas * r.Egysegar;
            r.Dolgozo = worker;
            r.Napok = 1;
            left[i] = opening + intake - sold - missing;
            sales += r.Ertek.roundedUnits();
            // A closing file is these records end to end, one for each product.
            bytes += r.toBytes();
        }
        const QString name = *closing::closingFileName(worker, QDate(2026, 1, 1).addDays(day), QTime(22, 10));
        test::TestEnv::writeBytes(*closing::closingPath(QStringLiteral("2026"), name), bytes);
        // Every fourth shift has no entry. As the workers change every three days, the gap falls
        // on each of them in turn: day 3 Anna, day 7 Béla, day 11 Csilla. Béla hands in 1500 less
        // than he sold.
        if (day % 4 != 3)
            closing::appendHandedIn(dataRoot(), {2026, name, worker, cur(double(sales)), sales - (worker == u"Béla" ? 1500 : 0), 0});
    }
}

QDir out;

// Leaves the window open, so one window can be pictured in several states. The short wait lets the
// event loop lay out and paint before the grab.
void shoot(QWidget& window, const char* name)
{
    window.show();
    QTest::qWait(50);
    window.grab().save(out.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    out = QDir(QString::fromLocal8Bit(argv[1]));
    // Making "." creates the folder itself, with its missing parents.
    out.mkpath(QStringLiteral("."));
    // Has to stand before the first use of dataRoot().
    test::TestEnv env;
    test::ScriptedDialogs dialogs;
    {
        // A new installation: the login tells who the administrator is.
        ui::frmLogin login;
        shoot(login, "belepes-elso");
    }
    // The picture above needs a venue without users, so seeding waits until it is taken.
    seedVenue();

    {
        ui::frmLogin login;
        login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("Anna"));
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("1234"));
        shoot(login, "belepes");
    }
    {
        // Off before the main window is built, and on again once both its pictures are taken.
        updateSettings(dataRoot(), [](BeallitasRekord& r) { r.MinFigyel = 0; });
        ui::Start start(app::Session::installed(access::loginState()));
        start.resize(start.width(), 560);
        shoot(start, "foablak");
        // Intake mode on the first product, its boxes named.
        auto* list = start.findChild<QTableView*>(QStringLiteral("ListView1"));
        // Item views take mouse events on their viewport, and visualRect gives its coordinates.
        // The list was shown by the shot before, so the row has its place.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        start.findChild<QCheckBox*>(QStringLiteral("chkVetelezes"))->setChecked(true);
        shoot(start, "foablak-vetelezes");
        updateSettings(dataRoot(), [](BeallitasRekord& r) { r.MinFigyel = 1; });
    }
    {
        ui::frmMinKeszlet minimum;
        shoot(minimum, "minimumkeszlet");
    }
    {
        ui::frmUjAru newProduct(0);
        shoot(newProduct, "ujaru");
    }
    {
        ui::frmJelszoKeres prompt(QStringLiteral("Jelszó kérés Beállításokhoz"));
        shoot(prompt, "mesterjelszo-keres");
    }
    {
        // The calls to the main window stay empty, as there is none here. Made-up printer names
        // keep the picture the same on every machine.
        ui::frmSetup setup({}, {QStringLiteral("Pult nyomtató"), QStringLiteral("Iroda PDF")}, ui::printingFonts());
        auto* tabs = setup.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        const char* names[] = {"beallitasok-1", "beallitasok-2-jelszavak", "beallitasok-3-mester",
                               "beallitasok-4-nyomtato"};
        for (int i = 0; i < 4; ++i) {
            tabs->setCurrentIndex(i);
            if (i == 1) {
                auto* list = setup.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
                list->setCurrentItem(list->topLevelItem(0));
                // Making a row current emits no click, so the signal is sent by hand to have the
                // window load that user.
                emit list->itemClicked(list->topLevelItem(0), 0);
            }
            shoot(setup, names[i]);
        }
        dialogs.clear();
    }
    {
        ui::frmAbout about;
        shoot(about, "nevjegy");
    }
    seedSideFiles();
    {
        ui::BarcodesWindow codes(2);
        shoot(codes, "vonalkodok");
    }
    {
        ui::ParLevelsWindow levels(2);
        shoot(levels, "rendelesiszintek");
    }
    {
        ui::OrderSheetWindow order(QStringLiteral("Anna"));
        shoot(order, "rendelolap");
    }
    seedClosings();
    {
        ui::ShiftAccountWindow account;
        account.resize(1000, 620);
        account.findChild<QTableView*>(QStringLiteral("workerTable"))->selectRow(1);
        shoot(account, "elszamolas");
        account.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(4);
        shoot(account, "elszamolas-grafikon");
    }
    dialogs.clear();
    return 0;
}
