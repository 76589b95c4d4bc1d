#include "journal.h"

#include "fileops.h"
#include "instancelock.h"
#include "paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>


namespace pultavo {

namespace {

// Version 3 names its files relative to the data root; version 2, written
// before, names them by absolute paths, read only when they lie in the root.
const QByteArray Header = QByteArrayLiteral("PULTAVO-NAPLO 3");
const QByteArray AbsoluteHeader = QByteArrayLiteral("PULTAVO-NAPLO 2");
const QByteArray Footer = QByteArrayLiteral("VEGE");
const QByteArray ReplaceWord = QByteArrayLiteral("csere");
const QByteArray CreateWord = QByteArrayLiteral("uj");
const QByteArray AppendWord = QByteArrayLiteral("hozzafuz");
const QByteArray RemoveWord = QByteArrayLiteral("torles");

// A change that cannot be carried out at once is tried again a few times
// (a transient failure of a rename or sync) before it is left or taken back.
constexpr int ApplyAttempts = 3;

QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

// Hands a failure to the caller that asked for it; false, for a return.
bool note(FileError* failure, const FileStatus& status)
{
    if (failure && !status) *failure = status.error();
    return status.ok();
}

QString outsideRootText()
{
    return QStringLiteral("a napló a saját adatmappáján kívüli fájlt nevez meg");
}

QString garbledText() { return QStringLiteral("a napló sérült"); }

// The files each kind of change touches.
bool isOneOf(const QString& path, const QStringList& files)
{
    for (const QString& file : files)
        if (samePath(path, file)) return true;
    return false;
}

bool closingTouches(const DataRoot& root, const QString& path)
{
    return isClosingFilePath(root, path)
           || isOneOf(path, {root.inWorkingDir(QString::fromLatin1(KeszletDat)),
                             root.inWorkingDir(QString::fromLatin1(KiadasokDat)),
                             root.inWorkingDir(QString::fromLatin1(VetelezDat))});
}

bool masterTouches(const DataRoot& root, const QString& path)
{
    return isOneOf(path, {root.inProgramDir(QString::fromLatin1(UsersDat)),
                          root.inSystemDir(QString::fromLatin1(BiztfileDat))});
}

// Product changes, and supplier invoices booked as intake with their side
// files and their totals in the invoices cash book.
bool productTouches(const DataRoot& root, const QString& path)
{
    return isOneOf(path, {root.inWorkingDir(QString::fromLatin1(KeszletDat)),
                          root.inWorkingDir(QString::fromLatin1(EgysegekDat)),
                          root.inWorkingDir(QString::fromLatin1(VonalkodDat)),
                          root.inWorkingDir(QString::fromLatin1(RendszintDat)),
                          root.inWorkingDir(QString::fromLatin1(PalackSulyDat)),
                          root.inWorkingDir(QString::fromLatin1(SzamlaparDat)),
                          root.inWorkingDir(QString::fromLatin1(SzamlakDat)),
                          root.inWorkingDir(QString::fromLatin1(ElvitelDat))});
}

bool installationTouches(const DataRoot& root, const QString& path)
{
    return isOneOf(path, {root.inProgramDir(QString::fromLatin1(SetupDat)),
                          root.inProgramDir(QString::fromLatin1(PultavoIni))});
}

// A restore puts back the venue's data files, no other.
bool restoreTouches(const DataRoot& root, const QString& path)
{
    QStringList files;
    for (const QString& name : programDataFiles()) files.append(root.inProgramDir(name));
    for (const QString& name : workingDataFiles()) files.append(root.inWorkingDir(name));
    for (const QString& name : systemDataFiles()) files.append(root.inSystemDir(name));
    return isClosingFilePath(root, path) || isOneOf(path, files);
}

bool isRename(const JournalStep& step) { return step.kind == JournalStep::Replace || step.kind == JournalStep::Create; }
bool hasStaged(const JournalStep& step) { return step.kind != JournalStep::Remove; }

// A path's native bytes have every byte that could end a field or a line
// (and "%" itself) percent-encoded; "/" stays readable.
QString decodeField(const QByteArray& field) { return QFile::decodeName(QByteArray::fromPercentEncoding(field)); }

// How the paths of a journal's text are read: relative to the root, or (an
// older journal) absolute but inside the root.
struct PathReading {
    const DataRoot& root;
    bool absolute;
    bool outside = false; // set when a path lay outside the root

