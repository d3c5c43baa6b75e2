#include "editing/UndoHistory.h"

#include "editing/UndoText.h"
#include "platform/richtext/RichTextBox.h"

#include <QTextCursor>
#include <algorithm>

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

// Puts a run back at the caret: with its formatting when the history kept it for
// exactly this text, else as plain text.
void insertRun(RichTextBox *box, const QString &piece, const FormattedRun &run)
{
    if (run.isEmpty() || run.textLength() != piece.size() || run.plainText() != piece) {
        box->SetSelText(piece);
        return;
    }
    QTextCursor c = box->textCursor();
    run.insert(c);
    box->setTextCursor(c);
}

} // namespace

QString UndoHistory::Change(const QString &lParam1, const QString &lParam2, int startSearch)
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

// Puts `put` with its formatting in place of the `taken` characters at `pos`, leaves it
// selected, and returns what was taken with its formatting.
static FormattedRun swapRun(RichTextBox *box, int pos, int taken, const QString &put,
                            const FormattedRun &run)
{
    placeCaret(box, pos);
    box->SetSelLength(taken);
    const QTextCursor c = box->textCursor();
    FormattedRun was = FormattedRun::copy(box->document(), c.selectionStart(), c.selectionEnd());
    box->SetSelText(QString());
    insertRun(box, put, run);
    box->Select(pos, int(put.size()));
    return was;
}

void UndoHistory::markReplacement(int pos, const QString &removed, const FormattedRun &formatted,
                                  const QString &inserted)
{
    if (m_undoStack.size() < 2)
        return;
    UndoElement &newest = m_undoStack.last();
    // The recorded difference is the smallest one ("ž" for "ř" in "dobže"); it is widened
    // to the whole words, which differ by just as much.
    const int end = newest.DiffPos + int(newest.DiffInserted.size());
    if (newest.DiffPos < pos || end > pos + inserted.size() ||
        removed.size() - inserted.size() != newest.DiffRemoved.size() - newest.DiffInserted.size())
        return;
    newest.DiffPos = pos;
    newest.DiffRemoved = removed;
    newest.DiffInserted = inserted;
    newest.Removed = formatted;
    newest.Replacement = true;
}

void UndoHistory::recordFormats(int start, int end, const std::function<void()> &change)
{
    const CharFormats before = CharFormats::copy(m_box->document(), start, end);
    const qsizetype snapshots = m_undoStack.size();
    change();
    // The change handler took a snapshot of the same text.
    if (!m_trapUndo || snapshots == 0 || m_undoStack.size() != snapshots + 1)
        return;
    UndoElement &newest = m_undoStack.last();
    if (newest.DiffRemoved.isEmpty() && newest.DiffInserted.isEmpty())
        newest.Formats = before;
}

// Puts the kept formats back and keeps instead the ones they replace.
static void swapFormats(RichTextBox *box, CharFormats &kept)
{
    CharFormats now = CharFormats::copy(box->document(), kept.start(), kept.end());
    kept.restore(box->document());
    kept = std::move(now);
}

void UndoHistory::undo()
{
    if (m_undoStack.size() > 1 && m_trapUndo && m_undoText) {
        m_trapUndo = false;
        UndoElement newest = m_undoStack.last();
        const UndoElement &previous = m_undoStack[m_undoStack.size() - 2];
        const QString newestText = m_undoText->snapshotText();
        const QString previousText = UndoText::revert(differenceOf(newest), newestText);
        if (!newest.Formats.isEmpty()) {
            swapFormats(m_box, newest.Formats);
        } else if (newest.Replacement) {
            newest.Inserted = swapRun(m_box, newest.DiffPos, int(newest.DiffInserted.size()),
                                      newest.DiffRemoved, newest.Removed);
        } else if (previous.TextLen < newest.TextLen) {
            // The newest change inserted n characters ending at its caret. When the caret
            // stood before the run (an edit made away from the caret), the run is taken
            // where the two snapshots differ.
            const int n = newest.TextLen - previous.TextLen;
            const int start = newest.SelStart - n >= 0 ? newest.SelStart - n : newest.DiffPos;
            m_box->HideSelection(true);
            placeCaret(m_box, start);
            m_box->SetSelLength(n);
            // Redo puts the run back with the formatting it has now.
            const QTextCursor run = m_box->textCursor();
            newest.Inserted =
                FormattedRun::copy(m_box->document(), run.selectionStart(), run.selectionEnd());
            m_box->SetSelText(QString());
            m_box->HideSelection(false);
        } else {
            // It removed characters at its caret (or kept the length): they come back.
            const int d = std::abs(previous.TextLen - newest.TextLen);
            const QString piece = Change(previousText, newestText, d + newest.SelStart + 1);
            placeCaret(m_box, newest.SelStart);
            m_box->SetSelLength(0);
            insertRun(m_box, piece, newest.Removed);
            placeCaret(m_box, newest.SelStart);
            if (keepsSelected(piece))
                m_box->SetSelLength(int(piece.size()));
            else
                placeCaret(m_box, newest.SelStart + int(piece.size()));
        }
        m_box->takeRemoval(); // the history's own edits are not recorded
        m_undoText->setSnapshotText(previousText);
        m_redoStack.append(newest);
        m_undoStack.removeLast();
    }
}

