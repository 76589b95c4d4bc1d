#pragma once
// Fixtures of the printout tests: settings with named fonts, products and
// expenses in the temporary folders, and the comparison of a recorded
// report with its golden listing in tests/print/golden (support/golden.h:
// PULTAVO_UPDATE_GOLDEN=1 writes the listing instead, for review).

#include "support/builders.h"
#include "support/golden.h"
#include "print/recording.h"
#include "print/session.h"

#include "core/cashfile.h"
#include "core/productfile.h"
#include "core/settings.h"

#include <QTest>
#include <QtGlobal>

namespace pultavo::test {

inline void writeSettings(std::int16_t alapNyomtato, std::int16_t printNum, std::int16_t arJel = 0,
                          const QString& bolt = QStringLiteral("Kispipa"))
{
    QVERIFY(updateSettings(dataRoot(), [&](BeallitasRekord& r) {
        r.AlapNyomtato = alapNyomtato;
        r.PrintNum = printNum;
        r.ArJel = arJel;
        r.BetuTipusSzoveg = QStringLiteral("  Arial ");
        r.BetuTipusSzam = QStringLiteral("Courier New");
        r.BoltNeve = bolt;
    }));
}

inline KeszletRekord product(const QString& name, double nyito, double vetelezes, double maradvany,
                             double egysegar, double minimum = 0)
{
    return ProductBuilder(name, QStringLiteral("üveg"))
        .minimum(minimum)
        .opening(nyito)
        .intake(vetelezes)
        .remaining(maradvany)
        .unitPrice(egysegar)
        .counted();
}

// n products with varied figures, written to keszlet.dat; their record numbers.
inline QList<int> writeProducts(int n)
{
    QList<KeszletRekord> recs;
    QList<int> numbers;
    for (int i = 1; i <= n; ++i) {
        recs << product(QStringLiteral("Termék %1").arg(i), i % 7 * 2.5, i % 3 == 0 ? 12 : 0,
                        i % 5, 150 + 10 * i, i % 4 + 1);
        numbers << i;
    }
    [&] { QVERIFY(replaceProducts(dataRoot(), recs)); }();
    return numbers;
}

inline void writeProducts(const QList<KeszletRekord>& recs)
{
    QVERIFY(replaceProducts(dataRoot(), recs));
}

inline void addExpense(std::int32_t amount)
{
    QVERIFY((!appendCashEntry(dataRoot(), CashBook::Kiadasok, {QStringLiteral("2026.03.05"), amount, QStringLiteral("áru")}).failed()));
}

inline QString goldenPath(const QString& name) { return QStringLiteral(GOLDEN_DIR "/") + name + ".txt"; }

// Compares a listing with its golden file; names the first line that differs.
inline bool matchesGolden(const QString& listing, const QString& name)
{
    return matchesGoldenFile(listing, goldenPath(name));
}

// The calls of one kind on one page.
inline QList<print::DrawCall> callsOn(const print::RecordingDevice& d, print::DrawCall::Kind kind, int page)
{
    QList<print::DrawCall> out;
    for (const print::DrawCall& c : d.calls())
        if (c.kind == kind && c.page == page) out << c;
    return out;
}

// The first text call with this text (any page); a default call when none.
inline print::DrawCall textCall(const print::RecordingDevice& d, const QString& text)
{
    for (const print::DrawCall& c : d.calls())
        if (c.kind == print::DrawCall::Text && c.text == text) return c;
    return {};
}

// The bottom of the grid on a page: where the vertical rule at x ends.
inline double gridBottom(const print::RecordingDevice& d, int page, double x)
{
    for (const print::DrawCall& c : callsOn(d, print::DrawCall::Line, page))
        if (c.x1 == x && c.x2 == x && c.y1 == 25) return c.y2;
    return -1;
}

} // namespace pultavo::test