    std::optional<QString> decode(const QByteArray& field)
    {
        const QString text = decodeField(field);
        std::optional<QString> path;
        if (!absolute) path = root.absolutePath(text);
        else if (QDir::isAbsolutePath(text) && root.relativePath(text)) path = QDir::cleanPath(text);
        if (!path) outside = true;
        return path;
    }
};

bool isDigest(const QByteArray& text)
{
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<qint64> lengthField(const QByteArray& text)
{
    bool ok = false;
    const qint64 length = text.toLongLong(&ok);
    if (!ok || length < 0 || text != QByteArray::number(length)) return std::nullopt;
    return length;
}

std::optional<JournalStep> parseStep(const QByteArray& line, PathReading& paths)
{
    const QList<QByteArray> fields = line.split('\t');
    JournalStep step;
    const QByteArray word = fields.value(0);
    std::optional<QString> from, to;
    if (fields.size() == 3 && (word == ReplaceWord || word == CreateWord)) {
        step.kind = word == ReplaceWord ? JournalStep::Replace : JournalStep::Create;
        from = paths.decode(fields[1]);
        to = paths.decode(fields[2]);
    } else if (fields.size() == 4 && word == AppendWord) {
        const auto length = lengthField(fields[3]);
        if (!length) return std::nullopt;
        step.kind = JournalStep::Append;
        from = paths.decode(fields[1]);
        to = paths.decode(fields[2]);
        step.length = *length;
    } else if (fields.size() == 3 && word == RemoveWord && isDigest(fields[2])) {
        step.kind = JournalStep::Remove;
        from = QString();
        to = paths.decode(fields[1]);
        step.digest = fields[2];
    } else {
        return std::nullopt;
    }
    if (!from || !to) return std::nullopt;
    step.from = *from;
    step.to = *to;
    // A staged file only ever moves onto the name it was staged for.
    if (hasStaged(step) && step.from != stagedPath(step.to)) return std::nullopt;
    return step;
}

qint64 sizeOf(const QString& file)
{
    const QFileInfo info(file);
    return info.exists() ? info.size() : 0;
}

// The staged bytes go on at the old length. A repeat first cuts off what an
// interrupted attempt appended; a file shortened or removed since keeps
// what it has and gets the bytes at its end. The staged file stays until
// the folder sync after the earlier steps has made the bytes durable.
FileStatus appendStaged(const JournalStep& step)
{
    FileOps& ops = fileOps();
    // A short read would append part of the entries and count them done.
    const auto bytes = readWhole(step.from);
    if (!bytes) return bytes.error();
    const qint64 size = sizeOf(step.to);
    const qint64 at = qMin(size, step.length);
    FileStatus status;
    if (size != at) status = ops.truncate(step.to, at);
    if (status) status = ops.writeAt(step.to, at, *bytes);
    return status;
}

// Each step is done once its effect is there, so a repeat does nothing.
FileStatus runStep(const JournalStep& step)
{
    switch (step.kind) {
    case JournalStep::Replace:
        if (!QFile::exists(step.from)) return {};
        return fileOps().rename(step.from, step.to);
    case JournalStep::Create:
        if (!QFile::exists(step.from)) return {};
        // An existing file of that name is never overwritten: it was there first.
        if (QFile::exists(step.to)) return fileOps().remove(step.from);
        return fileOps().rename(step.from, step.to);
    case JournalStep::Append:
        if (!QFile::exists(step.from)) return {};
        return appendStaged(step);
    case JournalStep::Remove: {
        // Contents written after the change (say, expenses recorded while
        // its journal waited) are not its to remove. A file that cannot be
        // read whole to tell stops the change, to be finished when it can:
        // skipping it would leave a file the change was to remove.
        if (!QFile::exists(step.to)) return {};
        const auto contents = readWhole(step.to);
        if (!contents) return contents.error();
        if (digestOf(*contents) != step.digest) return {};
        return fileOps().remove(step.to);
    }
    }
    return {};
}

bool syncFolder(const QString& folder, FileError* failure) { return note(failure, fileOps().syncDir(folder)); }

// The folders of the files, each once, in the order first named.
QStringList foldersOf(const QStringList& files)
{
    QStringList folders;
    for (const QString& file : files)
        if (!folders.contains(folderOf(file))) folders.append(folderOf(file));
    return folders;
}

bool syncFolders(const QStringList& files, FileError* failure)
{
    for (const QString& folder : foldersOf(files))
        if (!syncFolder(folder, failure)) return false;
    return true;
}

// Each file's contents flushed through its own descriptor, then each of
// their folders: durability costs what this command wrote, never what other
// programs have pending on the same disk, as a flush of the whole file
// system would.
bool syncFilesAndFolders(const QStringList& files, FileError* failure)
{
    for (const QString& file : files)
        if (!note(failure, fileOps().syncFile(file))) return false;
    return syncFolders(files, failure);
}

bool runSteps(const QList<JournalStep>& steps, FileError* failure)
{
    for (const JournalStep& step : steps)
        if (!note(failure, runStep(step))) return false;
    return true;
}

void removeIfThere(const QString& file)
{
    if (QFile::exists(file)) (void)fileOps().remove(file);
}

// The earlier steps made durable before the last one runs: the folders of
// their targets, with the contents of the files in those that took an
// append. An append's staged file goes once its bytes are durable.
bool makeEarlierDurable(const QList<JournalStep>& before, FileError* failure)
{
    QStringList appended, targets;
    for (const JournalStep& step : before) {
        if (step.kind == JournalStep::Append) appended.append(step.to);
        targets.append(step.to);
    }
    for (const QString& file : appended)
        if (!note(failure, fileOps().syncFile(file))) return false;
    if (!syncFolders(targets, failure)) return false;
    for (const JournalStep& step : before)
        if (step.kind == JournalStep::Append && QFile::exists(step.from))
            if (!note(failure, fileOps().remove(step.from))) return false;
    return true;
}

enum class Commit {
    None,    // no journal: nothing changed
    Made,    // the journal has its name, its entry not yet durable
    Durable, // the journal's entry is durable too
};

// The staged files and the journal's work file are written, then made
// durable (each file, then each of their folders), so that the journal never
// names a staged file a power cut could take away. Then the journal takes
// its name: the commit point. It is complete once it has that name.
Commit commit(const Journal& journal, const QList<StagedFile>& staged, const QList<JournalStep>& steps, FileError* failure)
{
    const std::optional<QByteArray> text = serializeJournal(journal.root(), steps);
    if (text && !journal.mayTouchAll(steps)) {
        note(failure, FileError{FileError::Operation::Write, journal.path(), 0, garbledText()});
        return Commit::None;
    }
    if (!text) {
        note(failure, FileError{FileError::Operation::Write, journal.path(), 0, outsideRootText()});
        return Commit::None;
    }
    const QString work = sideFilePath(journal.path(), SideFile::Work);
    QStringList files;
    for (const StagedFile& file : staged) {
        const QString path = stagedPath(file.target);
        if (!note(failure, fillSideFile(path, file.target, file.contents, file.permissions))) return Commit::None;
        files.append(path);
    }
    if (!note(failure, fillSideFile(work, journal.path(), *text))) return Commit::None;
    files.append(work);
    if (!syncFilesAndFolders(files, failure)) return Commit::None;
    if (const FileStatus renamed = fileOps().rename(work, journal.path()); !renamed && !journal.exists()) {
        note(failure, renamed);
        return Commit::None;
    }
    // A failed sync leaves the entry for apply() to make durable.
    return fileOps().syncDir(folderOf(journal.path())) ? Commit::Durable : Commit::Made;
}

// Staged files without a journal belong to a change that never reached its
// commit point, and work files (keszletx.dat, xx.dat, Setup.dat.new, ...) to
// a replacement that never reached its rename; both are dropped. A file that
// will not go is harmless: the next change writes its side files afresh.
// The system folder is cleaned only under its lock, so that another
// installation's change in progress keeps its files.
void removeLeftovers(const DataRoot& root, bool systemLocked)
{
    QStringList folders{root.workingDir(), root.programDir()};
    if (systemLocked) folders.append(root.systemDir());
    const QDir program(root.programDir());
    for (const QString& name : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (isYearFolderName(name)) folders.append(program.filePath(name));
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden))
            if (isSideFile(file)) removeIfThere(dir.filePath(file));
    }
}

} // namespace

