/*
 * Switches the program to Czech. It sets the default locale, then installs two translators: a
 * built-in table for a handful of Qt dialog texts, and Qt's own Czech catalogue loaded from Qt's
 * translations folder. The application object owns both.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace Translations {

namespace {

// One entry of the built-in table: Qt's translation context, the English source text, and its
// Czech text as UTF-8.
struct Text
{
    const char *context;
    const char *source;
    const char *czech;
};

// Texts of Qt's dialogs that show in ours and that Qt's Czech catalogue leaves in
// English.
const Text ownTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Složka"},
    {"QAbstractFileIconProvider", "Drive", "Jednotka"},
    {"QPrintSettingsOutput", "Pages", "Stránky"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Zadejte stránky nebo rozsahy oddělené čárkami. Rozsah tvoří dvě čísla oddělená "
     "pomlčkou. Např. 3,5-7,9 vytiskne stránky 3, 5, 6, 7 a 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", "Vypnuto"},
    {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
    {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
};

// Our catalogue: asked after Qt's, so it only fills Qt's gaps.
class OwnCatalogue : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // An empty result makes Qt try the next translator and, failing that, show the source
        // text.
        if (!context || !source)
            return QString();
        // A linear scan with exact, case-sensitive matches on both context and source; the
        // disambiguation and plural number are not used.
        for (const Text &t : ownTexts) {
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
                return QString::fromUtf8(t.czech);
        }
        return QString();
    }

    // Reports content although no file is loaded, because the table is built in.
    bool isEmpty() const override { return false; }
};

} // namespace

bool installCzech(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // The translator installed last is asked first.
    QCoreApplication::installTranslator(new OwnCatalogue(&app));
    auto *tr = new QTranslator(&app);
    if (!tr->load(QStringLiteral("qtbase_cs"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // When no catalogue is found, the built-in table stays installed on its own.
        delete tr;
        return false;
    }
    return QCoreApplication::installTranslator(tr);
}

} // namespace Translations
