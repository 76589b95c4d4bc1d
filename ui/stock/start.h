#pragma once
// Start: the main window of the program (the stock sheet). Opened by the
// login; the program ends when it closes. It shows the sheet with the entry
// row above it and the totals under it, and opens every other window
// modally, reloading the sheet when such a window closes. Its commands are
// run by the logic of stock/ and closing/; the window gathers the texts of
// its controls, calls one function and shows what comes back.
//
// Files of this window:
//   start.cpp        start-up, activation, the sheet load, the keys, the ways out
//   startentry.cpp   the entry row's commands: row click, count, intake, save, delete
//   startlayout.cpp  the controls, the menus, the settings' look, the layout by height
//   startarchive.cpp, startcashbook.cpp, startprint.cpp, startsettings.cpp:
//                    the windows of the other subsystems, opened through runModal().
//   startscan.cpp    a scanned barcode, and the barcode, par-level and order windows
//   startchain.cpp   the chain's central store: sending closings, the status line, the report

#include "app/dailyclosing.h"
#include "app/rowentry.h"
#include "app/session.h"
#include "core/cashtotalcache.h"

#include <QFutureWatcher>
#include <QMainWindow>

class QCheckBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pultavo::ui {

class CentralSender;
class PhoneLink;
class EntryRow;
class ScanListener;
class SalesPanel;
class SheetModel;
class SheetView;

class Start : public QMainWindow {
    Q_OBJECT
public:
    // The window works in the session the login made for the worker.
    explicit Start(app::Session session, QWidget* parent = nullptr);
    ~Start() override;

    // KijeloltTetel: the selected record, 0 when none was selected yet.
    int kijeloltTetel() const { return kijeloltTetel_; }
    // Whether the entry boxes hold a product (from a row click until cleared).
    bool holdsProduct() const { return held_; }
    // ZarasKesz of the last daily closing run.
    bool zarasKesz() const { return zarasKesz_; }
    // What sends the closings to the chain's central store.
    CentralSender* centralSender() const { return sender_; }

    // "Számla beolvasása…": supplier invoices booked as intake; with no
    // files the worker chooses them first (pultavo --szamla gives them).
    void openInvoiceImport(const QStringList& files = {}); // startcashbook.cpp

    // Beolvas: reloads the list and the six labels from the files.
    void beolvas();
    // MezoDel1: clears the entry boxes but txEgyseg and txMinimum.
    void mezoDel1();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The size of the four amount labels' bold figures.
    static constexpr qreal AmountPointSize = 12;
    // Construction (startlayout.cpp).
    void buildControls();
    void buildTopBand(QWidget* area);
    void buildEntryRow(QWidget* area);
    void buildList(QWidget* area);
    void buildBottomBand(QWidget* area);
    void buildMenus();
    void buildBackupMenu(QMenu* menu);
    void buildKeys();
    void connectControls();
    void applySettingsLook();
    void layoutForHeight();

    // Start-up, activation and the window's own commands (start.cpp).
    void startUp();
    // The window is active again: shows who is logged in, reloads the sheet.
    void activated();
    // Opens a window of another subsystem modally; activated() follows.
    void runModal(QDialog& window);
    void helpKey();
    void openHelp();
    void startCalculator();
    void openMinimumStock();
    void newProduct();
    void deleteRow();
    bool dailyClosing();
    // The closing's archive is written beside the window (its files were
    // read by the closing already); the message line tells when it is done
    // or why it failed. A second closing, the end of the program and the
    // backup commands wait for it first.
    void writeBackupBeside(app::DailyClosingOutcome outcome);
    void backupWritten();
    void waitForBackup();
    void exitCommand();
    void storeSize();
    void sortChanged();
    void headerClicked(int column);

    // Windows of the other subsystems, one file each.
    void openClosings();                 // startarchive.cpp
    void openShiftAccount();             // startarchive.cpp
    void openExpenses();                 // startcashbook.cpp
    void openInvoices();                 // startcashbook.cpp
    void openIntakeLog();                // startcashbook.cpp
    void openImportedInvoices();         // startcashbook.cpp
    void buildPrintMenu(QMenu* menu);    // startprint.cpp
    void openSettings();                 // startsettings.cpp
    void openAbout();                    // startsettings.cpp

    // The chain's central store (startchain.cpp).
    void buildStatusLine();
    void buildChainMenu(QMenu* menu);
    void startChain();
    void showChainStatus(const QString& text);
    // The status line's height while it shows, for the hand-placed bands.
    int statusLineHeight() const;
    void openCentralReport();

    // Counting from a phone (startphone.cpp).
    void buildPhoneMenu(QMenu* menu);
    void startPhone();
    void showPhoneStatus(const QString& text);
    void phoneChanged(int recNo);

    // Barcodes and ordering (startscan.cpp).
    void scanned(const QString& code);
    void openBarcodes(const QString& code = QString());
    void openParLevels();
    void openOrderSheet();

    // The entry row's commands (startentry.cpp).
    void rowChosen(int row);
    void productStored(int recNo);
    void run(app::EntryCommand command);
    stock::EntryRequest entryRequest() const;
    void showResult(const stock::EntryResult& result);
    void releaseProduct();
    void reloadAndRelease();

    app::Session session_;
    CashTotalCache expenses_; // the expenses' total of the sheet's reloads
    SheetModel* model_ = nullptr;
    SheetView* ListView1 = nullptr;

    QLabel* lbBelepett = nullptr;
    QLineEdit* txNapok = nullptr;
    QCheckBox* ChkRendezes = nullptr;

    EntryRow* entryRow_ = nullptr;
    QDateEdit* DTP1 = nullptr;
    QPushButton* cmdVetelezes = nullptr;

    QPushButton* cmdFelvitel = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdDel = nullptr;
    QLabel* lbTetelNo = nullptr;
    QLabel* lbVetelezesDb = nullptr;
    QLabel* lbKiadas = nullptr;
    QLabel* lbLeadott = nullptr;
    QLabel* lbErtek = nullptr;
    QLabel* lbKeszletertek = nullptr;
    SalesPanel* Keret1 = nullptr; // with chkEladasKeret
    ScanListener* scanListener_ = nullptr;
    CentralSender* sender_ = nullptr;
    QLabel* lbKozpont = nullptr;
    QFutureWatcher<app::DailyClosingOutcome>* backupJob_ = nullptr;
    bool backupOpen_ = false; // a closing's archive being written, not yet told
    PhoneLink* phone_ = nullptr;
    QLabel* lbTelefon = nullptr;

    // Where each control lies at the reference height, in twips; the bottom
    // band keeps its distance from the bottom edge when the height changes.
    // A control added to a band is placed with place() after it is built.
    struct Placement {
        QWidget* widget;
        QRect twips;
        bool bottomBand;
    };
    QList<Placement> placements_;
    void place(QWidget* widget, int x, int y, int width, int height, bool bottomBand = false);
    // The layout's growth with the window's font (ui/common/twips.h).
    double scale_ = 1;
    int scaled(int twips) const;

    int kijeloltTetel_ = 0;    // KijeloltTetel: the selected record, 0 for none
    int kijeloltSor_ = -1;     // the list position of the chosen row
    QString kijeloltNev_;      // its name, for the sales summary
    bool held_ = false;        // the entry row holds record kijeloltTetel_
    int sortColumn_;           // the column the list is sorted by
    bool zarasKesz_ = false;
    bool exitApproved_ = false; // "Kilépés" decided the program may end
    bool closingDue_ = false;   // the sheet last read holds sales to close
};

} // namespace pultavo::ui
