/*
 * Checks that RtfReader turns RTF table rows into QTextTable objects and that RtfWriter writes
 * them back so they read the same. Two helpers flatten a document into strings that can be
 * compared. describe and describeAll give each table's grid, its column widths in twips and each
 * cell at its anchor place. textOf gives the text with cells separated by tabs, and paragraphs and
 * rows by "|". Tests read a fixture or inline RTF and compare these strings, or write, read again
 * and compare the later loads with each other. The hostile cases feed very large rows and tables,
 * then check that the count of non-empty cell texts holds and that each table stays within fixed
 * limits.
 */
#include "TestFiles.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TableText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Only the root frame's direct children are looked at, in the order childFrames() gives them. A
// frame inside another frame is therefore not listed, and frames that are not tables are dropped
// by the qobject_cast.
QList<QTextTable *> tablesOf(const QTextDocument &doc)
{
    QList<QTextTable *> out;
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            out.append(table);
    }
    return out;
}

// The text of a cell, its paragraphs joined by "|".
QString cellText(const QTextTableCell &cell)
{
    // The cursor spans from the cell's first position to its last. selectedText() marks each
    // paragraph break with QChar::ParagraphSeparator, which the lines below turn into "|", so a
    // cell with the paragraphs "A" and "B" reads "A|B".
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString s = c.selectedText();
    s.replace(QChar::ParagraphSeparator, u'|');
    return s;
}

QString borderOf(const QTextTableCellFormat &f, QTextFormat::Property width,
                 QTextFormat::Property brush, QTextFormat::Property style)
{
    // A missing style means that side has no border and prints "-". A cell with no borders at all
    // prints "- - - -", which describe() leaves out. Otherwise the result is style number, width
    // in twips and colour, e.g. "3/10/#000000".
    if (!f.hasProperty(style))
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3")
        .arg(f.intProperty(style))
        .arg(RtfModel::layoutToTwips(f.doubleProperty(width)))
        .arg(f.brushProperty(brush).color().name());
}

// A table as a readable account: its grid, column widths in twips, row properties, and
// every cell that starts at its place with its span, text, borders, background and
// vertical alignment.
QString describe(const QTextTable *table)
{
    const QTextTableFormat tf = table->format();
    // The alignment is masked to its horizontal bits so a vertical flag cannot change the number:
    // align=1 is Qt::AlignLeft and 4 is Qt::AlignHCenter. Each width is followed by a comma, so
    // "widths=" stays empty when the table has no width constraints.
    QString out = QStringLiteral("%1x%2 gap=%3 left=%4 align=%5 widths=")
                      .arg(table->rows())
                      .arg(table->columns())
                      .arg(tf.intProperty(RtfModel::TableGap))
                      .arg(tf.intProperty(RtfModel::TableLeft))
                      .arg(int(tf.alignment() & Qt::AlignHorizontal_Mask));
    for (const QTextLength &w : tf.columnWidthConstraints())
        out += QString::number(RtfModel::layoutToTwips(w.rawValue())) + u',';
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns the spanning cell for each place it covers, so only the place equal
            // to the cell's own row and column is printed. In the fixture, the 1x2 cell at (0,0)
            // is skipped again at (0,1), and the 2x1 cell at (1,0) is skipped at (2,0).
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            out += QStringLiteral("\n(%1,%2) %3x%4 '%5'").arg(r).arg(c).arg(cell.rowSpan())
                       .arg(cell.columnSpan()).arg(cellText(cell));
            const QString borders =
                borderOf(f, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderBrush,
                         QTextFormat::TableCellTopBorderStyle) + u' ' +
                borderOf(f, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderBrush,
                         QTextFormat::TableCellLeftBorderStyle) + u' ' +
                borderOf(f, QTextFormat::TableCellBottomBorder,
                         QTextFormat::TableCellBottomBorderBrush,
                         QTextFormat::TableCellBottomBorderStyle) + u' ' +
                borderOf(f, QTextFormat::TableCellRightBorder,
                         QTextFormat::TableCellRightBorderBrush,
                         QTextFormat::TableCellRightBorderStyle);
            if (borders != QStringLiteral("- - - -"))
                out += QStringLiteral(" borders=") + borders;
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                out += QStringLiteral(" bg=") + f.background().color().name();
            // The raw enum value is printed only when the cell's vertical alignment differs from
            // AlignNormal; the fixture's vertically merged cell shows 3.
            if (f.verticalAlignment() != QTextCharFormat::AlignNormal)
                out += QStringLiteral(" valign=%1").arg(int(f.verticalAlignment()));
        }
    }
    return out;
}

