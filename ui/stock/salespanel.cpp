/*
 * Shows one product's sales in a frame that stays hidden until a row is chosen with the check box
 * ticked. rowChosen() fills the list anew and raises the panel; closePanel() hides it, unticks the
 * box and returns the focus to the widget given at construction.
 */
#include "salespanel.h"

#include "app/menucommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pultavo::ui {

SalesPanel::SalesPanel(QWidget* area, QWidget* list, const app::Session& session)
    : QFrame(area), list_(list), session_(session)
{
    setObjectName(QStringLiteral("Keret1"));
    setFrameShape(QFrame::Box);
    auto* title = new QLabel(QStringLiteral("Eladások összesítése"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    title->setFont(bold);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    cmdBezar = new QPushButton(QStringLiteral("Bezár"), this);
    cmdBezar->setObjectName(QStringLiteral("cmdBezar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(List1, 1);
    layout->addWidget(cmdBezar, 0, Qt::AlignRight);
    hide();

    // A child of the area, not of the panel, so that hiding the panel does not hide it too.
    chkEladasKeret = new QCheckBox(QStringLiteral("Eladások"), area);
    chkEladasKeret->setObjectName(QStringLiteral("chkEladasKeret"));
    chkEladasKeret->setToolTip(QStringLiteral("Eladások összesítésének megtekintése tételenként."));
    connect(cmdBezar, &QPushButton::clicked, this, &SalesPanel::closePanel);
}

void SalesPanel::rowChosen(const QString& productName)
{
    if (!chkEladasKeret->isChecked()) {
        hide();
        return;
    }
    List1->clear();
    List1->addItems(app::salesOf(session_, productName));
    show();
    raise();
}

void SalesPanel::closePanel()
{
    hide();
    // Unticked so that the next row chosen does not bring the panel back.
    chkEladasKeret->setChecked(false);
    list_->setFocus();
}

} // namespace pultavo::ui
