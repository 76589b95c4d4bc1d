#pragma once
// The entry row of the main window: the boxes that hold the selected
// product's fields as text, the intake check box and the holders the user
// never sees. It knows its own keys (Enter, Right and Down in the remainder
// box, the whole text selected on focus) and keeps the value box in step with
// the price typed; what an Enter means is decided by the window's commands.

#include "stock/entry.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace pultavo::ui {

class EntryRow : public QWidget {
    Q_OBJECT
public:
    explicit EntryRow(QWidget* parent = nullptr);

    stock::EntryBoxes boxes() const;
    // Shows these texts; the value box is set after the price box, whose
    // change computes a value of its own, so it ends up with the given value.
    void setBoxes(const stock::EntryBoxes& boxes);
    // The boxes of a product just chosen: their value box is the stored one.
    void load(const stock::EntryBoxes& boxes);
    // Empties every box, the unit and the minimum too.
    void clearAll();

    QLineEdit* box(stock::EntryBox box) const;
    void focusBox(stock::EntryBox box);
    QCheckBox* intakeCheck() const { return chkVetelezes; }
    bool intakeMode() const;
    // The value box could not take price × consumption while the price was typed.
    bool valueStale() const { return valueStale_; }
    void markValueFresh() { valueStale_ = false; }

signals:
    void countEntered();       // Enter in txMaradvany
    void consumptionEntered(); // Enter in txFogyott
    void intakeEntered();      // Enter in txVetelezes
    void downFromRemainder();  // Down in txMaradvany

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* newBox(const char* name, int x, int width);
    void buildBoxes();
    void connectBoxes();
    void intakeModeChanged(bool on);
    void priceChanged();

    QLineEdit* txMegnevezes = nullptr;
    QLineEdit* txEgyseg = nullptr;
    QLineEdit* txNyitoKeszlet = nullptr;
    QLineEdit* txVetelezes = nullptr;
    QCheckBox* chkVetelezes = nullptr;
    QLineEdit* txMaradvany = nullptr;
    QLineEdit* txFogyott = nullptr;
    QLineEdit* txEgysar = nullptr;
    QLineEdit* txMinimum = nullptr;
    QList<QLabel*> intakeCaptions_;   // over the boxes of intake mode, shown with them
    QLineEdit* txKeszlet = nullptr;
    QLineEdit* txEladottErtek = nullptr;
    bool valueStale_ = false;
};

} // namespace pultavo::ui
