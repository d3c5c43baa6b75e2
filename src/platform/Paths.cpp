#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString HelpName = QStringLiteral("Vorna.html");
}

namespace Paths {

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const QString f = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(f.endsWith(u'/') ? f + name : f + u'/' + name);
}

QString helpFileBesideProgram()
{
    return join(QCoreApplication::applicationDirPath(), HelpName);
}

QString helpFile()
{
    QStringList places{helpFileBesideProgram()};
#ifdef PT_DATA_DIR
    places << join(QStringLiteral(PT_DATA_DIR), HelpName);
#endif
    for (const QString &p : places)
        if (QFileInfo(p).isFile())
            return p;
    return QString();
}

} // namespace Paths
