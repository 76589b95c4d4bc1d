#pragma once
// The central report window "Központi kimutatás": across the chain's
// venues, for a year or one month, the turnover by venue and month, the
// venues' totals, the best sellers and the shortage value by venue and
// worker; each list printed (preview, PDF) and exported like the other
// lists. It reads the central store with the installation's [Kozpont]
// login: the owner's report login sees every venue, a venue's own login
// only the venue.

#include "chain/report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace pultavo::ui {

class ShiftTableModel;

class CentralReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit CentralReportWindow(QWidget* parent = nullptr);
    ~CentralReportWindow() override;

    chain::ReportFilter filter() const;
    // The lists' models, with every row (tests).
    ShiftTableModel* turnoverModel() const { return models_.value(0); }
    ShiftTableModel* venueModel() const { return models_.value(1); }
    ShiftTableModel* productModel() const { return models_.value(2); }
    ShiftTableModel* shortageModel() const { return models_.value(3); }
    // Reads the report again from the store.
    void reload();

private:
    QWidget* buildFilterRow();
    void addList(const char* name, const QString& caption);
    void printList();
    void exportList();

    QSpinBox* yearBox = nullptr;
    QComboBox* monthBox = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* exportButton = nullptr;
    QTabWidget* tabs = nullptr;
    QLabel* summary = nullptr;
    QList<ShiftTableModel*> models_;
    QList<QTableView*> lists_;
};

} // namespace pultavo::ui
