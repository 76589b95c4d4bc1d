#include "exportlist.h"

#include "csv.h"
#include "workfiles.h"
#include "xlsx.h"

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/fileops.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>

namespace pultavo::exporting {

namespace {

const QString Title = QStringLiteral("Exportálás");
constexpr int MaxNameLetters = 64;

QString extensionOf(Format format)
{
    return format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
}

bool confirmReplace(Dialogs& dialogs, const QString& path)
{
    return dialogs.message(QStringLiteral("A(z) %1 fájl már létezik.").arg(QDir::toNativeSeparators(path))
                                 + Crlf + QStringLiteral("Lecseréled?"),
                             Title, Buttons::YesNo, Icon::Question, Answer::No)
           == Answer::Yes;
}

} // namespace

QStringList formatFilters()
{
    // The order matters: targetOf reads index 1 as CSV.
    return {QStringLiteral("Excel-munkafüzet (*.xlsx)"),
            QStringLiteral("CSV, pontosvesszővel tagolt (*.csv)")};
}

Target targetOf(const QString& chosenPath, int filter)
{
    // A known extension wins over the chosen file type, in either case of letters. Another one is
    // kept and extended: lista.txt with filter 1 becomes lista.txt.csv.
    const QString suffix = QFileInfo(chosenPath).suffix().toLower();
    if (suffix == QLatin1String("xlsx")) return {chosenPath, Format::Xlsx};
    if (suffix == QLatin1String("csv")) return {chosenPath, Format::Csv};
    const Format format = filter == 1 ? Format::Csv : Format::Xlsx;
    return {chosenPath + extensionOf(format), format};
}

QString suggestedName(const QString& title, const QDate& day)
{
    QString name;
    for (const QChar ch : title)
        name += QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.isSpace() ? u'_' : ch;
    // A title naming many closings would make a name longer than a file
    // system takes (255 bytes; a letter of the title takes up to three).
    name.truncate(MaxNameLetters);
    if (name.isEmpty()) name = QStringLiteral("lista");
    return name + u'_' + day.toString(QStringLiteral("yyyy-MM-dd")) + extensionOf(Format::Xlsx);
}

std::optional<QByteArray> encode(const Table& table, Format format, QString* reason)
{
    if (format == Format::Csv) return csvBytes(table);
    // Only this branch can fail and fill in the reason; the CSV form always gives bytes.
    return xlsxBytes(table, reason);
}

ExportResult exportList(const ExportContext& context, const Table& table, const QString& folder)
{
    const QString suggested = QDir(folder).filePath(suggestedName(table.title, context.clock.now().date()));
    const auto chosen = context.dialogs.saveFile({Title + QStringLiteral(": ") + table.title, suggested,
                                            formatFilters()});
    if (!chosen || chosen->path.isEmpty()) return {ExportResult::Cancelled, {}};
    const Target target = targetOf(chosen->path, chosen->filter);
    // The dialog asked about the name it returned; a name that got its
    // extension here is asked about again.
    if (target.path != chosen->path && QFileInfo::exists(target.path) && !confirmReplace(context.dialogs, target.path))
        return {ExportResult::Cancelled, {}};

    // What a killed export left here goes first; the folder is remembered
    // before this export makes a work file of its own.
    const QString targetFolder = QFileInfo(target.path).absolutePath();
    removeLeftovers(targetFolder, context.files);
    rememberExportFolder(context.root, targetFolder);
    QString reason;
    const auto bytes = encode(table, target.format, &reason);
    if (!bytes) {
        context.dialogs.message(errorMessage(QStringLiteral("A lista nem alakítható át: %1").arg(reason)));
        return {ExportResult::Failed, target.path};
    }
    // A rename that took effect but reported a failure leaves the list in
    // place: what the target holds decides, not the report.
    if (!replaceFile(target.path, *bytes, {}, workFileOf(target.path)) && readWhole(target.path).optional() != *bytes) {
        context.dialogs.message(errorMessage(
            QStringLiteral("Az exportálás nem sikerült: a(z) %1 fájl nem írható.")
                .arg(QDir::toNativeSeparators(target.path))
            + Crlf + QStringLiteral("Ellenőrizd, hogy a mappa írható-e, és van-e elég szabad hely.")));
        return {ExportResult::Failed, target.path};
    }
    return {ExportResult::Written, target.path};
}

} // namespace pultavo::exporting
