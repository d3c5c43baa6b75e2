/*
 * Turns the group-scoped RTF character and paragraph properties into Qt formats; character
 * properties at their defaults stay unset, while a paragraph always gets alignment and indents.
 */
#include "platform/richtext/RtfProperties.h"

#include "platform/richtext/RtfModel.h"

QTextCharFormat RtfCharProps::toFormat(const QString &fontName, const QColor &foreground,
                                       const QColor &background, const QString &href) const
{
    QTextCharFormat f;
    if (!fontName.isEmpty())
        RtfModel::setFontName(f, fontName);
    // RTF sizes are half points: 24 gives 12 points; 0 leaves the size to the document.
    if (halfPoints > 0)
        f.setFontPointSize(halfPoints / 2.0);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    if (underline)
        f.setFontUnderline(true);
    if (strike)
        f.setFontStrikeOut(true);
    if (vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (caps == 1)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (caps == 2)
        f.setFontCapitalization(QFont::SmallCaps);
    if (foreground.isValid())
        f.setForeground(foreground);
    if (background.isValid())
        f.setBackground(background);
    if (lang >= 0)
        f.setProperty(RtfModel::Language, lang);
    if (!href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(href);
    }
    return f;
}

QTextBlockFormat RtfParaProps::toFormat() const
{
    QTextBlockFormat b;
    static constexpr Qt::Alignment aligns[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                Qt::AlignJustify};
    // Only the two low bits select the alignment, so any value stays inside the table.
    b.setAlignment(aligns[align & 3]);
    b.setLeftMargin(RtfModel::twipsToLayout(li));
    b.setTextIndent(RtfModel::twipsToLayout(fi));
    b.setRightMargin(RtfModel::twipsToLayout(ri));
    if (sb)
        b.setTopMargin(RtfModel::twipsToLayout(sb));
    if (sa)
        b.setBottomMargin(RtfModel::twipsToLayout(sa));
    // The raw spacing is kept for the writer. With the multiple flag 240 is single spacing, so 360
    // gives 150 % proportional height; otherwise positive is a minimum and negative an exact
    // height in twips.
    if (sl != 0) {
        b.setProperty(RtfModel::LineSpacing, sl);
        b.setProperty(RtfModel::LineSpacingMultiple, slMult);
        if (slMult && sl > 0)
            b.setLineHeight(sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (sl > 0)
            b.setLineHeight(RtfModel::twipsToLayout(sl), QTextBlockFormat::MinimumHeight);
        else
            b.setLineHeight(RtfModel::twipsToLayout(-sl), QTextBlockFormat::FixedHeight);
    }
    if (!tabs.isEmpty()) {
        static constexpr QTextOption::TabType types[4] = {
            QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
            QTextOption::DelimiterTab};
        QList<QTextOption::Tab> list;
        for (const int t : tabs) {
            // Each entry is position * 4 + type: 5761 = 1440 * 4 + 1 is a right tab at 1440 twips;
            // type 3 aligns on '.'.
            QTextOption::Tab tab(RtfModel::twipsToLayout(t >> 2), types[t & 3]);
            if ((t & 3) == 3)
                tab.delimiter = u'.';
            list.append(tab);
        }
        b.setTabPositions(list);
    }
    if (rtl)
        b.setLayoutDirection(Qt::RightToLeft);
    return b;
}