QString describeAll(const QTextDocument &doc)
{
    QStringList out;
    for (const QTextTable *table : tablesOf(doc))
        out.append(describe(table));
    // Tables are separated by "\n--\n". A document without tables gives an empty string, which is
    // what the rows that expect QString() compare against.
    return out.join(QStringLiteral("\n--\n"));
}

// The document's text as the rich text box shows it, paragraphs and rows joined by "|".
QString textOf(const QTextDocument &doc)
{
    // toRawText() keeps the characters Qt places at table and cell boundaries.
    // resolveFrameMarks(), given the cell positions from cellTabs(), rewrites them, e.g. into
    // "|a\tb|after" for a one-row table at the start of the document followed by a paragraph.
    QString s = doc.toRawText();
    TableText::resolveFrameMarks(s, &doc, TableText::cellTabs(&doc));
    s.replace(QChar::ParagraphSeparator, u'|');
    return s;
}

} // namespace

// Each private slot is one QtTest case; a slot named x_data supplies rows for x, and x runs once
// per row.
class TestRtfTable : public QObject
{
    Q_OBJECT

private slots:
    void fixtureTable();
    void rows_data();
    void rows();
    void roundTrip_data();
    void roundTrip();
    void writtenRows();
    void writtenRange();
    void hostile_data();
    void hostile();
};

// The fixture's table: borders, shading, a merged cell across and one down, and a cell
// of two paragraphs.
void TestRtfTable::fixtureTable()
{
    QTextDocument doc;
    // If read() returns false the test fails before any table is looked at.
    QVERIFY(RtfReader::read(rtfFixture("table-borders-merged.rtf"), &doc));
    const QList<QTextTable *> tables = tablesOf(doc);
    QCOMPARE(tables.size(), 1);
    // The widths are differences between successive cell right edges. gap=108 and left=-108 come
    // out again as \trgaph108\trleft-108 in writtenRows.
    const QString expected =
        u"3x3 gap=108 left=-108 align=4 widths=2108,2000,2000,\n"
        "(0,0) 1x2 'Sloučená buňka' borders=3/10/#0000ff 3/10/#000000 4/30/#ff0000 3/10/#000000 "
        "bg=#ffff00\n"
        "(0,2) 1x1 'Třetí' borders=3/10/#000000 - - -\n"
        "(1,0) 2x1 'Svisle' valign=3\n"
        "(1,1) 1x1 'První odstavec|Druhý odstavec' bg=#bfbfbf\n"
        "(1,2) 1x1 'C'\n"
        "(2,1) 1x1 'D'\n"
        "(2,2) 1x1 'E'"_qs;
    QCOMPARE(describe(tables.first()), expected);
    // Row 2 reads "D\tE" with no leading tab: the place (2,0) under the vertically merged cell
    // adds no text of its own. The cell of two paragraphs keeps its "|" inside the row.
    QCOMPARE(textOf(doc), u"Před tabulkou|Sloučená buňka\tTřetí|Svisle\tPrvní odstavec|"
                          "Druhý odstavec\tC|D\tE|Za tabulkou"_qs);
}

