/*
 * Turns RTF bytes into one token per call, keeping only a read position into the caller's bytes,
 * so each token's name and data point into that input and stay valid only while it does. Braces,
 * control words with their parameters, symbols, \'hh bytes, text runs and \bin data each become
 * one token. Line breaks and NUL bytes between tokens are passed over, and End comes back at the
 * end of input and on every call after it.
 */
#include "platform/richtext/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input) : m_in(input)
{}

RtfTokenizer::Token RtfTokenizer::next()
{
    Token t;
    const qsizetype n = m_in.size();
    const char *p = m_in.data();
    for (;;) {
        if (m_pos >= n)
            return t;
        const char c = p[m_pos];
        if (c == '{') {
            ++m_pos;
            t.kind = GroupOpen;
            return t;
        }
        if (c == '}') {
            ++m_pos;
            t.kind = GroupClose;
            return t;
        }
        // Line breaks and NULs are not text, so a run of text never holds them and they never make
        // a token of their own.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
            continue;
        }
        if (c != '\\') {
            const qsizetype start = m_pos;
            while (m_pos < n) {
                const char d = p[m_pos];
                if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == '\0')
                    break;
                ++m_pos;
            }
            t.kind = Text;
            t.data = m_in.sliced(start, m_pos - start);
            return t;
        }
        // A backslash.
        ++m_pos;
        if (m_pos >= n)
            return t;
        const char s = p[m_pos];
        if (isLetter(s)) {
            const qsizetype start = m_pos;
            while (m_pos < n && isLetter(p[m_pos]))
                ++m_pos;
            t.kind = Word;
            // All the letters are consumed even when the name is cut, so the parameter is still
            // read from the right place.
            t.name = m_in.sliced(start, std::min<qsizetype>(m_pos - start, MaxWordLength));
            bool negative = false;
            // A minus counts only before a digit, so "\li-" is the word li with no parameter and
            // the minus is left to start a text run.
            if (m_pos + 1 < n && p[m_pos] == '-' && isDigit(p[m_pos + 1])) {
                negative = true;
                ++m_pos;
            }
            if (m_pos < n && isDigit(p[m_pos])) {
                qint64 value = 0;
                while (m_pos < n && isDigit(p[m_pos])) {
                    // Once the value passes 2^40 the remaining digits are read but dropped; the
                    // clamp then gives INT_MAX, or INT_MIN when negative, for any overlong
                    // parameter.
                    if (value < (qint64(1) << 40))
                        value = value * 10 + (p[m_pos] - '0');
                    ++m_pos;
                }
                if (negative)
                    value = -value;
                value = std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
                t.hasParam = true;
                t.param = int(value);
            }
            // A single space ends the word and is not text; a second space would begin a text run.
            if (m_pos < n && p[m_pos] == ' ')
                ++m_pos;
            if (t.name == "bin" && t.hasParam) {
                // The next N bytes are data, whatever they hold.
                const qsizetype count = std::clamp<qsizetype>(t.param, 0, n - m_pos);
                t.kind = Binary;
                t.data = m_in.sliced(m_pos, count);
                m_pos += count;
            }
            return t;
        }
        if (s == '\'') {
            ++m_pos;
            const int hi = m_pos < n ? hexValue(p[m_pos]) : -1;
            const int lo = m_pos + 1 < n ? hexValue(p[m_pos + 1]) : -1;
            if (hi < 0) {
                continue; // a broken escape is dropped
            }
            // With one hex digit, as in \'4 before the end or a non-hex byte, that digit alone is
            // the byte (here 4) and the next byte stays unread.
            if (lo < 0) {
                ++m_pos;
                t.kind = Hex;
                t.byte = static_cast<unsigned char>(hi);
                return t;
            }
            m_pos += 2;
            t.kind = Hex;
            t.byte = static_cast<unsigned char>(hi * 16 + lo);
            return t;
        }
        ++m_pos;
        if (s == '\r' || s == '\n') {
            // A backslash before a line break is a paragraph mark.
            t.kind = Word;
            t.name = "par";
            return t;
        }
        t.kind = Symbol;
        t.symbol = s;
        return t;
    }
}
