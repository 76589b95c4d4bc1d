#pragma once
// frmVetelezesek: the intake log. Lists Vetelez.dat when it opens, sorts by
// any column header, deletes the whole log. Opened modally from the main window.

#include "intake/intakelog.h"

#include <QDialog>

class QTreeView;

namespace pultavo::ui {

class IntakeModel;

class frmVetelezesek : public QDialog {
    Q_OBJECT
public:
    explicit frmVetelezesek(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void sortBy(int column);
    void deleteLog();
    void printLog();

    IntakeModel* model_ = nullptr;
    QTreeView* ListView1 = nullptr;
};

} // namespace pultavo::ui
