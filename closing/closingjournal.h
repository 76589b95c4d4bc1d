#pragma once
// The journal of a daily closing: the commit point of its all-or-nothing
// change. The closing stages its new files beside their targets, then writes
// the journal (replaced whole, so it is either there complete or not at all),
// then carries out the journal's steps and removes it. A journal found at
// start-up is carried out again; its steps are safe to repeat.

#include <QList>
#include <QString>
#include <optional>

namespace pultavo::closing::journal {

struct Step {
    enum Kind {
        Replace, // rename `from` over `to`
        Create,  // rename `from` to `to`, which must not exist: never overwrites
        Remove,  // remove `to` when it exists
    } kind = Replace;
    QString from; // a staged file (ends in StagedSuffix); empty for Remove
    QString to;
    // Remove: digestOf() the contents the closing saw. A file with other
    // contents was written after the closing and is not removed.
    QByteArray digest;
};

// The hex SHA-256 of a file's contents, as a Remove step keeps it.
QByteArray digestOf(const QByteArray& contents);
// The digest of a file's contents; nothing when it cannot be read whole.
std::optional<QByteArray> fileDigest(const QString& file);

// The staged copy of a file: the file's path + ".zaras".
inline const QString StagedSuffix = QStringLiteral(".zaras");
QString stagedPath(const QString& target);

// zaras.naplo in the working directory.
QString path();
bool exists();

QByteArray serialize(const QList<Step>& steps);
// Nothing for a text that is not a complete journal of well-formed steps.
std::optional<QList<Step>> parse(const QByteArray& text);

// Writes the journal whole (beside, synced, renamed into place). When this
// fails the journal is either absent or complete: exists() tells which.
bool write(const QList<Step>& steps);
// The journal on disk; nothing when it is missing or garbled.
std::optional<QList<Step>> read();

// Carries the steps out and removes the journal. The journal's own entry is
// made durable first: steps carried out on a journal that a power cut could
// still take away could not be completed afterwards. The last step must be a
// rename; when its staged file is gone the earlier steps were all done
// before it, so nothing is repeated (in particular not a removal, whose file
// may have been created anew since). False with the failing file named
// when a step fails; the journal then stays for another try.
bool apply(const QList<Step>& steps, QString* failedFile = nullptr);

// Takes back a journal none of whose steps was carried out (the first
// step's staged file is still there): the journal goes, then, once that is
// durable, the staged files. False when the journal stays (a step was
// carried out, or the journal could not be removed).
bool withdraw(const QList<Step>& steps);

// Whether the steps have all been carried out (the journal itself may remain).
bool stepsDone(const QList<Step>& steps);

// Removes the staged files of a closing that never reached its journal.
void removeStaged(const QList<Step>& steps);

} // namespace pultavo::closing::journal
