/*
 * Keeps a profile file as a list of text lines. Reads go through lines(), which reloads only when
 * the file's existence, size or modification time differ from the stamp of the last load. write()
 * instead rereads the file, changes or adds one line, saves through QSaveFile and then caches what
 * it wrote. Values are escaped by IniValue::encode and restored by decode, and the typed reads
 * parse the decoded text.
 */
#include "platform/IniFile.h"

#include "platform/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

enum class FileRead { Missing, Read, Unreadable };

// Text is cleared first, so any failure leaves it empty; a failed open counts as Missing only when
// the file does not exist.
FileRead readText(const QString &path, QString *text)
{
    text->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? FileRead::Unreadable : FileRead::Missing;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return FileRead::Unreadable;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // If any part is invalid UTF-8, the whole file is decoded again as Windows-1250, so a file is
    // never read in two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    if (utf8.hasError())
        *text = Cp1250::decode(bytes);
    return FileRead::Read;
}

// The file's lines without their line ends and without the final line break.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // For a\r\nb\r\n the split gives a\r, b\r and an empty entry; chopping the \r and dropping
    // that entry leave a and b.
    lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[ name ]" -> "name"; empty when the line is not a section header.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool isSection(const QString &line)
{
    return line.trimmed().startsWith(u'[') && line.contains(u']');
}

// Key of a "key=value" line; empty when the line holds none.
QString keyOf(const QString &line, QString *value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return {};
    const qsizetype eq = t.indexOf(u'=');
    // eq <= 0 rejects a line without '=' or one that starts with it, so a found key is never
    // empty; "Name =  a b " gives key Name and value "a b".
    if (eq <= 0)
        return {};
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return t.left(eq).trimmed();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(const QString &v)
{
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{}

IniFile::Stamp IniFile::stampOf(const QString &path)
{
    const QFileInfo info(path);
    Stamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

const QStringList &IniFile::lines() const
{
    const Stamp now = stampOf(m_path);
    if (!m_loaded || !(now == m_stamp)) {
        QString text;
        // A missing or unreadable file leaves the text empty, so every read then gives its
        // default.
        readText(m_path, &text);
        m_lines = splitLines(text);
        m_stamp = now;
        m_loaded = true;
    }
    return m_lines;
}

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool inSection = false;
    // The first matching key in file order wins, also across repeated headers of the section; both
    // the decoded value and the default are cut to 255 characters.
    for (const QString &line : lines()) {
        if (isSection(line)) {
            inSection = same(sectionName(line), section);
            continue;
        }
        if (!inSection)
            continue;
        QString value;
        if (same(keyOf(line, &value), key))
            return IniValue::decode(value).left(MaxValueLength);
    }
    return defaultValue.left(MaxValueLength);
}

void IniFile::write(const QString &section, const QString &key, const QString &value) const
{
    QString text;
    if (readText(m_path, &text) == FileRead::Unreadable)
        return; // written over, the file would lose every other key
    // The file keeps its line end: CRLF if it holds any, otherwise LF, and LF for a new file.
    const QString eol =
        text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = splitLines(text);
    const QString entry = key + u'=' + IniValue::encode(value);

    qsizetype sectionAt = -1;
    qsizetype insertAt = -1; // after the section's last non-empty line
    bool done = false;
    // Only the first header of the section is edited, and the scan stops at the next header; key
    // lines before any header are passed over.
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString &line = lines.at(i);
        if (isSection(line)) {
            if (sectionAt >= 0)
                break; // the next section ends ours
            if (same(sectionName(line), section)) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        if (same(keyOf(line), key)) {
            lines[i] = entry;
            done = true;
        } else if (!line.trimmed().isEmpty()) {
            // insertAt follows the section's last non-empty line, so a new key goes before the
            // blank lines ahead of the next section: [A], x=1, blank, [B] gets y=2 at index 2.
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(insertAt, entry);
        } else {
            // A blank line separates a new section from the text above, unless the file is empty
            // or already ends with a blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(entry);
        }
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return; // failures are silent: the next run reads the old values
    // Always written as UTF-8 with a final line end, so a file that was read as Windows-1250
    // becomes UTF-8.
    out.write((lines.join(eol) + eol).toUtf8());
    if (!out.commit())
        return;
    // The cache is updated only after the commit succeeds, so a failed write leaves it as it was.
    m_lines = std::move(lines);
    m_stamp = stampOf(m_path);
    m_loaded = true;
}

namespace IniValue {

// '%' and not '\\' escapes: values from Windows keep their backslashes as they are.
QString encode(const QString &value)
{
    QString out;
    // For example, 50% is stored as 50%25 and a line break as %0A.
    if (value.contains(u'%') || value.contains(u'\n') || value.contains(u'\r')) {
        out.reserve(value.size() + 8);
        for (const QChar c : value) {
            if (c == u'%')
                out += u"%25";
            else if (c == u'\n')
                out += u"%0A";
            else if (c == u'\r')
                out += u"%0D";
            else
                out += c;
        }
    } else {
        out = value;
    }
    // Reading trims the value and takes off one pair of quotes around it.
    if (!out.isEmpty() && (out.front().isSpace() || out.back().isSpace() || unquote(out) != out))
        out = u'"' + out + u'"';
    return out;
}

// Only the three escapes stand for characters: any other '%' is itself, so that values
// written before escaping read as they did.
QString decode(const QString &stored)
{
    const QString v = unquote(stored);
    if (!v.contains(u'%'))
        return v;
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QStringView next = QStringView(v).sliced(i, std::min<qsizetype>(3, v.size() - i));
        if (next == u"%25") {
            out += u'%';
            i += 2;
        } else if (next == u"%0A") {
            out += u'\n';
            i += 2;
        } else if (next == u"%0D") {
            out += u'\r';
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

int toInt(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}

bool toBool(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (same(t, QStringLiteral("True")))
        return true;
    if (same(t, QStringLiteral("False")))
        return false;
    bool numOk = false;
    // Any number is accepted: 2 gives true and 0.0 false, while yes sets ok to false.
    const double n = t.toDouble(&numOk);
    if (numOk)
        return n != 0;
    *ok = false;
    return false;
}

} // namespace IniValue

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int v = IniValue::toInt(read(section, key, QString::number(defaultValue)), &ok);
    return ok ? v : defaultValue;
}

double IniFile::readDouble(const QString &section, const QString &key, double defaultValue) const
{
    bool ok = false;
    const double v = read(section, key, QString::number(defaultValue)).trimmed().toDouble(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    bool ok = false;
    const bool v = IniValue::toBool(
        read(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False")), &ok);
    return ok ? v : defaultValue;
}
