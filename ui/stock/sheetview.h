#pragma once
// ListView1: the stock sheet's table. It tells a row chosen by the user (a
// click, or the arrow keys while it has the focus) apart from a row that the
// program selects, which must not load the row into the entry boxes.

#include <QTableView>

namespace pultavo::ui {

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    // Selects a row and makes it current without it counting as chosen.
    void selectRowQuietly(int row);

signals:
    void rowChosen(int row);
    void enterPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    bool userMoving_ = false;  // a mouse press or key press is being handled
    bool chosenNow_ = false;   // that press has already chosen a row
};

} // namespace pultavo::ui
