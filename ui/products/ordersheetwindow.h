#pragma once
// "Rendelőlap": the products to order and how much, from their par levels
// (or their minimum where they have none). The amounts can be changed in
// the list before the sheet is printed; the sheet prints what the list
// shows. The rows are in an OrderSheetModel (model()), which an export reads.

#include <QDialog>

class QLabel;
class QTableView;

namespace pultavo::ui {

class OrderSheetModel;

class OrderSheetWindow : public QDialog {
    Q_OBJECT
public:
    // `worker`: the logged-in worker, for the printout's second line.
    explicit OrderSheetWindow(const QString& worker, QWidget* parent = nullptr);

    OrderSheetModel* model() const { return model_; }

    // Esc, "Bezár" and the close box: changed amounts are not kept, so the
    // window asks before it throws them away.
    void done(int result) override;

private:
    void buildControls();
    void load();
    void printSheet();
    void showCount();
    void amountChanged(const QModelIndex& index);

    QString worker_;
    OrderSheetModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace pultavo::ui
