/*
 * Locates the settings file. folder() is decided afresh at each call unless a test has set an
 * override, and filePath and file build on it.
 */
#include "platform/Settings.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString overrideFolder;
const QString FileName = QStringLiteral("Vorna.ini");
} // namespace

namespace Settings {

QString chooseFolder(const QString &programFolder, const QString &userFolder)
{
    const QFileInfo program(programFolder);
    // An existing file keeps the program folder even when that folder is read-only. A writable
    // folder without the file is taken too, and the first write creates the file there.
    if (QFileInfo(Paths::join(programFolder, FileName)).isFile() ||
        (program.isDir() && program.isWritable()))
        return programFolder;
    return userFolder;
}

QString folder()
{
    if (!overrideFolder.isEmpty())
        return overrideFolder;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString chosen = chooseFolder(QCoreApplication::applicationDirPath(), user);
    // The first write creates the file, but not the folders above it.
    if (chosen == user)
        QDir().mkpath(user);
    return chosen;
}

void setFolder(const QString &f)
{
    overrideFolder = f;
}

QString filePath()
{
    return Paths::join(folder(), FileName);
}

IniFile file()
{
    return IniFile(filePath());
}

} // namespace Settings
