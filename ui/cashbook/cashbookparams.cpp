/*
 * Supplies the data that turns the one cash book window and the one correction dialog into their
 * variants. Each function returns a fresh value that the window or dialog then keeps as its own
 * copy, so nothing is shared between open windows. The revenues set is derived from the expenses
 * set, while the invoices set starts from the struct's defaults.
 */
#include "cashbookparams.h"

#include "ui/common/windowlook.h"

namespace pultavo::ui {

namespace {

// The bytes run blue, green, red from the high end, the reverse of the usual RGB notation:
// 0x0000FFFF has green FF and red FF and so is yellow, and 0x00C00000 is blue C0 alone.
constexpr std::uint32_t Green = 0x0000FF00;
constexpr std::uint32_t Yellow = 0x0000FFFF;
constexpr std::uint32_t Cyan = 0x00FFFF00;
constexpr std::uint32_t DarkBlue = 0x00C00000;
// The green and yellow texts of the expenses and revenues windows need a
// dark ground to be read.
constexpr std::uint32_t DarkGround = 0x00400000;
constexpr std::uint32_t White = 0x00FFFFFF;

} // namespace

QColor formColour(std::uint32_t bgr) { return colourFromBgr(std::int32_t(bgr)); }

CorrectionParams expenseCorrection()
{
    return {QStringLiteral("Modositas"), QStringLiteral("KIADÁS Módosítás"), QStringLiteral("KIADÁS"),
            CashBook::Kiadasok};
}

CorrectionParams revenueCorrection()
{
    return {QStringLiteral("BevModositas"), QStringLiteral("BEVÉTEL   Módosítás"), QStringLiteral("BEVÉTEL"),
            CashBook::Bevetele};
}

CashBookParams expensesParams()
{
    CashBookParams p;
    p.objectName = QStringLiteral("kiadasok");
    p.caption = QStringLiteral("Kiadások");
    p.setup = {CashBook::Kiadasok, true, CashBook::Bevetele, QStringLiteral("Bevétel:  ")};
    p.heightTwips = 6660;
    p.totalCaption = QStringLiteral("Összes kiadás:");
    p.deleteAllTooltip = QStringLiteral("Az összes kiadás törlése...");
    p.windowBackground = formColour(DarkGround);
    p.captionColour = formColour(White);
    p.infoColour = formColour(Green);
    p.totalColour = formColour(Yellow);
    p.listBackground = formColour(Cyan);
    p.closeMenuName = QStringLiteral("mnu_bezar");
    p.closeMenuText = QStringLiteral("B&ezár");
    p.printMenuName = QStringLiteral("mnu_print");
    p.printMenuText = QStringLiteral("&Nyomtatás");
    p.printout = print::CashList::Expenses;
    p.revenuesMenu = true;
    p.correction = expenseCorrection();
    p.focus = RebuildFocus::AmountBox;
    return p;
}

CashBookParams revenuesParams()
{
    // Starts from the expenses values, so whatever is not overwritten below is shared: the ground,
    // the text colours, the print menu and the close menu's object name. A change to one of those
    // in expensesParams also changes this window.
    CashBookParams p = expensesParams();
    p.objectName = QStringLiteral("Bevetelek");
    p.caption = QStringLiteral("Bevételek");
    p.setup = {CashBook::Bevetele, false, CashBook::Kiadasok, QStringLiteral("Kiadások:  ")};
    p.heightTwips = 6650;
    p.totalCaption = QStringLiteral("Összes bevétel:");
    p.deleteAllTooltip = QStringLiteral("Az összes bevétel törlése...");
    p.listBackground = formColour(Green);
    p.closeMenuText = QStringLiteral("&Bezár");
    p.printout = print::CashList::Revenues;
    // Has to be reset because the copy carries true; otherwise the revenues window would offer a
    // menu that opens another revenues window.
    p.revenuesMenu = false;
    p.correction = revenueCorrection();
    p.focus = RebuildFocus::AmountBoxEmptied;
    return p;
}

CashBookParams invoicesParams()
{
    // No correction is set here, so the optional stays empty and the window ignores Alt+M.
    CashBookParams p;
    p.objectName = QStringLiteral("frmElvitel");
    p.caption = QStringLiteral("Számlák rögzítése");
    // The hover total names the take-away entries, so it sums them.
    p.setup = {CashBook::Elvitel, false, CashBook::Elvitel, QStringLiteral("Elvitel:  ")};
    p.heightTwips = 6570;
    p.totalCaption = QStringLiteral("Összes kiadás:");
    p.deleteAllTooltip = QStringLiteral("Az összes kiadás törlése...");
    p.windowBackground = formColour(Yellow);
    p.captionColour = formColour(0);
    p.infoColour = formColour(DarkBlue);
    p.totalColour = formColour(DarkBlue);
    p.listBackground = formColour(Cyan);
    p.closeMenuName = QStringLiteral("mnuBezar");
    p.closeMenuText = QStringLiteral("&Bezár");
    p.printMenuName = QStringLiteral("mnuPrint");
    p.printMenuText = QStringLiteral("&Nyomtat");
    p.printout = print::CashList::Invoices;
    p.taskbarWindow = true;
    p.focus = RebuildFocus::List;
    return p;
}

} // namespace pultavo::ui
