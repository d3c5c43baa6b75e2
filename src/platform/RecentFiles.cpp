#include "platform/RecentFiles.h"

#include <QDir>

namespace {

const QString Section = QStringLiteral("Recent");

QString keyOf(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

bool contains(const QStringList &files, const QString &path)
{
    for (const QString &f : files)
        if (RecentFiles::samePath(f, path))
            return true;
    return false;
}

} // namespace

RecentFiles::RecentFiles(IniFile file) : m_file(std::move(file))
{}

bool RecentFiles::samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), cs) == 0;
}

QStringList RecentFiles::files() const
{
    QStringList out;
    for (int i = 0; i < MaxCount; ++i) {
        const QString path = m_file.read(Section, keyOf(i), QString());
        // A value of the longest length that reads back may have been cut: not a name.
        if (path.isEmpty() || path.size() >= IniFile::MaxValueLength || contains(out, path))
            continue;
        out << path;
    }
    return out;
}

void RecentFiles::add(const QString &path) const
{
    // A name the settings file cannot give back whole is not kept.
    if (path.isEmpty() || path.size() >= IniFile::MaxValueLength)
        return;
    QStringList list = files();
    list.removeIf([&path](const QString &f) { return samePath(f, path); });
    list.prepend(path);
    write(list);
}

void RecentFiles::remove(const QString &path) const
{
    QStringList list = files();
    if (list.removeIf([&path](const QString &f) { return samePath(f, path); }) > 0)
        write(list);
}

void RecentFiles::write(const QStringList &files) const
{
    // Every key is written, the unused ones empty, so that no older name shows again.
    for (int i = 0; i < MaxCount; ++i)
        m_file.write(Section, keyOf(i), i < files.size() ? files[i] : QString());
}
