#pragma once
// The cash book window: the expenses (kiadasok), revenues (Bevetelek) and
// invoices (frmElvitel) windows are this one component with their
// parameters. It records, lists, deletes and corrects entries by calling the
// cash book commands and shows what they return; it rebuilds its list when
// first shown and whenever a window it opened closes.

#include "cashbookparams.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QVBoxLayout;

namespace pultavo::ui {

class CashLineModel;

class CashBookWindow : public QDialog {
    Q_OBJECT
public:
    explicit CashBookWindow(CashBookParams params, QWidget* parent = nullptr);

    // The record number of the selected line, 0 when none is selected.
    int selectedRec() const;

    // ListaFeltoltes.
    void listaFeltoltes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    QWidget* buildEntryRow();
    QWidget* buildListArea();
    QWidget* buildTotals();
    void buildMenus(QVBoxLayout* layout);
    void applyLook();
    void previewKeys();
    bool keyPreview(QObject* watched, int key, Qt::KeyboardModifiers modifiers);

    void record();
    void deleteSelected();
    void deleteAll();
    void openCorrection();
    void openRevenues();
    void printList();
    void showDayName(int row);
    // The list's current line, -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);
    void showHoverTotal();
    void emptyBoxes();
    void focusAmount();
    void afterChange();
    // A window opened from here has closed: this one is active again.
    void runChild(QDialog& child);

    CashBookParams params_;
    cashbook::FailureMemo memo_;

    QLabel* lb_date = nullptr;
    QLineEdit* tx_osszeg = nullptr;
    QLineEdit* tx_leir = nullptr;
    QPushButton* cmd_rogzit = nullptr;
    QPushButton* cmd_torles = nullptr;
    QListView* List1 = nullptr;
    CashLineModel* lines_ = nullptr;
    QLabel* lb_nap = nullptr;
    QLabel* lb_osszes = nullptr;
    QLabel* lb_egyenleg = nullptr;
};

} // namespace pultavo::ui
