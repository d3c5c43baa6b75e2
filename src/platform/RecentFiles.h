#pragma once

#include "platform/IniFile.h"

#include <QStringList>

// The files opened or saved last, the most recent first: at most eight, each once. The
// list lives in the settings file, section [Recent], as File1 (the most recent) to File8,
// and every change is written at once, so that all windows and the next run see it.
class RecentFiles
{
public:
    static constexpr int MaxCount = 8;

    explicit RecentFiles(IniFile file);

    // The list as the file holds it; empty, repeated and overlong entries are left out.
    QStringList files() const;
    // Puts a file first (moving it up when it is already listed); the ninth drops off.
    void add(const QString &path) const;
    // Takes a file off the list.
    void remove(const QString &path) const;

    // Whether two names are the same file (the platform's case rule, either separator).
    static bool samePath(const QString &a, const QString &b);

private:
    void write(const QStringList &files) const;

    IniFile m_file;
};
