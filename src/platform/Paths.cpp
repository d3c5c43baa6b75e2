#include "platform/Paths.h"

#include <QDir>

namespace Paths {

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const QString f = QDir::fromNativeSeparators(folder);
    return QDir::toNativeSeparators(f.endsWith(u'/') ? f + name : f + u'/' + name);
}

} // namespace Paths
