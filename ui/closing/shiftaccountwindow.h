#pragma once
// The shift account window "Elszámolás": for a year or one month, for every
// worker or one, who is short and by how much; the closings behind a row;
// the charts. It reads the year once (on opening and when the year
// changes) and cuts the month and worker from what it read. It writes
// nothing but the option that asks for the handed-in cash after closings.

#include "closing/shiftaccount.h"

#include <QDialog>

class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace pultavo::ui {

class ShiftTableModel;
class ShiftSortModel;

class ShiftAccountWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShiftAccountWindow(QWidget* parent = nullptr);
    ~ShiftAccountWindow() override;

    const closing::ShiftYear& year() const { return year_; }
    closing::ShiftFilter filter() const;
    // The lists' models, with every row (for export and tests).
    ShiftTableModel* workerModel() const { return workers_; }
    ShiftTableModel* shortageModel() const { return shortages_; }
    ShiftTableModel* breakModel() const { return breaks_; }
    ShiftTableModel* problemModel() const { return problems_; }
    ShiftTableModel* closingModel() const { return closings_; }
    QChartView* chartView() const { return chartView_; }

private:
    void buildControls();
    QWidget* buildFilterRow();
    QWidget* buildChartsTab();
    QTableView* addList(const char* name, const QString& caption, ShiftTableModel*& model);
    void readYear();
    void refresh();
    void sizeColumns();
    void fillWorkers();
    void rowClicked(QTableView* view, const QModelIndex& index);
    void redrawChart();
    void optionToggled(bool on);
    void printList();
    void exportCurrentList();
    void exportChart();
    void saveChart(bool pdf);
    void printChart();

    QSpinBox* yearBox = nullptr;
    QComboBox* monthBox = nullptr;
    QComboBox* workerBox = nullptr;
    QCheckBox* askCash = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* exportButton = nullptr;
    QTabWidget* tabs = nullptr;
    QLabel* summary = nullptr;
    QTableView* closingTable = nullptr;
    QComboBox* chartKind = nullptr;
    QComboBox* productBox = nullptr;
    QChartView* chartView_ = nullptr;

    ShiftTableModel* workers_ = nullptr;
    ShiftTableModel* shortages_ = nullptr;
    ShiftTableModel* breaks_ = nullptr;
    ShiftTableModel* problems_ = nullptr;
    ShiftTableModel* closings_ = nullptr;
    QList<QTableView*> lists_;
    closing::ShiftYear year_;
};

} // namespace pultavo::ui
