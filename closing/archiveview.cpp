#include "archiveview.h"

#include "closingfiles.h"
#include "core/fixedtext.h"
#include "core/numtext.h"
#include "core/oledate.h"

#include <cstring>

namespace pultavo::archive {

namespace {

constexpr int NameWidth = closingfiles::field::NameWidth;

QString ifNotZero(Currency value, const QString& text) { return value.isZero() ? blank() : text; }

QString grouped(Currency value) { return rightAligned(formatNumber(value, Pattern::Grouped2Hash)); }
QString price(Currency value) { return rightAligned(formatNumber(value, Pattern::NoInt2)); }

// The value of a sum at a price; a product beyond the Currency range is
// still shown, from floating point.
QString valueText(Currency sum, Currency egysegar)
{
    const std::optional<Currency> value = Currency::checkedMul(sum, egysegar);
    if (!value) return formatNumber(sum.toDouble() * egysegar.toDouble(), Pattern::NoInt2);
    return ifNotZero(*value, formatNumber(*value, Pattern::NoInt2));
}

// A sum that would leave the Currency range keeps what it had: such a
// figure is no real consumption, and it must not stop the view.
void addTo(Currency& total, Currency value)
{
    if (const std::optional<Currency> sum = Currency::checkedAdd(total, value)) total = *sum;
}

QString stockValueLabel(Currency value)
{
    const QString text = formatNumber(value, Pattern::WholeGrouped);
    return text.isEmpty() ? QStringLiteral("0,-Ft") : text + QStringLiteral(",-Ft");
}

QString daysText(const std::optional<int>& days) { return days ? QString::number(*days) : QString(); }

// The cells shared by the three turnover views: name, five blanks, the sum
// at the position, the unit price, the sum at that price, the position.
Row turnoverRow(const QString& name, int rec, Currency sum, Currency egysegar)
{
    Row row;
    row.cells[ColMegnevezes] = name;
    for (int c = ColNyito; c <= ColMarad; ++c) row.cells[c] = blank();
    row.cells[ColFogyas] = ifNotZero(sum, boxForm(sum));
    row.cells[ColEgysar] = ifNotZero(egysegar, price(egysegar));
    row.cells[ColErtek] = valueText(sum, egysegar);
    row.cells[ColRec] = QString::number(rec);
    return row;
}

QByteArray image(const QList<ZarasRekord>& records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * ZarasRekord::Size);
    for (const ZarasRekord& r : records) bytes += r.toBytes();
    return bytes;
}

int recordCount(const QByteArray& records) { return int(records.size() / ZarasRekord::Size); }
const char* recordAt(const QByteArray& records, int i) { return records.constData() + qsizetype(i - 1) * ZarasRekord::Size; }

std::optional<QByteArray> readClosing(const QString& yearText, const QString& fileName, QString& path)
{
    const std::optional<QString> p = closingPath(yearText, fileName);
    if (!p) return std::nullopt;
    path = *p;
    return closingfiles::readImage(*p).optional();
}

} // namespace

QString header(int column)
{
    static const char* const Headers[ColumnCount] = {"Megnevezés", "Nyitó", "Vételezés", "Dátum", "Összesen",
                                                     "Marad", "Fogyás", "Egys.ár", "Érték", "rec"};
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(Headers[column]) : QString();
}

QString hianyCaption(Hiany h)
{
    switch (h) {
    case Hiany::Hiany: return QStringLiteral("HIÁNY!");
    case Hiany::Tobblet: return QStringLiteral("Többlet!");
    case Hiany::Hidden: break;
    }
    return QStringLiteral("HIÁNY!");
}

QString blank() { return QStringLiteral(" "); }

QString rightAligned(const QString& text)
{
    return text.size() >= 1 && text.size() <= 8 ? padLeft(text, 9) : text;
}

