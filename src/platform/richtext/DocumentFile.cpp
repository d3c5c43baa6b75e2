#include "platform/richtext/DocumentFile.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document's text as a plain-text file holds it: "\n" between paragraphs, "\v" for
// a line break; pictures have no text and are left out.
QString plainText(const QTextDocument *document)
{
    const QString raw = document->toRawText();
    QString out;
    out.reserve(raw.size());
    for (const QChar ch : std::as_const(raw)) {
        if (ch == QChar::ParagraphSeparator)
            out += u'\n';
        else if (ch == QChar::LineSeparator)
            out += u'\v';
        else if (ch != QChar::ObjectReplacementCharacter)
            out += ch;
    }
    return out;
}

} // namespace

bool DocumentFile::read(const QString &path, QTextDocument *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    return read(&file, document);
}

bool DocumentFile::read(QIODevice *device, QTextDocument *document)
{
    if (!device->isReadable()) {
        m_error = QStringLiteral("Soubor není otevřen pro čtení.");
        return false;
    }
    const QByteArray bytes = device->readAll();
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        m_error = file->errorString();
        return false;
    }
    m_error.clear();
    if (RtfReader::isRtf(bytes)) {
        m_format = PlainText::Format{};
        // One edit block: the document reports one change for the whole load.
        QTextCursor edit(document);
        edit.beginEditBlock();
        const bool ok = RtfReader::read(bytes, document, &m_error);
        edit.endEditBlock();
        return ok;
    }
    QString text = PlainText::decode(bytes, &m_format);
    document->setPlainText(text.replace(u'\v', QChar::LineSeparator));
    return true;
}

bool DocumentFile::write(const QString &path, const QTextDocument *document, Kind kind)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    if (!write(&file, document, kind)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool DocumentFile::write(QIODevice *device, const QTextDocument *document, Kind kind)
{
    if (!device->isWritable()) {
        m_error = QStringLiteral("Soubor není otevřen pro zápis.");
        return false;
    }
    const QByteArray data = kind == Text ? PlainText::encode(plainText(document), m_format)
                                         : RtfWriter::write(document);
    if (device->write(data) != data.size()) {
        m_error = device->errorString();
        return false;
    }
    m_error.clear();
    return true;
}
