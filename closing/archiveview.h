#pragma once
// The views of the closings archive as values: one closing with its
// shortage check, and the full, selected and worker turnovers. A view is a
// list of product rows (names, quantities, prices and values as numbers,
// flags) and the totals it sets; nothing here is text for the screen. The
// closings window's list and the turnover printouts format the same rows
// (closing/archivetext.h), and so can any other report:
//
//     const ArchiveView v = loadFull(lista2Feltoltes("2026").entries,
//                                    false, QString()); // the whole year
//     for (const ProductRow& row : v.rows)
//         use(row.name, row.fogyas, row.egysegar, row.ertek);
//
// A product is known by its trimmed name, letter case as stored: a turnover
// adds each closing's consumption to the product of that name, wherever the
// product stands in the closing, so a product deleted or moved between
// closings keeps its own sum.
//
// The builders are pure (closings in, a view out); the loaders read the
// closings of the shown year's folder and call them.

#include "archivelist.h"
#include "core/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pultavo::closing {

enum class ViewKind { Single, Full, Selected, Worker };

// One row of a view.
struct ProductRow {
    QString name;         // Megnevezes, trimmed
    int rec = 0;          // the product's record number in the closing its row was last taken from
    // The single view's stock figures; zero in the turnover views.
    Currency nyito;       // NyitoKeszlet
    Currency vetelezes;   // Vetelezes
    double vetelezesDatum = 0; // VetelezesDatum, an OLE date; meaningful when vetelezes is not zero
    Currency osszesen;    // Osszesen
    Currency maradvany;   // Maradvany
    // The consumption: the closing's Fogyas, or the product's sum over the
    // closings of a turnover.
    Currency fogyas;
    // The unit price: the closing's, or in a turnover the last closing's
    // price of the product.
    Currency egysegar;
    // The value: the closing's stored Ertek, or in a turnover fogyas ×
    // egysegar; nothing when that product leaves the Currency range.
    std::optional<Currency> ertek;
    // The stock changed with nothing sold (single view): the name shows red.
    bool red = false;
};

// lbHiany after a single view: hidden, "HIÁNY!" or "Többlet!".
enum class Shortage { None, Missing, Surplus };

// Label2 as a view leaves it.
struct Period {
    enum class Kind {
        Closing, // the shown closing's date (single view)
        Range,   // the last and the first closing taken (full turnover)
        Blank,   // ten blanks (selected turnover)
    };
    Kind kind = Kind::Blank;
    std::optional<ClosingEntry> first; // Closing: the closing; Range: the first taken
    std::optional<ClosingEntry> last;  // Range: the last taken
};

// What a view shows. A total left empty keeps what the window showed before.
struct ArchiveView {
    ViewKind kind = ViewKind::Full;
    QList<ProductRow> rows;
    std::optional<int> napok;             // txNapok: the days covered; nothing shows an empty box
    std::optional<Currency> ertek;        // lbErtek: the stored values summed
    std::optional<Currency> keszletertek; // lbKészletérték: the stock left at its prices (single view)
    std::optional<Shortage> shortage;     // lbHiany (single view)
    std::optional<Period> label2;         // Label2
    QString currentFile;                  // the last closing file the view took; empty for none
};

// Beolvas1, the single closing.
ArchiveView singleView(const Closing& closing);

// "&Teljes forgalom": the closings taken, in list order. The rows keep the
// order in which their products first appeared: the first closing's in
// file order, and each later closing's new products at the top of the
// list, in the order they stand in it.
class FullTurnover {
public:
    // A closing taken: null when it cannot be read, which adds nothing but
    // still counts for the date range.
    void add(const ClosingEntry& entry, const Closing* closing);
    ArchiveView result() const;

private:
    struct Product {
        ProductRow row;
        int block = 0; // the closing in which the product first appeared
    };
    int productFor(int position, const QString& name, int& newInClosing);

    QList<Product> products_;
    QHash<QString, int> byName_;
    // The name last seen at each position and its product, so that a year
    // of closings in the same order is summed without hashing every name.
    QStringList lastName_;
    QList<int> lastProduct_;
    int blocks_ = 0;
    Currency total_;
    std::optional<int> days_;
    std::optional<ClosingEntry> first_, last_;
};

// "&Kijelölt forgalmak" and the worker turnover: the closings in Lista1, in
// order. The rows are the last closing's products in its order, then the
// products it does not hold in the order they first appeared; each shows
// the product's sum over all the closings, priced at its last unit price.
class SelectedTurnover {
public:
    explicit SelectedTurnover(ViewKind kind = ViewKind::Selected) : kind_(kind) {}
    // A closing of Lista1: null when it cannot be read, which adds
    // nothing and leaves no product in the last closing.
    void add(const Closing* closing);
    ArchiveView result() const;

private:
    struct Product {
        ProductRow row;
        int lastSeen = -1; // the closing in which the product was last read
    };

    ViewKind kind_;
    QList<Product> products_;
    QHash<QString, int> byName_;
    QList<int> lastClosing_; // the products of the last closing, in its order
    int closings_ = 0;
    Currency total_;
    std::optional<int> days_;
};

// The loaders: they read the closings of the shown year's folder.
ArchiveView loadSingle(const ClosingEntry& entry);
// monthly: "Havi keresés", taking only the entries of the month box's month.
ArchiveView loadFull(const QList<ClosingEntry>& entries, bool monthly, const QString& monthText);
ArchiveView loadSelected(const QString& yearText, const QStringList& lista1);
struct WorkerView {
    QStringList lista1; // the worker's closings
    ArchiveView view;
};
WorkerView loadWorker(const QString& yearText, const QString& worker);

// What the window shows after the views it ran: the last view's rows and
// what each label holds, as values. Printouts and exports take this.
struct Shown {
    int year = 0;                          // the shown year
    ViewKind kind = ViewKind::Full;
    QList<ProductRow> rows;
    std::optional<int> napok;
    std::optional<Currency> ertek;         // nothing: lbErtek still empty
    std::optional<Currency> keszletertek;  // nothing: lbKészletérték still empty
    Shortage shortage = Shortage::None;
    std::optional<Period> label2;          // nothing: Label2 still empty

    // Takes a view as the window shows it: its rows and days always, the
    // other labels where the view sets them.
    void apply(const ArchiveView& view);
};

} // namespace pultavo::closing
