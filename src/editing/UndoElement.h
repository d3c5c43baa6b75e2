#pragma once

#include "editing/CharFormats.h"
#include "platform/richtext/FormattedRun.h"

#include <QString>

// One undo snapshot, taken right after a change: the caret and the text's length, and
// the text itself held as its difference from the snapshot before it: at DiffPos, the
// earlier text's DiffRemoved became DiffInserted. The newest snapshot's whole text is
// the document's text with its changes since then taken back (UndoText), so a keystroke
// costs the characters it changed, not the document's size.
class UndoElement
{
public:
    int SelStart = 0;
    int TextLen = 0;
    int DiffPos = 0;
    QString DiffRemoved;
    QString DiffInserted;
    // The runs with their formatting: what the change removed (put back by undo) and
    // what undo took away (put back by redo). Empty where only the text is known.
    FormattedRun Removed;
    FormattedRun Inserted;
    // Undone and redone by swapping DiffRemoved and DiffInserted (UndoHistory::markReplacement).
    bool Replacement = false;
    // A change of formats alone (UndoHistory::recordFormats): the formats it replaced,
    // after an undo those it had given. Undo and redo swap them with the text's.
    CharFormats Formats;
};
