#pragma once

#include "platform/Twips.h"

#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextFormat>
#include <cmath>

// How a rich text document is held in a QTextDocument, shared by the RTF reader,
// the RTF writer and the rich text box:
// - font name: the first entry of fontFamilies(), exactly as requested (never the
//   resolved family), and the same name as the FontFamily property; size: fontPointSize() in points;
// - colour: the foreground brush; no foreground property means the automatic colour;
//   highlight: the background brush;
// - bold: fontWeight() >= QFont::Bold; italic, underline, strike-out as Qt has them;
//   \super and \sub: verticalAlignment();
// - paragraph: alignment (AlignLeft, AlignRight, AlignHCenter, AlignJustify);
//   indents in layout pixels converted from twips with twipsToLayout():
//   first line at leftMargin + textIndent, other lines at leftMargin, right at
//   rightMargin; \sb and \sa as topMargin and bottomMargin; tabs as tabPositions();
// - bullets: a QTextList with ListDisc, numbers with ListDecimal, list indent 0; a
//   numbered list that counts from another number than 1 keeps it in ListStart, and a
//   list that goes on after other paragraphs is one QTextList (ListNumbers.h);
//   a bullet paragraph keeps its first-line indent in BulletIndent::FirstLineIndent
//   and lays its first line out after its bullet (BulletIndent.h);
// - pictures: a QTextImageFormat whose name is a document image resource; its width
//   and height are the shown size in layout pixels; the properties below keep what
//   the writer needs to write the picture back. A picture Qt cannot draw shows a
//   placeholder resource on screen, but its kind and bytes stay in these properties
//   and are written back as they came.
// - tables: a QTextTable in the root frame, one per run of RTF rows; a column's width is
//   a fixed QTextLength in layout pixels; \trleft and \trgaph are kept in the table format
//   (TableLeft, TableGap) and the gap also shows as the cells' left and right padding;
//   a cell's borders (collapsed) and background are its QTextTableCellFormat's; merged
//   cells are Qt's row and column spans. A nested table is read as text of its cell.
namespace RtfModel {

// int: the Windows language number of a character's text (\lang; 1029 Czech, 1033
// English, ...), which the spell checker chooses its dictionary by.
inline constexpr int Language = QTextFormat::UserProperty + 400;

enum Property {
    PictKind = QTextFormat::UserProperty + 100, // QString: "pngblip", "jpegblip", "wmetafile8", "emfblip", ...
    PictData,           // QByteArray: the picture's bytes as they were read
    PictWidth,          // int: \picw
    PictHeight,         // int: \pich
    PictGoalWidth,      // int: \picwgoal, twips
    PictGoalHeight,     // int: \pichgoal, twips
    LineSpacing,        // int: \sl, twips (block format)
    LineSpacingMultiple,// bool: \slmult1 (block format)
    PictBitsPerPixel,   // int: \wbmbitspixel of a \wbitmap picture, when the reader kept it
    PictWidthBytes,     // int: \wbmwidthbytes of a \wbitmap picture, when the reader kept it
    ListStart,          // int: the number of a numbered list's first item when not 1 (list format)
    TableLeft,          // int: \trleft, twips (table format)
    TableGap,           // int: \trgaph, twips (table format)
};

inline double twipsToLayout(double twips) { return Twips::toPixelsF(twips); }
inline int layoutToTwips(double pixels) { return Twips::fromPixels(pixels); }

inline QString fontName(const QTextCharFormat &f)
{
    const QStringList fam = f.fontFamilies().toStringList();
    return fam.isEmpty() ? QString() : fam.constFirst();
}

// Qt's format collection finds equal formats by a hash in which every name list counts
// the same; the single family name makes formats of different fonts hash apart, so a
// document of thousands of fonts loads in linear time.
inline void setFontName(QTextCharFormat &f, const QString &name)
{
    f.setFontFamilies(QStringList{name});
    f.setProperty(QTextFormat::FontFamily, name);
}

} // namespace RtfModel
