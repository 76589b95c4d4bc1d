#pragma once
// A list as a spreadsheet sees it: a title, the venue, the column headings
// and the rows of typed cells, in the order the list shows them. The
// writers (xlsx.h, csv.h) turn it into a file; nothing here formats text.

#include "core/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pultavo::exporting {

struct Cell {
    enum Kind {
        Empty,
        Text,
        Number, // a quantity or count, shown with `decimals` places
        Money,  // forints, shown with `decimals` places
        Date,
        DateTime, // a date with the time of day, to the minute
    } kind = Empty;
    QString text;     // Text
    Currency number;  // Number, Money
    int decimals = 0; // Number, Money: the places shown, 0..4; the value keeps all it has
    QDate date;       // Date, DateTime
    QTime time;       // DateTime

    static Cell ofText(QString t) { Cell c; c.kind = Text; c.text = std::move(t); return c; }
    static Cell ofNumber(Currency v, int places) { Cell c; c.kind = Number; c.number = v; c.decimals = places; return c; }
    static Cell ofMoney(Currency v, int places) { Cell c; c.kind = Money; c.number = v; c.decimals = places; return c; }
    static Cell ofDate(QDate d) { Cell c; c.kind = Date; c.date = d; return c; }
    static Cell ofDateTime(const QDateTime& when)
    {
        Cell c;
        c.kind = DateTime;
        c.date = when.date();
        c.time = QTime(when.time().hour(), when.time().minute());
        return c;
    }
    bool operator==(const Cell&) const = default;
};

struct Table {
    QString title; // the list's name, as its window calls it
    QString venue; // BoltNeve
    QStringList headings;
    QList<QList<Cell>> rows; // each as long as headings
};

} // namespace pultavo::exporting
