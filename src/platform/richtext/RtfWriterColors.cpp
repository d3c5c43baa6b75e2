/*
 * Numbers the colours of the colour table: indexOf gives each new RGB value the next number from 1
 * and remembers it, and appendTable writes the values in that order.
 */
#include "platform/richtext/RtfWriterColors.h"

int RtfWriterColors::indexOf(const QColor &color)
{
    // Alpha is forced to full, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb() | 0xff000000u;
    const auto it = m_index.constFind(rgb);
    if (it != m_index.constEnd())
        return it.value();
    m_colors.append(rgb);
    const int index = int(m_colors.size());
    m_index.insert(rgb, index);
    return index;
}

void RtfWriterColors::appendTable(QByteArray &out) const
{
    out.append("{\\colortbl ;");
    for (const QRgb rgb : m_colors) {
        out.append("\\red").append(QByteArray::number(qRed(rgb)));
        out.append("\\green").append(QByteArray::number(qGreen(rgb)));
        out.append("\\blue").append(QByteArray::number(qBlue(rgb))).append(';');
    }
    out.append('}');
}
