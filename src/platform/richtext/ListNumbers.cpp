/*
 * Turns a list item's place into its number counted from the list's ListStart property, and
 * renders that number in the list's style with its prefix and suffix. The text falls back to Qt's
 * own itemText when the start is 1, when the block is not in the list, or when the style is not
 * one it counts, such as bullets.
 */
#include "platform/richtext/ListNumbers.h"

#include "platform/richtext/RtfModel.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextListFormat>

namespace {

// Bijective base 26: 1 is "a", 26 is "z" and 27 is "aa". The decrement before each digit makes z
// the last digit instead of a zero. For 28, n becomes 27, giving "b" and 1, then 0, giving "a", so
// the result is "ab". Only positive n give letters.
QString alphabetic(int n, char16_t first)
{
    QString out;
    while (n > 0) {
        --n;
        out.prepend(QChar(char16_t(first + n % 26)));
        n /= 26;
    }
    return out;
}

// Greedy subtraction over the table from the largest value, with the subtractive pairs included:
// 1994 takes m, cm, xc and iv for "mcmxciv". The table is lowercase, and upper case comes from
// toUpper at the end.
QString roman(int n, bool upper)
{
    static const struct
    {
        int value;
        const char *lower;
    } digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    for (const auto &d : digits) {
        while (n >= d.value) {
            out += QLatin1String(d.lower);
            n -= d.value;
        }
    }
    return upper ? out.toUpper() : out;
}

} // namespace

int ListNumbers::start(const QTextListFormat &format)
{
    return format.hasProperty(RtfModel::ListStart) ? format.intProperty(RtfModel::ListStart) : 1;
}

int ListNumbers::number(const QTextList *list, const QTextBlock &block)
{
    return start(list->format()) + list->itemNumber(block);
}

QString ListNumbers::text(const QTextList *list, const QTextBlock &block)
{
    const QTextListFormat format = list->format();
    const int first = start(format);
    // A start of 1 matches Qt's own numbering, and a negative itemNumber means the block is not in
    // this list, so Qt's text is used unchanged.
    if (first == 1 || list->itemNumber(block) < 0)
        return list->itemText(block);
    const int n = first + list->itemNumber(block);
    QString number;
    switch (format.style()) {
    case QTextListFormat::ListDecimal: number = QString::number(n); break;
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        // Zero and negative numbers have no letters, so they fall back to digits.
        number = n > 0 ? alphabetic(n, format.style() == QTextListFormat::ListLowerAlpha ? u'a' : u'A')
                       : QString::number(n);
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        // Outside 1 to 4999 the result would be empty or a long run of m, so digits are shown
        // instead.
        number = n > 0 && n < 5000
                     ? roman(n, format.style() == QTextListFormat::ListUpperRoman)
                     : QString::number(n);
        break;
    default: return list->itemText(block);
    }
    // Without a suffix property the suffix is "." (a start of 3, first item, decimal gives "3.").
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix)
                               ? format.numberSuffix()
                               : QStringLiteral(".");
    return format.numberPrefix() + number + suffix;
}
