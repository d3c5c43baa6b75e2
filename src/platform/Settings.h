#pragma once

#include "platform/IniFile.h"

// The settings file "Vorna.ini" beside the executable. Tests point it elsewhere.
namespace Settings {

QString folder();
void setFolder(const QString &folder); // empty: the executable's folder again
QString filePath();
IniFile file();

} // namespace Settings
