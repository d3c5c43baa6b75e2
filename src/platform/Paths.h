#pragma once

#include <QString>

namespace Paths {

// Joins a folder and a name with one separator; a root folder gives no doubled one.
QString join(const QString &folder, const QString &name);

} // namespace Paths
