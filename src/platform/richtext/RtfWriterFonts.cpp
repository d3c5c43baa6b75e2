/*
 * Builds the font table while the body is written. The constructor adds the default font first,
 * then Symbol when asked. indexOf maps each further name, case-insensitively, to an existing or
 * new entry. family and entryName derive an entry's family word and its ASCII name, and
 * appendTable writes the entries in index order.
 */
#include "platform/richtext/RtfWriterFonts.h"

#include "platform/richtext/RtfCodePages.h"

namespace {

const int textCharset = 238; // Central European: our converter reads every \'hh as 1250
const int symbolCharset = 2;

bool containsAny(const QString &lower, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (lower.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

} // namespace

RtfWriterFonts::RtfWriterFonts(const QString &defaultFont, bool withSymbol)
{
    // A blank default becomes Arial, so entry 0 always exists and stays the target of every
    // fallback to 0.
    add(defaultFont.trimmed().isEmpty() ? QStringLiteral("Arial") : defaultFont);
    if (withSymbol)
        m_symbol = add(QStringLiteral("Symbol"));
}

int RtfWriterFonts::indexOf(const QString &name)
{
    if (name.isEmpty())
        return 0;
    // Lookup is by lower case, so "Arial" and "arial" share one entry.
    const auto it = m_index.constFind(name.toLower());
    if (it != m_index.constEnd())
        return it.value();
    // A name of which nothing survives entryName maps to the default rather than adding a second
    // entry that add would name Arial.
    if (entryName(name).isEmpty())
        return 0;
    return add(name);
}

int RtfWriterFonts::add(const QString &name)
{
    const int index = int(m_entries.size());
    const QString lower = name.toLower();
    Entry e;
    e.name = entryName(name);
    if (e.name.isEmpty())
        e.name = "Arial";
    e.family = family(name);
    e.charset = RtfCodePages::isSymbolFontName(lower) ? symbolCharset : textCharset;
    m_entries.append(e);
    // When the same lower-case name is added twice (a default font named Symbol, then the Symbol
    // entry), the index keeps the first number.
    if (!m_index.contains(lower))
        m_index.insert(lower, index);
    return index;
}

bool RtfWriterFonts::isSymbol(int index) const
{
    // Out-of-range indexes, including -1 from symbolIndex without a Symbol entry, count as not
    // Symbol.
    return index >= 0 && index < m_entries.size() && m_entries.at(index).charset == symbolCharset;
}

void RtfWriterFonts::appendTable(QByteArray &out) const
{
    out.append("{\\fonttbl");
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        out.append("{\\f").append(QByteArray::number(i)).append(e.family);
        out.append("\\fcharset").append(QByteArray::number(e.charset)).append(' ');
        out.append(e.name).append(";}");
    }
    out.append('}');
}

const char *RtfWriterFonts::family(const QString &name)
{
    const QString lower = name.toLower();
    if (RtfCodePages::isSymbolFontName(lower))
        return "\\fnil";
    // Order matters: symbol names win first, and the sans list is tried before the serif list, so
    // "Microsoft Sans Serif" contains both "sans" and "serif" and gets \fswiss.
    if (containsAny(lower, {"courier", "mono", "consolas", "lucida console", "fixedsys", "terminal",
                            "typewriter", "menlo", "monaco"}))
        return "\\fmodern";
    if (containsAny(lower, {"sans", "arial", "helvetica", "verdana", "tahoma", "calibri", "segoe",
                            "trebuchet", "gothic", "candara", "corbel", "futura", "geneva",
                            "frutiger", "univers"}))
        return "\\fswiss";
    if (containsAny(lower, {"times", "serif", "roman", "georgia", "garamond", "antiqua", "palatino",
                            "cambria", "schoolbook", "bookman", "constantia", "baskerville",
                            "didot", "bodoni"}))
        return "\\froman";
    return "\\fnil";
}

QByteArray RtfWriterFonts::entryName(const QString &name)
{
    // Accents go, their letters stay: "Čeština" is written as "Cestina".
    const QString plain = name.normalized(QString::NormalizationForm_KD);
    QByteArray out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        const char16_t u = c.unicode();
        // Control characters, non-ASCII leftovers such as combining marks split off by the
        // normalization, and the RTF delimiters are dropped.
        if (u >= 0x20 && u < 0x7f && u != '\\' && u != '{' && u != '}' && u != ';')
            out.append(char(u));
    }
    return out.trimmed();
}
