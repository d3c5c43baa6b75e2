#pragma once

#include <utility>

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

    // The paragraphs of the selection, or the caret's paragraph: document positions from
    // the first one's start to the end of the last one's text.
    static std::pair<int, int> selectedParagraphs(const RichTextBox *box);
    // Gives those paragraphs a language (its Windows number, 1029 Czech, 1033 English):
    // every character, the paragraphs themselves and the text typed next at the caret.
    // Whole paragraphs, since each is spell checked in one language. False when they all
    // had it already and nothing changed.
    bool SetLanguage(int number);

private:
    RichTextBox *rtbText;
    Ruler *picRuler;
};
