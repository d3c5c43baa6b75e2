/*
 * Collects the rows of an RTF table while the document builder is redirected to it, then inserts
 * them as one QTextTable. Row and cell definition words accumulate through word(); paragraph, text
 * and picture calls are recorded as events per cell, and endCell and endRow close cells and rows.
 * build() ends the capture, works out the column grid, joins horizontally and vertically merged
 * cells, inserts and formats the table, then replays each cell's events into the builder at that
 * cell.
 */
#include "platform/richtext/RtfTableBuilder.h"

#include "platform/richtext/RtfModel.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <vector>

namespace {

using Cw = RtfControl;

// Cell edges, \trleft and \trgaph are clamped to this many twips, 31680 / 1440 = 22 inches.
constexpr int MaxTwips = 31680;

// Where a cell of a row stands in the table's grid.
struct Placed
{
    int column = 0;
    int span = 1;
    int rows = 1;     // rows it spans down
    int content = -1; // the row's cell whose content it shows, -1 none
    int def = -1;     // its definition in the row's definition, -1 none
    // covered: joined into another cell, so it gets no table cell or format of its own and its
    // content plays in that cell.
    bool covered = false;
    QList<int> more; // cells merged into it whose content it shows too
};

} // namespace

void RtfTableBuilder::word(RtfControl control, int param, bool hasParam, char16_t value)
{
    RowDef &row = m_readingDef;
    CellDef &cell = m_cellDef;
    switch (control) {
    // \trowd starts a new row definition and drops any border side being set.
    case Cw::Trowd:
        row = RowDef{};
        cell = CellDef{};
        m_borderSide = -1;
        m_rowDefined = true;
        break;
    case Cw::Cellx:
        // A definition past MaxColumns is dropped, but the pending properties are reset either way
        // so they do not leak into the next cell.
        if (row.cells.size() < MaxColumns) {
            cell.right = std::clamp(hasParam ? param : 0, -MaxTwips, MaxTwips);
            row.cells.append(cell);
        }
        cell = CellDef{};
        m_borderSide = -1;
        break;
    case Cw::Trgaph: row.gap = std::clamp(param, 0, MaxTwips); break;
    case Cw::Trleft: row.left = std::clamp(param, -MaxTwips, MaxTwips); break;
    case Cw::Trql: row.align = 0; break;
    case Cw::Trqc: row.align = 1; break;
    case Cw::Trqr: row.align = 2; break;
    case Cw::Clbrdr:
        // \clbrdr selects a side by index (0 top, 1 left, 2 bottom, 3 right as build reads them)
        // and resets it to solid; following border words apply to it until \cellx or another
        // border word.
        m_borderSide = value;
        cell.borders[value] = Border{0, -1, int(QTextFrameFormat::BorderStyle_Solid)};
        break;
    // A border word for something other than a cell side ends the selection, so its width and
    // colour are not applied to the cell.
    case Cw::BrdrOther: m_borderSide = -1; break;
    case Cw::Brdrstyle:
        if (m_borderSide >= 0)
            cell.borders[m_borderSide].style = value;
        break;
    case Cw::Brdrw:
        if (m_borderSide >= 0)
            cell.borders[m_borderSide].width = std::clamp(param, 0, 255);
        break;
    case Cw::Brdrcf:
        if (m_borderSide >= 0)
            cell.borders[m_borderSide].color = std::max(param, -1);
        break;
    case Cw::Clcbpat: cell.background = std::max(param, -1); break;
    case Cw::Clcfpat: cell.pattern = std::max(param, -1); break;
    case Cw::Clshdng: cell.shading = std::clamp(param, 0, 10000); break;
    case Cw::Clmgf: cell.mergeFirst = true; break;
    case Cw::Clmrg: cell.merge = true; break;
    case Cw::Clvmgf: cell.vMergeFirst = true; break;
    case Cw::Clvmrg: cell.vMerge = true; break;
    case Cw::Clvertal: cell.vAlign = value; break;
    default: break;
    }
}

QColor RtfTableBuilder::color(int index) const
{
    // An index outside the colour table, or no table, gives an invalid colour, and callers fall
    // back to their own default.
    if (!m_colors || index < 0 || index >= m_colors->size())
        return QColor();
    return m_colors->at(index);
}

bool RtfTableBuilder::Cell::hasContent() const
{
    // Only text and pictures count, so a cell of nothing but paragraph opens and closes is empty.
    return std::any_of(events.cbegin(), events.cend(), [](const Event &e) {
        return e.kind == Kind::Text || e.kind == Kind::Image;
    });
}

void RtfTableBuilder::startCapture(RtfDocumentBuilder &builder)
{
    m_builder = &builder;
    builder.setCapture(this);
}

