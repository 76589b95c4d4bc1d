#pragma once
// Sending the venue's closings to the central store. One command for every
// way a send starts (after a closing, by hand, at the program's start): it
// connects, checks the store's version, names the venue, reads what the
// store holds of it, and carries out the plan (chain/sendplan.h), each
// closing in a transaction of its own. A closing is stored whole or not at
// all, whatever breaks; a broken connection ends the send, and what was not
// sent waits for the next one. Nothing here asks the user anything: it runs
// beside the windows, and the result tells what happened.
//
//     const chain::SendResult r = chain::sendToCentral(root, chain::readCentralSettings(root));
//     statusBar->setText(chain::statusText(r));

#include "centralsettings.h"
#include "closingkey.h"
#include "connection.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

namespace pultavo::chain {

struct SendHooks {
    // Inside a closing's transaction, after its closing row and before its
    // records (a test cuts the connection there).
    std::function<void(const ClosingKey&)> inTransaction;
    // After the closings, before the monthly product sums are made anew.
    std::function<void()> beforeRefresh;
    // Set from another thread: the send stops after the closing under way.
    const std::atomic<bool>* cancel = nullptr;
};

struct SendResult {
    enum Status {
        NotConfigured, // the venue is not in a chain
        Done,          // the store holds every closing as the venue has it
        Offline,       // the server could not be reached, or the connection broke
        Refused,       // the server refused: the login, the store's version, the venue's name
        Incomplete,    // some closings could not be stored; the others were
        Cancelled,
        LocalError,    // the venue's own files stopped the send before it began
    } status = NotConfigured;
    int stored = 0;     // closings new to the store
    int replaced = 0;   // closings changed at the venue, or back after a deletion
    int deleted = 0;    // closings marked deleted
    int waiting = 0;    // what still waits: closings to store, replace or mark
    int unreadable = 0; // closing files that could not be read: not sent
    int held = 0;       // the venue's live closings the store holds, as far as the send could tell
    QString problem;    // Hungarian, for a message; empty when Done
    QDateTime finished;
};

SendResult sendToCentral(const DataRoot& root, const CentralSettings& settings, const SendHooks& hooks = {});

// What waits, counted against the venue's record of the store (while the
// server cannot be reached); 0 for a venue not in a chain.
int waitingOffline(const DataRoot& root, const CentralSettings& settings);

// The store holds every closing of the venue as the venue has it.
bool allSent(const SendResult& result);

// The status line of the main window: "Központ: …".
QString statusText(const SendResult& result);
// The message after "Küldés a központba".
QString resultMessage(const SendResult& result);

} // namespace pultavo::chain
