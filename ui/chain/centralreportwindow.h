#pragma once
// The central report window "Központi kimutatás": across the chain's
// venues, for a year or one month, the turnover by venue and month, the
// venues' totals, the best sellers and the shortage value by venue and
// worker; each list printed (preview, PDF) and exported like the other
// lists. It reads the central store with the installation's [Kozpont]
// login: the owner's report login sees every venue, a venue's own login
// only the venue. The store is asked beside the window (a slow or silent
// server never freezes it): a wait is shown meanwhile, "Leállítás" stops
// waiting, and the connection gives up after a bounded time.

#include "chain/report.h"

#include <QDialog>

class QComboBox;
class QProgressBar;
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
    // Asks the store for the report again, beside the window.
    void reload();
    // A report is being asked for and waited for.
    bool loading() const { return waitingFor_ != 0; }
    // Until no query of the window runs any more, shown or stopped (tests).
    void waitForQueries();

private:
    QWidget* buildFilterRow();
    void addList(const char* name, const QString& caption);
    void printList();
    void exportList();
    void stopWaiting();
    void showReport(quint64 request, const chain::ReportResult& result);
    void showWait(bool on);

    QSpinBox* yearBox = nullptr;
    QComboBox* monthBox = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* stopButton = nullptr;
    QProgressBar* waitBar = nullptr;
    QTabWidget* tabs = nullptr;
    QLabel* summary = nullptr;
    QList<ShiftTableModel*> models_;
    QList<QTableView*> lists_;
    quint64 lastRequest_ = 0;
    quint64 waitingFor_ = 0; // the request shown when it comes; 0: none
    int running_ = 0;        // queries not yet ended, waited for or not
};

} // namespace pultavo::ui
