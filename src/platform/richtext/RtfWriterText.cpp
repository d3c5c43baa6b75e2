/*
 * Turns document text, control words and binary data into rich edit bytes. Words holds one flag,
 * the pending space: word() sets it, raw() and every escape clear it, and a run of literal text
 * writes the space first, so a control word is delimited only when text follows it. text() takes
 * each UTF-16 unit's Windows-1250 byte from a reverse table built on first use. appendHexLines
 * sizes its output once and fills it in place.
 */
#include "platform/richtext/RtfWriterText.h"

#include "platform/Cp1250.h"
#include "platform/richtext/RtfCodePages.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace RtfWriterText {

namespace {

const char hexDigits[] = "0123456789abcdef";

// Windows-1250 bytes of every UTF-16 unit, built once from the code page's own table,
// so that the text loop costs one look-up per character.
struct ReverseTable
{
    // One entry per UTF-16 unit, 65536 in all, holding what Cp1250::fromUnicode returns; a
    // negative entry means the unit has no byte.
    std::array<int16_t, 0x10000> bytes;
    ReverseTable()
    {
        for (int u = 0; u < 0x10000; ++u)
            bytes[u] = int16_t(Cp1250::fromUnicode(QChar(char16_t(u))));
    }
};

const ReverseTable &reverseTable()
{
    // A function-local static: the 65536 look-ups run once, on the first call, and C++ makes that
    // first initialisation thread-safe.
    static const ReverseTable table;
    return table;
}

inline bool isLiteral(char16_t u)
{
    // Printable ASCII other than the three RTF specials; those three go through the table and come
    // out as \'5c, \'7b and \'7d.
    return u >= 0x20 && u < 0x7f && u != '\\' && u != '{' && u != '}';
}

} // namespace

int codePageByte(char16_t unit)
{
    return reverseTable().bytes[unit];
}

void Words::flushSpace()
{
    if (m_pendingSpace) {
        m_out.append(' ');
        m_pendingSpace = false;
    }
}

void Words::word(const char *word)
{
    m_out.append(word);
    // Set, not written: if literal text comes next, flushSpace adds the space, e.g. word("\\b")
    // then text("x") gives "\b x", while "\b{" needs none.
    m_pendingSpace = true;
}

void Words::word(const char *word, qint64 parameter)
{
    m_out.append(word);
    char buffer[24];
    // 24 bytes hold any qint64 in decimal (at most 20 characters with the sign), so to_chars
    // cannot run out of room here.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, parameter);
    m_out.append(buffer, result.ptr - buffer);
    m_pendingSpace = true;
}

void Words::raw(const char *bytes)
{
    m_out.append(bytes);
    m_pendingSpace = false;
}

void Words::raw(const QByteArray &bytes)
{
    m_out.append(bytes);
    m_pendingSpace = false;
}

void Words::text(QStringView text, bool symbolFont)
{
    const auto &table = reverseTable().bytes;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    char buffer[32];
    while (p < end) {
        // A run of ASCII that needs no escape goes out in one piece.
        const char16_t *runEnd = p;
        while (runEnd < end && isLiteral(*runEnd))
            ++runEnd;
        if (runEnd != p) {
            flushSpace();
            const qsizetype n = runEnd - p;
            const qsizetype at = m_out.size();
            // Grows the array once for the whole run; every unit in it is below 0x7f, so the plain
            // char cast keeps its value.
            m_out.resize(at + n);
            char *d = m_out.data() + at;
            for (qsizetype i = 0; i < n; ++i)
                d[i] = char(p[i]);
            p = runEnd;
            continue;
        }
        const char16_t u = *p++;
        if (u == '\t') {
            // The written space is the delimiter itself, and raw() clears the pending flag, so a
            // following literal gets no second space.
            raw("\\tab ");
        } else if (u == 0x2028) {
            raw("\\line ");
        } else if (u == 0xfffc) {
            // An object other than a picture: nothing the dialect can carry.
        } else if (const int byte = table[u];
                   byte >= 0 && (!symbolFont || RtfCodePages::symbolPageChar(uchar(byte)) == u)) {
            buffer[0] = '\\';
            buffer[1] = '\'';
            // Two lowercase hex digits from the high and low nibble, e.g. byte 0x9a gives \'9a.
            // The escape ends itself, so no space is pending.
            buffer[2] = hexDigits[byte >> 4];
            buffer[3] = hexDigits[byte & 15];
            m_out.append(buffer, 4);
            m_pendingSpace = false;
        } else {
            buffer[0] = '\\';
            buffer[1] = 'u';
            auto result = std::to_chars(buffer + 2, buffer + 16, int(int16_t(u)));
            char *q = result.ptr;
            *q++ = '\\';
            *q++ = '\'';
            *q++ = '3';
            *q++ = 'f';
            m_out.append(buffer, q - buffer);
            m_pendingSpace = false;
        }
    }
}

void appendHexLines(QByteArray &out, const QByteArray &bytes, int perLine)
{
    const qsizetype digits = bytes.size() * 2;
    // Line count rounded up: 3 bytes with perLine 4 give 6 digits and 2 lines, so 6 + 4 bytes
    // "aabb\r\ncc\r\n". With perLine 0 or less the column never equals it, so no breaks are
    // written and none are reserved.
    const qsizetype lines = perLine > 0 ? (digits + perLine - 1) / perLine : 0;
    const qsizetype at = out.size();
    out.resize(at + digits + 2 * lines);
    char *d = out.data() + at;
    int column = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        for (const char digit : {hexDigits[b >> 4], hexDigits[b & 15]}) {
            *d++ = digit;
            if (++column == perLine) {
                *d++ = '\r';
                *d++ = '\n';
                column = 0;
            }
        }
    }
    if (column > 0) {
        *d++ = '\r';
        *d++ = '\n';
    }
    out.resize(d - out.data());
}

} // namespace RtfWriterText
