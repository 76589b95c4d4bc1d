#pragma once
// "Rendelési szintek": every product with its stock, its minimum, the par
// level and pack size it is ordered by, and the full and empty bottle's
// weight it may be counted by. Selecting a product puts its level and its
// weights into the boxes; Enter or "Rögzítés" stores the level (an empty
// level removes the product's), "Palacksúly rögzítése" the weights. The
// decisions are stock/parlevels.h's and stock/bottleweights.h's.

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
    void storeWeight();
    int selectedRecNo() const;

    QTreeWidget* products_ = nullptr;
    QLineEdit* txSzint_ = nullptr;
    QLineEdit* txKiszereles_ = nullptr;
    QLineEdit* txTeliSuly_ = nullptr;
    QLineEdit* txUresSuly_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* storeWeight_ = nullptr;
};

} // namespace pultavo::ui
