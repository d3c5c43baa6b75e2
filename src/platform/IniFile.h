#pragma once

#include <QString>

// An INI file with the Windows profile functions' semantics: section and key names
// match without regard to case; a read value is cut to 255 characters; a missing
// file or key gives the caller's default; a write replaces or adds one key and
// keeps every other line as it was; writes are atomic and their failures silent.
// The file is read as UTF-8 when valid, otherwise as Windows-1250, and written as UTF-8.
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
    QString m_path;
};

// Parsing of single values, shared by the typed reads.
namespace IniValue {
bool toBool(const QString &text, bool *ok);
int toInt(const QString &text, bool *ok);
} // namespace IniValue
