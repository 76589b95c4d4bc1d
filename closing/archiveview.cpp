/*
 * Builds the product rows and totals of one closing, or of several summed, and lays them over what
 * the window shows. singleView copies one closing's records, while FullTurnover and
 * SelectedTurnover take closings one by one through add and price and order the rows in result.
 * The order of the add calls matters, because the last unit price and record number win. The load
 * functions read the files into one reused Closing and pass a null pointer for a closing that
 * cannot be read.
 */
#include "archiveview.h"

#include "closingfiles.h"

#include <algorithm>

namespace pultavo::closing {

namespace {

// A sum that would leave the Currency range keeps what it had: such a
// figure is no real consumption, and it must not stop the view.
void addTo(Currency& total, Currency value)
{
    if (const std::optional<Currency> sum = Currency::checkedAdd(total, value)) total = *sum;
}

void addDays(std::optional<int>& days, const Closing& closing)
{
    // The count stays empty until a closing with records arrives, so unknown days differ from
    // zero; 30 and then 31 give 61.
    if (const std::optional<int> napok = closing.napok()) days = days.value_or(0) + *napok;
}

// A turnover row: the product's name, its sum and last price, and the two
// priced; the stock figures stay zero.
void price(ProductRow& row) { row.ertek = Currency::checkedMul(row.fogyas, row.egysegar); }

} // namespace

ArchiveView singleView(const Closing& closing)
{
    ArchiveView view;
    view.kind = ViewKind::Single;
    // Set outright, not left empty, so that Shown::apply clears the sign of an earlier closing.
    view.shortage = Shortage::None;
    view.label2 = Period{Period::Kind::Closing, closing.entry, std::nullopt};
    view.rows.reserve(closing.records.size());
    Currency stock, total;
    int i = 0;
    for (const ZarasRekord& r : closing.records) {
        ProductRow row;
        row.name = r.Megnevezes;
        row.rec = ++i;
        row.nyito = r.NyitoKeszlet;
        row.vetelezes = r.Vetelezes;
        row.vetelezesDatum = r.VetelezesDatum;
        row.osszesen = r.Osszesen;
        row.maradvany = r.Maradvany;
        row.fogyas = r.Fogyas;
        row.egysegar = r.Egysegar;
        // Taken from the record as stored, not multiplied anew as the turnover rows are.
        row.ertek = r.Ertek;
        // Stock that changed with nothing sold: the last such product tells
        // whether the label speaks of a shortage or a surplus.
        if (r.Osszesen != r.Maradvany && r.Fogyas.isZero()) {
            row.red = true;
            // With nothing sold, 10 in total and 8 remaining is Missing; 12 remaining is Surplus.
            view.shortage = r.Maradvany < r.Osszesen ? Shortage::Missing : Shortage::Surplus;
        }
        view.rows.append(std::move(row));
        // The stock value is worked out here: 4 remaining at 350 add 1400. A product beyond the
        // Currency range is left out of the sum.
        if (const std::optional<Currency> v = Currency::checkedMul(r.Maradvany, r.Egysegar)) addTo(stock, *v);
        addTo(total, r.Ertek);
    }
    view.napok = closing.napok();
    view.keszletertek = stock;
    view.ertek = total;
    return view;
}

// Returns the product's index in products_, adding the product when its name is new. The name last
// seen at the same position is tried first, which spares the hash lookup while closings keep their
// products in the same order. Any other name goes through byName_ and then takes over the
// position.
int FullTurnover::productFor(int position, const QString& name, int& newInClosing)
{
    const qsizetype p = position - 1;
    if (p < lastProduct_.size() && lastName_.at(p) == name) return lastProduct_.at(p);
    if (p >= lastProduct_.size()) {
        // The two lists grow together, and the new slot is filled before returning. Positions must
        // therefore come without gaps from 1: a skipped slot would pair an empty name with the
        // index -1.
        lastProduct_.resize(p + 1, -1);
        lastName_.resize(p + 1);
    }
    int index = byName_.value(name, -1);
    if (index < 0) {
        // The first new product of a closing opens a block and the later ones join it; a closing
        // without new products opens none.
        if (newInClosing++ == 0) ++blocks_;
        index = int(products_.size());
        Product product;
        product.row.name = name;
        product.block = blocks_;
        products_.append(std::move(product));
        byName_.insert(name, index);
    }
    lastName_[p] = name;
    lastProduct_[p] = index;
    return index;
}

void FullTurnover::add(const ClosingEntry& entry, const Closing* closing)
{
    // The range notes the entry even when its closing could not be read, and it follows the order
    // of the calls, not the dates.
    if (!first_) first_ = entry;
    last_ = entry;
    if (!closing) return;
    int newInClosing = 0;
    int i = 0;
    for (const ZarasRekord& r : closing->records) {
        // The reference holds only until the next productFor, which may append to products_ and
        // move the rows.
        ProductRow& row = products_[productFor(++i, r.Megnevezes, newInClosing)].row;
        row.rec = i;
        addTo(row.fogyas, r.Fogyas);
        // The last price applies to the whole sum, while the total adds the stored values. Selling
        // 5 at 300 and then 2 at 350 gives a row of 7 at 350, worth 2450, but stored values of
        // 1500 and 700 total 2200.
        row.egysegar = r.Egysegar;
        addTo(total_, r.Ertek);
    }
    addDays(days_, *closing);
}

ArchiveView FullTurnover::result() const
{
    ArchiveView view;
    view.kind = ViewKind::Full;
    view.rows.reserve(products_.size());
    // Each closing's new products went to the top of the list in turn.
    QList<const Product*> order;
    order.reserve(products_.size());
    for (const Product& p : products_) order.append(&p);
    // Later blocks come first, and the stable sort keeps the order within a block: A and B from
    // the first closing, then C from the second, are listed as C, A, B.
    std::stable_sort(order.begin(), order.end(), [](const Product* a, const Product* b) { return a->block > b->block; });
    for (const Product* p : order) {
        // A copy is priced, so the running sums stay untouched and more closings can still be
        // added.
        ProductRow row = p->row;
        price(row);
        view.rows.append(std::move(row));
    }
    view.napok = days_;
    // With no closing added the total stays empty, and Shown::apply then keeps the one shown
    // before.
    if (first_) view.ertek = total_;
    view.label2 = Period{Period::Kind::Range, first_, last_};
    return view;
}

void SelectedTurnover::add(const Closing* closing)
{
    ++closings_;
    // Done for an unreadable closing too: if it is the last one, no product is moved to the front
    // and the rows keep the order of first appearance.
    lastClosing_.clear();
    if (!closing) return;
    int i = 0;
    for (const ZarasRekord& r : closing->records) {
        ++i;
        int index = byName_.value(r.Megnevezes, -1);
        if (index < 0) {
            index = int(products_.size());
            Product product;
            product.row.name = r.Megnevezes;
            products_.append(std::move(product));
            byName_.insert(r.Megnevezes, index);
        }
        Product& p = products_[index];
        addTo(p.row.fogyas, r.Fogyas);
        p.row.egysegar = r.Egysegar;
        p.row.rec = i;
        addTo(total_, r.Ertek);
        // A product listed twice in a closing adds both quantities but enters the order only once.
        if (p.lastSeen != closings_) {
            p.lastSeen = closings_;
            lastClosing_.append(index);
        }
    }
    addDays(days_, *closing);
}

ArchiveView SelectedTurnover::result() const
{
    ArchiveView view;
    view.kind = kind_;
    view.rows.reserve(products_.size());
    // The last closing's products lead, in its own order, and the rest follow as first met: A, B,
    // C and then C, A give C, A, B.
    for (int index : lastClosing_) view.rows.append(products_.at(index).row);
    for (const Product& p : products_)
        if (p.lastSeen != closings_) view.rows.append(p.row);
    for (ProductRow& row : view.rows) price(row);
    view.napok = days_;
    view.ertek = total_;
    // A worker's view leaves label2 empty, so the label shown before stays.
    if (kind_ == ViewKind::Selected) view.label2 = Period{Period::Kind::Blank, std::nullopt, std::nullopt};
    return view;
}

ArchiveView loadSingle(const ClosingEntry& entry)
{
    // An unreadable closing is shown as one without records: its date appears, with no rows and
    // zero totals.
    ArchiveView view = singleView(readClosing(entry).value_or(Closing{entry, {}}));
    view.currentFile = closingPath(entry).value_or(QString());
    return view;
}

ArchiveView loadFull(const QList<ClosingEntry>& entries, bool monthly, const QString& monthText)
{
    FullTurnover full;
    QString current;
    Closing closing; // one buffer for the year's closings
    for (const ClosingEntry& entry : entries) {
        if (monthly && !inMonth(entry, monthText)) continue;
        full.add(entry, readClosing(entry, closing, true) ? &closing : nullptr);
        // The last entry with a valid path becomes the current file, whether or not it could be
        // read.
        if (const std::optional<QString> path = closingPath(entry)) current = *path;
    }
    ArchiveView view = full.result();
    view.currentFile = current;
    return view;
}

namespace {
ArchiveView loadList(const QList<ClosingEntry>& lista1, ViewKind kind)
{
    SelectedTurnover selected(kind);
    QString current;
    Closing closing; // one buffer for all the closings
    for (const ClosingEntry& entry : lista1) {
        selected.add(readClosing(entry, closing, true) ? &closing : nullptr);
        if (const std::optional<QString> path = closingPath(entry)) current = *path;
    }
    ArchiveView view = selected.result();
    view.currentFile = current;
    return view;
}
} // namespace

ArchiveView loadSelected(const QString& yearText, const QStringList& lista1)
{
    QList<ClosingEntry> entries;
    entries.reserve(lista1.size());
    // A year text that names no folder gives entries with the year -1, which loadList then counts
    // as unreadable.
    for (const QString& name : lista1) entries.append(entryOf(yearNumber(yearText), name));
    return loadList(entries, ViewKind::Selected);
}

WorkerView loadWorker(const QString& yearText, const QString& worker)
{
    const QList<ClosingEntry> closings = workerClosings(yearText, worker);
    WorkerView w;
    // The names and the sums come from the same listing, so they cannot differ if the folder
    // changes in between.
    for (const ClosingEntry& entry : closings) w.lista1.append(entry.fileName);
    w.view = loadList(closings, ViewKind::Worker);
    return w;
}

void Shown::apply(const ArchiveView& view)
{
    // Kind, rows and days are replaced even by nothing; the other four change only when the view
    // brings a value. A turnover after a single closing thus leaves its stock value and shortage
    // sign standing.
    kind = view.kind;
    rows = view.rows;
    napok = view.napok;
    if (view.ertek) ertek = view.ertek;
    if (view.keszletertek) keszletertek = view.keszletertek;
    if (view.shortage) shortage = *view.shortage;
    if (view.label2) label2 = view.label2;
}

} // namespace pultavo::closing
