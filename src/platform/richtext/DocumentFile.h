#pragma once

#include "platform/richtext/PlainText.h"

#include <QString>

class QIODevice;
class QTextDocument;

// A document file as the editor opens and saves it, without any widget. Reading takes
// RTF when the content is RTF (RtfReader::isRtf) and anything else as plain text,
// remembering how the text was stored; writing gives RTF, or plain text stored the way
// it was read (a document that never came from a plain-text file: UTF-8 with the
// platform's line ending). Every operation returns false on failure and errorString()
// then describes it; after a success errorString() is empty. A failed save says, in
// Czech, which file could not be saved and why ("Soubor … nelze uložit: na disku není
// dost místa.").
class DocumentFile
{
public:
    enum Kind { Rtf, Text };

    // Replaces the document's content with the file's; loading leaves nothing to undo.
    // A file or device that cannot be read leaves the document as it was.
    bool read(const QString &path, QTextDocument *document);
    bool read(QIODevice *device, QTextDocument *document);

    // To a path atomically: a failed write leaves the previous file whole.
    bool write(const QString &path, const QTextDocument *document, Kind kind);
    bool write(QIODevice *device, const QTextDocument *document, Kind kind);

    QString errorString() const { return m_error; }

    // How the last plain-text file read was stored; an RTF read resets it to the default.
    const PlainText::Format &plainTextFormat() const { return m_format; }
    void setPlainTextFormat(const PlainText::Format &format) { m_format = format; }

private:
    QString m_error;
    PlainText::Format m_format;
};
