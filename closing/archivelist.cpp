#include "archivelist.h"

#include "closingfiles.h"

#include "access/users.h"
#include "core/fileops.h"
#include "core/settings.h"

namespace pultavo::archive {

namespace {

std::optional<int> plainNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

} // namespace

ClosingsList lista2Feltoltes(const QString& yearText)
{
    const std::optional<QStringList> names = closingfiles::listChecked(dataRoot(), yearText);
    if (!names) return ClosingsList{{}, true};
    ClosingsList list;
    list.entries.reserve(names->size());
    for (const QString& name : *names) {
        const closingfiles::ParsedName p = closingfiles::parse(name, yearText);
        list.entries.append(ListEntry{p.dolgozo, p.datum, p.fajlnev});
    }
    return list;
}

ClosingsList startUpList(const QString& yearText)
{
    ClosingsList list = lista2Feltoltes(yearText);
    if (!list.failed) return list;
    if (const std::optional<QString> folder = closingfiles::yearFolder(dataRoot(), yearText)) (void)makeDurableDir(*folder);
    return lista2Feltoltes(yearText);
}

std::optional<QString> closingPath(const QString& yearText, const QString& fileName)
{
    const std::optional<QString> folder = closingfiles::yearFolder(dataRoot(), yearText);
    if (!folder || fileName.isEmpty() || fileName == u"." || fileName == u".." || fileName.contains(u'/')
        || fileName.contains(u'\\'))
        return std::nullopt;
    return *folder + u'/' + fileName;
}

QStringList workerClosings(const QString& yearText, const QString& worker)
{
    QStringList out;
    for (const QString& name : closingfiles::list(dataRoot(), yearText))
        if (closingfiles::belongsTo(name, worker)) out.append(name);
    return out;
}

bool inMonth(const QString& datum, const QString& monthText)
{
    const std::optional<int> month = plainNumber(monthText);
    if (!month) return false;
    // year.MM.dd.: the month is the two characters after the first dot.
    const qsizetype dot = datum.indexOf(u'.');
    if (dot < 0) return false;
    const std::optional<int> shown = plainNumber(datum.mid(dot + 1, 2));
    return shown && *shown == *month;
}

QStringList workerNames()
{
    QStringList names;
    for (const FelhasznaloRekord& user : users::readAll(dataRoot())) names.append(user.Nev.trimmed());
    return names;
}

Colours windowColours()
{
    const BeallitasRekord settings = readSettings(dataRoot());
    return {settings.ZarasokAblakSzin, settings.ArulistaSzin};
}

} // namespace pultavo::archive
