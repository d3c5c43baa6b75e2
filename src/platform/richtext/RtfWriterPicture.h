#pragma once

#include <QByteArray>

class QTextDocument;
class QTextImageFormat;

// One picture of the document as {\pict\pngblip\picwN\pichN\picwgoalN\pichgoalN hex},
// the hex in lines of 78 lowercase digits. A picture whose bytes the reader kept goes
// back unchanged in its own kind (metafiles, bitmaps, PNG, JPEG, and kinds Qt cannot
// draw); any other image is written as PNG.
namespace RtfWriterPicture {

// False (and nothing appended) when the picture has neither kept bytes nor an image.
bool append(QByteArray &out, const QTextDocument *document, const QTextImageFormat &format);

} // namespace RtfWriterPicture
