#pragma once

#include <QString>

namespace Paths {

// Joins a folder and a name with one separator; a root folder gives no doubled one.
QString join(const QString &folder, const QString &name);

// The help file "Vorna.html": beside the program (a build or a portable copy), else in the
// installed program's data folder. Empty when neither place has it.
QString helpFile();
// Where the help file belongs beside the program; named to the user when it is missing.
QString helpFileBesideProgram();

} // namespace Paths
