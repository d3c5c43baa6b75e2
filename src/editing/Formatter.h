#pragma once

class RichTextBox;
class Ruler;

// The formatting commands of a document window on its rich text box: toggles,
// alignment, bullets, the font and colour dialogs and case conversion. The format
// toolbar's buttons follow through the host (none: only the text changes).
class Formatter
{
public:
    Formatter(RichTextBox *box, Ruler *ruler) : rtbText(box), picRuler(ruler) {}

    void TBold();
    void TItalic();
    void TUnderline();
    void TextFontColor();
    void TLeft();
    void TCenter();
    void TRight();
    void TBullets();
    void TBarFormatUn();
    void FontDialog();
    void UpperCase();
    void LowerCase();

private:
    RichTextBox *rtbText;
    Ruler *picRuler;
};
