/*
 * Checks that bytes open like RTF and hands them to RtfInterpreter, either replacing a whole
 * document or inserting at a cursor; when the test fails both return false with the same message
 * and change nothing.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/richtext/RtfInterpreter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

QString notRtfMessage()
{
    return QStringLiteral("Obsah není ve formátu RTF.");
}

} // namespace

bool RtfReader::isRtf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    // Leading white space after the optional byte-order mark is skipped byte by byte, so "
    // {\rtf1" passes.
    while (!bytes.isEmpty() && blank(bytes.front()))
        bytes = bytes.sliced(1);
    return bytes.startsWith("{\\rtf");
}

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
    // A null cursor fails with the same message as bytes that are not RTF.
    if (!isRtf(rtf) || cursor.isNull()) {
        if (error)
            *error = notRtfMessage();
        return false;
    }
    RtfInterpreter interpreter(cursor, false);
    interpreter.run(rtf);
    // The caller's cursor is left after the inserted content rather than where it started.
    cursor.setPosition(interpreter.position());
    if (error)
        error->clear();
    return true;
}
