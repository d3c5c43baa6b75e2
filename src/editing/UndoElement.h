#pragma once

#include <QString>

// One undo snapshot, taken right after a change: the caret, the text's length and the
// text. A history keeps one whole text only, that of its newest undoable snapshot (in
// Text); every other snapshot keeps Text empty and holds its text as the difference
// from the snapshot before it: at DiffPos, DiffRemoved of the earlier text became
// DiffInserted. So a keystroke costs the characters it changed, not the document's size.
class UndoElement
{
public:
    int SelStart = 0;
    int TextLen = 0;
    QString Text;
    int DiffPos = 0;
    QString DiffRemoved;
    QString DiffInserted;
};
