#pragma once

#include <QByteArray>

class QTextDocument;
class QTextImageFormat;

// One picture of the document as {\pict\pngblip\picwN\pichN\picwgoalN\pichgoalN hex},
// the hex in lines of 78 lowercase digits. Metafiles, PNG and JPEG pictures whose bytes
// the reader kept go back unchanged; any other image is written as PNG.
namespace RtfWriterPicture {

// False (and nothing appended) when the picture has neither kept bytes nor an image.
bool append(QByteArray &out, const QTextDocument *document, const QTextImageFormat &format);

} // namespace RtfWriterPicture
