#pragma once
// Start: the main window of the program (the stock sheet). Opened by the login.

#include <QMainWindow>

namespace pultavo::ui {

class Start : public QMainWindow {
    Q_OBJECT
public:
    explicit Start(QWidget* parent = nullptr);
    ~Start() override;
};

} // namespace pultavo::ui
