#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>

// The colour table the writer builds while it writes: number 0 is the automatic colour
// (the table's leading ";"), then every colour in the order the text first uses it.
class RtfWriterColors
{
public:
    // The number of the colour (1 and up), added to the table when new.
    int indexOf(const QColor &color);
    bool isEmpty() const { return m_colors.isEmpty(); }

    // {\colortbl ;\red255\green0\blue0;}
    void appendTable(QByteArray &out) const;

private:
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_index;
};
