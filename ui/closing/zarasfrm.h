#pragma once
// ZarasFrm: the closings window. Lists the closings of one year, shows one
// closing or the sum of several in ListView1, and deletes closings. Opened
// modally from the main window; it keeps no state on disk.

#include "closing/archiveview.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace pultavo::ui {

class ArchiveModel;

class ZarasFrm : public QDialog {
    Q_OBJECT
public:
    explicit ZarasFrm(QWidget* parent = nullptr);
    ~ZarasFrm() override;

    // What the list shows, for printing it: single closing after a click in
    // the closings list, turnover after any turnover view (and at start).
    enum class PrintMode { SingleClosing, Turnover };
    PrintMode printMode() const { return printMode_; }
    // The rows of ListView1 and the labels, as values: what a printout takes.
    const closing::Shown& shown() const { return shown_; }
    QString shownYear() const { return shownYear_; }
    QString currentFile() const { return currentFile_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fitColumns();
    QWidget* buildClosingsColumn();
    QWidget* buildFilterColumn();
    QWidget* buildSelectionColumn();
    QWidget* buildFoot();
    void buildMenus(QMenuBar* bar);
    QString viewTitle() const;
    void applySettingsLook();
    void startUp();

    bool lista2Feltoltes();
    void fillClosingsList(const QList<closing::ClosingEntry>& entries);
    void clearProducts();
    void yearChanged(const QString& text);
    void fillWorkers();
    void itemClicked(QTreeWidgetItem* item);
    void doubleClicked();
    void showView(const closing::ArchiveView& view);
    void fullTurnover();
    void rememberSummed();
    void selectedTurnover();
    void workerTurnover();
    void printList();
    void deleteCurrent();
    void deleteYear();
    void afterDelete(bool refill);
    QStringList selectedFileNames() const; // the closings listed in Lista1

    QTreeWidget* ListView2 = nullptr;
    QPushButton* ParancsGomb1 = nullptr;
    QPushButton* cmdTeljesForgalom = nullptr;
    QComboBox* cmbDolgozo = nullptr;
    QLineEdit* txNapok = nullptr;
    QLineEdit* txtEv = nullptr;
    QComboBox* cmbHonap = nullptr;
    QRadioButton* optEves = nullptr;  // Option1(0)
    QRadioButton* optHavi = nullptr;  // Option1(1)
    QLabel* Label2 = nullptr;
    QLabel* lbHiany = nullptr;
    QPushButton* ParancsGomb2 = nullptr;
    QListWidget* Lista1 = nullptr;
    ArchiveModel* model_ = nullptr;
    QTreeView* ListView1 = nullptr;
    QLabel* lbKeszletertek = nullptr;
    QLabel* lbErtek = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOsszesDel = nullptr;

    QString shownYear_;
    QList<closing::ClosingEntry> entries_; // ListView2's closings, in the order they were made
    closing::Shown shown_;                 // what ListView1 and the labels show
    QList<closing::ClosingEntry> summed_;  // the closings of the last selected or worker turnover
    QString workerShown_;                  // the worker of the last worker turnover
    QString currentFile_;
    std::optional<closing::ClosingEntry> remembered_; // the entry clicked last
    PrintMode printMode_ = PrintMode::Turnover;
    bool releaseEndsDoubleClick_ = false; // the next click is the double-click's own release
};

} // namespace pultavo::ui