void RtfTableBuilder::endCell()
{
    if (!capturing())
        return;
    if (m_cells.size() < MaxColumns) {
        m_cells.append(std::move(m_cell));
    } else {
        // Cells past the widest a table may be show in the row's last cell.
        m_cells.last().events.append(m_cell.events);
    }
    m_cell = Cell{};
}

void RtfTableBuilder::endRow()
{
    m_rowDefined = false;
    if (!capturing())
        return;
    // Content after a row's last \cell becomes one more cell; events without content are dropped.
    if (m_cell.hasContent())
        endCell();
    m_cell = Cell{};
    if (m_cells.isEmpty())
        return;
    m_widestRow = std::max({m_widestRow, int(m_cells.size()), int(m_readingDef.cells.size())});
    m_rows.append(Row{m_readingDef, std::move(m_cells)});
    m_cells = {};
    // A table is built early at MaxRows rows or when one more row of the widest width would pass
    // MaxCells; build ends the capture.
    if (m_rows.size() >= MaxRows || qsizetype(m_rows.size() + 1) * m_widestRow > MaxCells)
        build();
}

void RtfTableBuilder::finish()
{
    if (!capturing())
        return;
    if (m_cell.hasContent())
        endCell();
    // A row left without \row still goes in, with the last definition read.
    if (!m_cells.isEmpty()) {
        m_rows.append(Row{m_readingDef, std::move(m_cells)});
        m_cells = {};
    }
    m_cell = Cell{};
    build();
}

void RtfTableBuilder::openParagraph(const QTextBlockFormat &format,
                                    const QTextCharFormat &charFormat, const RtfListKey &list)
{
    Event e;
    e.kind = Kind::Open;
    e.block = format;
    e.format = charFormat;
    e.list = list;
    m_cell.events.append(std::move(e));
}

void RtfTableBuilder::updateParagraph(const QTextBlockFormat &format)
{
    Event e;
    e.kind = Kind::Update;
    e.block = format;
    m_cell.events.append(std::move(e));
}

void RtfTableBuilder::closeParagraph(bool explicitBreak)
{
    Event e;
    e.kind = Kind::Close;
    e.flag = explicitBreak;
    m_cell.events.append(std::move(e));
}

void RtfTableBuilder::appendText(QStringView text, const QTextCharFormat &format, quint64 serial)
{
    if (!m_cell.events.isEmpty()) {
        Event &last = m_cell.events.last();
        // Text with the same serial as the previous text event is appended to it under that
        // event's format, so a cell's text does not split into one event per call.
        if (last.kind == Kind::Text && last.serial == serial) {
            last.text.append(text);
            return;
        }
    }
    Event e;
    e.kind = Kind::Text;
    e.serial = serial;
    e.format = format;
    e.text = text.toString();
    m_cell.events.append(std::move(e));
}

void RtfTableBuilder::appendImage(const QTextImageFormat &format)
{
    Event e;
    e.kind = Kind::Image;
    e.format = format;
    m_cell.events.append(std::move(e));
}

