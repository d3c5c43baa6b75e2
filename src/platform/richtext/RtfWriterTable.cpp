/*
 * Writes table structure into the body word stream. The constructor decides once whether any table
 * words are needed. For each block, enter finds the outermost table holding it, writes a \trowd
 * row definition when the row changes, and reports whether the block ends its cell. endCell writes
 * \cell, fills the cells covered by row spans, and closes a full row with \row. Column edges,
 * borders and backgrounds come from the Qt table and cell formats, and colours are registered in
 * the shared colour table.
 */
#include "platform/richtext/RtfWriterTable.h"

#include "platform/richtext/RtfModel.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace {

constexpr int DefaultGap = 108;    // twips
constexpr int DefaultWidth = 9000; // twips shared by columns of no fixed width

// The table in the document's root frame that holds a position, or nullptr.
const QTextTable *outerTable(const QTextDocument *document, int position)
{
    const QTextFrame *root = document->rootFrame();
    const QTextFrame *frame = document->frameAt(position);
    while (frame && frame != root && frame->parentFrame() != root)
        frame = frame->parentFrame();
    if (!frame || frame == root)
        return nullptr;
    return qobject_cast<const QTextTable *>(frame);
}

int gapOf(const QTextTableFormat &f)
{
    return f.hasProperty(RtfModel::TableGap) ? f.intProperty(RtfModel::TableGap) : DefaultGap;
}

// Styles without their own word, such as solid or groove, are written as single borders.
const char *borderStyleWord(int style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Double: return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_Dotted: return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed: return "\\brdrdash";
    default: return "\\brdrs";
    }
}

} // namespace

RtfWriterTable::RtfWriterTable(const QTextDocument *document, int from, int to,
                               RtfWriterText::Words &words, RtfWriterColors &colors)
    : m_document(document), m_words(words), m_colors(colors),
      m_hasFrames(!document->rootFrame()->childFrames().isEmpty())
{
    // When the whole range lies in one cell of one table, no table words are written and the text
    // goes out as plain paragraphs.
    if (m_hasFrames && from < to) {
        const QTextTable *table = outerTable(document, from);
        if (table && table == outerTable(document, to - 1) &&
            table->cellAt(from) == table->cellAt(to - 1))
            m_hasFrames = false;
    }
}

// True only for a one-block, one-character document start holding the character 0xFDD0 directly
// before a table.
bool RtfWriterTable::isPlaceholder(const QTextBlock &block)
{
    const QTextDocument *document = block.document();
    return block.position() == 0 && block.length() == 1 &&
           document->characterAt(0) == QChar(0xFDD0) && outerTable(document, 1);
}

RtfWriterTable::Place RtfWriterTable::enter(const QTextBlock &block)
{
    // An empty Place means the block is written outside any table.
    if (!m_hasFrames)
        return {};
    const QTextTable *table = outerTable(m_document, block.position());
    if (!table) {
        // Leaving a table clears m_table, so endCell does nothing until the next table is entered.
        m_table = nullptr;
        return {};
    }
    const QTextTableCell cell = table->cellAt(block.position());
    if (!cell.isValid())
        return {};
    // A new row definition is written when the table or the row changes, and also after \row,
    // because endCell sets m_row to -1.
    if (table != m_table || cell.row() != m_row) {
        m_table = table;
        m_row = cell.row();
        m_nextColumn = 0;
        writeRowDefinition(table, m_row);
    }
    // Only the first block of a cell advances the columns; later paragraphs of the same cell have
    // a column below m_nextColumn.
    if (cell.column() >= m_nextColumn) {
        writeCoveredCells(cell.column());
        m_column = cell.column();
        m_nextColumn = cell.column() + cell.columnSpan();
    }
    Place place;
    place.inTable = true;
    // Example: a cell whose last position is 20 and a block at 15 of length 6 gives 15+6-1 = 20,
    // so this block ends the cell.
    place.endsCell = block.position() + block.length() - 1 == cell.lastPosition();
    return place;
}

void RtfWriterTable::endCell()
{
    if (!m_table)
        return;
    m_words.word("\\cell");
    writeCoveredCells(m_table->columns());
    // \row is written only once every column up to the table's width has been written or covered.
    if (m_nextColumn >= m_table->columns()) {
        m_words.word("\\row");
        m_words.raw("\r\n");
        m_row = -1;
    }
}

