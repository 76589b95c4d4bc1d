#pragma once
// The central report: across the chain's venues, for a year or one month,
// the turnover by venue and month, the venues' totals, the best-selling
// products and the shortage value by venue and worker. Read from the
// central store as values (the store's monthly sums and the closings'
// sums), with the rights of the login: the owner's report login reads every
// venue, a venue's own login its own rows only.
//
//     const chain::ReportResult r = chain::loadReport(chain::readCentralSettings(), {2026, 0});
//     if (r.report) for (const chain::VenueMonth& m : r.report->turnover) use(m.venue, m.month, m.sales);

#include "centralsettings.h"

#include "core/currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace pultavo::chain {

struct ReportFilter {
    int year = 0;
    int month = 0;          // 1..12; 0: the whole year
    int topProducts = 50;   // how many of the best sellers
};

struct VenueMonth {
    QString venue;          // its name in the chain
    int month = 0;          // 0: closings whose name tells no month
    int closings = 0;
    int days = 0;
    Currency sales;
};

struct VenueTotals {
    QString venue;
    int closings = 0;
    int days = 0;
    Currency sales;
    Currency shortage;
    Currency surplus;
};

struct TopProduct {
    QString name;           // Megnevezes, the same name at every venue
    Currency fogyas;
    Currency ertek;
    int venues = 0;         // the venues that sold it
};

struct VenueWorker {
    QString venue;
    QString worker;         // as the closings' names give it (letter case of the first)
    int closings = 0;
    Currency shortage;      // stock missing, at its prices
    Currency surplus;       // stock that appeared (zero or below)
};

struct CentralReport {
    ReportFilter filter;
    QList<VenueMonth> turnover;    // by venue (Hungarian order), then month
    QList<VenueTotals> venues;     // Hungarian order
    QList<TopProduct> products;    // the highest value first
    QList<VenueWorker> shortages;  // by venue, then worker
};

struct ReportResult {
    std::optional<CentralReport> report;
    QString problem;        // Hungarian, when there is no report
};

// Connects (waiting for the server `timeoutSeconds` at most), checks the
// store's version (bringing it up to date when the login may) and reads the
// report. Blocks: a window runs it beside itself.
ReportResult loadReport(const CentralSettings& settings, const ReportFilter& filter, int timeoutSeconds = 5);
// The queries alone, on an open connection; nothing (with the server's
// words) when one fails.
std::optional<CentralReport> queryReport(QSqlDatabase& db, const ReportFilter& filter, QString* error = nullptr);

} // namespace pultavo::chain
