#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

// Reads RTF into a QTextDocument. Tolerant: any writer's output loads, malformed or
// hostile input loads what it can (depth, number, \bin and picture limits), never
// crashes or hangs. Conventions shared with RtfWriter are in RtfModel.h.
class RtfReader
{
public:
    // Replaces the document's content.
    static bool read(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
    // Inserts the RTF's content at the cursor (replacing its selection).
    static bool insert(const QByteArray &rtf, QTextCursor &cursor, QString *error = nullptr);
};
