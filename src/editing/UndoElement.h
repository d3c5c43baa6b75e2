#pragma once

#include <QString>

// One undo snapshot, taken right after a change: the caret, the text's length and
// the whole text. Neighbouring snapshots share their text's storage.
class UndoElement
{
public:
    int SelStart = 0;
    int TextLen = 0;
    QString Text;
};
