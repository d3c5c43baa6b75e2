#include "platform/richtext/RtfReader.h"

#include <QTextCursor>
#include <QTextDocument>

// Placeholder until the reader lands: loads nothing.
bool RtfReader::read(const QByteArray &, QTextDocument *document, QString *error)
{
    document->clear();
    if (error)
        *error = QStringLiteral("RTF reading is not available yet");
    return false;
}

bool RtfReader::insert(const QByteArray &, QTextCursor &, QString *error)
{
    if (error)
        *error = QStringLiteral("RTF reading is not available yet");
    return false;
}
