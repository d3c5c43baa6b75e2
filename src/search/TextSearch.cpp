#include "search/TextSearch.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

// The upper case of each UTF-16 unit under one locale, filled as characters turn up.
// An entry holds the upper case plus one; 0 means not looked up yet.
class UpperTable
{
public:
    const QString &localeName() const { return m_locale; }

    void reset(const QLocale &locale)
    {
        m_localeObj = locale;
        m_locale = locale.name();
        m_map.assign(0x10000, 0);
        for (char16_t c = 0; c < 128; ++c)
            m_map[c] = char16_t((c >= u'a' && c <= u'z') ? c - 32 : c) + 1u;
    }

    char16_t map(char16_t c)
    {
        quint32 &entry = m_map[c];
        if (entry == 0) {
            const QString up = m_localeObj.toUpper(QString(QChar(c)));
            const char16_t u = up.size() == 1 ? up.at(0).unicode() : QChar::toUpper(c);
            entry = quint32(u) + 1u;
        }
        return char16_t(entry - 1u);
    }

    // A surrogate pair: its upper case when that is a pair too, else the pair itself.
    void mapPair(const QChar *in, QChar *out) const
    {
        const QString up = m_localeObj.toUpper(QString(in, 2));
        if (up.size() == 2 && up.at(0).isHighSurrogate() && up.at(1).isLowSurrogate()) {
            out[0] = up.at(0);
            out[1] = up.at(1);
        } else {
            out[0] = in[0];
            out[1] = in[1];
        }
    }

private:
    QLocale m_localeObj = QLocale::c();
    QString m_locale;
    std::vector<quint32> m_map;
};

UpperTable &tableFor(const QLocale &locale)
{
    static UpperTable table;
    if (table.localeName().isEmpty() || table.localeName() != locale.name())
        table.reset(locale);
    return table;
}

} // namespace

QString TextSearch::upper(const QString &text)
{
    const QLocale locale;
    UpperTable &table = tableFor(locale);
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    const QChar *in = text.constData();
    QChar *o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 128) {
            o[i] = QChar(char16_t((c >= u'a' && c <= u'z') ? c - 32 : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && in[i + 1].isLowSurrogate()) {
            table.mapPair(in + i, o + i);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            o[i] = in[i];
        } else {
            o[i] = QChar(table.map(c));
        }
    }
    return out;
}

QString TextSearch::upperCached(const QString &text)
{
    // Holding the source keeps its buffer alive, so an equal address means the same text.
    static QString source;
    static QString result;
    static QString locale;
    const QString name = QLocale().name();
    if (text.constData() != source.constData() || text.size() != source.size() || name != locale ||
        text.isEmpty()) {
        source = text;
        result = upper(text);
        locale = name;
    }
    return result;
}

int TextSearch::indexDown(const QString &subject, const QString &pattern, int from)
{
    if (from < 0 || from > subject.size())
        return -1;
    return int(subject.indexOf(pattern, from, Qt::CaseSensitive));
}

int TextSearch::indexUp(const QString &subject, const QString &pattern, int from)
{
    // An occurrence must fit before the end; a negative index would count from the end.
    from = std::min<qsizetype>(from, subject.size() - pattern.size());
    if (from < 0)
        return -1;
    return int(subject.lastIndexOf(pattern, from, Qt::CaseSensitive));
}

int TextSearch::next(const QString &text, const QString &pattern, int selStart, bool continuing,
                     bool matchCase, int direction)
{
    const int start = selStart + (continuing ? 1 : 0);
    const QString subject = matchCase ? text : upperCached(text);
    const QString what = matchCase ? pattern : upper(pattern);
    if (direction == Down)
        return indexDown(subject, what, start);
    return start < 2 ? -1 : indexUp(subject, what, start - 2);
}

QList<int> TextSearch::replaceAllPositions(const QString &text, const QString &pattern,
                                           int replacementLength, bool matchCase)
{
    QList<int> at;
    if (pattern.isEmpty())
        return at;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int patternLength = int(pattern.size());
    // Everything from where the next search starts is still the original text, moved by
    // the difference the replacements so far have made; so one pass over it does.
    qsizetype from = 0;  // in the original text
    qsizetype shift = 0; // current position minus original position
    while (true) {
        const qsizetype found = text.indexOf(pattern, from, cs);
        if (found < 0)
            break;
        const qsizetype current = found + shift;
        at.append(int(current));
        const qsizetype resume = current + std::max(replacementLength, 1);
        shift += replacementLength - patternLength;
        from = resume - shift;
    }
    return at;
}