void TestRtfTable::rows_data()
{
    // Each row holds the RTF bytes, the expected describeAll() account (null when no table should
    // be made) and the expected textOf().
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("text");

    // \cellx values are right edges, so \cellx1000\cellx3000 gives widths 1000-0=1000 and
    // 3000-1000=2000, even though \trowd comes after the row's cells. Without \trgaph or \trleft,
    // gap and left are 0. The leading "|" in the text is the empty paragraph before a table at the
    // document's start.
    QTest::newRow("row definition at the end of the row")
        << QByteArray("{\\rtf1 \\pard\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx3000\\row"
                      "\\pard after\\par}")
        << u"1x2 gap=0 left=0 align=1 widths=1000,2000,\n(0,0) 1x1 'a'\n(0,1) 1x1 'b'"_qs
        << u"|a\tb|after"_qs;
    // Text that starts a cell before its \intbl, with no \pard, still goes into that cell.
    QTest::newRow("text before \\intbl, no \\pard")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\ncell 1\\intbl\\cell\ncell 2\\intbl"
                      "\\cell\n\\row\n}")
        << u"1x2 gap=0 left=0 align=1 widths=1000,1000,\n(0,0) 1x1 'cell 1'\n(0,1) 1x1 'cell 2'"_qs
        << u"|cell 1\tcell 2|"_qs;
    // The second row's one cell ends at 2000, the shared grid's second edge, so it spans both
    // columns (1x2) instead of adding a column.
    QTest::newRow("rows of different cells share one grid")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\cellx2000\\intbl wide\\cell\\row}")
        << u"2x2 gap=0 left=0 align=1 widths=1000,1000,\n(0,0) 1x1 'a'\n(0,1) 1x1 'b'\n"
           "(1,0) 1x2 'wide'"_qs
        << u"|a\tb|wide|"_qs;
    // With no \cellx the widths list is empty. The shorter second row is padded to three columns
    // with empty cells, which show in the text as "d\t\t".
    QTest::newRow("cells without a definition")
        << QByteArray("{\\rtf1\\intbl a\\cell b\\cell c\\cell\\row\\intbl d\\cell\\row\\pard e}")
        << u"2x3 gap=0 left=0 align=1 widths=\n(0,0) 1x1 'a'\n(0,1) 1x1 'b'\n(0,2) 1x1 'c'\n"
           "(1,0) 1x1 'd'\n(1,1) 1x1 ''\n(1,2) 1x1 ''"_qs
        << u"|a\tb\tc|d\t\t|e"_qs;
    // The input stops without \row or a closing brace; read() still succeeds and keeps both cells.
    QTest::newRow("missing \\row at the end keeps the cells")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b")
        << u"1x2 gap=0 left=0 align=1 widths=1000,1000,\n(0,0) 1x1 'a'\n(0,1) 1x1 'b'"_qs
        << u"|a\tb|"_qs;
    // Text at \itap2 goes into the outer cell, with each \nestcell as a tab, giving 'x|n1\tn2\t'.
    // The \nesttableprops group adds no text.
    QTest::newRow("nested table flattened into its cell")
        << QByteArray("{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\itap1 x\\par"
                      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd"
                      "\\cellx500\\cellx900\\nestrow}\\pard\\intbl\\itap1\\cell y\\cell\\row}")
        << u"1x2 gap=0 left=0 align=1 widths=2000,2000,\n(0,0) 1x1 'x|n1\tn2\t'\n(0,1) 1x1 'y'"_qs
        << u"|x|n1\tn2\t\ty|"_qs;
    // Outside any row, \cell turns into a tab and \row into a paragraph break, and no table is
    // made.
    QTest::newRow("\\cell without a row stays text")
        << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << QString() << u"a\tb|c"_qs;
    // A definition ended by \row with no \cell makes no table and no paragraph between "a" and
    // "b".
    QTest::newRow("\\row without cells adds nothing")
        << QByteArray("{\\rtf1 a\\par\\trowd\\cellx1000\\row b}") << QString() << u"a|b"_qs;
    // The empty paragraph that opens the cell is kept, so the cell reads '|c'.
    QTest::newRow("an empty paragraph first in a cell")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\par\\pard\\intbl c\\cell\\row}")
        << u"1x1 gap=0 left=0 align=1 widths=1000,\n(0,0) 1x1 '|c'"_qs << u"||c|"_qs;
}

void TestRtfTable::rows()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, tables);
    QFETCH(QString, text);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QCOMPARE(describeAll(doc), tables);
    QCOMPARE(textOf(doc), text);
}

void TestRtfTable::roundTrip_data()
{
    // The rows are a fixture, two corpus files found through corpusFile(), and two inline inputs
    // with stray or missing row definitions.
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("fixture") << rtfFixture("table-borders-merged.rtf");
    QTest::newRow("minimal table") << corpusFile("striprtf-minimal_table.rtf");
    QTest::newRow("WordPad table") << corpusFile("tika-testRTFTableCellSeparation.rtf");
    // This input has "r" outside any row, a \row with an empty definition between rows, and a cell
    // whose first paragraph is empty.
    QTest::newRow("a stray \\row between rows and an empty first cell paragraph")
        << QByteArray("{\\rtf1 r\\intbl a\\cell\\row\\trowd\\row\\trowd\\cellx100\\pard\\intbl\\par"
                      "\\pard\\intbl c\\cell\\row}");
    QTest::newRow("table at the end, no definition")
        << QByteArray("{\\rtf1 before\\par\\intbl a\\cell b\\cell\\row}");
}

