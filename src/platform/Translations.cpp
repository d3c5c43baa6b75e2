#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

bool installCzech(QCoreApplication &app)
{
    auto *tr = new QTranslator(&app);
    if (!tr->load(QStringLiteral("qtbase_cs"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tr;
        return false;
    }
    return QCoreApplication::installTranslator(tr);
}

} // namespace Translations
