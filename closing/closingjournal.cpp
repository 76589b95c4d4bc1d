#include "closingjournal.h"

#include "core/fileops.h"
#include "core/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace pultavo::closing::journal {

namespace {

const QByteArray Header = QByteArrayLiteral("PULTAVO-ZARAS-NAPLO 1");
const QByteArray Footer = QByteArrayLiteral("VEGE");
const QByteArray ReplaceWord = QByteArrayLiteral("csere");
const QByteArray CreateWord = QByteArrayLiteral("uj");
const QByteArray RemoveWord = QByteArrayLiteral("torles");

QString folderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

bool isRename(const Step& step) { return step.kind != Step::Remove; }

bool isDigest(const QByteArray& text)
{
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<Step> parseStep(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('\t');
    Step step;
    if (fields.size() == 3 && (fields[0] == ReplaceWord || fields[0] == CreateWord)) {
        step.kind = fields[0] == ReplaceWord ? Step::Replace : Step::Create;
        step.from = QString::fromUtf8(fields[1]);
        step.to = QString::fromUtf8(fields[2]);
        // A rename always moves a staged file onto the name it was staged for.
        if (step.from != stagedPath(step.to)) return std::nullopt;
    } else if (fields.size() == 3 && fields[0] == RemoveWord && isDigest(fields[2])) {
        step.kind = Step::Remove;
        step.to = QString::fromUtf8(fields[1]);
        step.digest = fields[2];
    } else {
        return std::nullopt;
    }
    if (!QDir::isAbsolutePath(step.to)) return std::nullopt;
    return step;
}

// Each step is done once its effect is there, so a repeat does nothing.
bool runStep(const Step& step)
{
    switch (step.kind) {
    case Step::Replace:
        return !QFile::exists(step.from) || fileOps().rename(step.from, step.to);
    case Step::Create:
        if (!QFile::exists(step.from)) return true;
        // An existing file of that name is never overwritten: it was there first.
        if (QFile::exists(step.to)) return fileOps().remove(step.from);
        return fileOps().rename(step.from, step.to);
    case Step::Remove:
        // Contents written after the closing (say, expenses recorded while
        // its journal waited) are not the closing's to remove; nor is a file
        // that cannot be read whole to tell.
        if (!QFile::exists(step.to) || fileDigest(step.to) != step.digest) return true;
        return fileOps().remove(step.to);
    }
    return false;
}

bool syncJournalFolder(QString* failedFile)
{
    const QString folder = folderOf(path());
    if (fileOps().syncDir(folder)) return true;
    if (failedFile) *failedFile = folder;
    return false;
}

bool syncFolders(const QList<Step>& steps, QString* failedFile)
{
    QSet<QString> done;
    for (const Step& step : steps) {
        const QString folder = folderOf(step.to);
        if (done.contains(folder)) continue;
        if (!fileOps().syncDir(folder)) {
            if (failedFile) *failedFile = folder;
            return false;
        }
        done.insert(folder);
    }
    return true;
}

bool runSteps(const QList<Step>& steps, QString* failedFile)
{
    for (const Step& step : steps) {
        if (!runStep(step)) {
            if (failedFile) *failedFile = step.to;
            return false;
        }
    }
    return true;
}

} // namespace

QString stagedPath(const QString& target) { return target + StagedSuffix; }

QByteArray digestOf(const QByteArray& contents)
{
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

std::optional<QByteArray> fileDigest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray contents = f.readAll();
    if (contents.size() != f.size()) return std::nullopt;
    return digestOf(contents);
}

QString path() { return inWorkingDir(QStringLiteral("zaras.naplo")); }

bool exists() { return QFile::exists(path()); }

QByteArray serialize(const QList<Step>& steps)
{
    QByteArray text = Header + '\n';
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Replace:
        case Step::Create:
            text += (step.kind == Step::Replace ? ReplaceWord : CreateWord) + '\t'
                    + step.from.toUtf8() + '\t' + step.to.toUtf8() + '\n';
            break;
        case Step::Remove:
            text += RemoveWord + '\t' + step.to.toUtf8() + '\t' + step.digest + '\n';
            break;
        }
    }
    return text + Footer + '\n';
}

std::optional<QList<Step>> parse(const QByteArray& text)
{
    if (!text.endsWith('\n')) return std::nullopt;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() < 3 || lines.first() != Header || lines.last() != Footer) return std::nullopt;
    QList<Step> steps;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto step = parseStep(lines[i]);
        if (!step) return std::nullopt;
        steps.append(*step);
    }
    if (!isRename(steps.last())) return std::nullopt;
    return steps;
}

bool write(const QList<Step>& steps) { return replaceFile(path(), serialize(steps)); }

std::optional<QList<Step>> read()
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(f.readAll());
}

bool stepsDone(const QList<Step>& steps)
{
    return !steps.isEmpty() && isRename(steps.last()) && !QFile::exists(steps.last().from);
}

bool apply(const QList<Step>& steps, QString* failedFile)
{
    if (steps.isEmpty() || !isRename(steps.last())) return false;
    if (!syncJournalFolder(failedFile)) return false;
    if (!stepsDone(steps)) {
        const QList<Step> before = steps.first(steps.size() - 1);
        // The earlier steps are made durable before the last one, so that
        // "last step done" always means "all steps done".
        if (!runSteps(before, failedFile) || !syncFolders(before, failedFile)) return false;
        if (!runSteps({steps.last()}, failedFile)) return false;
    }
    // The earlier steps' folders were synced before the last step ran.
    if (!syncFolders({steps.last()}, failedFile)) return false;
    if (exists() && !removeFile(path())) {
        if (failedFile) *failedFile = path();
        return false;
    }
    return true;
}

bool withdraw(const QList<Step>& steps)
{
    const bool nothingDone = !steps.isEmpty() && isRename(steps.first())
                             && QFile::exists(steps.first().from);
    if (!nothingDone || (exists() && !fileOps().remove(path()))) return false;
    // Until the removal is durable a power cut could bring the journal back,
    // and it must then find every staged file it names.
    if (syncJournalFolder(nullptr)) removeStaged(steps);
    return true;
}

void removeStaged(const QList<Step>& steps)
{
    for (const Step& step : steps)
        if (isRename(step) && QFile::exists(step.from)) fileOps().remove(step.from);
}

} // namespace pultavo::closing::journal
