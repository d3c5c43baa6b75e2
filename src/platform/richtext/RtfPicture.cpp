/*
 * Turns the bytes of an RTF picture into a QImage and works out its shown size. PNG and JPEG go
 * straight to Qt's reader; a DIB, or the largest bitmap drawn inside a Windows or enhanced
 * metafile, gets a BMP file header so Qt's BMP reader takes it; other kinds give a null image, for
 * which placeholder draws a box. Every decode goes through load, which refuses images over
 * MaxPixels, and the little-endian readers return 0 past the end, so truncated data ends the
 * scans.
 */
#include "platform/richtext/RtfPicture.h"

#include "platform/richtext/RtfModel.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace {

quint32 le32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Bytes of the header, colour table and masks in front of a DIB's pixels, or 0.
qint64 dibPixelOffset(const QByteArray &dib)
{
    // A 12-byte core header has 3-byte colour entries: at 8 bits per pixel the table is 3 << 8 =
    // 768 bytes, so pixels start at 780.
    const quint32 headerSize = le32(dib, 0);
    if (headerSize == 12) {
        const int bpp = le16(dib, 10);
        return 12 + (bpp <= 8 ? qint64(3) << bpp : 0);
    }
    if (headerSize < 40 || headerSize > 124 || dib.size() < qsizetype(headerSize))
        return 0;
    const int bpp = le16(dib, 14);
    const quint32 compression = le32(dib, 16);
    // A colour count of 0 means the full table for 8 bits or fewer, capped at 256; a 40-byte
    // header at 8 bits gives 40 + 256 * 4 = 1064.
    qint64 colours = le32(dib, 32);
    if (colours == 0 && bpp <= 8)
        colours = qint64(1) << bpp;
    colours = std::min<qint64>(colours, 256);
    qint64 masks = 0;
    // Only a plain 40-byte header has its three or four 4-byte colour masks after it for
    // compression 3 or 6.
    if (headerSize == 40 && (compression == 3 || compression == 6))
        masks = compression == 3 ? 12 : 16;
    return headerSize + masks + colours * 4;
}

} // namespace

bool RtfPicture::isMetafile() const
{
    return kind.startsWith(u"wmetafile") || kind == u"emfblip" || kind == u"macpict" ||
           kind.startsWith(u"pmmetafile");
}

QByteArray RtfPicture::bmpFromDib(const QByteArray &dib)
{
    const qint64 offset = dibPixelOffset(dib);
    if (offset <= 0 || offset > dib.size())
        return {};
    // The 14-byte file header: "BM", file size, a zero, then where pixels start from the file's
    // beginning; for the 1064 example, 1078.
    QByteArray bmp("BM");
    put32(bmp, quint32(14 + dib.size()));
    put32(bmp, 0);
    put32(bmp, quint32(14 + offset));
    bmp.append(dib);
    return bmp;
}

QByteArray RtfPicture::dibFromWmf(const QByteArray &wmf)
{
    qsizetype pos = 0;
    // A placeable metafile has 22 more bytes in front; the standard header gives its own length in
    // 16-bit words, and under 9 cannot be one.
    if (le32(wmf, 0) == 0x9AC6CDD7u)
        pos = 22; // placeable header
    const int headerWords = le16(wmf, pos + 2);
    if (headerWords < 9)
        return {};
    pos += qsizetype(headerWords) * 2;
    QByteArray best;
    while (pos + 6 <= wmf.size()) {
        // Record sizes are in 16-bit words; a size under 3 or function 0 ends the walk, and a size
        // past the end is cut to what remains.
        const qint64 words = le32(wmf, pos);
        const int function = le16(wmf, pos + 4);
        if (words < 3 || function == 0)
            break;
        const qint64 bytes = std::min<qint64>(words * 2, wmf.size() - pos);
        qsizetype dibAt = 0;
        // A blit record exactly the function's high byte plus 3 words long carries no bitmap, so
        // there is no DIB to take.
        const bool hasBitmap = words != (function >> 8) + 3;
        switch (function) {
        case 0x0B41: dibAt = hasBitmap ? 26 : 0; break; // META_DIBSTRETCHBLT
        case 0x0F43: dibAt = 28; break;                 // META_STRETCHDIB
        case 0x0940: dibAt = hasBitmap ? 22 : 0; break; // META_DIBBITBLT
        case 0x0D33: dibAt = 24; break;                 // META_SETDIBTODEV
        default: break;
        }
        // A record must hold more than a 40-byte header's worth past the DIB's start; a larger DIB
        // replaces a smaller one.
        if (dibAt > 0 && bytes > dibAt + 40 && bytes - dibAt > best.size())
            best = wmf.mid(pos + dibAt, bytes - dibAt);
        pos += bytes;
    }
    return best;
}