// load -> save -> load keeps every table, and the second save writes the same bytes.
void TestRtfTable::roundTrip()
{
    QFETCH(QByteArray, rtf);
    // An empty input means the file was not found, so the test fails here rather than in a later
    // comparison.
    QVERIFY(!rtf.isEmpty());
    QTextDocument first;
    QVERIFY(RtfReader::read(rtf, &first));
    const QByteArray saved = RtfWriter::write(&first);
    QTextDocument second;
    QVERIFY(RtfReader::read(saved, &second));
    // At least one table must survive into the second load.
    QVERIFY(!tablesOf(second).isEmpty());
    QCOMPARE(textOf(second), textOf(first));
    const QByteArray again = RtfWriter::write(&second);
    QTextDocument third;
    QVERIFY(RtfReader::read(again, &third));
    // Tables are compared from the second load on. The first read of a foreign file may therefore
    // differ from what the writer produces, but once written, the tables must read back unchanged.
    QCOMPARE(describeAll(third), describeAll(second));
    // Writing the second document gives the first saved bytes, so the writer's output is a fixed
    // point of a read followed by a write.
    QCOMPARE(again, saved);
}

// What the writer writes of the fixture's rows, as a word processor reads them.
void TestRtfTable::writtenRows()
{
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtfFixture("table-borders-merged.rtf"), &doc));
    const QByteArray rtf = RtfWriter::write(&doc);
    // The wide cell is one cell to 4000; the cell spanning two rows starts a vertical
    // merge and the row below has an empty merged cell in its place.
    QVERIFY2(rtf.contains("\\trowd\\trgaph108\\trleft-108\\trqc\\clbrdrt\\brdrs\\brdrw10\\brdrcf"),
             rtf.constData());
    // \clcbpat is the cell shading written from a cell background.
    QVERIFY2(rtf.contains("\\clcbpat"), rtf.constData());
    // The merged first cell ends at 4000 and is followed straight away by the border words of the
    // next cell's definition.
    QVERIFY2(rtf.contains("\\cellx4000\\clbrdrt\\brdrs\\brdrw10\\brdrcf"), rtf.constData());
    // The top cell of the vertical merge and its continuation in the row below both carry the same
    // vertical alignment and the right edge 2000.
    QVERIFY2(rtf.contains("\\clvmgf\\clvertalc\\cellx2000"), rtf.constData());
    QVERIFY2(rtf.contains("\\clvmrg\\clvertalc\\cellx2000"), rtf.constData());
    // The covered place is written as a cell with no text before "D".
    QVERIFY2(rtf.contains("\\pard\\intbl\\cell\\pard\\intbl D\\cell"), rtf.constData());
    // This is the 30-twip bottom border of the fixture's merged cell.
    QVERIFY2(rtf.contains("\\brdrdb\\brdrw30"), rtf.constData());
    // Inside a cell, each paragraph after the first starts again with \pard\intbl so it stays in
    // the table.
    QVERIFY2(rtf.contains("odstavec\\par\r\n\\pard\\intbl"), rtf.constData());
    // The paragraph after the table is out of it again.
    QVERIFY2(rtf.contains("\\row\r\n\\pard"), rtf.constData());
    // The empty paragraph Qt keeps before a table at the document's start is not written.
    QTextDocument atStart;
    // The document opens directly with a table.
    QVERIFY(RtfReader::read("{\\rtf1\\intbl a\\cell\\row}", &atStart));
    // The writer is called a second time only to build the failure message.
    QVERIFY2(RtfWriter::write(&atStart).contains("\\viewkind4\\uc1\\trowd"),
             RtfWriter::write(&atStart).constData());
}

