#include "platform/FontNames.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>

namespace FontNames {

namespace {

// Fonts that documents from other systems commonly name.
constexpr const char *documentFonts[] = {
    "Arial",          "Arial Narrow",  "Book Antiqua",      "Bookman Old Style",
    "Century Gothic", "Courier",       "Courier New",       "Garamond",
    "Helvetica",      "Helvetica Narrow", "MS Sans Serif",  "MS Serif",
    "Palatino",       "Palatino Linotype", "Symbol",        "Times",
    "Times New Roman", "Calibri",      "Cambria",           "Georgia",
    "Tahoma",         "Verdana",       "Trebuchet MS",      "Comic Sans MS",
    "Consolas",       "Lucida Console", "Segoe UI",         "Wingdings",
};

QString resolvedFamily(const QString &name)
{
    QFont font(name);
    return familyName(QFontInfo(font).family());
}

} // namespace

QString familyName(const QString &qtFamily)
{
    // "Family [foundry]": the foundry is the bracketed part at the end.
    if (qtFamily.endsWith(QLatin1Char(']'))) {
        const qsizetype open = qtFamily.lastIndexOf(QLatin1String(" ["));
        if (open > 0)
            return qtFamily.left(open);
    }
    return qtFamily;
}

QStringList screenFamilies()
{
    QStringList names;
    QSet<QString> seen;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        const QString name = familyName(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

QStringList substitutedNames()
{
    const QStringList installed = screenFamilies();
    const QSet<QString> families(installed.cbegin(), installed.cend());
    // What a name nobody has is given: a name given the same font is not substituted.
    const QString fallback = resolvedFamily(QStringLiteral("Pelvano No Such Font"));
    // Qt keeps its own substitutions under lower-case names: the usual spelling first.
    QStringList candidates;
    for (const char *name : documentFonts)
        candidates.append(QLatin1String(name));
    candidates += QFont::substitutions();
    QStringList names;
    for (const QString &name : std::as_const(candidates)) {
        if (installed.contains(name, Qt::CaseInsensitive) ||
            names.contains(name, Qt::CaseInsensitive))
            continue;
        const QString family = resolvedFamily(name);
        if (family != fallback && families.contains(family))
            names.append(name);
    }
    return names;
}

QStringList all()
{
    QStringList names = screenFamilies();
    names += substitutedNames();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace FontNames
