/*
 * Keeps a copy of the box's plain text in step with the document's contentsChange notifications,
 * and folds every change since the newest snapshot into one pending Difference. contentsChange
 * reads the new characters from the document, works out how many were replaced from the lengths,
 * widens m_pending to cover both the old and the new change, and then edits the gap buffer.
 * takeDifference hands the trimmed pending difference to the history and empties it. snapshotText
 * reverts the pending difference from the live text, and setSnapshotText recomputes it against a
 * given text, so the pending difference must always match the live text exactly.
 */
#include "editing/UndoText.h"

#include "platform/richtext/RichTextBox.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

namespace {

// Block length in QChars for memcmp: only whole blocks that match are skipped, and the rest is
// compared one character at a time.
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

// The document's characters as the box's Text() has them: a paragraph break is CR LF,
// a line break "\v".
QString toPlainText(const QString &raw)
{
    QString out;
    // A paragraph separator grows to two characters, so the result can be longer than raw; the
    // reserve is only a starting size.
    out.reserve(raw.size() + 8);
    for (const QChar ch : raw) {
        if (ch == QChar::ParagraphSeparator)
            out += QLatin1String("\r\n");
        else if (ch == QChar::LineSeparator)
            out += QLatin1Char('\v');
        else
            out += ch;
    }
    return out;
}

} // namespace

QString UndoText::GapText::mid(qsizetype pos, qsizetype n) const
{
    // Requests out of range are clamped, not rejected: pos to [0, size()], and n to what remains
    // after pos.
    pos = std::clamp<qsizetype>(pos, 0, size());
    n = std::clamp<qsizetype>(n, 0, size() - pos);
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    const QChar *b = m_buffer.constData();
    // before is how many of the wanted characters lie ahead of the gap; the rest are read past it.
    // Example: with the gap at 5 and 10 long, mid(3, 4) copies buffer positions 3–4, then 15–16.
    const qsizetype before = std::clamp<qsizetype>(m_gapStart - pos, 0, n);
    std::memcpy(o, b + pos, before * sizeof(QChar));
    std::memcpy(o + before, b + pos + before + m_gapLength, (n - before) * sizeof(QChar));
    return out;
}

void UndoText::GapText::moveGap(qsizetype pos)
{
    QChar *b = m_buffer.data();
    // Moving left shifts the characters between pos and the gap to the gap's far end; moving right
    // shifts those after the gap to its front. Only the characters between the old and new place
    // move, and pos must lie within [0, size()].
    if (pos < m_gapStart)
        std::memmove(b + pos + m_gapLength, b + pos, (m_gapStart - pos) * sizeof(QChar));
    else if (pos > m_gapStart)
        std::memmove(b + m_gapStart, b + m_gapStart + m_gapLength,
                     (pos - m_gapStart) * sizeof(QChar));
    m_gapStart = pos;
}

void UndoText::GapText::replace(qsizetype pos, qsizetype removed, const QString &inserted)
{
    m_textValid = false;
    moveGap(pos);
    // With the gap at pos, the removed characters just after it become part of the gap;
    // contentsChange checks that pos + removed does not pass size().
    m_gapLength += removed;
    const qsizetype n = inserted.size();
    if (m_gapLength < n) {
        // A new buffer with room for this insertion and a good many more.
        const qsizetype length = size();
        // The new gap holds n plus at least 4096 characters, or a sixteenth of the text when that
        // is more, so repeated typing rarely reallocates. Example: a 100000-character text and a
        // 1-character insertion give a gap of 1 + 6250.
        const qsizetype gap = n + std::max<qsizetype>(4096, length / 16);
        QString grown(length + gap, Qt::Uninitialized);
        const QChar *b = m_buffer.constData();
        QChar *g = grown.data();
        std::memcpy(g, b, m_gapStart * sizeof(QChar));
        // after counts the characters beyond the old gap; they go to the end of the new buffer,
        // which leaves m_gapStart where it was.
        const qsizetype after = m_buffer.size() - m_gapStart - m_gapLength;
        std::memcpy(g + m_gapStart + gap, b + m_gapStart + m_gapLength, after * sizeof(QChar));
        m_buffer = grown;
        m_gapLength = gap;
    }
    std::memcpy(m_buffer.data() + m_gapStart, inserted.constData(), n * sizeof(QChar));
    m_gapStart += n;
    m_gapLength -= n;
}

void UndoText::GapText::assign(const QString &text)
{
    // The gap starts empty at the end, and the whole text is cached so that text() needs no
    // rebuild.
    m_buffer = text;
    m_gapStart = text.size();
    m_gapLength = 0;
    m_text = text;
    m_textValid = true;
}

const QString &UndoText::GapText::text() const
{
    // The cache is rebuilt only when replace has invalidated it, so several changes between two
    // reads cost one copy.
    if (!m_textValid) {
        m_text = mid(0, size());
        m_textValid = true;
    }
    return m_text;
}

UndoText::UndoText(RichTextBox *box, const QString &snapshotText) : QObject(box), m_box(box)
{
    m_live.assign(box->Text());
    // Computes the pending difference from snapshotText to the box's text; an empty snapshotText
    // makes the whole text count as inserted at 0.
    setSnapshotText(snapshotText);
    connect(box->document(), &QTextDocument::contentsChange, this, &UndoText::contentsChange);
}

const QString &UndoText::liveText() const
{
    return m_live.text();
}

QString UndoText::snapshotText() const
{
    // With nothing pending, the snapshot's text is the live text itself.
    return m_hasPending ? revert(m_pending, m_live.text()) : m_live.text();
}

