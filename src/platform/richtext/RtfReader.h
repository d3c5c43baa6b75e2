#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextCursor;
class QTextDocument;

// Reads RTF into a QTextDocument. Tolerant: any writer's output loads, malformed or
// hostile input loads what it can (depth, number, \bin and picture limits), never
// crashes or hangs. Conventions shared with RtfWriter are in RtfModel.h.
class RtfReader
{
public:
    // True when the bytes are RTF: "{\rtf" after an optional UTF-8 byte-order mark and
    // white space (space, tab, CR, LF, form feed, vertical tab). Opening a file, pasting
    // and reading all decide with this one test, so no content is RTF to one and not to
    // another.
    static bool isRtf(QByteArrayView bytes);

    // Replaces the document's content. Bytes that are not RTF fail and leave it as it was.
    static bool read(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
    // Inserts the RTF's content at the cursor (replacing its selection).
    static bool insert(const QByteArray &rtf, QTextCursor &cursor, QString *error = nullptr);
};
