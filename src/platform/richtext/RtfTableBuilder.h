#pragma once

#include "platform/richtext/RtfControlWords.h"
#include "platform/richtext/RtfDocumentBuilder.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>

// Reads the rows of RTF tables into QTextTables. The row definition (\trowd, the cell
// properties and \cellx) is gathered from the control words; the cells' content is what
// the document builder is handed while the builder captures into this table, kept as
// the calls it was handed. A table is built when a paragraph outside it starts, when it
// grows to its bounds (the rest goes on in a new table) and at the end of the document:
// the table is inserted once with all its rows, its cells merged and formatted, and the
// kept calls played back into each cell, so a table of n cells costs n and never n * n.
class RtfTableBuilder : public RtfDocumentBuilder::Capture
{
public:
    static constexpr int MaxColumns = 64;
    static constexpr int MaxCells = 10000; // per QTextTable
    static constexpr int MaxRows = 1000;
    static constexpr int MaxMerges = 256;  // merges cost the table's size each

    struct Border
    {
        int width = 0; // twips
        int color = -1;
        int style = 0; // QTextFrameFormat::BorderStyle; 0: no border
        bool operator==(const Border &) const = default;
    };
    struct CellDef
    {
        int right = 0; // \cellx, twips
        Border borders[4]; // top, left, bottom, right
        int background = -1, pattern = -1, shading = 0;
        bool mergeFirst = false, merge = false, vMergeFirst = false, vMerge = false;
        int vAlign = 0; // 0 top, 1 centre, 2 bottom
    };
    struct RowDef
    {
        QList<CellDef> cells;
        int gap = 0, left = 0;
        int align = 0; // 0 left, 1 centre, 2 right
    };

    // A control word of a row definition; `colors` is the document's colour table.
    void word(RtfControl control, int param, bool hasParam, char16_t value);
    void setColors(const QList<QColor> *colors) { m_colors = colors; }

    // Whether a paragraph with these properties belongs to a table row: it is marked
    // \intbl, or a row was defined and has not ended.
    bool paragraphInRow(bool inTable) const { return inTable || m_rowDefined; }
    bool capturing() const { return m_builder != nullptr; }
    void startCapture(RtfDocumentBuilder &builder);
    void endCell();
    // Ends the row; the table is built when it reached its bounds.
    void endRow();
    // Ends what is open (a cell or row without its end word) and builds the table.
    void finish();

    // Capture
    void openParagraph(const QTextBlockFormat &format, const QTextCharFormat &charFormat,
                       const RtfListKey &list) override;
    void updateParagraph(const QTextBlockFormat &format) override;
    void closeParagraph(bool explicitBreak) override;
    void appendText(QStringView text, const QTextCharFormat &format, quint64 serial) override;
    void appendImage(const QTextImageFormat &format) override;

private:
    enum class Kind : quint8 { Open, Update, Close, Text, Image };
    struct Event
    {
        Kind kind = Kind::Text;
        bool flag = false;
        quint64 serial = 0;
        QTextBlockFormat block;
        QTextCharFormat format;
        RtfListKey list;
        QString text;
    };
    struct Cell
    {
        QList<Event> events;
        bool hasContent() const;
    };
    struct Row
    {
        RowDef def;
        QList<Cell> cells;
    };

    void build();
    QColor color(int index) const;

    const QList<QColor> *m_colors = nullptr;
    RtfDocumentBuilder *m_builder = nullptr;
    // the definition being read and the one the next rows take
    RowDef m_readingDef;
    CellDef m_cellDef;
    int m_borderSide = -1; // the cell side \brdr words describe, -1 none
    bool m_rowDefined = false;
    // content
    QList<Row> m_rows;
    QList<Cell> m_cells; // of the row being read
    Cell m_cell;
    int m_widestRow = 0;
};
