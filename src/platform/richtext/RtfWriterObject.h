#pragma once

#include <QByteArray>

class QTextDocument;
class QTextImageFormat;
struct RtfObject;

// An object character of the document as its \object group: the kind, class, name,
// size and other words it was read with, its data as {\*\objdata hex} and its picture
// as {\result{\pict ...}}.
namespace RtfWriterObject {

// False (and nothing appended) when the format stands for no object.
bool append(QByteArray &out, const QTextDocument *document, const QTextImageFormat &format);

// The group for an object whose shown picture is `picture`, a {\pict ...} group (or
// empty: no result).
QByteArray group(const RtfObject &object, const QByteArray &picture);

} // namespace RtfWriterObject
