#pragma once
// All-or-nothing changes of several files. A change stages its new files
// beside their targets and writes its journal beside its place, makes all
// of them durable with one sync of each of their folders, then gives the
// journal its name (so it is either there complete or not at all: the
// commit point), then carries out the journal's steps and removes it. A
// journal found at start-up is carried out again; its steps are safe to
// repeat. The closing, the master password, product changes and restores use it.
//
// A journal belongs to a data root and names its files relative to it, so a
// copied or moved folder carries out its own journal on its own files; a
// journal naming a file outside its root is refused, nothing done.

#include "fileops.h"
#include "paths.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <optional>

namespace pultavo {

struct JournalStep {
    enum Kind {
        Replace, // rename `from` over `to`
        Create,  // rename `from` to `to`, which must not exist: never overwrites
        Append,  // append the bytes of `from` to `to` at `length`; `from` goes once
                 // the folder sync after the earlier steps made them durable, so
                 // an append best comes last among them
        Remove,  // remove `to` when it exists
    } kind = Replace;
    QString from; // the staged file (stagedPath(to)); empty for Remove
    QString to;
    // Remove: digestOf() the contents the change saw. A file with other
    // contents was written after it and is not removed.
    QByteArray digest;
    // Append: the length of `to` before the change. A repeat cuts the file
    // back to it first, so an interrupted append never leaves bytes twice.
    qint64 length = 0;
};

// The hex SHA-256 of a file's contents, as a Remove step keeps it.
QByteArray digestOf(const QByteArray& contents);
// The digest of a file's contents; nothing when it cannot be read whole.
std::optional<QByteArray> fileDigest(const QString& file);

// The staged file of a target (named by sideFilePath in the file layer).
QString stagedPath(const QString& target);

// Paths are kept relative to the data root (DataRoot::relativePath), in the
// native bytes of the file system, percent-encoded, so that any character
// of a folder name (a tab, a line break) reads back. Nothing when a step
// names a file outside the root.
std::optional<QByteArray> serializeJournal(const DataRoot& root, const QList<JournalStep>& steps);
// Why a journal's text cannot be carried out.
enum class JournalParseProblem {
    Garbled,     // not a complete journal of well-formed steps
    OutsideRoot, // a step names a file outside the data root
};
// The steps with their paths in `root`; the problem when there are none.
struct ParsedJournal {
    std::optional<QList<JournalStep>> steps;
    JournalParseProblem problem = JournalParseProblem::Garbled;
};
ParsedJournal parseJournal(const DataRoot& root, const QByteArray& text);

// Whether the steps have all been carried out (the journal itself may remain).
bool journalStepsDone(const QList<JournalStep>& steps);
// Removes the staged files of a change that never reached its journal.
void removeStagedFiles(const QList<JournalStep>& steps);

class Journal {
public:
    // Whether a change of this kind may touch a file (a step's target).
    using Touches = bool (*)(const DataRoot& root, const QString& path);
    // Without `touches` any file of the root.
    Journal(DataRoot root, QString path, Touches touches = nullptr)
        : root_(std::move(root)), path_(std::move(path)), touches_(touches)
    {
    }
    const DataRoot& root() const { return root_; }
    const QString& path() const { return path_; }
    bool exists() const;
    // Whether every step's file is one this kind of change touches.
    bool mayTouchAll(const QList<JournalStep>& steps) const;

    // The journal on disk; a failure when it cannot be read, is garbled
    // (a step on a file its kind never touches included) or names a file
    // outside its root.
    FileResult<QList<JournalStep>> read() const;

    // Carries the steps out and removes the journal. The journal's own entry
    // is made durable first: steps carried out on a journal that a power cut
    // could still take away could not be completed afterwards. The last
    // step must be a rename; when its staged file is gone the earlier steps
    // were all done before it, so nothing is repeated (in particular not a
    // removal, whose file may have been created anew since). False with the
    // failing file named when a step fails; the journal then stays.
    // `entryDurable`: the caller has just synced the journal's folder.
    bool apply(const QList<JournalStep>& steps, FileError* failure = nullptr, bool entryDurable = false) const;

    // Takes back a journal none of whose steps was carried out (the first
    // step, a rename, still has its staged file): the journal goes, then,
    // once that is durable, the staged files. False when the journal stays
    // (a step was carried out, or the journal could not be removed).
    bool withdraw(const QList<JournalStep>& steps) const;

    // Carries out a journal left by a dying run. True when there is none or
    // it was carried out; a journal that cannot be read, or that names a
    // file outside its root, is left alone, with the files it names.
    bool recover(FileError* failure = nullptr) const;

private:
    DataRoot root_;
    QString path_;
    Touches touches_ = nullptr;
};

// A file staged for a change: the target and the bytes staged for it (its
// new contents, or for an Append step the bytes to append). Without
// permissions it gets those of the target.
struct StagedFile {
    QString target;
    QByteArray contents;
    QFileDevice::Permissions permissions = {};
};

struct JournalOutcome {
    enum Status {
        Completed,
        NotCommitted, // nothing changed: every file is as it was
        NotFinished,  // the journal is written and could not be carried out
                      // nor taken back: its recovery finishes it
    } status = NotCommitted;
    FileError failure;
};

// The whole change: stages the files, writes the journal, carries it out
// (with a few attempts against a transient failure) and, when none of its
// steps could be done, takes it back rather than leave it for later.
JournalOutcome changeThroughJournal(const Journal& journal, const QList<StagedFile>& staged, const QList<JournalStep>& steps);

// The journals of the system, each touching only its own files.
// zaras.naplo in the working directory: the stock, the expenses, the intake
// log and a closing file of a year folder.
Journal closingJournal(const DataRoot& root);
// jelszo.naplo in the program directory: users.dat and biztfile.dat.
Journal masterJournal(const DataRoot& root);
// mentes.naplo in the program directory (a backup put back): the venue's data files.
Journal restoreJournal(const DataRoot& root);
// telepites.naplo in the program directory: the first settings of a new
// data folder (Setup.dat and Pultavo.ini).
Journal installationJournal(const DataRoot& root);
// termek.naplo in the working directory: a product renamed or deleted
// together with the side files that name it, or a new product with its new
// unit (keszlet.dat, vonalkod.dat, rendszint.dat, Egysegek.dat).
Journal productJournal(const DataRoot& root);

// Finishes a closing whose journal a failing run left, before a command
// changes `file`, one of the files that closing changes (the product file,
// the intake log, the expenses): its removal of the expenses would otherwise
// find records added since, and keep the closed day's with them. A failure
// when the closing still cannot be finished and a step of it on `file` is
// yet to be done; the command must then change nothing. A file whose steps
// are all done may change meanwhile.
FileStatus finishPendingClosingBefore(const DataRoot& root, const QString& file);

// How long a command waits for another program to let go of the system folder.
constexpr int SystemLockWait = 2000;

// The start-up recovery: every journal of the system carried out, then the
// staged and work files of changes that never reached their journal or
// their rename removed (in the working, program and system folders and the
// year folders of the closings). The master password's journal and the
// system folder are left alone while another program holds that folder (a
// backup being put back is finished even then). False when a journal could
// not be read or carried out: its files are left for the next start.
bool recoverJournals(const DataRoot& root, FileError* failure = nullptr);

} // namespace pultavo
