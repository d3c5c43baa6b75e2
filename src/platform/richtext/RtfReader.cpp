#include "platform/richtext/RtfReader.h"

#include "platform/richtext/RtfInterpreter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// RTF starts with "{\rtf", after an optional byte-order mark and white space.
bool isRtf(const QByteArray &bytes)
{
    QByteArrayView v(bytes);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    while (!v.isEmpty() &&
           (v.front() == ' ' || v.front() == '\t' || v.front() == '\r' || v.front() == '\n'))
        v = v.sliced(1);
    return v.startsWith("{\\rtf");
}

QString notRtfMessage()
{
    return QStringLiteral("Obsah není ve formátu RTF.");
}

} // namespace

bool RtfReader::read(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    if (!isRtf(rtf)) {
        if (error)
            *error = notRtfMessage();
        return false;
    }
    // Loading is not an edit: it leaves nothing to undo.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    {
        QTextCursor cursor(document);
        RtfInterpreter(cursor, true).run(rtf);
    }
    document->setUndoRedoEnabled(undo);
    if (error)
        error->clear();
    return true;
}

bool RtfReader::insert(const QByteArray &rtf, QTextCursor &cursor, QString *error)
{
    if (!isRtf(rtf) || cursor.isNull()) {
        if (error)
            *error = notRtfMessage();
        return false;
    }
    RtfInterpreter interpreter(cursor, false);
    interpreter.run(rtf);
    cursor.setPosition(interpreter.position());
    if (error)
        error->clear();
    return true;
}
