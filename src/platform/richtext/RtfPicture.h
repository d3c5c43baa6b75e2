#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// A picture read from a \pict group: what the group said about it and its bytes,
// and how it is turned into an image Qt can show.
struct RtfPicture
{
    QString kind; // "pngblip", "jpegblip", "wmetafile8", "emfblip", "dibitmap0", ...
    QByteArray data;
    int picw = 0, pich = 0;            // pixels for bitmaps, 0.01 mm for metafiles
    int goalWidth = 0, goalHeight = 0; // twips
    int scaleX = 100, scaleY = 100;    // percent
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0; // twips
    int bitsPerPixel = 0, widthBytes = 0;                         // \wbitmap rows

    static constexpr qsizetype MaxDataBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxPixels = 64 * 1024 * 1024;
    static constexpr double MaxLayoutSide = 10000;

    bool isMetafile() const;
    // The picture as Qt draws it, or a null image when Qt cannot draw it.
    QImage decode() const;
    // The shown size in layout pixels, from the goal size, crops and scale, else from
    // \picw/\pich, else from the image itself; clamped to sane bounds.
    QSizeF displaySize(const QSize &imageSize) const;
    // A neutral box standing in for a picture Qt cannot draw.
    static QImage placeholder(const QSizeF &size);

    // A BMP file for a device-independent bitmap (a BITMAPINFO followed by its bits).
    static QByteArray bmpFromDib(const QByteArray &dib);
    // The largest bitmap a Windows or enhanced metafile draws, as a DIB, or empty.
    static QByteArray dibFromWmf(const QByteArray &wmf);
    static QByteArray dibFromEmf(const QByteArray &emf);
    // The image as PNG bytes.
    static QByteArray png(const QImage &image);
    // Reads an image with a size check before any pixel is allocated.
    static QImage load(const QByteArray &bytes, const char *format = nullptr);
};