QString stagedPath(const QString& target) { return sideFilePath(target, SideFile::Staged); }

QByteArray digestOf(const QByteArray& contents)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

std::optional<QByteArray> fileDigest(const QString& file)
{
    const auto contents = readWhole(file);
    if (!contents) return std::nullopt;
    return digestOf(*contents);
}

std::optional<QByteArray> serializeJournal(const DataRoot& root, const QList<JournalStep>& steps)
{
    bool outside = false;
    const auto encodePath = [&](const QString& path) {
        const std::optional<QString> relative = root.relativePath(path);
        if (!relative) outside = true;
        return QFile::encodeName(relative.value_or(QString())).toPercentEncoding(QByteArrayLiteral("/"));
    };
    QByteArray text = Header + '\n';
    for (const JournalStep& step : steps) {
        switch (step.kind) {
        case JournalStep::Replace:
        case JournalStep::Create:
            text += (step.kind == JournalStep::Replace ? ReplaceWord : CreateWord) + '\t'
                    + encodePath(step.from) + '\t' + encodePath(step.to) + '\n';
            break;
        case JournalStep::Append:
            text += AppendWord + '\t' + encodePath(step.from) + '\t' + encodePath(step.to) + '\t'
                    + QByteArray::number(step.length) + '\n';
            break;
        case JournalStep::Remove:
            text += RemoveWord + '\t' + encodePath(step.to) + '\t' + step.digest + '\n';
            break;
        }
    }
    if (outside) return std::nullopt;
    return text + Footer + '\n';
}

