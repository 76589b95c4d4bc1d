#pragma once
// Start: the main window of the program (the stock sheet). Opened by the
// login; the program ends when it closes. It shows the sheet with the entry
// boxes above it and the totals under it, and opens every other window
// modally, reloading the sheet when such a window closes.

#include "stock/entry.h"

#include <QMainWindow>

class QCheckBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pultavo::ui {

class SalesPanel;
class SheetModel;
class SheetView;

class Start : public QMainWindow {
    Q_OBJECT
public:
    explicit Start(QWidget* parent = nullptr);
    ~Start() override;

    // KijeloltTetel: the selected record, 0 when none was selected yet.
    int kijeloltTetel() const { return kijeloltTetel_; }
    // Whether the entry boxes hold a product (from a row click until cleared).
    bool holdsProduct() const { return held_; }
    // ZarasKesz of the last daily closing run.
    bool zarasKesz() const { return zarasKesz_; }

    // Beolvas: reloads the list and the six labels from the files.
    void beolvas();
    // MezoDel1: clears the entry boxes but txEgyseg and txMinimum.
    void mezoDel1();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction (startlayout.cpp).
    void buildControls();
    void buildTopBand(QWidget* area);
    void buildEntryRow(QWidget* area);
    void buildList(QWidget* area);
    void buildBottomBand(QWidget* area);
    void buildMenus();
    void connectControls();
    void applySettingsLook();
    void layoutForHeight();

    // Start-up, activation and the window's own commands (start.cpp).
    void startUp();
    void askAboutMinimumStock();
    void activated();
    void runModal(QDialog& window);
    void openHelp();
    void startCalculator();
    void openMinimumStock();
    void newProduct();
    void deleteRow();
    bool dailyClosing();
    void exitCommand();
    void storeHeight();
    void sortChanged();
    void headerClicked(int column);

    // Windows of the other subsystems, one file each.
    void openClosings();                 // startarchive.cpp
    void openExpenses();                 // startcashbook.cpp
    void openInvoices();                 // startcashbook.cpp
    void openIntakeLog();                // startcashbook.cpp
    void buildPrintMenu(QMenu* menu);    // startprint.cpp
    void openSettings();                 // startsettings.cpp
    void openAbout();                    // startsettings.cpp

    // Count and intake entry (startentry.cpp).
    void rowChosen(int row);
    void countEntry();
    void consumptionEntry();
    void directConsumption();
    void intakeEntry();
    void rowSave();
    void intakeSave();
    void store(entry::SaveKind kind);
    void intakeModeChanged(bool on);
    void priceChanged();
    void focusAfterSave();
    void releaseProduct();
    void reloadAndRelease();
    bool refuseTooLarge(entry::Box box);
    QLineEdit* boxFor(entry::Box box) const;
    entry::Boxes boxes() const;
    void setBoxes(const entry::Boxes& b);
    bool intakeMode() const;
    bool entryKey(QLineEdit* box, int key);
    void selectAllOnFocus(QLineEdit* box);

    SheetModel* model_ = nullptr;
    SheetView* ListView1 = nullptr;

    QLabel* lbBelepett = nullptr;
    QLineEdit* txNapok = nullptr;
    QCheckBox* ChkRendezes = nullptr;

    QLineEdit* txMegnevezes = nullptr;
    QLineEdit* txEgyseg = nullptr;
    QLineEdit* txNyitoKeszlet = nullptr;
    QLineEdit* txVetelezes = nullptr;
    QCheckBox* chkVetelezes = nullptr;
    QLineEdit* txMaradvany = nullptr;
    QLineEdit* txFogyott = nullptr;
    QLineEdit* txEgysar = nullptr;
    QLineEdit* txMinimum = nullptr;
    QLineEdit* txKeszlet = nullptr;
    QLineEdit* txEladottErtek = nullptr;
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

    // Where each control lies at the reference height, in twips; the bottom
    // band keeps its distance from the bottom edge when the height changes.
    struct Placement {
        QWidget* widget;
        QRect twips;
        bool bottomBand;
    };
    QList<Placement> placements_;
    void place(QWidget* widget, int x, int y, int width, int height, bool bottomBand = false);

    int kijeloltTetel_ = 0;
    int kijeloltSor_ = -1;     // the list position of the chosen row
    QString kijeloltNev_;      // its name, for the sales summary
    bool held_ = false;
    bool valueOverflow_ = false; // the value box could not hold price × consumption
    int sortColumn_;           // the column the list is sorted by
    bool zarasKesz_ = false;
    bool exitApproved_ = false; // "Kilépés" decided the program may end
};

} // namespace pultavo::ui
