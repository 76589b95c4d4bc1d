/*
 * Runs the stock layer's entry-row commands on a session: each call first opens a SessionScope,
 * then forwards its arguments and returns the stock result unchanged. The scope has to be open
 * before the stock call, which is handed no session.
 */
#include "rowentry.h"

namespace pultavo::app {

namespace {

using Command = stock::EntryResult (*)(const stock::EntryRequest&);

// runEntry calls the returned pointer unchecked, so each enumerator needs its case here.
Command commandOf(EntryCommand command)
{
    switch (command) {
    case EntryCommand::Count: return &stock::countEntry;
    case EntryCommand::Consumption: return &stock::consumptionEntry;
    case EntryCommand::DirectConsumption: return &stock::directConsumption;
    case EntryCommand::Intake: return &stock::intakeEntry;
    case EntryCommand::RowSave: return &stock::rowSave;
    case EntryCommand::IntakeSave: return &stock::intakeSave;
    }
    return nullptr;
}

} // namespace

stock::EntryResult runEntry(const Session& session, EntryCommand command, const stock::EntryRequest& request)
{
    const SessionScope scope(session);
    return commandOf(command)(request);
}

std::optional<stock::EntryBoxes> chooseRow(const Session& session, int recNo)
{
    const SessionScope scope(session);
    return stock::chooseRow(recNo);
}

bool deleteProduct(const Session& session, const stock::DeleteRequest& request)
{
    const SessionScope scope(session);
    return stock::deleteProduct(request);
}

} // namespace pultavo::app
