#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <algorithm>
#include <cstring>

// The undo history: a snapshot of the plain text after every recorded change. Undo and
// redo compare the lengths of neighbouring snapshots and delete or re-insert one run of
// characters at the newest snapshot's caret; formatting is not recorded.

namespace {

constexpr qsizetype CompareBlock = 512;

// Length of the start two texts share; long equal stretches are compared block-wise.
qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i + CompareBlock <= n &&
           std::memcmp(a.data() + i, b.data() + i, CompareBlock * sizeof(QChar)) == 0)
        i += CompareBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Length of the end two texts share, at most limit characters.
qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    const QChar *endA = a.data() + a.size();
    const QChar *endB = b.data() + b.size();
    qsizetype i = 0;
    while (i + CompareBlock <= limit &&
           std::memcmp(endA - i - CompareBlock, endB - i - CompareBlock,
                       CompareBlock * sizeof(QChar)) == 0)
        i += CompareBlock;
    while (i < limit && endA[-i - 1] == endB[-i - 1])
        ++i;
    return i;
}

// Keeps the snapshot's text as its difference from the text before it.
void setDifference(UndoElement &snapshot, const QString &before, const QString &after)
{
    const qsizetype prefix = commonPrefix(before, after);
    const qsizetype suffix =
        commonSuffix(before, after, std::min(before.size(), after.size()) - prefix);
    snapshot.DiffPos = int(prefix);
    snapshot.DiffRemoved = before.mid(prefix, before.size() - prefix - suffix);
    snapshot.DiffInserted = after.mid(prefix, after.size() - prefix - suffix);
}

// The text of the snapshot before `snapshot`, from the snapshot's own text.
QString textBefore(const UndoElement &snapshot, QString text)
{
    return text.replace(snapshot.DiffPos, snapshot.DiffInserted.size(), snapshot.DiffRemoved);
}

// The text of `snapshot`, from the text of the snapshot before it.
QString textAfter(const UndoElement &snapshot, QString text)
{
    return text.replace(snapshot.DiffPos, snapshot.DiffRemoved.size(), snapshot.DiffInserted);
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
    if (UndoStack.size() > 1 && trapUndo) {
        trapUndo = false;
        const UndoElement newest = UndoStack.last();
        UndoElement &previous = UndoStack[UndoStack.size() - 2];
        QString previousText = textBefore(newest, newest.Text);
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
            const QString piece = Change(previousText, newest.Text, d + newest.SelStart + 1);
            placeCaret(rtbText, newest.SelStart);
            rtbText->SetSelLength(0);
            rtbText->SetSelText(piece);
            placeCaret(rtbText, newest.SelStart);
            if (keepsSelected(piece))
                rtbText->SetSelLength(int(piece.size()));
            else
                placeCaret(rtbText, newest.SelStart + int(piece.size()));
        }
        previous.Text = std::move(previousText);
        UndoElement undone = newest;
        undone.Text = QString();
        RedoStack.append(undone);
        UndoStack.removeLast();
    }
    UpdateUndoRedoCommands();
    trapUndo = true;
    rtbText->setFocus();
}

void frmDoc::Redo()
{
    if (!RedoStack.isEmpty() && trapUndo) {
        trapUndo = false;
        UndoElement redone = RedoStack.last();
        const QString base = UndoStack.isEmpty() ? QString() : UndoStack.last().Text;
        QString redoneText = textAfter(redone, base);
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
            const QString piece = beforeRun
                                      ? redoneText.mid(redone.DiffPos, n)
                                      : Change(rtbText->Text(), redoneText, redone.SelStart + 1);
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
        if (!UndoStack.isEmpty())
            UndoStack.last().Text = QString();
        redone.Text = std::move(redoneText);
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
        if (QAction *b = f->mainButton(QStringLiteral("undo")); b && undo)
            b->setEnabled(undo->isEnabled());
        if (QAction *b = f->mainButton(QStringLiteral("redo")); b && redo)
            b->setEnabled(redo->isEnabled());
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
    UndoElement snapshot;
    snapshot.SelStart = rtbText->SelStart();
    snapshot.Text = rtbText->Text();
    snapshot.TextLen = int(snapshot.Text.size());
    if (!UndoStack.isEmpty()) {
        UndoElement &newest = UndoStack.last();
        setDifference(snapshot, newest.Text, snapshot.Text);
        newest.Text = QString();
    }
    UndoStack.append(snapshot);
    UpdateUndoRedoCommands();
}
