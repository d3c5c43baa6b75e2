/*
 * Builds file paths with the platform's separators. join is the one path builder, and dataFolders
 * and helpFileBesideProgram supply the candidate places that helpFile tests in order. localFiles
 * turns dropped or pasted data into file names.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>

namespace {
const QString HelpName = QStringLiteral("Vorna.html");
}

namespace Paths {

QString join(const QString &folder, const QString &name)
{
    // An empty folder leaves the name as given, whether relative or not.
    if (folder.isEmpty())
        return name;
    const QString f = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(f.endsWith(u'/') ? f + name : f + u'/' + name);
}

QStringList dataFolders()
{
    QStringList folders;
#ifdef PT_DATA_DIR_FROM_BIN
    folders << QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral(PT_DATA_DIR_FROM_BIN)));
#endif
#ifdef PT_DATA_DIR
    folders << QDir::cleanPath(QStringLiteral(PT_DATA_DIR));
#endif
    // Once cleaned, both macros may name the same folder, so it is kept only once; with neither
    // macro defined the list is empty.
    folders.removeDuplicates();
    for (QString &f : folders)
        f = QDir::toNativeSeparators(f);
    return folders;
}

QStringList localFiles(const QMimeData &data)
{
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl &url : data.urls()) {
        // One address that is not a local file voids the whole drop, not just that entry.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        files << QDir::toNativeSeparators(url.toLocalFile());
    }
    return files;
}

QString helpFileBesideProgram()
{
    return join(QCoreApplication::applicationDirPath(), HelpName);
}

QString helpFile()
{
    QStringList places{helpFileBesideProgram()};
    for (const QString &folder : dataFolders())
        places << join(folder, HelpName);
    for (const QString &p : places)
        if (QFileInfo(p).isFile())
            return p;
    return QString();
}

} // namespace Paths
