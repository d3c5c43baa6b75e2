#pragma once

#include "platform/richtext/RtfPicture.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

// The bytes of a file the tests read; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An RTF fixture of our own (tests/data/rtf).
inline QByteArray rtfFixture(const QString &name)
{
    return fileBytes(QStringLiteral(PT_TEST_DATA "/rtf/") + name);
}

// A file of the corpus of other programs' RTF.
inline QByteArray corpusFile(const QString &name)
{
    return fileBytes(QStringLiteral(PT_CORPUS "/") + name);
}

// A PNG picture of one colour, as a picture file holds it.
inline QByteArray pngOf(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return RtfPicture::png(image);
}
