#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// An INI file with the Windows profile functions' semantics: section and key names
// match without regard to case; a read value is cut to 255 characters; a missing
// file or key gives the caller's default; a write replaces or adds one key and
// keeps every other line as it was; writes are atomic and their failures silent.
// The file is read as UTF-8 when valid, otherwise as Windows-1250, and written as UTF-8.
//
// Values read back as they were written: a value that would not (one with a line
// break, spaces at either end, its own quotes or the escape character '%') is stored
// escaped; every other value is stored as it is.
//
// One IniFile reads its file once for all its reads, and again only when the file's
// size or time changes (so a frame's load reads it once); each write reads the file
// afresh, so that it keeps what others wrote. A file that exists but cannot be read is
// never written over.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    void write(const QString &section, const QString &key, const QString &value) const;

    // Typed reads: a value without the expected form gives the default.
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    double readDouble(const QString &section, const QString &key, double defaultValue) const;
    // "True"/"False" in any case, or a whole number (0 false, anything else true).
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    static constexpr int MaxValueLength = 255;

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QString &path);
    const QStringList &lines() const;

    QString m_path;
    // The file's lines as last read or written, and the file's stamp then.
    mutable bool m_loaded = false;
    mutable Stamp m_stamp;
    mutable QStringList m_lines;
};

// Parsing of single values, shared by the typed reads.
namespace IniValue {
bool toBool(const QString &text, bool *ok);
int toInt(const QString &text, bool *ok);
// A value as the file holds it after "key=", and back.
QString encode(const QString &value);
QString decode(const QString &stored);
} // namespace IniValue
