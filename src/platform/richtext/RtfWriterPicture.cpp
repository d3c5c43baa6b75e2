#include "platform/richtext/RtfWriterPicture.h"

#include "platform/Twips.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfWriterText.h"

#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>
#include <cmath>

namespace RtfWriterPicture {

namespace {

const int hexDigitsPerLine = 78;

bool isMetafile(const QString &kind)
{
    return kind.startsWith(QLatin1String("wmetafile")) || kind == QLatin1String("emfblip") ||
           kind == QLatin1String("macpict") || kind.startsWith(QLatin1String("pmmetafile"));
}

// The kind becomes a control word: letters, then digits.
bool isWordLike(const QString &kind)
{
    if (kind.isEmpty() || kind.size() > 32 || !kind.at(0).isLower())
        return false;
    for (const QChar c : kind) {
        if (!(c.unicode() < 0x80 && (c.isLower() || c.isDigit())))
            return false;
    }
    return true;
}

QImage resourceImage(const QTextDocument *document, const QString &name)
{
    const QVariant v = document->resource(QTextDocument::ImageResource, QUrl(name));
    switch (v.typeId()) {
    case QMetaType::QImage: return qvariant_cast<QImage>(v);
    case QMetaType::QPixmap: return qvariant_cast<QPixmap>(v).toImage();
    case QMetaType::QByteArray: return QImage::fromData(v.toByteArray());
    default: return QImage();
    }
}

int intProperty(const QTextImageFormat &format, int property, int fallback)
{
    const QVariant v = format.property(property);
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// A Windows bitmap's rows are described by its bits per pixel and bytes per row: the
// values it was read with, else what its size and bytes give (rows padded to 16 bits).
void appendBitmapRows(QByteArray &out, const QTextImageFormat &format, const QByteArray &data,
                      int picw, int pich)
{
    int widthBytes = intProperty(format, RtfModel::PictWidthBytes, 0);
    if (widthBytes == 0 && pich > 0)
        widthBytes = int(data.size() / pich);
    int bitsPerPixel = intProperty(format, RtfModel::PictBitsPerPixel, 0);
    if (bitsPerPixel == 0) {
        bitsPerPixel = 1;
        for (const int bits : {1, 4, 8, 16, 24, 32}) {
            if ((qint64(picw) * bits + 15) / 16 * 2 == widthBytes) {
                bitsPerPixel = bits;
                break;
            }
        }
    }
    out.append("\\wbmbitspixel").append(QByteArray::number(bitsPerPixel));
    out.append("\\wbmplanes1");
    out.append("\\wbmwidthbytes").append(QByteArray::number(widthBytes));
}

} // namespace

bool append(QByteArray &out, const QTextDocument *document, const QTextImageFormat &format)
{
    QString kind = format.property(RtfModel::PictKind).toString();
    QByteArray data = format.property(RtfModel::PictData).toByteArray();
    int picw = 0;
    int pich = 0;
    // Bytes the reader kept go back as they came, in their own kind, whether or not Qt
    // can draw them: the screen may show a placeholder, the file never gets it.
    if (!data.isEmpty() && isWordLike(kind)) {
        picw = intProperty(format, RtfModel::PictWidth, 0);
        pich = intProperty(format, RtfModel::PictHeight, 0);
        if (picw == 0 || pich == 0) {
            const QImage image =
                isMetafile(kind) ? QImage() : resourceImage(document, format.name());
            picw = picw ? picw : image.width();
            pich = pich ? pich : image.height();
        }
    } else {
        const QImage image = resourceImage(document, format.name());
        if (image.isNull())
            return false;
        kind = QStringLiteral("pngblip");
        data = RtfPicture::png(image);
        picw = image.width();
        pich = image.height();
    }

    // The natural shown size: the goal the picture came with, else its own size.
    double naturalW = intProperty(format, RtfModel::PictGoalWidth, 0);
    double naturalH = intProperty(format, RtfModel::PictGoalHeight, 0);
    if (naturalW <= 0 || naturalH <= 0) {
        // Metafiles give \picw and \pich in hundredths of a millimetre, bitmaps in pixels.
        naturalW = isMetafile(kind) ? picw * 1440.0 / 2540.0 : Twips::fromPixels(picw);
        naturalH = isMetafile(kind) ? pich * 1440.0 / 2540.0 : Twips::fromPixels(pich);
    }
    // The size shown in the document wins: the user may have resized the picture.
    const bool hasW = format.hasProperty(QTextFormat::ImageWidth) && format.width() > 0;
    const bool hasH = format.hasProperty(QTextFormat::ImageHeight) && format.height() > 0;
    double goalW = hasW ? RtfModel::layoutToTwips(format.width()) : naturalW;
    double goalH = hasH ? RtfModel::layoutToTwips(format.height()) : naturalH;
    if (hasW && !hasH && naturalW > 0)
        goalH = naturalH * goalW / naturalW;
    else if (hasH && !hasW && naturalH > 0)
        goalW = naturalW * goalH / naturalH;

    out.append("{\\pict\\").append(kind.toLatin1());
    out.append("\\picw").append(QByteArray::number(picw));
    out.append("\\pich").append(QByteArray::number(pich));
    out.append("\\picwgoal").append(QByteArray::number(std::lround(goalW)));
    out.append("\\pichgoal").append(QByteArray::number(std::lround(goalH)));
    if (kind.startsWith(QLatin1String("wbitmap")))
        appendBitmapRows(out, format, data, picw, pich);
    out.append("\r\n");
    RtfWriterText::appendHexLines(out, data, hexDigitsPerLine);
    out.append('}');
    return true;
}

} // namespace RtfWriterPicture
