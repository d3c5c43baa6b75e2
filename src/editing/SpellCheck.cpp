/*
 * Splits a paragraph's text into the words worth checking and asks the speller about each. words()
 * walks runs of non-blank characters and drops any run that looks like an address. Inside each
 * remaining run it collects letters, digits and marks, joined across a single hyphen or
 * apostrophe. misspelled() checks each word and, for a wrong hyphenated word, checks its parts one
 * by one. languageOf() picks the dictionary from the paragraph's first character format.
 */
#include "editing/SpellCheck.h"

#include "platform/Speller.h"
#include "platform/richtext/RtfModel.h"

#include <QTextBlock>

// The RTF reader keeps a text's \lang where the checker looks for its language.
static_assert(RtfModel::Language == Speller::LanguageProperty);

namespace {

bool isWordChar(QChar c)
{
    // Marks count as word characters, so combining accents after a base letter stay inside the
    // word.
    return c.isLetterOrNumber() || c.isMark();
}

// Joins the letters on both sides into one word: a hyphen ("černo-bílý") or an
// apostrophe ("don't").
bool isJoiner(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isBlank(QChar c)
{
    // A picture or another embedded object separates words as a space does.
    return c.isSpace() || c == QChar::ObjectReplacementCharacter || c == QChar::Nbsp;
}

// True for a word holding a digit or no lowercase letter: "NATO" and "Praha2" are both skipped.
bool skipped(const QString &word)
{
    bool lower = false;
    for (const QChar c : word) {
        if (c.isDigit())
            return true;
        if (c.isLower())
            lower = true;
    }
    return !lower; // all capitals
}

} // namespace

QList<SpellCheck::Word> SpellCheck::words(const QString &text)
{
    QList<Word> out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        int end = i;
        while (end < n && !isBlank(text.at(end)))
            ++end;
        const QStringView chunk = QStringView(text).mid(i, end - i);
        if (chunk.contains(QLatin1Char('@')) || chunk.contains(QLatin1String("://")) ||
            chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
            i = end;
            continue;
        }
        int j = i;
        while (j < end) {
            if (!isWordChar(text.at(j))) {
                ++j;
                continue;
            }
            const int start = j;
            // A joiner is taken only with a word character after it and then both are consumed:
            // "černo-bílý" stays one word, while in "dobře-" the word ends before the hyphen.
            while (j < end) {
                if (isWordChar(text.at(j)))
                    ++j;
                else if (isJoiner(text.at(j)) && j + 1 < end && isWordChar(text.at(j + 1)))
                    j += 2;
                else
                    break;
            }
            const QString word = text.mid(start, j - start);
            if (!skipped(word))
                out.append({start, j - start, word});
        }
        i = end;
    }
    return out;
}

QList<SpellCheck::Word> SpellCheck::misspelled(const QString &text, const QString &language) const
{
    QList<Word> out;
    for (const Word &w : words(text)) {
        if (m_speller.isCorrect(w.text, language))
            continue;
        if (!w.text.contains(QLatin1Char('-'))) {
            out.append(w);
            continue;
        }
        // The offset of each part within the word, where +1 steps over the hyphen: for
        // "černo-bílx" at start 10, "bílx" is marked at 16.
        int from = 0;
        for (const QString &part : w.text.split(QLatin1Char('-'))) {
            if (!part.isEmpty() && !skipped(part) && !m_speller.isCorrect(part, language))
                out.append({w.start + from, int(part.size()), part});
            from += int(part.size()) + 1;
        }
    }
    return out;
}

QString SpellCheck::languageOf(const QTextBlock &block)
{
    // An empty paragraph has no fragments, so its block character format decides.
    const QTextBlock::iterator first = block.begin();
    const QTextCharFormat format =
        first.atEnd() ? block.charFormat() : first.fragment().charFormat();
    if (format.hasProperty(Speller::LanguageProperty))
        return Speller::dictionaryFor(format.intProperty(Speller::LanguageProperty));
    return Speller::Czech;
}