View singleView(const QList<ZarasRekord>& records)
{
    View view;
    view.hiany = Hiany::Hidden;
    view.rows.reserve(records.size());
    Currency stock, total;
    int i = 0;
    for (const ZarasRekord& r : records) {
        Row row;
        row.cells[ColMegnevezes] = r.Megnevezes;
        row.cells[ColNyito] = r.NyitoKeszlet.isZero() ? rightAligned(QStringLiteral("0")) : grouped(r.NyitoKeszlet);
        row.cells[ColVetelezes] = ifNotZero(r.Vetelezes, grouped(r.Vetelezes));
        row.cells[ColDatum] = r.Vetelezes.isZero() ? blank() : shortDate(oleDateToDate(r.VetelezesDatum));
        row.cells[ColOsszesen] = ifNotZero(r.Osszesen, grouped(r.Osszesen));
        row.cells[ColMarad] = grouped(r.Maradvany);
        row.cells[ColFogyas] = ifNotZero(r.Fogyas, grouped(r.Fogyas));
        row.cells[ColEgysar] = ifNotZero(r.Egysegar, price(r.Egysegar));
        row.cells[ColErtek] = ifNotZero(r.Ertek, price(r.Ertek));
        row.cells[ColRec] = QString::number(++i);
        // Stock that changed with nothing sold: the last such product tells
        // whether the label speaks of a shortage or a surplus.
        if (r.Osszesen != r.Maradvany && r.Fogyas.isZero()) {
            row.red = true;
            view.hiany = r.Maradvany < r.Osszesen ? Hiany::Hiany : Hiany::Tobblet;
        }
        view.rows.append(std::move(row));
        if (const std::optional<Currency> v = Currency::checkedMul(r.Maradvany, r.Egysegar)) addTo(stock, *v);
        addTo(total, r.Ertek);
    }
    view.napok = records.isEmpty() ? QString() : QString::number(records.first().Napok);
    view.keszletertek = stockValueLabel(stock);
    view.ertek = ftLabel(total);
    return view;
}

Currency SumTable::add(int i, Currency fogyas)
{
    if (std::size_t(i) > sums_.size()) sums_.resize(std::size_t(i));
    addTo(sums_[std::size_t(i - 1)], fogyas);
    return sums_[std::size_t(i - 1)];
}

Currency SumTable::at(int i) const
{
    return i >= 1 && std::size_t(i) <= sums_.size() ? sums_[std::size_t(i - 1)] : Currency();
}

int FullTurnover::rowFor(int position, const char* record, int& newInClosing)
{
    const std::size_t p = std::size_t(position - 1);
    if (p < lastRow_.size() && lastRow_[p] >= 0 && std::memcmp(lastName_[p].data(), record, NameWidth) == 0)
        return lastRow_[p];
    if (p >= lastRow_.size()) {
        lastRow_.resize(p + 1, -1);
        lastName_.resize(p + 1);
    }
    const QString name = decodeFixed(record, NameWidth);
    int row = byName_.value(name, -1);
    if (row < 0) {
        if (newInClosing++ == 0) blockStart_.append(int(rows_.size()));
        row = int(rows_.size());
        rows_.append(RowState{name, position, {}, {}});
        byName_.insert(name, row);
    }
    std::memcpy(lastName_[p].data(), record, NameWidth);
    lastRow_[p] = row;
    return row;
}

void FullTurnover::add(const QString& datum, const std::optional<QByteArray>& records)
{
    if (taken_++ == 0) firstDate_ = datum;
    lastDate_ = datum;
    if (records && !records->isEmpty()) {
        int newInClosing = 0;
        const int n = recordCount(*records);
        for (int i = 1; i <= n; ++i) {
            const char* record = recordAt(*records, i);
            RowState& row = rows_[rowFor(i, record, newInClosing)];
            row.rec = i;
            row.fogyas = sums_.add(i, closingfiles::field::currencyAt(record, closingfiles::field::FogyasOffset));
            row.egysegar = closingfiles::field::currencyAt(record, closingfiles::field::EgysegarOffset);
            addTo(total_, closingfiles::field::currencyAt(record, closingfiles::field::ErtekOffset));
        }
        days_ = days_.value_or(0) + closingfiles::field::napok(recordAt(*records, 1));
    }
}

