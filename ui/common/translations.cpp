#include "translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pultavo::ui {

void installHungarianTranslations(QCoreApplication& app)
{
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    QLocale::setDefault(hungarian);
    // Owned by the application, so it lives as long as the texts are used.
    auto* translator = new QTranslator(&app);
    if (translator->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator; // without the file Qt keeps its English texts
}

} // namespace pultavo::ui