void UndoHistory::redo()
{
    if (!m_redoStack.isEmpty() && m_trapUndo && m_undoText) {
        m_trapUndo = false;
        UndoElement redone = m_redoStack.last();
        const QString redoneText =
            UndoText::apply(differenceOf(redone), m_undoText->snapshotText());
        const int current = m_box->TextLength();
        if (!redone.Formats.isEmpty()) {
            swapFormats(m_box, redone.Formats);
        } else if (redone.Replacement) {
            swapRun(m_box, redone.DiffPos, int(redone.DiffRemoved.size()), redone.DiffInserted,
                    redone.Inserted);
        } else if (redone.TextLen < current) {
            // The change removed n characters starting at its caret.
            placeCaret(m_box, redone.SelStart);
            m_box->SetSelLength(current - redone.TextLen);
            m_box->SetSelText(QString());
        } else {
            // It inserted characters ending at its caret; a caret that stood before them
            // finds them where the snapshots differ, as undo did.
            const int n = redone.TextLen - current;
            const bool beforeRun = redone.SelStart - n < 0;
            const QString piece =
                beforeRun ? redoneText.mid(redone.DiffPos, n)
                          : Change(m_undoText->liveText(), redoneText, redone.SelStart + 1);
            const int start = beforeRun ? redone.DiffPos : redone.SelStart - int(piece.size());
            placeCaret(m_box, start);
            m_box->SetSelLength(0);
            insertRun(m_box, piece, redone.Inserted);
            placeCaret(m_box, start);
            if (keepsSelected(piece))
                m_box->SetSelLength(int(piece.size()));
            else
                placeCaret(m_box, start + int(piece.size()));
        }
        m_box->takeRemoval();
        m_undoText->setSnapshotText(redoneText);
        m_undoStack.append(redone);
        m_redoStack.removeLast();
    }
}

UndoHistory::UndoHistory(RichTextBox *box) : m_box(box)
{}

UndoHistory::~UndoHistory()
{
    delete m_undoText.data();
}

void UndoHistory::restart()
{
    m_undoStack.clear();
    m_redoStack.clear();
    delete m_undoText.data();
    m_trapUndo = true;
    record();
}

void UndoHistory::record()
{
    if (!m_trapUndo)
        return;
    m_redoStack.clear();
    if (!m_undoText)
        m_undoText = new UndoText(m_box, QString());
    const UndoText::Difference difference = m_undoText->takeDifference();
    UndoElement snapshot;
    snapshot.SelStart = m_box->SelStart();
    snapshot.TextLen = m_undoText->liveLength();
    snapshot.DiffPos = difference.pos;
    snapshot.DiffRemoved = difference.removed;
    snapshot.DiffInserted = difference.inserted;
    // The removed run's formatting, when the box saw this very removal coming.
    const std::optional<RichTextBox::Removal> removal = m_box->takeRemoval();
    if (removal && !difference.removed.isEmpty() && removal->pos == difference.pos &&
        removal->run.textLength() == difference.removed.size())
        snapshot.Removed = removal->run;
    m_undoStack.append(snapshot);
}
