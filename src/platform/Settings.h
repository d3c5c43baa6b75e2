#pragma once

#include "platform/IniFile.h"

// The settings file "Vorna.ini". It lives beside the executable when it is there already or
// that folder can be written (a portable copy); otherwise, as for an installed program, in
// the user's configuration folder. Tests point it elsewhere.
namespace Settings {

QString folder();
void setFolder(const QString &folder); // empty: chosen as above again
QString filePath();
IniFile file();

// The choice of folder: the program's folder when it holds the file or can be written,
// else the user's folder.
QString chooseFolder(const QString &programFolder, const QString &userFolder);

} // namespace Settings