ParsedJournal parseJournal(const DataRoot& root, const QByteArray& text)
{
    if (!text.endsWith('\n')) return {};
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() < 3 || (lines.first() != Header && lines.first() != AbsoluteHeader) || lines.last() != Footer)
        return {};
    PathReading paths{root, lines.first() == AbsoluteHeader};
    QList<JournalStep> steps;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto step = parseStep(lines[i], paths);
        if (paths.outside) return {std::nullopt, JournalParseProblem::OutsideRoot};
        if (!step) return {};
        steps.append(*step);
    }
    if (!isRename(steps.last())) return {};
    return {steps, JournalParseProblem::Garbled};
}

bool journalStepsDone(const QList<JournalStep>& steps)
{
    return !steps.isEmpty() && isRename(steps.last()) && !QFile::exists(steps.last().from);
}

void removeStagedFiles(const QList<JournalStep>& steps)
{
    for (const JournalStep& step : steps)
        if (hasStaged(step)) removeIfThere(step.from);
}

bool Journal::exists() const { return QFile::exists(path_); }

bool Journal::mayTouchAll(const QList<JournalStep>& steps) const
{
    if (!touches_) return true;
    for (const JournalStep& step : steps)
        if (!touches_(root_, step.to)) return false;
    return true;
}

FileResult<QList<JournalStep>> Journal::read() const
{
    const auto text = readWhole(path_);
    if (!text) return text.error();
    ParsedJournal parsed = parseJournal(root_, *text);
    // A step on a file this kind of change never touches is no step of it:
    // carrying it out could move any file of the root onto any other.
    if (parsed.steps && mayTouchAll(*parsed.steps)) return std::move(*parsed.steps);
    return FileError{FileError::Operation::Read, path_, 0,
                     parsed.problem == JournalParseProblem::OutsideRoot ? outsideRootText() : garbledText()};
}

bool Journal::apply(const QList<JournalStep>& steps, FileError* failure, bool entryDurable) const
{
    if (steps.isEmpty() || !isRename(steps.last())) return false;
    if (!entryDurable && !syncFolder(folderOf(path_), failure)) return false;
    if (!journalStepsDone(steps)) {
        const QList<JournalStep> before = steps.first(steps.size() - 1);
        // The earlier steps are made durable before the last one, so that
        // "last step done" always means "all steps done".
        if (!runSteps(before, failure) || !makeEarlierDurable(before, failure)) return false;
        if (!runSteps({steps.last()}, failure)) return false;
    }
    // The earlier steps' folders were synced before the last step ran.
    if (!syncFolders({steps.last().to}, failure)) return false;
    if (exists()) return note(failure, removeFile(path_));
    return true;
}

bool Journal::withdraw(const QList<JournalStep>& steps) const
{
    const bool nothingDone = !steps.isEmpty() && isRename(steps.first())
                             && QFile::exists(steps.first().from);
    if (!nothingDone) return false;
    // A removal that took effect but reported failure still counts as done.
    if (exists() && !fileOps().remove(path_).ok() && exists()) return false;
    // Until the removal is durable a power cut could bring the journal back,
    // and it must then find every staged file it names.
    if (syncFolder(folderOf(path_), nullptr)) removeStagedFiles(steps);
    return true;
}

