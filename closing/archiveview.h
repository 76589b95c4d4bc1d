#pragma once
// The four views of the closings window's product list ListView1: one
// closing with the shortage check, and the full, selected and worker
// turnovers, each with the labels it sets. The builders are pure (records
// in, rows and labels out); the loaders read the files and call them.

#include "archivelist.h"
#include "core/currency.h"
#include "core/records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pultavo::archive {

enum Column : int {
    ColMegnevezes = 0,
    ColNyito,
    ColVetelezes,
    ColDatum,
    ColOsszesen,
    ColMarad,
    ColFogyas,
    ColEgysar,
    ColErtek,
    ColRec,
    ColumnCount
};
QString header(int column);

struct Row {
    std::array<QString, ColumnCount> cells;
    bool red = false; // a product whose stock changed without consumption
};

// lbHiany after a single view.
enum class Hiany { Hidden, Hiany, Tobblet };
QString hianyCaption(Hiany h);

// What a view shows. A label left empty here keeps what the window shows.
struct View {
    QList<Row> rows;
    QString napok;                       // txNapok
    std::optional<QString> ertek;        // lbErtek
    std::optional<QString> keszletertek; // lbKészletérték (single view)
    std::optional<QString> label2;       // Label2
    std::optional<Hiany> hiany;          // lbHiany (single view)
    QString currentFile;                 // the last closing file the view took; empty for none
};

// The number texts of the views.
QString blank();
// A text of 1 to 8 characters padded on the left to 9; other lengths as they are.
QString rightAligned(const QString& text);

// Beolvas1, the single closing.
View singleView(const QList<ZarasRekord>& records);

// The consumption sums by record position, growing to the longest closing.
class SumTable {
public:
    // Adds a record's consumption at position i (from 1) and gives the sum there.
    Currency add(int i, Currency fogyas);
    Currency at(int i) const;
private:
    std::vector<Currency> sums_;
};

// "&Teljes forgalom": the closings taken, in list order. A product's row is
// found by its name (the first row from the top holds it; names in the list
// never repeat, so a hash finds the same row); products new in a closing go
// to the top in the order they appear there.
class FullTurnover {
public:
    // A closing taken: its "Dátum" and its records (nothing when it cannot
    // be read, which adds nothing).
    void add(const QString& datum, const std::optional<QByteArray>& records);
    void add(const QString& datum, const QList<ZarasRekord>& records);
    View result() const;

private:
    struct RowState {
        QString name;
        int rec = 0;
        Currency fogyas; // the sum at rec when the row was last written
        Currency egysegar;
    };
    int rowFor(int position, const char* record, int& newInClosing);

    QList<RowState> rows_;
    QList<int> blockStart_;    // the first row of each closing's new products
    QHash<QString, int> byName_;
    // The name bytes last seen at each position and their row: the same
    // bytes name the same product, found without decoding them again.
    std::vector<std::array<char, 30>> lastName_;
    std::vector<int> lastRow_;
    SumTable sums_;
    Currency total_;
    std::optional<int> days_;
    QString firstDate_, lastDate_;
    int taken_ = 0;
};

// "&Kijelölt forgalmak" and the worker turnover: the closings in Lista1, in
// order. The list ends with the rows of the last one, showing the sums at
// their positions priced at that closing's unit prices.
class SelectedTurnover {
public:
    explicit SelectedTurnover(bool workerView = false) : workerView_(workerView) {}
    void add(const std::optional<QByteArray>& records);
    void add(const QList<ZarasRekord>& records);
    View result() const;

private:
    bool workerView_;
    SumTable sums_;
    QByteArray last_;
    Currency total_;
    std::optional<int> days_;
};

// The loaders: they read the closings of the shown year's folder.
View loadSingle(const QString& yearText, const QString& fileName);
// monthly: "Havi keresés", taking only the entries of the month box's month.
View loadFull(const QString& yearText, const QList<ListEntry>& entries, bool monthly, const QString& monthText);
View loadSelected(const QString& yearText, const QStringList& lista1);
struct WorkerView {
    QStringList lista1; // the worker's closings
    View view;
};
WorkerView loadWorker(const QString& yearText, const QString& worker);

} // namespace pultavo::archive
