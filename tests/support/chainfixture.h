#pragma once
// Venues for the chain's tests: each its own program and working folders
// with closing files written as the daily closing writes them, and the
// program pointed at one venue at a time.

#include "chain/centralsettings.h"
#include "chain/sending.h"
#include "chain/closingkey.h"
#include "core/paths.h"
#include "core/records.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace pultavo::test {

// A product row of a closing: what was there, what is left, what was sold
// at what price (the value is consumption × price).
ZarasRekord product(const QString& name, double osszesen, double maradvany, double fogyas, double egysegar,
                    double vetelezes = 0);

// A closing of six products whose figures depend on the seed: some short,
// some with stock that appeared.
QList<ZarasRekord> closingOf(int seed);

class Venue {
public:
    Venue();
    // The venue's data root.
    DataRoot root() const;
    // Makes it the running program's data root (for the windows).
    void use() const;
    QString programDir() const { return dir_.path() + QStringLiteral("/program"); }
    QString workingDir() const { return dir_.path() + QStringLiteral("/work"); }
    QString systemDir() const { return dir_.path() + QStringLiteral("/system"); }
    // Writes a closing file into the year's folder (the worker and the
    // days into every record).
    chain::ClosingKey writeClosing(int year, const QString& fileName, QList<ZarasRekord> records, int napok = 1);
    QString closingPath(const chain::ClosingKey& key) const;
    void removeClosing(const chain::ClosingKey& key) const;
    // [Kozpont] of this venue's Pultavo.ini.
    void join(const chain::CentralSettings& settings) const;
    // Sends the venue's closings with its [Kozpont], or with the settings given.
    chain::SendResult send(const chain::SendHooks& hooks = {}) const;
    chain::SendResult send(const chain::CentralSettings& settings, const chain::SendHooks& hooks = {}) const;
    // What waits while the server is away.
    int waiting() const;

private:
    QTemporaryDir dir_;
};

} // namespace pultavo::test
