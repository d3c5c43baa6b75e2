/*
 * Writes an object character as an \object group. append checks that the image format stands for
 * an object, rebuilds the RtfObject from it, asks RtfWriterPicture for a {\pict} group when the
 * object has a result, and passes both to group. group writes the kind, class, name, size and
 * scale words, the kept extra words, the data as hex lines and the picture as \result, in that
 * order.
 */
#include "platform/richtext/RtfWriterObject.h"

#include "platform/richtext/RtfObject.h"
#include "platform/richtext/RtfWriterPicture.h"
#include "platform/richtext/RtfWriterText.h"

#include <QTextImageFormat>

namespace RtfWriterObject {

namespace {

const int hexDigitsPerLine = 78;

// Names go out as RTF text: 7-bit characters as they are, the rest as \uN?.
void appendText(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // RTF delimiters are escaped, and characters below 0x20 are dropped.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out.append('\\').append(char(u));
        } else if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
        } else if (u >= 0x20) {
            out.append("\\u").append(QByteArray::number(qint16(u))).append('?');
        }
    }
}

} // namespace

QByteArray group(const RtfObject &object, const QByteArray &picture)
{
    QByteArray out("{\\object\\");
    // A kind that isRtfObject::isKindWord rejects falls back to \objemb, so the group always opens
    // with a known kind word.
    out.append(RtfObject::isKindWord(object.kind.toLatin1()) ? object.kind.toLatin1()
                                                             : QByteArray("objemb"));
    if (!object.className.isEmpty()) {
        out.append("{\\*\\objclass ");
        appendText(out, object.className);
        out.append('}');
    }
    if (!object.name.isEmpty()) {
        out.append("{\\*\\objname ");
        appendText(out, object.name);
        out.append('}');
    }
    // Zero or negative sizes are left out, and a scale is written only when it differs from 100.
    if (object.width > 0)
        out.append("\\objw").append(QByteArray::number(object.width));
    if (object.height > 0)
        out.append("\\objh").append(QByteArray::number(object.height));
    if (object.scaleX != 100)
        out.append("\\objscalex").append(QByteArray::number(object.scaleX));
    if (object.scaleY != 100)
        out.append("\\objscaley").append(QByteArray::number(object.scaleY));
    // The extra words are appended as they are, with no escaping.
    out.append(object.extraWords);
    if (!object.data.isEmpty()) {
        out.append("{\\*\\objdata\r\n");
        RtfWriterText::appendHexLines(out, object.data, hexDigitsPerLine);
        out.append('}');
    }
    // With no picture, the group has no \result.
    if (!picture.isEmpty())
        out.append("{\\result").append(picture).append('}');
    out.append('}');
    return out;
}

bool append(QByteArray &out, const QTextDocument *document, const QTextImageFormat &format)
{
    if (!RtfObject::isObject(format))
        return false;
    const RtfObject object = RtfObject::fromFormat(format);
    // A stand-in for an object that came without a picture is not written as one.
    QByteArray picture;
    if (object.hasResult)
        RtfWriterPicture::append(picture, document, format);
    out.append(group(object, picture));
    return true;
}

} // namespace RtfWriterObject