void RtfTableBuilder::build()
{
    RtfDocumentBuilder &builder = *m_builder;
    builder.setCapture(nullptr);
    m_builder = nullptr;
    // The capture is cleared first so the calls replayed below reach the document, not this
    // builder again.
    const QList<Row> rows = std::move(m_rows);
    m_rows = {};
    m_widestRow = 0;
    if (rows.isEmpty())
        return;

    // The grid's columns end at every cell end any row defines, when the rows define
    // their cells in order and hold no more cells than they define; otherwise a row's
    // n-th cell is the table's n-th column.
    std::vector<int> edges;
    // left tracks the smallest \trleft, where the first column starts. Edges 1000, 2000 in one row
    // and 1500, 3000 in another give four columns ending at 1000, 1500, 2000 and 3000.
    bool grid = true;
    int left = MaxTwips;
    for (const Row &row : rows) {
        int previous = row.def.left;
        left = std::min(left, row.def.left);
        if (row.def.cells.isEmpty() || row.cells.size() > row.def.cells.size())
            grid = false;
        for (const CellDef &c : row.def.cells) {
            if (c.right <= previous)
                grid = false;
            previous = c.right;
            edges.push_back(c.right);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() > size_t(MaxColumns))
        grid = false;
    int columns = 0;
    if (grid) {
        columns = int(edges.size());
    } else {
        for (const Row &row : rows)
            columns = std::max(columns, int(row.cells.size()));
    }
    columns = std::clamp(columns, 1, MaxColumns);

    // Place every row's cells, then join the merged ones.
    const int rowCount = int(rows.size());
    std::vector<std::vector<Placed>> placed(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        const Row &row = rows[r];
        std::vector<Placed> &out = placed[size_t(r)];
        if (grid) {
            int previous = row.def.left;
            for (int i = 0; i < row.def.cells.size(); ++i) {
                const CellDef &c = row.def.cells[i];
                // A cell spans from the first edge past its left to its own edge: edges 1000,
                // 2000, \trleft 0 and one cell ending at 2000 give first 0, last 1, span 2.
                const int first = int(std::upper_bound(edges.begin(), edges.end(), previous) -
                                      edges.begin());
                const int last =
                    int(std::lower_bound(edges.begin(), edges.end(), c.right) - edges.begin());
                previous = c.right;
                Placed p;
                p.column = first;
                p.span = std::max(1, last - first + 1);
                p.def = i;
                p.content = i < row.cells.size() ? i : -1;
                out.push_back(p);
            }
        } else {
            for (int i = 0; i < row.cells.size() && i < columns; ++i) {
                Placed p;
                p.column = i;
                p.def = i < row.def.cells.size() ? i : -1;
                p.content = i;
                out.push_back(p);
            }
        }
        // \clmgf ... \clmrg: the merged cells join the first one.
        for (size_t i = 1; i < out.size(); ++i) {
            Placed &p = out[i];
            if (p.def < 0 || !row.def.cells[p.def].merge)
                continue;
            // The anchor is the nearest cell to the left not merged away; its span is stretched to
            // end where p ends, and p's content is stored as cell index plus row shifted left 8
            // bits.
            size_t a = i;
            while (a > 0 && out[a - 1].covered)
                --a;
            if (a == 0)
                continue;
            Placed &anchor = out[a - 1];
            anchor.span = p.column + p.span - anchor.column;
            if (p.content >= 0)
                anchor.more.append(p.content | (r << 8));
            p.covered = true;
        }
    }
    // \clvmgf ... \clvmrg: a cell joins the one above that starts at its column with its span.
    std::vector<int> open(size_t(columns), -1); // row of the open vertical merge by column
    for (int r = 0; r < rowCount; ++r) {
        std::vector<bool> continued(size_t(columns), false);
        for (Placed &p : placed[size_t(r)]) {
            if (p.covered || p.def < 0 || p.column >= columns)
                continue;
            const CellDef &c = rows[r].def.cells[p.def];
            if (c.vMerge && open[size_t(p.column)] >= 0) {
                for (Placed &a : placed[size_t(open[size_t(p.column)])]) {
                    // Only a cell with the same column and span joins; otherwise it stays separate
                    // and the column's merge closes.
                    if (!a.covered && a.column == p.column && a.span == p.span) {
                        ++a.rows;
                        if (p.content >= 0)
                            a.more.append(p.content | (r << 8));
                        p.covered = true;
                        continued[size_t(p.column)] = true;
                        break;
                    }
                }
            } else if (c.vMergeFirst) {
                open[size_t(p.column)] = r;
                continued[size_t(p.column)] = true;
            }
        }
        for (int c = 0; c < columns; ++c) {
            if (!continued[size_t(c)])
                open[size_t(c)] = -1;
        }
    }

    // The table, its columns and its cells.
    const RowDef &first = rows.first().def;
    // Outer border, spacing and padding are zero and borders collapse, so the cell formats alone
    // draw lines; \trleft plus \trgaph indents the table.
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    tf.setAlignment(first.align == 1 ? Qt::AlignHCenter
                    : first.align == 2 ? Qt::AlignRight
                                       : Qt::AlignLeft);
    tf.setProperty(RtfModel::TableLeft, first.left);
    tf.setProperty(RtfModel::TableGap, first.gap);
    if (first.left + first.gap > 0)
        tf.setLeftMargin(RtfModel::twipsToLayout(first.left + first.gap));
    if (grid) {
        QList<QTextLength> widths;
        // Widths run from the leftmost \trleft to each edge: left 0 and edges 1000, 3000 give 1000
        // and 2000 twips.
        int previous = left;
        for (const int edge : edges) {
            widths.append(QTextLength(QTextLength::FixedLength,
                                      RtfModel::twipsToLayout(edge - previous)));
            previous = edge;
        }
        tf.setColumnWidthConstraints(widths);
    }
    QTextCursor &cursor = builder.cursor();
    QTextTable *table = cursor.insertTable(rowCount, columns, tf);

    int merges = 0;
    for (int r = 0; r < rowCount; ++r) {
        for (Placed &p : placed[size_t(r)]) {
            if (p.covered || p.column >= columns)
                continue;
            // Spans and row spans are cut to fit the table, and at most MaxMerges merges are made.
            p.span = std::min(p.span, columns - p.column);
            p.rows = std::min(p.rows, rowCount - r);
            if ((p.span > 1 || p.rows > 1) && merges < MaxMerges) {
                ++merges;
                table->mergeCells(r, p.column, p.rows, p.span);
            }
        }
    }
    const double gap = RtfModel::twipsToLayout(first.gap);
    for (int r = 0; r < rowCount; ++r) {
        for (const Placed &p : placed[size_t(r)]) {
            if (p.covered || p.column >= columns)
                continue;
            QTextTableCell cell = table->cellAt(r, p.column);
            if (cell.row() != r || cell.column() != p.column)
                continue; // a merge Qt refused
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setLeftPadding(gap);
            cf.setRightPadding(gap);
            if (p.def >= 0) {
                const CellDef &c = rows[r].def.cells[p.def];
                const auto border = [&](const Border &b, auto setWidth, auto setBrush,
                                        auto setStyle) {
                    // Style 0 draws no border; a border without a known colour is black.
                    if (b.style == 0)
                        return;
                    (cf.*setWidth)(RtfModel::twipsToLayout(b.width));
                    const QColor bc = color(b.color);
                    (cf.*setBrush)(bc.isValid() ? bc : QColor(Qt::black));
                    (cf.*setStyle)(QTextFrameFormat::BorderStyle(b.style));
                };
                border(c.borders[0], &QTextTableCellFormat::setTopBorder,
                       &QTextTableCellFormat::setTopBorderBrush,
                       &QTextTableCellFormat::setTopBorderStyle);
                border(c.borders[1], &QTextTableCellFormat::setLeftBorder,
                       &QTextTableCellFormat::setLeftBorderBrush,
                       &QTextTableCellFormat::setLeftBorderStyle);
                border(c.borders[2], &QTextTableCellFormat::setBottomBorder,
                       &QTextTableCellFormat::setBottomBorderBrush,
                       &QTextTableCellFormat::setBottomBorderStyle);
                border(c.borders[3], &QTextTableCellFormat::setRightBorder,
                       &QTextTableCellFormat::setRightBorderBrush,
                       &QTextTableCellFormat::setRightBorderStyle);
                // A shading percentage mixes the pattern colour into the background.
                QColor bg = color(c.background);
                if (c.shading > 0) {
                    const QColor back = bg.isValid() ? bg : QColor(Qt::white);
                    QColor fore = color(c.pattern);
                    if (!fore.isValid())
                        fore = Qt::black;
                    // Shading 2500 on white with a black pattern gives t = 0.25, each channel
                    // 0.75, about 191 of 255; the colour is then rebuilt from its 8-bit channels.
                    const double t = c.shading / 10000.0;
                    bg = QColor::fromRgbF(float(back.redF() * (1 - t) + fore.redF() * t),
                                          float(back.greenF() * (1 - t) + fore.greenF() * t),
                                          float(back.blueF() * (1 - t) + fore.blueF() * t));
                    bg = QColor(bg.red(), bg.green(), bg.blue());
                }
                if (bg.isValid())
                    cf.setBackground(bg);
                // Value 1 centres the content vertically, 2 puts it at the bottom, anything else
                // leaves it at the top.
                if (c.vAlign == 1)
                    cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                else if (c.vAlign == 2)
                    cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
            }
            cell.setFormat(cf);
        }
    }

    // The content, cell by cell.
    const auto play = [&builder](const Cell &cell) {
        for (const Event &e : cell.events) {
            switch (e.kind) {
            case Kind::Open: builder.openParagraph(e.block, e.format, e.list); break;
            case Kind::Update: builder.updateParagraph(e.block); break;
            case Kind::Close: builder.closeParagraph(e.flag); break;
            case Kind::Text: builder.appendText(e.text, e.format, e.serial); break;
            case Kind::Image: builder.appendImage(e.format.toImageFormat()); break;
            }
        }
        if (builder.paragraphOpen())
            builder.closeParagraph(false);
    };
    for (int r = 0; r < rowCount; ++r) {
        const Row &row = rows[r];
        for (const Placed &p : placed[size_t(r)]) {
            if (p.covered || p.column >= columns)
                continue;
            const QTextTableCell cell = table->cellAt(r, p.column);
            // A merge Qt refused leaves the cell inside another: its content follows that one's.
            const bool own = cell.row() == r && cell.column() == p.column;
            // A cell placed as asked is entered at its start; one left inside another cell appends
            // at that cell's end, after its content.
            builder.enterCell(own ? cell.firstPosition() : cell.lastPosition(), !own);
            if (p.content >= 0)
                play(row.cells[p.content]);
            // Cells merged into this one add their content after its own, only when they hold text
            // or pictures.
            for (const int more : p.more) {
                const Cell &merged = rows[more >> 8].cells[more & 0xFF];
                if (merged.hasContent())
                    play(merged);
            }
        }
    }
    // The builder continues right after the table.
    builder.leaveTable(table->lastPosition() + 1);
}
