#include "platform/IniFile.h"

#include "platform/Cp1250.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

namespace {

QString readText(const QString &path, bool *exists = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (exists)
            *exists = false;
        return {};
    }
    if (exists)
        *exists = true;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Cp1250::decode(bytes);
    return text;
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

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString text = readText(m_path);
    bool inSection = false;
    for (QStringView lineView : QStringView(text).split(u'\n')) {
        const QString line = lineView.toString();
        if (isSection(line)) {
            inSection = same(sectionName(line), section);
            continue;
        }
        if (!inSection)
            continue;
        QString value;
        if (same(keyOf(line, &value), key))
            return unquote(value).left(MaxValueLength);
    }
    return defaultValue.left(MaxValueLength);
}

void IniFile::write(const QString &section, const QString &key, const QString &value) const
{
    bool exists = false;
    const QString text = readText(m_path, &exists);
    const QString eol =
        text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines;
    if (!text.isEmpty()) {
        lines = text.split(u'\n');
        for (QString &l : lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
        if (lines.last().isEmpty())
            lines.removeLast(); // the final line break
    }
    const QString entry = key + u'=' + value;

    qsizetype sectionAt = -1;
    qsizetype insertAt = -1; // after the section's last non-empty line
    bool done = false;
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
            insertAt = i + 1;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(insertAt, entry);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(entry);
        }
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return; // failures are silent: the next run reads the old values
    out.write((lines.join(eol) + eol).toUtf8());
    out.commit();
}

namespace IniValue {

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
