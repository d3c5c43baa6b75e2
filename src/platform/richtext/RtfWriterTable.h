#pragma once

#include "platform/richtext/RtfWriterColors.h"
#include "platform/richtext/RtfWriterText.h"

class QTextBlock;
class QTextDocument;
class QTextTable;
class QTextTableCell;

// Writes the tables of a document as RTF rows around the paragraphs of their cells: a
// row definition (\trowd, each cell's borders, shading, merge and \cellx) before a row's
// first paragraph, \intbl in every paragraph of a cell, \cell at a cell's end and \row
// at a row's. A cell spanning columns is one wide cell; one spanning rows is \clvmgf
// over empty \clvmrg cells. A table inside a cell is written as paragraphs of that cell.
class RtfWriterTable
{
public:
    // [from, to): the range written. A range inside one cell is written as the
    // paragraphs it holds, without its table.
    RtfWriterTable(const QTextDocument *document, int from, int to, RtfWriterText::Words &words,
                   RtfWriterColors &colors);

    struct Place
    {
        bool inTable = false;
        bool endsCell = false; // the block is its cell's last
    };
    // Where a block stands; before a row's first block, writes the row's definition.
    Place enter(const QTextBlock &block);
    // Ends the cell of the block entered last (and its row when it is the row's last).
    void endCell();

    // The empty paragraph Qt keeps before a table that starts the document is not
    // written: a reader puts it there again.
    static bool isPlaceholder(const QTextBlock &block);

private:
    void writeRowDefinition(const QTextTable *table, int row);
    void writeCoveredCells(int upTo);

    const QTextDocument *m_document;
    RtfWriterText::Words &m_words;
    RtfWriterColors &m_colors;
    bool m_hasFrames;
    const QTextTable *m_table = nullptr;
    int m_row = -1;
    int m_column = 0;     // the cell entered last
    int m_nextColumn = 0; // the grid column after the last cell written in the row
};