bool Journal::recover(FileError* failure) const
{
    if (!exists()) {
        removeIfThere(sideFilePath(path_, SideFile::Work));
        return true;
    }
    const auto steps = read();
    if (!steps) return note(failure, steps.status());
    return apply(*steps, failure);
}

JournalOutcome changeThroughJournal(const Journal& journal, const QList<StagedFile>& staged, const QList<JournalStep>& steps)
{
    JournalOutcome outcome;
    const Commit made = commit(journal, staged, steps, &outcome.failure);
    if (made == Commit::None) {
        removeStagedFiles(steps);
        removeIfThere(sideFilePath(journal.path(), SideFile::Work));
        return outcome;
    }
    for (int attempt = 0; attempt < ApplyAttempts; ++attempt) {
        if (journal.apply(steps, &outcome.failure, made == Commit::Durable)) {
            outcome.status = JournalOutcome::Completed;
            return outcome;
        }
    }
    // Every file in place and only the journal left over is a completed
    // change: repeating its steps at the next start changes nothing.
    if (journalStepsDone(steps))
        outcome.status = JournalOutcome::Completed;
    // Nothing was carried out: rather than leave the user on files that the
    // journal would replace later (taking any change made meanwhile with
    // it), the change is taken back.
    else if (journal.withdraw(steps))
        outcome.status = JournalOutcome::NotCommitted;
    else
        outcome.status = JournalOutcome::NotFinished;
    return outcome;
}

Journal closingJournal(const DataRoot& root)
{
    return Journal(root, root.inWorkingDir(QStringLiteral("zaras.naplo")), closingTouches);
}

Journal masterJournal(const DataRoot& root)
{
    return Journal(root, root.inProgramDir(QStringLiteral("jelszo.naplo")), masterTouches);
}

Journal restoreJournal(const DataRoot& root)
{
    return Journal(root, root.inProgramDir(QStringLiteral("mentes.naplo")), restoreTouches);
}

Journal installationJournal(const DataRoot& root)
{
    return Journal(root, root.inProgramDir(QStringLiteral("telepites.naplo")), installationTouches);
}

Journal productJournal(const DataRoot& root)
{
    return Journal(root, root.inWorkingDir(QStringLiteral("termek.naplo")), productTouches);
}

// Whether a step has still to be carried out: its staged file is there, or
// for a removal its file still holds what the change saw.
bool stepPending(const JournalStep& step)
{
    if (hasStaged(step)) return QFile::exists(step.from);
    // A file that cannot be read to tell may still be the one to remove.
    return QFile::exists(step.to) && fileDigest(step.to).value_or(step.digest) == step.digest;
}

FileStatus finishPendingClosingBefore(const DataRoot& root, const QString& file)
{
    const Journal closing = closingJournal(root);
    if (!closing.exists()) return {};
    FileError failure;
    if (closing.recover(&failure)) return {};
    const auto steps = closing.read();
    if (!steps) return steps.status();
    const QString target = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    for (const JournalStep& step : *steps)
        if (QDir::cleanPath(QFileInfo(step.to).absoluteFilePath()) == target && stepPending(step)) return failure;
    return {};
}

bool recoverJournals(const DataRoot& root, FileError* failure)
{
    for (const Journal& journal : {installationJournal(root), closingJournal(root), productJournal(root)})
        if (!journal.recover(failure)) return false;
    // The master password's journal changes the system folder too. When
    // another program holds that folder, its change and this journal wait
    // for the next start (or the next store of the master password).
    const bool systemThere = QFileInfo(root.systemDir()).isDir();
    const std::unique_ptr<QLockFile> system = systemThere ? lockSystemFolder(root, SystemLockWait) : nullptr;
    const bool mayChangeSystem = system || !systemThere;
    if (mayChangeSystem && !masterJournal(root).recover(failure)) return false;
    // A backup being put back is finished even so: the program must not
    // start on data half old, half restored. Its steps only rename its own
    // staged files into place, and it comes last, so that it wins over
    // every other change, as the user asked.
    if (!restoreJournal(root).recover(failure)) return false;
    // A master journal left for later keeps the staged files it names.
    if (mayChangeSystem || !masterJournal(root).exists()) removeLeftovers(root, system != nullptr);
    return true;
}

} // namespace pultavo
