#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/RtfWriterBody.h"

#include <QTextDocument>
#include <algorithm>

QByteArray RtfWriter::write(const QTextDocument *document)
{
    // The whole document: its last paragraph ends with \par like every other.
    return RtfWriterBody(document, 0, document->characterCount()).write();
}

QByteArray RtfWriter::write(const QTextDocument *document, int from, int to)
{
    const int last = std::max(0, document->characterCount() - 1);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    return RtfWriterBody(document, from, to).write();
}
