#pragma once
// The file work of a daily closing, without any dialog: from the sheet as it
// is on disk to the new closing file, the rolled sheet, the grown intake log
// and (when asked) no expenses file. All or nothing: whatever fails or
// wherever the process dies, the files end up as before the closing or, once
// its journal is written, as after it (completed by the start-up recovery).

#include "core/fileops.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace pultavo::closing {

struct ClosingJob {
    QString dolgozo;          // the caption of lbBelepett
    std::int16_t napok = 0;
    QDate zarasDatum;         // the computer's date of the closing run
    QString closingFilePath;  // the new .zar file; its folder is made when missing
    bool deleteExpenses = false; // KiadasDel
};

struct ClosingOutcome {
    enum Status {
        Completed,
        AlreadyExists,  // a closing file of that name is there: nothing was written
        PendingClosing, // an earlier closing waits to be finished: nothing was done
        NotCommitted,   // failed before any file changed: every file is as it was
        NotFinished,    // the journal is written and could not be carried out
                        // nor taken back: the start-up recovery (or the next
                        // closing request) finishes it
    } status = NotCommitted;
    FileError failure; // what failed, on which file, and why
};

ClosingOutcome runClosing(const ClosingJob& job);

} // namespace pultavo::closing
