#pragma once
// What a send has to do, from the venue's closings and the central store's
// list of them (pure). A closing the store lacks is stored; one whose file
// or extras differ, or that the store has marked deleted, is replaced; one
// the store holds but the venue no longer has is marked deleted there,
// unless its year folder could not be listed. Nothing else changes: sending
// twice plans nothing the second time.

#include "closingkey.h"
#include "localclosings.h"
#include "sidefiles.h"

#include <QHash>
#include <QList>

namespace pultavo::chain {

// A closing of the venue in the central store.
struct StoredClosing {
    qint64 id = 0;
    Fingerprint fingerprint;
    bool deleted = false;
};
using StoredClosings = QHash<ClosingKey, StoredClosing>;

struct SendStep {
    enum Kind { Store, Replace, MarkDeleted } kind = Store;
    ClosingKey key;
    qint64 id = 0;        // Replace and MarkDeleted: the stored closing
    bool live = false;    // Replace: the stored closing is not marked deleted
    bool operator==(const SendStep&) const = default;
};

// In year and file name order: stores and replaces first, then the marks.
QList<SendStep> planSend(const LocalScan& local, const StoredClosings& stored);

// The store as the venue last saw it, for counting while it cannot be reached.
StoredClosings storedFrom(const SentState& state);

} // namespace pultavo::chain
