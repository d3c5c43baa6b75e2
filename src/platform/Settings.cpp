#include "platform/Settings.h"

#include "platform/Paths.h"

#include <QCoreApplication>

namespace {
QString overrideFolder;
}

namespace Settings {

QString folder()
{
    return overrideFolder.isEmpty() ? QCoreApplication::applicationDirPath() : overrideFolder;
}

void setFolder(const QString &f)
{
    overrideFolder = f;
}

QString filePath()
{
    return Paths::join(folder(), QStringLiteral("Vorna.ini"));
}

IniFile file()
{
    return IniFile(filePath());
}

} // namespace Settings
