#pragma once

#include "platform/Settings.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each test's settings file lives in its own temporary folder.
class ScopedSettingsFolder
{
public:
    ScopedSettingsFolder() { Settings::setFolder(dir.path()); }
    ~ScopedSettingsFolder() { Settings::setFolder(QString()); }
    QString path() const { return dir.path(); }
    QString iniPath() const { return Settings::filePath(); }
    QTemporaryDir dir;
};

// Common start of every widget test: test mode, Czech locale.
inline void initTestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}
