#pragma once
// What sets the three cash book windows apart (expenses kiadasok, revenues
// Bevetelek, invoices frmElvitel) and the two correction dialogs (Modositas,
// BevModositas): one window component and one dialog component take these.

#include "cashbook/cashcommands.h"
#include "print/cashlist.h"

#include <QColor>
#include <QString>
#include <optional>

namespace pultavo::ui {

struct CorrectionParams {
    QString objectName; // Modositas, BevModositas
    QString caption;
    QString heading;    // Label1
    CashBook book = CashBook::Kiadasok;
};

// Where the focus rests after a rebuild of a file with records.
enum class RebuildFocus {
    AmountBox,        // expenses: tx_osszeg
    AmountBoxEmptied, // revenues: both boxes emptied, then tx_osszeg
    List,             // invoices: the list, when it has lines
};

struct CashBookParams {
    QString objectName;
    QString caption;
    cashbook::BookSetup setup;
    int heightTwips = 6660;
    QString totalCaption;   // the caption left of lb_osszes
    QString deleteAllTooltip;  // cmd_torles
    QColor windowBackground;
    QColor captionColour;   // the fixed captions
    QColor infoColour;      // lb_date, lb_nap
    QColor totalColour;     // lb_osszes, lb_egyenleg
    QColor listBackground;
    QString closeMenuName;  // mnu_bezar / mnuBezar
    QString closeMenuText;
    QString printMenuName;  // mnu_print / mnuPrint
    QString printMenuText;
    print::CashList printout = print::CashList::Expenses;
    bool revenuesMenu = false; // mnu_bevetelek, opening the revenues window
    std::optional<CorrectionParams> correction; // Alt+M
    bool taskbarWindow = false; // minimise and maximise buttons, shown in the taskbar
    RebuildFocus focus = RebuildFocus::AmountBox;
};

CashBookParams expensesParams();
CashBookParams revenuesParams();
CashBookParams invoicesParams();

CorrectionParams expenseCorrection();
CorrectionParams revenueCorrection();

// Colours as the forms store them: 0x00BBGGRR.
QColor formColour(std::uint32_t bgr);

} // namespace pultavo::ui
