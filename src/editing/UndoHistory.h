#pragma once

#include "editing/UndoElement.h"
#include "editing/UndoText.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class RichTextBox;

// The undo history of one rich text box: a snapshot of the plain text after every
// recorded change. Undo and redo compare the lengths of neighbouring snapshots and
// delete or re-insert one run of characters at the newest snapshot's caret; formatting
// is not recorded, except where a change of formats asks for it (recordFormats). Works
// on the box alone, so it is tested without a window.
class UndoHistory
{
public:
    explicit UndoHistory(RichTextBox *box);
    ~UndoHistory();
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    // Recording (trapUndo): on from the end of the window's load; off while undo and
    // redo edit the text.
    bool recording() const { return m_trapUndo; }
    void setRecording(bool on) { m_trapUndo = on; }

    const QList<UndoElement> &undoStack() const { return m_undoStack; }
    const QList<UndoElement> &redoStack() const { return m_redoStack; }
    bool canUndo() const { return m_undoStack.size() > 1; }
    bool canRedo() const { return !m_redoStack.isEmpty(); }

    // The run of characters by which the longer text exceeds the shorter, taken from the
    // longer one ending just before startSearch; empty when the lengths are equal.
    static QString Change(const QString &lParam1, const QString &lParam2, int startSearch);

    // The change handler's recording: a snapshot of the text as it is now, the redo
    // stack emptied. Does nothing while not recording.
    void record();
    // Starts the history again from the text as it is now (a file was loaded into the
    // box): nothing to undo or redo. Recording is left on.
    void restart();
    // The newest snapshot replaced one run by another (a word by a suggestion of the
    // spell checking): undo and redo swap the two runs whole, where other changes put
    // back only the difference of their lengths. `removed` (with its formatting) stood at
    // `pos` and `inserted` stands there now.
    void markReplacement(int pos, const QString &removed, const FormattedRun &formatted,
                         const QString &inserted);
    // `change` changes the character formats between two document positions and nothing
    // else; the change handler records it. Undo and redo then put back the formats as
    // they were before and after it. A change that changed nothing records nothing.
    void recordFormats(int start, int end, const std::function<void()> &change);
    // Take back the newest change / do again the last undone one. Each edits the text
    // with recording off and leaves it off; the caller turns it on again once the
    // commands have been updated.
    void undo();
    void redo();

    // The text as the history sees it (nullptr until the first recorded change).
    const UndoText *undoText() const { return m_undoText.data(); }

private:
    RichTextBox *m_box;
    bool m_trapUndo = false;
    QList<UndoElement> m_undoStack;
    QList<UndoElement> m_redoStack;
    // Owned by the box (it follows the box's document), deleted with the history.
    QPointer<UndoText> m_undoText;
};
