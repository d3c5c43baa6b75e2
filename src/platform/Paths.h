#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace Paths {

// Joins a folder and a name with one separator; a root folder gives no doubled one.
QString join(const QString &folder, const QString &name);

// The folders that may hold the program's installed data (its help), in the order to
// look: the data folder of the tree the program runs from (so a package installed under
// another prefix finds its own), then the one the build installs into.
QStringList dataFolders();

// Files named by a drop or paste: the local files when every address the data carries is
// one; none when it carries none, or any other address (a link is text).
QStringList localFiles(const QMimeData &data);

// The help file "Vorna.html": beside the program (a build or a portable copy), else in the
// installed program's data folder. Empty when neither place has it.
QString helpFile();
// Where the help file belongs beside the program; named to the user when it is missing.
QString helpFileBesideProgram();

} // namespace Paths
