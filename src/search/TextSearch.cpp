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
        const quint32 entry = m_map[c];
        if (entry != 0) [[likely]]
            return char16_t(entry - 1u);
        return lookUp(c);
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
    [[gnu::noinline]] char16_t lookUp(char16_t c)
    {
        const QString up = m_localeObj.toUpper(QString(QChar(c)));
        const char16_t u = up.size() == 1 ? up.at(0).unicode() : QChar::toUpper(c);
        m_map[c] = quint32(u) + 1u;
        return u;
    }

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

namespace {

// Writes the upper case of text[from, to) into out at the same places. A surrogate
// pair is converted as a pair, also when it straddles `from` or `to`.
void foldRange(const QString &text, QString &out, qsizetype from, qsizetype to)
{
    UpperTable &table = tableFor(QLocale());
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    QChar *o = out.data();
    qsizetype i = from;
    if (i > 0 && i < n && in[i].isLowSurrogate() && in[i - 1].isHighSurrogate()) {
        table.mapPair(in + i - 1, o + i - 1);
        ++i;
    }
    for (; i < to; ++i) {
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
}

// The upper case of text[i] as foldRange gives it, without converting the rest: a
// surrogate pair is converted as a pair, a lone half stays itself.
inline char16_t upperAt(UpperTable &table, const char16_t *in, qsizetype n, qsizetype i)
{
    const char16_t c = in[i];
    if (c < 128)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    if (!QChar::isSurrogate(c))
        return table.map(c);
    QChar pair[2];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
        table.mapPair(reinterpret_cast<const QChar *>(in + i), pair);
        return pair[0].unicode();
    }
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(in[i - 1])) {
        table.mapPair(reinterpret_cast<const QChar *>(in + i - 1), pair);
        return pair[1].unicode();
    }
    return c;
}

// Compares the upper case of the text and the upper-case pattern as it scans, so a
// search costs one pass over the characters it passes and no copy of the text.
class UpperMatcher
{
public:
    UpperMatcher(const QString &text, const QString &upperPattern)
        : m_table(tableFor(QLocale())), m_in(reinterpret_cast<const char16_t *>(text.utf16())),
          m_n(text.size()), m_what(reinterpret_cast<const char16_t *>(upperPattern.utf16())),
          m_m(upperPattern.size())
    {
        const char16_t first = m_what[0];
        // An ASCII letter's upper and lower case are the only ASCII characters that match
        // it; anything from 128 up goes through the locale's table.
        m_firstLower = (first >= u'A' && first <= u'Z') ? char16_t(first + 32) : first;
    }

    // The first occurrence beginning in [from, last], or -1.
    qsizetype down(qsizetype from, qsizetype last) const
    {
        for (qsizetype i = from; i <= last; ++i) {
            if (firstMatches(i) && restMatches(i))
                return i;
        }
        return -1;
    }

    // The last occurrence beginning in [0, from], or -1.
    qsizetype up(qsizetype from) const
    {
        for (qsizetype i = from; i >= 0; --i) {
            if (firstMatches(i) && restMatches(i))
                return i;
        }
        return -1;
    }

private:
    // Most characters are told apart here: ASCII by two compares, the rest by the table.
    inline bool firstMatches(qsizetype i) const
    {
        const char16_t c = m_in[i];
        if (c < 128) [[likely]]
            return c == m_what[0] || c == m_firstLower;
        return upperAt(m_table, m_in, m_n, i) == m_what[0];
    }

    bool restMatches(qsizetype i) const
    {
        for (qsizetype k = 1; k < m_m; ++k) {
            if (upperAt(m_table, m_in, m_n, i + k) != m_what[k])
                return false;
        }
        return true;
    }

    UpperTable &m_table;
    const char16_t *m_in;
    qsizetype m_n;
    const char16_t *m_what;
    qsizetype m_m;
    char16_t m_firstLower;
};

} // namespace

QString TextSearch::upper(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    foldRange(text, out, 0, text.size());
    return out;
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
    if (matchCase) {
        if (direction == Down)
            return indexDown(text, pattern, start);
        return start < 2 ? -1 : indexUp(text, pattern, start - 2);
    }
    // Ignoring case: the upper case of each character is compared as the scan reaches it.
    const QString what = upper(pattern);
    const qsizetype n = text.size();
    const qsizetype m = what.size();
    if (direction == Down) {
        if (start < 0 || start > n)
            return -1;
        if (m == 0)
            return start;
        if (start > n - m)
            return -1;
        return int(UpperMatcher(text, what).down(start, n - m));
    }
    if (start < 2)
        return -1;
    const qsizetype from = std::min<qsizetype>(start - 2, n - m);
    if (from < 0)
        return -1;
    if (m == 0)
        return int(from);
    return int(UpperMatcher(text, what).up(from));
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