QByteArray RtfPicture::dibFromEmf(const QByteArray &emf)
{
    qsizetype pos = 0;
    QByteArray best;
    while (pos + 8 <= emf.size()) {
        const quint32 type = le32(emf, pos);
        const qint64 size = le32(emf, pos + 4);
        if (size < 8 || type == 14) // EMR_EOF
            break;
        const qint64 bytes = std::min<qint64>(size, emf.size() - pos);
        if (type == 80 || type == 81) { // EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS
            const qint64 offBmi = le32(emf, pos + 48), cbBmi = le32(emf, pos + 52);
            const qint64 offBits = le32(emf, pos + 56), cbBits = le32(emf, pos + 60);
            // Header and bits are found by offsets inside the record, must lie within it, and are
            // joined into one DIB.
            if (cbBmi >= 40 && offBmi + cbBmi <= bytes && offBits + cbBits <= bytes &&
                cbBmi + cbBits > best.size()) {
                best = emf.mid(pos + offBmi, cbBmi) + emf.mid(pos + offBits, cbBits);
            }
        }
        pos += bytes;
    }
    return best;
}

QImage RtfPicture::load(const QByteArray &bytes, const char *format)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    // The size comes from the header, so a picture claiming more than MaxPixels is refused before
    // its buffer exists; an unknown size goes on to read.
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

QImage RtfPicture::decode() const
{
    if (kind == u"pngblip")
        return load(data, "png");
    if (kind == u"jpegblip")
        return load(data, "jpeg");
    QByteArray dib;
    if (kind.startsWith(u"dibitmap"))
        dib = data;
    else if (kind.startsWith(u"wmetafile"))
        dib = dibFromWmf(data);
    else if (kind == u"emfblip")
        dib = dibFromEmf(data);
    if (!dib.isEmpty())
        return load(bmpFromDib(dib), "bmp");
    if (kind.startsWith(u"wbitmap") || kind.isEmpty())
        return load(data); // whatever the bytes turn out to be
    return {};
}

QSizeF RtfPicture::displaySize(const QSize &imageSize) const
{
    auto side = [&](int goal, int pic, int crop1, int crop2, int scale, int imageSide) {
        double twips = 0;
        // Order per side: goal twips, then picw/pich (metafiles in 0.01 mm, 2540 being 1440 twips;
        // bitmaps at 15 twips per pixel), then the image's pixels, else 1440 twips.
        if (goal > 0)
            twips = goal;
        else if (pic > 0)
            twips = isMetafile() ? pic * 1440.0 / 2540.0 : pic * 15.0;
        else if (imageSide > 0)
            twips = imageSide * 15.0;
        else
            twips = 1440;
        // Crops come off before scaling, leaving at least 15 twips: goal 2880, no crops, scale 50
        // gives 1440 twips; scale 0 counts as 100.
        twips -= double(crop1) + double(crop2);
        twips = std::max(twips, 15.0);
        twips = twips * std::clamp(scale > 0 ? scale : 100, 1, 10000) / 100.0;
        return std::clamp(RtfModel::twipsToLayout(twips), 1.0, MaxLayoutSide);
    };
    return QSizeF(side(goalWidth, picw, cropLeft, cropRight, scaleX, imageSize.width()),
                  side(goalHeight, pich, cropTop, cropBottom, scaleY, imageSize.height()));
}

QImage RtfPicture::placeholder(const QSizeF &size)
{
    // Each side is held to 2..512 pixels whatever size is asked for.
    const int w = std::clamp(int(size.width()), 2, 512);
    const int h = std::clamp(int(size.height()), 2, 512);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, 0);
    return image;
}

QByteArray RtfPicture::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
