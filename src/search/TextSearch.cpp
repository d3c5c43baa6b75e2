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

namespace {

// The text's characters in upper case one at a time, as upper() gives them, read
// where the scan needs them: no upper-case copy of the whole text is made.
class FoldedView
{
public:
    FoldedView(const QString &text, UpperTable &table)
        : m_in(text.constData()), m_size(text.size()), m_table(table)
    {}

    qsizetype size() const { return m_size; }

    char16_t at(qsizetype i) const
    {
        const char16_t c = m_in[i].unicode();
        if (c < 128)
            return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        if (!QChar::isSurrogate(c))
            return m_table.map(c);
        return surrogateAt(i);
    }

private:
    // A surrogate takes its part of its pair's upper case; a lone one stays itself.
    char16_t surrogateAt(qsizetype i) const
    {
        QChar out[2];
        if (m_in[i].isHighSurrogate() && i + 1 < m_size && m_in[i + 1].isLowSurrogate()) {
            m_table.mapPair(m_in + i, out);
            return out[0].unicode();
        }
        if (m_in[i].isLowSurrogate() && i > 0 && m_in[i - 1].isHighSurrogate()) {
            m_table.mapPair(m_in + i - 1, out);
            return out[1].unicode();
        }
        return m_in[i].unicode();
    }

    const QChar *m_in;
    qsizetype m_size;
    UpperTable &m_table;
};

bool matchesAt(const FoldedView &text, const QString &what, qsizetype at)
{
    for (qsizetype j = 1; j < what.size(); ++j)
        if (text.at(at + j) != what.at(j).unicode())
            return false;
    return true;
}

// As indexDown and indexUp over upper(text), with `what` already in upper case.
int foldedDown(const QString &text, const QString &what, int from)
{
    if (from < 0 || from > text.size())
        return -1;
    if (what.isEmpty())
        return from;
    const FoldedView view(text, tableFor(QLocale()));
    const char16_t first = what.at(0).unicode();
    const qsizetype last = text.size() - what.size();
    for (qsizetype i = from; i <= last; ++i)
        if (view.at(i) == first && matchesAt(view, what, i))
            return int(i);
    return -1;
}

int foldedUp(const QString &text, const QString &what, int from)
{
    const qsizetype start = std::min<qsizetype>(from, text.size() - what.size());
    if (start < 0)
        return -1;
    if (what.isEmpty())
        return int(start);
    const FoldedView view(text, tableFor(QLocale()));
    const char16_t first = what.at(0).unicode();
    for (qsizetype i = start; i >= 0; --i)
        if (view.at(i) == first && matchesAt(view, what, i))
            return int(i);
    return -1;
}

} // namespace

int TextSearch::next(const QString &text, const QString &pattern, int selStart, bool continuing,
                     bool matchCase, int direction)
{
    const int start = selStart + (continuing ? 1 : 0);
    if (matchCase) {
        if (direction == Down)
            return indexDown(text, pattern, start);
        return start < 2 ? -1 : indexUp(text, pattern, start - 2);
    }
    // Case is compared as the scan goes, so the first occurrence costs only the
    // characters before it.
    const QString what = upper(pattern);
    if (direction == Down)
        return foldedDown(text, what, start);
    return start < 2 ? -1 : foldedUp(text, what, start - 2);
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
