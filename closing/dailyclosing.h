#pragma once
// The daily closing: archives the sheet as a closing file, logs the intakes,
// rolls every product forward and optionally deletes the expenses, all or
// nothing. It talks to the worker through the dialogs.

#include "core/fileops.h"

#include <QDate>
#include <QString>
#include <functional>

namespace pultavo::closing {

struct DailyClosingInput {
    QString workerCaption; // lbBelepett
    QString daysText;     // txNapok
    QDate dtp1;            // the intake date of the main window (its year picks the folder)
    // Takes what the caller needs from the files as they stand right before
    // the closing changes them (the chain's cash book totals); a failure
    // refuses the closing with its message, nothing changed.
    std::function<FileStatus()> beforeRun = {};
};

struct DailyClosingResult {
    bool zarasKesz = false;  // the closing completed
    bool focusNapok = false; // the caller puts the focus into txNapok
    // The product file was (or, at the next start, will be) rolled forward by
    // this run, completed or not: figures held from before must not be saved.
    bool sheetChanged = false;
    // The closing is recorded (its journal written) but could not be
    // finished: the start-up recovery finishes it, so the worker may leave
    // the program although zarasKesz is false.
    bool mayLeave = false;
    // The closing file made (when zarasKesz): its year folder and name.
    int year = 0;
    QString fileName;
};

DailyClosingResult dailyClosing(const DailyClosingInput& input);

// The recovery at start-up of every change a dying run left half done (see
// core/journal.h). When it fails the worker is told which file and why, and
// the program must not go on: false.
bool recoverAtStart();

} // namespace pultavo::closing
