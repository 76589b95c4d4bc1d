#pragma once
// What a send writes into the central store, on one open connection: the
// venue's name, the list of its stored closings, a closing stored (or
// replaced) whole in a transaction of its own, a closing marked deleted,
// and the months' product sums made anew. Each statement is prepared once
// for the session and run with its values bound; a year of closings reuses
// them.

#include "closingkey.h"
#include "localclosings.h"
#include "sendplan.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pultavo::chain {

class StoreSession {
public:
    explicit StoreSession(QSqlDatabase& db) : db_(db) {}

    // Commits do not wait for the disk until one asked to be durable (which
    // takes the earlier ones with it).
    void deferDurability();
    // Whether the login is a venue's (a member of pultavo_venue): the owner's
    // login could write rows of its own, and must not pass for a venue.
    bool isVenueLogin();
    // The venue's name in the chain, set or changed for the login.
    bool nameVenue(const QString& venue, QString* error);
    // The login's own closings, marked deleted ones too.
    std::optional<StoredClosings> storedClosings(QString* error);
    // Stores a closing (for a Replace, in place of the stored one): all or
    // nothing. `inTransaction` runs after the closing's row, before its records.
    bool storeClosing(const SendStep& step, const ClosingPayload& payload, bool durable,
                      const std::function<void(const ClosingKey&)>& inTransaction, QString* error);
    bool markDeleted(const SendStep& step, bool durable, QString* error);
    // The product sums of the months noted by the closings, made anew.
    bool refreshMonths(QString* error);
    // Whether the server still answers.
    bool alive();

private:
    // The statement of the text, prepared at its first use; nothing when it
    // cannot be.
    QSqlQuery* statement(const QString& sql, QString* error);
    bool run(const QString& sql, const QVariantList& values, QString* error, QSqlQuery** result = nullptr);
    bool plain(const QString& sql, QString* error);
    bool inTransaction(bool durable, const std::function<bool()>& work, QString* error);
    bool noteMonth(int year, int month, QString* error);

    QSqlDatabase& db_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
};

} // namespace pultavo::chain
