#pragma once

#include <QByteArray>

class QTextDocument;

// Writes the flat RTF dialect of the rich edit control (header with \ansicpg1250,
// an inner-group font table, a colour table starting with ";", flat control words,
// Windows-1250 hex escapes, \uN\'3f for other characters, \'5c \'7b \'7d for \ { }).
class RtfWriter
{
public:
    // The whole document.
    static QByteArray write(const QTextDocument *document);
    // The plain-text-free range [from, to) in QTextDocument positions.
    static QByteArray write(const QTextDocument *document, int from, int to);
};
