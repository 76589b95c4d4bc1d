#pragma once
// "Rendelési szintek": every product with its stock, its minimum, and the
// par level and pack size it is ordered by. Selecting a product puts its
// level into the two boxes; Enter or "Rögzítés" stores them (an empty level
// removes the product's). The decisions are stock/parlevels.h's.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pultavo::ui {

class ParLevelsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ParLevelsWindow(int recNo = 0, QWidget* parent = nullptr);

private:
    void buildControls();
    void fill(int recNo);
    void showLevel();
    void store();
    int selectedRecNo() const;

    QTreeWidget* products_ = nullptr;
    QLineEdit* txSzint_ = nullptr;
    QLineEdit* txKiszereles_ = nullptr;
    QPushButton* store_ = nullptr;
};

} // namespace pultavo::ui
