/*
 * Copies a span of a document as a list of pieces and replays them at a cursor. walk visits each
 * fragment part inside [start, end), and, for each paragraph separator inside that span followed
 * by another paragraph, the paragraph after it. copy stores text runs with their formats and each
 * break as an empty-text piece holding the next paragraph's formats. insert replays them over the
 * cursor's selection; plainText joins them with CR LF.
 */
#include "platform/richtext/FormattedRun.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

void FormattedRun::walk(const QTextDocument *doc, int start, int end, const RunVisitor &run,
                        const BreakVisitor &paragraphBreak)
{
    // The first and last fragments may be clipped by the span; the last block's separator has no
    // next block, so it gives no break.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int from = qMax(start, frag.position());
            const int to = qMin(end, frag.position() + frag.length());
            if (from < to)
                run(from, frag.text().mid(from - frag.position(), to - from), frag.charFormat());
        }
        // A block's length includes its separator, so the separator is the block's last position.
        const int separator = b.position() + b.length() - 1;
        const QTextBlock next = b.next();
        if (paragraphBreak && separator >= start && separator < end && next.isValid())
            paragraphBreak(next);
    }
}

FormattedRun FormattedRun::copy(const QTextDocument *doc, int start, int end)
{
    FormattedRun run;
    walk(
        doc, start, end,
        [&run](int, const QString &text, const QTextCharFormat &format) {
            run.m_pieces.append({text, format, {}, {}, false});
            run.m_textLength += int(text.size());
        },
        [&run](const QTextBlock &next) {
            Piece paragraph;
            paragraph.format = next.charFormat();
            paragraph.blockFormat = next.blockFormat();
            if (const QTextList *list = next.textList()) {
                paragraph.listFormat = list->format();
                paragraph.inList = true;
            }
            run.m_pieces.append(paragraph);
            // A break counts as two characters, the length of the CR LF plainText writes for it.
            run.m_textLength += 2;
        });
    return run;
}

void FormattedRun::insert(QTextCursor &cursor) const
{
    cursor.removeSelectedText();
    for (const Piece &p : m_pieces) {
        if (p.text.isEmpty()) {
            // The list the paragraph belonged to may be gone: it joins a list of its own.
            QTextBlockFormat block = p.blockFormat;
            block.clearProperty(QTextFormat::ObjectIndex);
            cursor.insertBlock(block, p.format);
            // Each listed paragraph creates a new list of its own, so copied items do not join one
            // another's list.
            if (p.inList)
                cursor.createList(p.listFormat);
        } else if (p.format.isImageFormat()) {
            // Each image occupies one object character, so a run of n characters becomes n images
            // with the same format.
            for (qsizetype i = 0; i < p.text.size(); ++i)
                cursor.insertImage(p.format.toImageFormat());
        } else {
            cursor.insertText(p.text, p.format);
        }
    }
}

QString FormattedRun::plainText() const
{
    QString text;
    text.reserve(m_textLength);
    for (const Piece &p : m_pieces)
        text += p.text.isEmpty() ? QStringLiteral("\r\n") : p.text;
    // Line breaks become vertical tabs one for one, so the reserved length still holds.
    text.replace(QChar(0x2028), u'\v');
    return text;
}
