#pragma once
// The shift account's lists as the window shows, prints and exports them:
// one table a list, each cell its text (Hungarian number and date forms) and
// the value it sorts by. One place for each text, so that the window, the
// printout and an export never disagree.

#include "shiftaccount.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::closing {

struct ShiftCell {
    QString text;
    std::optional<double> number; // a number cell sorts by this; a text cell by its text
    // What an export stores: the amount, count or quantity as it is (the
    // text rounds it: forints whole, quantities to `places`), or the time
    // of a closing.
    std::optional<Currency> value;
    int places = 0;
    bool money = false;
    QDateTime when;
};

struct ShiftTable {
    QStringList headers;
    QList<bool> numeric;          // a column of numbers, aligned right
    QList<QList<ShiftCell>> rows;
    // The closings behind each row (into Year::closings).
    QList<QList<int>> closings;
};

// The cells of a table: a text; a text that sorts by a number; a count;
// forints (an empty cell for nothing); a quantity.
ShiftCell textCell(const QString& text);
ShiftCell orderedTextCell(const QString& text, double order);
ShiftCell countCell(int n);
ShiftCell moneyCell(const std::optional<Currency>& amount);
ShiftCell amountCell(Currency amount);
// A table of these columns, without rows.
ShiftTable shiftTable(QStringList headers, QList<bool> numeric);

// Per worker: closings, days, sales value, expected cash, handed in, cash
// difference, shortage and surplus value.
ShiftTable workerTable(const ShiftYear& year, const ShiftAccount& shiftAccount);
// The stock shortages of the chosen closings.
ShiftTable shortageTable(const ShiftYear& year, const ShiftAccount& shiftAccount);
// The continuity breaks.
ShiftTable breakTable(const ShiftYear& year, const ShiftAccount& shiftAccount);
// What could not be read: the closings, and the broken records of the side file.
ShiftTable problemTable(const ShiftYear& year, const ShiftAccount& shiftAccount);
// The closings behind a row.
ShiftTable closingTable(const ShiftYear& year, const QList<int>& closings);

// The window's summary of what the account holds: the closings read (those
// the rows count) and the unreadable ones apart, the stock shortages and
// the continuity breaks.
QString summaryLine(const ShiftAccount& shiftAccount);

// "2026.03.05. 12:00" of a closing's name; its file name when it tells no date.
QString closingWhen(const ClosingEntry& entry);
// The day and time of a closing's name (midnight when it tells no time),
// as the name tells them, in no time zone: a table of thousands of
// closings then costs no look at the system's zone for each. Invalid when
// the name tells no date.
QDateTime closingDateTime(const ClosingEntry& entry);
// Money in whole forints, digits grouped: "12 500 Ft"; quantities with two decimals: "1,50".
QString forintText(Currency amount);
QString quantityText(Currency amount);
// "január" … "december"; empty outside 1..12.
QString monthName(int month);
// The title of the chosen period and worker: "2026. március – Kati".
QString periodTitle(int year, const ShiftFilter& filter);

} // namespace pultavo::closing
