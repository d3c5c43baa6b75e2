/*
 * Records the character formats over a stretch of a document, fragment by fragment, along with
 * each touched paragraph's own character format. `restore` writes them back at the same positions
 * as one undoable edit, skipping any that now lie past the document's end.
 */
#include "editing/CharFormats.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

CharFormats CharFormats::copy(const QTextDocument *doc, int start, int end)
{
    CharFormats out;
    out.m_start = start;
    out.m_end = end;
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        out.m_paragraphs.append({b.position(), b.charFormat()});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Each fragment is clipped to [start, end): a fragment at 5 of length 10, with start 8
            // and end 12, gives a run at 8 of length 4.
            const int from = qMax(start, frag.position());
            const int to = qMin(end, frag.position() + frag.length());
            if (from < to)
                out.m_runs.append({from, to - from, frag.charFormat()});
        }
    }
    return out;
}

void CharFormats::restore(QTextDocument *doc) const
{
    // The count includes the final paragraph separator, so the last usable position is one less.
    const int last = doc->characterCount() - 1;
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const Paragraph &p : m_paragraphs) {
        if (p.pos > last)
            break;
        c.setPosition(p.pos);
        // Only where a paragraph still starts: a drifted text has others there.
        if (c.block().position() == p.pos)
            c.setBlockCharFormat(p.format);
    }
    for (const Run &r : m_runs) {
        // Runs are stored in document order, so the first one past the end means all later ones
        // are too.
        if (r.pos + r.length > last)
            break;
        c.setPosition(r.pos);
        c.setPosition(r.pos + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
    c.endEditBlock();
}