// The empty cells of the row that a cell spanning rows from above covers, from the
// next column up to `upTo`, while no cell of the row's own stands there.
void RtfWriterTable::writeCoveredCells(int upTo)
{
    // cellAt for a column covered from above returns the cell that starts in an earlier row; an
    // invalid cell or one starting in this row stops the filling.
    while (m_nextColumn < upTo) {
        const QTextTableCell cell = m_table->cellAt(m_row, m_nextColumn);
        if (!cell.isValid() || cell.row() == m_row)
            return;
        m_words.word("\\pard");
        m_words.word("\\intbl");
        m_words.word("\\cell");
        // Example: a covered cell at column 1 spanning 2 columns moves m_nextColumn to 3.
        m_nextColumn = cell.column() + std::max(1, cell.columnSpan());
    }
}

void RtfWriterTable::writeRowDefinition(const QTextTable *table, int row)
{
    const QTextTableFormat tf = table->format();
    const int gap = gapOf(tf);
    // Without a stored left edge, the row starts at minus the gap, for example \trleft-108 with
    // the default gap.
    const int left = tf.hasProperty(RtfModel::TableLeft) ? tf.intProperty(RtfModel::TableLeft) : -gap;
    m_words.word("\\trowd");
    m_words.word("\\trgaph", gap);
    m_words.word("\\trleft", left);
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_words.word("\\trqc");
    else if (align & Qt::AlignRight)
        m_words.word("\\trqr");

    // Column edges in twips.
    const int columns = table->columns();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    QList<int> edges;
    int edge = left;
    // Edges accumulate from the left. With three columns of no fixed width and left -108, each
    // adds 3000, giving 2892, 5892 and 8892.
    for (int c = 0; c < columns; ++c) {
        const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
        edge += fixed ? RtfModel::layoutToTwips(widths[c].rawValue()) : DefaultWidth / columns;
        edges.append(edge);
    }

    // Each cell's words come before the \cellx of its right edge; a cell spanning columns uses the
    // edge of the last column it covers.
    for (int c = 0; c < columns;) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (!cell.isValid())
            break;
        const int span = std::max(1, cell.columnSpan());
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        // A cell that starts in an earlier row is written as merged into the one above, and a cell
        // starting here that spans rows opens the merge.
        if (cell.row() < row)
            m_words.word("\\clvmrg");
        else if (cell.rowSpan() > 1)
            m_words.word("\\clvmgf");
        if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
            m_words.word("\\clvertalc");
        else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
            m_words.word("\\clvertalb");
        const struct
        {
            const char *word;
            QTextFormat::Property width, brush, style;
        } sides[] = {
            {"\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderBrush,
             QTextFormat::TableCellTopBorderStyle},
            {"\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderBrush,
             QTextFormat::TableCellLeftBorderStyle},
            {"\\clbrdrb", QTextFormat::TableCellBottomBorder,
             QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellBottomBorderStyle},
            {"\\clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderBrush,
             QTextFormat::TableCellRightBorderStyle},
        };
        for (const auto &side : sides) {
            const int style = cf.intProperty(side.style);
            // A side is written only when its style is set and is not none.
            if (!cf.hasProperty(side.style) || style == QTextFrameFormat::BorderStyle_None)
                continue;
            m_words.word(side.word);
            m_words.word(borderStyleWord(style));
            // The border width is clamped to 0..255 twips.
            m_words.word("\\brdrw", std::clamp(RtfModel::layoutToTwips(cf.doubleProperty(side.width)), 0, 255));
            const QBrush brush = cf.brushProperty(side.brush);
            // A border with no brush is black.
            m_words.word("\\brdrcf", m_colors.indexOf(brush.style() == Qt::NoBrush ? QColor(Qt::black)
                                                                                  : brush.color()));
        }
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            m_words.word("\\clcbpat", m_colors.indexOf(cf.background().color()));
        // Example: c = 1 with span 2 in a table of four columns gives c = 3, so \cellx takes
        // edges[2]; std::min keeps an overlong span within the table.
        c = std::min(columns, c + span);
        m_words.word("\\cellx", edges[c - 1]);
    }
    m_words.raw("\r\n");
}
