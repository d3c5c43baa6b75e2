#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// Character properties as RTF control words set them, scoped by groups; turned into a
// QTextCharFormat only when text in them arrives.
struct RtfCharProps
{
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    quint8 vertical = 0;  // 0 normal, 1 superscript, 2 subscript
    quint8 caps = 0;      // 0 normal, 1 all capitals, 2 small capitals
    int font = -1;        // -1: the document's default font
    int halfPoints = 0;   // 0: the document's default size
    int fg = -1, bg = -1; // colour table indexes, -1 automatic / none
    int link = -1;        // index of the hyperlink target the text belongs to
    int lang = -1;        // \lang: the Windows language number, -1 none given
    bool operator==(const RtfCharProps &) const = default;

    // An empty font name, an invalid colour or an empty target leave that property unset.
    QTextCharFormat toFormat(const QString &fontName, const QColor &foreground,
                             const QColor &background, const QString &href) const;
};

// Paragraph properties (twips) as RTF control words set them.
struct RtfParaProps
{
    quint8 align = 0; // 0 left, 1 right, 2 centre, 3 justified
    bool inTable = false, rtl = false, slMult = false;
    int fi = 0, li = 0, ri = 0, sb = 0, sa = 0, sl = 0;
    int tabType = 0;
    QList<int> tabs;                           // position * 4 + type
    int pnStyle = 0, pnLevel = 0, pnStart = 1; // \pn numbering
    int ls = 0, ilvl = 0;                      // \ls numbering
    bool operator==(const RtfParaProps &) const = default;

    QTextBlockFormat toFormat() const;
};