UndoText::Difference UndoText::takeDifference()
{
    // No change since the last snapshot gives an empty difference at the text's end.
    if (!m_hasPending)
        return Difference{int(m_live.size()), QString(), QString()};
    m_hasPending = false;
    // A change of formatting only reports its characters as removed and inserted again.
    const QString &from = m_pending.removed;
    const QString &to = m_pending.inserted;
    const qsizetype prefix = commonPrefix(from, to);
    // The suffix is limited to what the prefix left, so the two never overlap. A change of
    // formatting alone that reports "abc" as replaced by "abc" gives prefix 3, limit 0, and an
    // empty difference at pending.pos + 3.
    const qsizetype suffix = commonSuffix(from, to, std::min(from.size(), to.size()) - prefix);
    Difference d;
    d.pos = m_pending.pos + int(prefix);
    d.removed = from.mid(prefix, from.size() - prefix - suffix);
    d.inserted = to.mid(prefix, to.size() - prefix - suffix);
    m_pending = Difference();
    return d;
}

void UndoText::setSnapshotText(const QString &text)
{
    m_pending = between(text, m_live.text());
    m_hasPending = true;
}

QString UndoText::apply(const Difference &difference, QString earlier)
{
    // The text is taken by value, so the edited copy is returned and the caller's string is left
    // as it was.
    return earlier.replace(difference.pos, difference.removed.size(), difference.inserted);
}

QString UndoText::revert(const Difference &difference, QString later)
{
    return later.replace(difference.pos, difference.inserted.size(), difference.removed);
}

UndoText::Difference UndoText::between(const QString &earlier, const QString &later)
{
    const qsizetype prefix = commonPrefix(earlier, later);
    // Example: "cat" to "cart" gives prefix 2, limit 1 and suffix 1, so pos 2, removed "" and
    // inserted "r".
    const qsizetype suffix =
        commonSuffix(earlier, later, std::min(earlier.size(), later.size()) - prefix);
    Difference d;
    d.pos = int(prefix);
    d.removed = earlier.mid(prefix, earlier.size() - prefix - suffix);
    d.inserted = later.mid(prefix, later.size() - prefix - suffix);
    return d;
}

void UndoText::contentsChange(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved)
    // Everything before `from` is as it was, and so is everything after the added
    // characters: the change's place and its new characters come from the document,
    // the number of characters it replaced from the lengths.
    QTextDocument *doc = m_box->document();
    const int last = doc->characterCount() - 1; // the closing paragraph mark is no text
    // start is `from` mapped by fromDocPos into the positions of Text(), which m_live shares.
    const int start = m_box->fromDocPos(from);
    QString inserted;
    // end is clamped to last so that the closing paragraph mark is never read; a change that added
    // nothing leaves inserted empty.
    if (const int end = std::min(from + charsAdded, last); end > from) {
        QTextCursor c(doc);
        c.setPosition(from);
        c.setPosition(end, QTextCursor::KeepAnchor);
        inserted = toPlainText(c.selectedText());
        // Table cell ends read as a tab or a paragraph end by where they stand.
        if (inserted.contains(QChar(0xFDD0)) || inserted.contains(QChar(0xFDD1)))
            inserted = m_box->Text().mid(start, m_box->fromDocPos(end) - start);
    }
    // The replaced count comes from the lengths, and charsRemoved is left unused: the old live
    // length, minus the new length, plus the inserted count. Example: length 10, with 3 characters
    // replaced by 1, becomes 8, giving 10 − 8 + 1 = 3.
    const qsizetype removed = m_live.size() - m_box->TextLength() + inserted.size();
    // A notification that does not fit the live copy rebuilds the copy from the box rather than
    // applying an edit that does not match.
    if (from < 0 || from > last || removed < 0 || start + removed > m_live.size()) {
        resync();
        return;
    }

    if (!m_hasPending) {
        m_pending = Difference{start, m_live.mid(start, removed), inserted};
        m_hasPending = true;
    } else {
        // One region, in the text before this change, that covers both differences.
        const qsizetype pendingEnd = m_pending.pos + m_pending.inserted.size();
        // lo and hi bound the union, in the live text before this change, of the pending region
        // and the replaced characters. Example: pending {5, "", "ab"} and "c" typed at 7 give lo
        // 5, hi 7 and the new pending {5, "", "abc"}.
        const qsizetype lo = std::min<qsizetype>(m_pending.pos, start);
        const qsizetype hi = std::max<qsizetype>(pendingEnd, start + removed);
        // Outside the pending region the live text still equals the snapshot's, so the snapshot's
        // piece is pending.removed with live text around it, and the live piece is the new
        // characters with live text around them.
        QString snapshotPiece = m_live.mid(lo, m_pending.pos - lo) + m_pending.removed;
        if (hi > pendingEnd)
            snapshotPiece += m_live.mid(pendingEnd, hi - pendingEnd);
        QString livePiece = m_live.mid(lo, start - lo) + inserted;
        if (hi > start + removed)
            livePiece += m_live.mid(start + removed, hi - (start + removed));
        m_pending = Difference{int(lo), snapshotPiece, livePiece};
    }
    // Applied last, because the pieces above read the live text as it stood before this change.
    m_live.replace(start, removed, inserted);
}

void UndoText::resync()
{
    // The snapshot's text is taken before the live copy is replaced, since it is computed from
    // that copy.
    const QString snapshot = snapshotText();
    m_live.assign(m_box->Text());
    setSnapshotText(snapshot);
}