void FullTurnover::add(const QString& datum, const QList<ZarasRekord>& records) { add(datum, image(records)); }

View FullTurnover::result() const
{
    View view;
    view.rows.reserve(rows_.size());
    // Each closing's new products went to the top of the list in turn.
    for (qsizetype b = blockStart_.size() - 1; b >= 0; --b) {
        const int end = b + 1 < blockStart_.size() ? blockStart_[b + 1] : int(rows_.size());
        for (int r = blockStart_[b]; r < end; ++r) {
            const RowState& s = rows_[r];
            view.rows.append(turnoverRow(s.name, s.rec, s.fogyas, s.egysegar));
        }
    }
    view.napok = daysText(days_);
    if (taken_ > 0) view.ertek = ftLabel(total_);
    view.label2 = lastDate_ + QStringLiteral(" - ") + firstDate_;
    return view;
}

void SelectedTurnover::add(const std::optional<QByteArray>& records)
{
    // The list is emptied before each closing: a closing that cannot be
    // read, or has no records, leaves it empty.
    last_ = records.value_or(QByteArray());
    const int n = recordCount(last_);
    for (int i = 1; i <= n; ++i) {
        const char* record = recordAt(last_, i);
        sums_.add(i, closingfiles::field::currencyAt(record, closingfiles::field::FogyasOffset));
        addTo(total_, closingfiles::field::currencyAt(record, closingfiles::field::ErtekOffset));
    }
    if (n > 0) days_ = days_.value_or(0) + closingfiles::field::napok(recordAt(last_, 1));
}

void SelectedTurnover::add(const QList<ZarasRekord>& records) { add(std::optional<QByteArray>(image(records))); }

View SelectedTurnover::result() const
{
    View view;
    const int n = recordCount(last_);
    view.rows.reserve(n);
    // The last closing was the last one added: the sums at its positions are final.
    for (int i = 1; i <= n; ++i) {
        const char* record = recordAt(last_, i);
        view.rows.append(turnoverRow(decodeFixed(record, NameWidth), i, sums_.at(i),
                                     closingfiles::field::currencyAt(record, closingfiles::field::EgysegarOffset)));
    }
    view.napok = daysText(days_);
    view.ertek = ftLabel(total_);
    if (!workerView_) view.label2 = QString(10, u' ');
    return view;
}

View loadSingle(const QString& yearText, const QString& fileName)
{
    QString path;
    const std::optional<QByteArray> bytes = readClosing(yearText, fileName, path);
    QList<ZarasRekord> records;
    if (bytes) {
        records.reserve(recordCount(*bytes));
        for (int i = 1; i <= recordCount(*bytes); ++i) records.append(ZarasRekord::fromBytes(recordAt(*bytes, i)));
    }
    View view = singleView(records);
    view.currentFile = path;
    return view;
}

View loadFull(const QString& yearText, const QList<ListEntry>& entries, bool monthly, const QString& monthText)
{
    FullTurnover full;
    QString current;
    for (const ListEntry& entry : entries) {
        if (monthly && !inMonth(entry.datum, monthText)) continue;
        QString path;
        full.add(entry.datum, readClosing(yearText, entry.fajlnev, path));
        if (!path.isEmpty()) current = path;
    }
    View view = full.result();
    view.currentFile = current;
    return view;
}

namespace {
View loadList(const QString& yearText, const QStringList& lista1, bool workerView)
{
    SelectedTurnover selected(workerView);
    QString current;
    for (const QString& name : lista1) {
        QString path;
        selected.add(readClosing(yearText, name, path));
        if (!path.isEmpty()) current = path;
    }
    View view = selected.result();
    view.currentFile = current;
    return view;
}
} // namespace

View loadSelected(const QString& yearText, const QStringList& lista1) { return loadList(yearText, lista1, false); }

WorkerView loadWorker(const QString& yearText, const QString& worker)
{
    WorkerView w;
    w.lista1 = workerClosings(yearText, worker);
    w.view = loadList(yearText, w.lista1, true);
    return w;
}

} // namespace pultavo::archive
