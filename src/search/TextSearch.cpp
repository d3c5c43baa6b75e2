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

// The upper case of the last searched text, converted a piece at a time as searches
// reach it: the first search costs the characters up to its occurrence, and repeated
// searches in an unchanged text convert nothing again.
class LazyUpper
{
public:
    static constexpr qsizetype Piece = 16 * 1024;

    // Holding the source keeps its buffer alive, so an equal address means the same text.
    void use(const QString &text)
    {
        const QString name = QLocale().name();
        if (text.constData() == m_source.constData() && text.size() == m_source.size() &&
            name == m_locale && !text.isEmpty())
            return;
        m_source = text;
        m_locale = name;
        m_upper = QString(text.size(), Qt::Uninitialized);
        m_done.assign(size_t((text.size() + Piece - 1) / Piece), false);
    }

    // The upper case, converted over [from, to) at least.
    QStringView ready(qsizetype from, qsizetype to)
    {
        to = std::min(to, m_source.size());
        for (qsizetype p = from / Piece; p * Piece < to; ++p) {
            if (!m_done[size_t(p)]) {
                foldRange(m_source, m_upper, p * Piece, std::min((p + 1) * Piece, m_source.size()));
                m_done[size_t(p)] = true;
            }
        }
        return m_upper;
    }

private:
    QString m_source;
    QString m_locale;
    QString m_upper;
    std::vector<bool> m_done;
};

LazyUpper &lazyUpper()
{
    static LazyUpper cache;
    return cache;
}

} // namespace

QString TextSearch::upper(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    foldRange(text, out, 0, text.size());
    return out;
}

QString TextSearch::upperCached(const QString &text)
{
    LazyUpper &cache = lazyUpper();
    cache.use(text);
    return cache.ready(0, text.size()).toString();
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
    // Ignoring case: the search runs over the upper-case text a piece at a time,
    // converting each piece when it first gets there.
    LazyUpper &cache = lazyUpper();
    cache.use(text);
    const QString what = upper(pattern);
    const qsizetype n = text.size();
    const qsizetype m = what.size();
    if (direction == Down) {
        if (start < 0 || start > n)
            return -1;
        if (m == 0)
            return start;
        // Occurrences beginning in [at, end), one piece at a time.
        for (qsizetype at = start; at <= n - m;) {
            const qsizetype end =
                std::min(n - m + 1, (at / LazyUpper::Piece + 1) * LazyUpper::Piece);
            const QStringView upperText = cache.ready(at, end + m - 1);
            const qsizetype found = upperText.sliced(at, end - at + m - 1).indexOf(what);
            if (found >= 0)
                return int(at + found);
            at = end;
        }
        return -1;
    }
    if (start < 2)
        return -1;
    const qsizetype from = std::min<qsizetype>(start - 2, n - m);
    if (from < 0)
        return -1;
    if (m == 0)
        return int(from);
    // Occurrences beginning in [first, last], one piece at a time going back.
    for (qsizetype last = from; last >= 0;) {
        const qsizetype first = (last / LazyUpper::Piece) * LazyUpper::Piece;
        const QStringView upperText = cache.ready(first, last + m);
        const qsizetype found =
            upperText.sliced(first, last - first + m).lastIndexOf(what, last - first);
        if (found >= 0)
            return int(first + found);
        last = first - 1;
    }
    return -1;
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
