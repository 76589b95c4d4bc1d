#pragma once
// The commands of the cash book windows (expenses, revenues, invoices) and of
// the correction dialogs. The window hands over its box texts and the record
// number kept beside the selected line; each command asks its questions
// through the dialogs, changes the file through the cash file layer, reports
// a failure through HibaUzenet and returns what the window is to show.

#include "cashlist.h"
#include "core/cashfile.h"

#include <QString>
#include <optional>

namespace pultavo::cashbook {

// What a window lists and totals, and where its hover total comes from.
struct BookSetup {
    CashBook book = CashBook::Kiadasok;
    bool balance = false;          // lb_egyenleg: plain revenue total − expense total
    CashBook hoverBook = CashBook::Bevetele;
    QString hoverPrefix;           // "Bevétel:  " ...
};

// A read failure of a rebuild or a hover total is shown once, not at every
// rebuild or mouse move that meets it again; a read that succeeds re-arms it.
struct FailureMemo {
    bool shown = false;
};

struct Rebuild {
    bool ok = true;             // false: a read failed (and was reported)
    CashLines lines;
    bool setLabels = false;     // the file has records: the labels show the totals
    QString osszes;             // lb_osszes
    std::optional<QString> egyenleg; // lb_egyenleg, when the window has one
};
// ListaFeltoltes. A failed read gives no lines and empty labels, never an
// empty book that looks valid.
Rebuild listaFeltoltes(const BookSetup& setup, FailureMemo& memo);

// The longest description an entry of the book holds: the length of its
// description box.
int descriptionLength(CashBook book);

// The hover text of the total labels; nothing when the tooltip is to stay
// as it was (a file without records, or a read failure, reported once).
std::optional<QString> hoverTotal(const BookSetup& setup, FailureMemo& memo);

// The day name of a selected line; a line whose date cannot be read is
// reported and gives nothing (lb_nap keeps its text).
std::optional<QString> selectedDayName(const QString& line);

struct EntryBoxes {
    QString datum;  // lb_date
    QString osszeg; // tx_osszeg
    QString leiras; // tx_leir
};

struct Outcome {
    bool changed = false;     // the file changed: rebuild, empty the boxes, focus the amount box
    bool focusAmount = false; // the amount was refused: the focus goes back to the amount box
};

// Recording: the amount check, the " Rögzítés !" question, the append.
Outcome recordEntry(CashBook book, const EntryBoxes& boxes);
// Deleting the entry of record rec (0: no line selected).
Outcome deleteEntry(CashBook book, int rec);
// Deleting the whole file.
Outcome deleteAll(CashBook book);

// The correction key: the record to correct, or 0 after the "nothing
// selected" message.
int modositandoTetel(int selectedRec);

// The correction dialog.
struct Original {
    QString ft;     // txEredetiFt: Osszeg as plain digits
    QString szoveg; // txEredetiSzoveg: Leiras with its padding
};
// Nothing when ModositandoTetel is 0 or the record cannot be read (reported).
std::optional<Original> loadOriginal(CashBook book, int modositandoTetel);

struct CorrectionBoxes {
    QString ujFt;     // txUjFt
    QString ujSzoveg; // txUjSzoveg
};
// The amount check, the question with the stored and the new data, the rewrite.
Outcome modositas(CashBook book, int modositandoTetel, const CorrectionBoxes& boxes);

} // namespace pultavo::cashbook