// A copied piece of one cell is text, not a table of one cell; a piece across cells
// keeps its rows.
void TestRtfTable::writtenRange()
{
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtfFixture("table-borders-merged.rtf"), &doc));
    // The first "odstavec" lies in the first paragraph of cell (1,1) and "Druhý" starts its second
    // paragraph, so the range stays inside one cell and crosses one paragraph break.
    const int start = doc.find(u"odstavec"_qs).selectionStart();
    const int end = doc.find(u"Druhý"_qs).selectionEnd();
    // A failed find() gives a null cursor whose positions are -1, which this check rejects.
    QVERIFY(start > 0 && end > start);
    const QByteArray inCell = RtfWriter::write(&doc, start, end);
    // The piece is written as plain paragraphs with no \trowd or \intbl, and the paragraph break
    // between them is kept.
    QVERIFY2(!inCell.contains("\\trowd") && !inCell.contains("\\intbl") &&
                 inCell.contains("odstavec\\par\r\n\\pard Druh"),
             inCell.constData());

    const int from = doc.find(u"Svisle"_qs).selectionStart();
    // A case-sensitive, whole-word search from "Svisle" finds the cell "E" rather than an "e"
    // inside another word, so the range spans rows 1 and 2.
    const int to =
        doc.find(u"E"_qs, from, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords)
            .selectionEnd();
    const QByteArray rows = RtfWriter::write(&doc, from, to);
    QTextDocument pasted;
    QVERIFY(RtfReader::read(rows, &pasted));
    QCOMPARE(tablesOf(pasted).size(), 1);
    // The pasted rows read back as one table. The leading "|" is the empty paragraph before a
    // table at the start.
    QCOMPARE(textOf(pasted), u"|Svisle\tPrvní odstavec|Druhý odstavec\tC|D\tE|"_qs);
}

void TestRtfTable::hostile_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("cells");

    // 5000 cells in one row, with right edges from 10 to 50000 and texts c0 to c4999, give 5000
    // non-empty texts.
    QByteArray wide = "{\\rtf1\\trowd";
    for (int i = 1; i <= 5000; ++i)
        wide += "\\cellx" + QByteArray::number(i * 10);
    wide += "\\intbl";
    for (int i = 0; i < 5000; ++i)
        wide += " c" + QByteArray::number(i) + "\\cell";
    wide += "\\row}";
    QTest::newRow("5000 columns") << wide << 5000;

    // 20000 rows of two cells give 40000 texts.
    QByteArray tall = "{\\rtf1\\trowd\\cellx1000\\cellx2000";
    for (int i = 0; i < 20000; ++i)
        tall += "\\intbl a\\cell b\\cell\\row";
    tall += "}";
    QTest::newRow("20000 rows") << tall << 40000;

    QByteArray merges = "{\\rtf1";
    // In each row the first two cells merge across (\clmgf, \clmrg) and the third continues a
    // vertical merge. The texts "m" and "v" give 2 per row, 6000 in all, because the middle \cell
    // is empty.
    for (int i = 0; i < 3000; ++i)
        merges += "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmrg\\cellx3000\\intbl m\\cell"
                  "\\cell v\\cell\\row";
    merges += "}";
    QTest::newRow("3000 merges") << merges << 6000;

    // Row i has edges 100+i and 5000+i, so no two rows share an edge and a common grid would gain
    // two columns per row. Two texts per row give 4000.
    QByteArray jagged = "{\\rtf1";
    for (int i = 0; i < 2000; ++i)
        jagged += "\\trowd\\cellx" + QByteArray::number(100 + i) + "\\cellx" +
                  QByteArray::number(5000 + i) + "\\intbl j\\cell k\\cell\\row";
    jagged += "}";
    QTest::newRow("2000 rows of other widths") << jagged << 4000;
}

// Huge and odd tables load whole (every cell's text kept) in bounded tables.
void TestRtfTable::hostile()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, cells);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    const QString text = textOf(doc);
    int nonEmpty = 0;
    // Splitting on tab and "|" leaves one piece per cell text, plus empty pieces for empty cells
    // and adjacent separators. Counting the non-empty pieces therefore counts the texts that
    // survived.
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[\t|]"))))
        nonEmpty += !piece.isEmpty();
    QCOMPARE(nonEmpty, cells);
    for (const QTextTable *table : tablesOf(doc)) {
        // However the reader splits such input, each table must stay within 64 columns and 10000
        // cells.
        QVERIFY(table->columns() <= 64);
        QVERIFY(table->rows() * table->columns() <= 10000);
    }
}

QTEST_MAIN(TestRtfTable)
#include "tst_rtftable.moc"
