#pragma once
// What the main window asks of the desktop: start the calculator, open a
// help page in the browser. Tests install a shell that only records.

#include <QString>

namespace pultavo::ui {

class Shell {
public:
    virtual ~Shell() = default;
    // Starts the first calculator found; false when none could be started.
    virtual bool startCalculator();
    // Opens a local file (a help page) in the program the desktop assigns
    // to it; false when the desktop has none or could not start it.
    virtual bool openFile(const QString& path);
};

// The shell in use (the desktop's unless a test installed another).
Shell& shell();
// Installs a shell; nullptr restores the desktop's. The caller keeps ownership.
void setShell(Shell* s);

} // namespace pultavo::ui
