#pragma once
// Keret1 "Eladások összesítése": the sales summary of the clicked product,
// lying over the right part of the main window's list, with its check box
// chkEladasKeret "Eladások" for the bottom band.

#include "app/session.h"

#include <QFrame>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace pultavo::ui {

class SalesPanel : public QFrame {
    Q_OBJECT
public:
    // The check box is made in `area` too; "Bezár" gives the focus to `list`.
    // The summaries are read through `session`, which outlives the panel.
    SalesPanel(QWidget* area, QWidget* list, const app::Session& session);

    QCheckBox* checkBox() const { return chkEladasKeret; }

    // A row was clicked: with the box ticked the product's summary is built
    // and the panel shown in front of the list, otherwise the panel hides.
    void rowChosen(const QString& productName);

private:
    void closePanel();

    QWidget* list_;
    const app::Session& session_;
    QCheckBox* chkEladasKeret = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdBezar = nullptr;
};

} // namespace pultavo::ui
