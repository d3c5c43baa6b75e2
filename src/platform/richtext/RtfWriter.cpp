#include "platform/richtext/RtfWriter.h"

#include <QTextDocument>

// Placeholder until the writer lands.
QByteArray RtfWriter::write(const QTextDocument *document)
{
    return write(document, 0, document->characterCount() - 1);
}

QByteArray RtfWriter::write(const QTextDocument *, int, int)
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029}");
}
