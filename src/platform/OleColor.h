#pragma once

#include <QColor>
#include <QtGlobal>

// Colours as the program stores and compares them: signed 32-bit values.
// Top bit set: a system colour whose index is the low byte, resolved through the
// application palette. Otherwise 0x00BBGGRR.
namespace OleColor {

inline constexpr qint32 system(int index)
{
    return qint32(0x80000000u | unsigned(index & 0xff));
}

inline constexpr qint32 WindowBackground = system(5);
inline constexpr qint32 WindowText = system(8);
inline constexpr qint32 CaptionText = system(9);
inline constexpr qint32 AppWorkspace = system(12);
inline constexpr qint32 Highlight = system(13);
inline constexpr qint32 HighlightText = system(14);
inline constexpr qint32 ButtonFace = system(15);
inline constexpr qint32 ButtonText = system(18);
inline constexpr qint32 Black = 0;

inline constexpr bool isSystem(qint32 value)
{
    return value < 0;
}

QColor toColor(qint32 value);
// A direct colour value (never a system one) for the colour.
qint32 fromColor(const QColor &color);
inline constexpr qint32 rgb(int r, int g, int b)
{
    return qint32(r | (g << 8) | (b << 16));
}

} // namespace OleColor
