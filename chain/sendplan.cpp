/*
 * Turns two lists keyed by ClosingKey into an ordered list of steps, with no access to files or
 * the server. The same planSend serves the real send, with the server's list, and the counting of
 * what waits, with a list that storedFrom makes from the side file.
 */
#include "sendplan.h"

#include <QSet>
#include <algorithm>

namespace pultavo::chain {

namespace {

bool before(const ClosingKey& a, const ClosingKey& b)
{
    return a.year != b.year ? a.year < b.year : a.fileName < b.fileName;
}

} // namespace

// With A unchanged, B changed and C only in the store, the plan is Replace B, then MarkDeleted C;
// A gets no step.
QList<SendStep> planSend(const LocalScan& local, const StoredClosings& stored)
{
    QList<SendStep> sends, marks;
    QSet<ClosingKey> present;
    for (const LocalClosing& c : local.closings) {
        present.insert(c.key);
        const auto it = stored.constFind(c.key);
        if (it == stored.cend())
            sends.append({SendStep::Store, c.key, 0, false});
        else if (it->deleted || it->fingerprint != c.fingerprint)
            sends.append({SendStep::Replace, c.key, it->id, !it->deleted});
    }
    // A closing that could not be read is still there: it is not deleted.
    for (const ClosingKey& k : local.unreadable) present.insert(k);
    // An already marked closing is not marked again. If the folder of 2023 could not be listed,
    // all its closings look absent, so that year is passed over.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!it->deleted && !present.contains(it.key()) && !local.unlistedYears.contains(it.key().year))
            marks.append({SendStep::MarkDeleted, it.key(), it->id, true});
    const auto order = [](const SendStep& a, const SendStep& b) { return before(a.key, b.key); };
    std::sort(sends.begin(), sends.end(), order);
    std::sort(marks.begin(), marks.end(), order);
    return sends + marks;
}

// The ids are 0 because the side file keeps none, so a plan made from this list is for counting
// and must not be carried out.
StoredClosings storedFrom(const SentState& state)
{
    StoredClosings out;
    for (auto it = state.cbegin(); it != state.cend(); ++it) out.insert(it.key(), {0, it.value(), false});
    return out;
}

} // namespace pultavo::chain
