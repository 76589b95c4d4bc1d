#pragma once
// frmAbout: the program's title, version and icon, a one-sentence
// description, "OK" (Enter and Esc) and "&System Info...".

#include <QDialog>
#include <QStringList>

namespace pultavo::ui {

// The program's version, as the build sets it: major.minor.revision.
QString programVersion();

// The desktop's system information tools, the most informative first.
const QStringList& systemInfoTools();
// Starts the first of them found on the PATH; false when none is installed
// or none could be started.
bool startSystemInfo();

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void systemInfo();
};

} // namespace pultavo::ui
