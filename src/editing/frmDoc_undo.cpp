#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "editing/UndoText.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <algorithm>

// The undo history: a snapshot of the plain text after every recorded change. Undo and
// redo compare the lengths of neighbouring snapshots and delete or re-insert one run of
// characters at the newest snapshot's caret; formatting is not recorded.

namespace {

UndoText::Difference differenceOf(const UndoElement &snapshot)
{
    return UndoText::Difference{snapshot.DiffPos, snapshot.DiffRemoved, snapshot.DiffInserted};
}

bool keepsSelected(const QString &piece)
{
    return piece.size() > 1 && piece != QLatin1String("\r\n");
}

// The text may have drifted from the snapshots (undo restores net lengths only): a
// caret from a snapshot is kept inside the text.
void placeCaret(RichTextBox *box, int pos)
{
    box->SetSelStart(std::clamp(pos, 0, box->TextLength()));
}

} // namespace

QString frmDoc::Change(const QString &lParam1, const QString &lParam2, int startSearch) const
{
    const QString *shorter = &lParam1;
    const QString *longer = &lParam2;
    if (longer->size() < shorter->size())
        std::swap(shorter, longer);
    const qsizetype n = longer->size() - shorter->size();
    if (n == 0)
        return QString();
    // A run that would begin before the text is taken from the text's start.
    const qsizetype from = std::max<qsizetype>(0, qsizetype(startSearch) - n - 1);
    return longer->mid(from, n);
}

void frmDoc::Undo()
{
    if (UndoStack.size() > 1 && trapUndo && undoText) {
        trapUndo = false;
        const UndoElement newest = UndoStack.last();
        const UndoElement &previous = UndoStack[UndoStack.size() - 2];
        const QString newestText = undoText->snapshotText();
        const QString previousText = UndoText::revert(differenceOf(newest), newestText);
        if (previous.TextLen < newest.TextLen) {
            // The newest change inserted n characters ending at its caret. When the caret
            // stood before the run (an edit made away from the caret), the run is taken
            // where the two snapshots differ.
            const int n = newest.TextLen - previous.TextLen;
            const int start = newest.SelStart - n >= 0 ? newest.SelStart - n : newest.DiffPos;
            rtbText->HideSelection(true);
            placeCaret(rtbText, start);
            rtbText->SetSelLength(n);
            rtbText->SetSelText(QString());
            rtbText->HideSelection(false);
        } else {
            // It removed characters at its caret (or kept the length): they come back.
            const int d = std::abs(previous.TextLen - newest.TextLen);
            const QString piece = Change(previousText, newestText, d + newest.SelStart + 1);
            placeCaret(rtbText, newest.SelStart);
            rtbText->SetSelLength(0);
            rtbText->SetSelText(piece);
            placeCaret(rtbText, newest.SelStart);
            if (keepsSelected(piece))
                rtbText->SetSelLength(int(piece.size()));
            else
                placeCaret(rtbText, newest.SelStart + int(piece.size()));
        }
        undoText->setSnapshotText(previousText);
        RedoStack.append(newest);
        UndoStack.removeLast();
    }
    UpdateUndoRedoCommands();
    trapUndo = true;
    rtbText->setFocus();
}

void frmDoc::Redo()
{
    if (!RedoStack.isEmpty() && trapUndo && undoText) {
        trapUndo = false;
        UndoElement redone = RedoStack.last();
        const QString redoneText = UndoText::apply(differenceOf(redone), undoText->snapshotText());
        const int current = rtbText->TextLength();
        if (redone.TextLen < current) {
            // The change removed n characters starting at its caret.
            placeCaret(rtbText, redone.SelStart);
            rtbText->SetSelLength(current - redone.TextLen);
            rtbText->SetSelText(QString());
        } else {
            // It inserted characters ending at its caret; a caret that stood before them
            // finds them where the snapshots differ, as undo did.
            const int n = redone.TextLen - current;
            const bool beforeRun = redone.SelStart - n < 0;
            const QString piece =
                beforeRun ? redoneText.mid(redone.DiffPos, n)
                          : Change(undoText->liveText(), redoneText, redone.SelStart + 1);
            const int start = beforeRun ? redone.DiffPos : redone.SelStart - int(piece.size());
            placeCaret(rtbText, start);
            rtbText->SetSelLength(0);
            rtbText->SetSelText(piece);
            placeCaret(rtbText, start);
            if (keepsSelected(piece))
                rtbText->SetSelLength(int(piece.size()));
            else
                placeCaret(rtbText, start + int(piece.size()));
        }
        undoText->setSnapshotText(redoneText);
        UndoStack.append(redone);
        RedoStack.removeLast();
    }
    UpdateUndoRedoCommands();
    trapUndo = true;
    rtbText->setFocus();
}

void frmDoc::UpdateUndoRedoCommands()
{
    QAction *undo = menuItem(QStringLiteral("mEundo"));
    QAction *redo = menuItem(QStringLiteral("mEredo"));
    if (undo)
        undo->setEnabled(UndoStack.size() > 1);
    if (redo)
        redo->setEnabled(!RedoStack.isEmpty());
    if (frmMDI *f = frmMDI::instance()) {
        f->followMenuItem(QStringLiteral("undo"), undo);
        f->followMenuItem(QStringLiteral("redo"), redo);
    }
    rtbText_SelChange();
}

void frmDoc::rtbText_Change()
{
    // Every change marks the document, also the edits of undo and redo themselves.
    setMarker(QStringLiteral("*"));
    if (FileCommands::activeDocument() == this || FileCommands::documents().size() <= 1)
        if (frmMDI *f = frmMDI::instance())
            f->sbBar()->setPanelEnabled(4, true);
    if (!trapUndo)
        return;

    RedoStack.clear();
    if (!undoText)
        undoText = new UndoText(rtbText, QString());
    const UndoText::Difference difference = undoText->takeDifference();
    UndoElement snapshot;
    snapshot.SelStart = rtbText->SelStart();
    snapshot.TextLen = int(undoText->liveText().size());
    snapshot.DiffPos = difference.pos;
    snapshot.DiffRemoved = difference.removed;
    snapshot.DiffInserted = difference.inserted;
    UndoStack.append(snapshot);
    UpdateUndoRedoCommands();
}
