#pragma once

#include <QByteArray>
#include <QStringView>

// Text and numbers in the rich edit dialect. Our HTML converter ends a control word only
// at a backslash, a brace, a space or a line break, so every escape here is self-delimiting
// (\'hh, \uN\'3f) and a control word written just before literal text gets its space.
namespace RtfWriterText {

// Appends "\\word" (with its parameter); literal text written next gets a space first.
class Words
{
public:
    explicit Words(QByteArray &out) : m_out(out) {}

    void word(const char *word);
    void word(const char *word, qint64 parameter);
    // Raw bytes that need no delimiter before them ("{", "}", CR LF, escapes).
    void raw(const char *bytes);
    void raw(const QByteArray &bytes);
    // Document text: ASCII as is, Windows-1250 as \'hh, other characters as \uN\'3f,
    // \ { } as \'5c \'7b \'7d, tab as \tab and a line break (U+2028) as \line.
    // In a Symbol font (\fcharset2) a byte means another character, so there \'hh is
    // written only for the characters it means in that font.
    void text(QStringView text, bool symbolFont = false);

    QByteArray &out() { return m_out; }

private:
    void flushSpace();

    QByteArray &m_out;
    bool m_pendingSpace = false;
};

// The Windows-1250 byte of a UTF-16 unit, or -1.
int codePageByte(char16_t unit);

// Lowercase hexadecimal digits of the bytes, CR LF after every `perLine` digits.
void appendHexLines(QByteArray &out, const QByteArray &bytes, int perLine);

} // namespace RtfWriterText
