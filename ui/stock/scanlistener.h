#pragma once
// Listens to the main window's keys before any of its controls does, and
// tells a scanned code from typing (stock/scaninput.h). The keys of a scan
// reach the control that has the focus as any keys do; once the run proves
// to be a scan, its Enter is kept from that control and the box that took
// the characters gets back what it held before, so that a scan never stores
// or closes anything by itself. Typing by hand goes on untouched.

#include "stock/scaninput.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace pultavo::ui {

class ScanListener : public QObject {
    Q_OBJECT
public:
    // Listens to the keys of `window` (its native window is made now).
    explicit ScanListener(QWidget* window);

signals:
    void scanned(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember();
    void restore();

    QWidget* window_;
    stock::ScanDetector detector_;
    // The box that had the focus when the run began, and what it held.
    QPointer<QLineEdit> box_;
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = -1;
    int selectionLength_ = 0;
};

} // namespace pultavo::ui
