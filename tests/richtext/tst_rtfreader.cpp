/*
 * Tests RtfReader by feeding it RTF byte strings, fixture files and a corpus, then checking the
 * text, character and block formats, lists, hyperlinks and pictures of the QTextDocument it fills.
 * RtfReader::read replaces a document's whole content, while RtfReader::insert pastes at a
 * QTextCursor. The helpers in the anonymous namespace flatten a document to one compact string
 * (textOf), find the format of a word (formatOf), collect image formats, and build PNG, DIB and
 * metafile bytes in memory, so picture rows need no files. Most tests are data-driven: a _data
 * slot adds rows, and the slot of the same name fetches one row per run. initTestCase fixes 15
 * twips per layout pixel so that the picture and indent sizes in the rows are exact, and
 * cleanupTestCase sets the value back to 0.
 */
#include "TestFiles.h"
#include "HostileRtf.h"
#include "platform/Twips.h"
#include "platform/richtext/BulletIndent.h"
#include "platform/richtext/ListNumbers.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TableText.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QtTest>

namespace {

// The document's text with paragraphs (and table rows) joined by "|", line breaks as
// "/", the cells of a row separated by tabs.
QString textOf(const QTextDocument &doc)
{
    // toRawText is used rather than toPlainText because it keeps the paragraph and line separator
    // characters and the table's frame marks, which the next three lines turn into "|", tabs and
    // "/".
    QString s = doc.toRawText();
    TableText::resolveFrameMarks(s, &doc, TableText::cellTabs(&doc));
    s.replace(QChar::ParagraphSeparator, u'|');
    s.replace(QChar::LineSeparator, u'/');
    return s;
}

// A rejected input gives the marker "<not read>" rather than an empty string, so a failing row
// shows in the comparison why it failed.
QString readText(const QByteArray &rtf)
{
    QTextDocument doc;
    if (!RtfReader::read(rtf, &doc))
        return QStringLiteral("<not read>");
    return textOf(doc);
}

// The character format of the first character of `needle`.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    // find returns a null cursor when the needle is absent, and the caller then gets an invalid
    // format; characterFormat() checks for that with QVERIFY2 and prints the document's text.
    const QTextCursor found = doc.find(needle);
    if (found.isNull())
        return {};
    // QTextCursor's constructor takes a non-const document, hence the const_cast; the cursor is
    // only read from.
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    // QTextCursor::charFormat gives the format of the character before the position, so one past
    // the start of the match gives the needle's first character.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// Collects one entry for each image fragment in document order, over every block the document
// holds, so tests can compare the count with the number of pictures they expect.
QList<QTextImageFormat> images(const QTextDocument &doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat())
                out.append(f.toImageFormat());
        }
    }
    return out;
}

// QByteArray::toHex writes two lower-case digits per byte, the hex form a \pict group's data may
// take.
QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

// A solid-red image saved as PNG into a buffer; the tests compare its size with the decoded
// resource and compare its bytes with what the reader stores.
QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Little-endian: the low byte first. put32 below writes the low four bytes of v the same way and
// drops any higher bits.
void put16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up DIB of w x h pixels, all blue.
QByteArray dib(int w, int h)
{
    // The nine header fields written next add up to 40 bytes (seven 4-byte fields and two 2-byte
    // ones); emfWithDib relies on this when it splits the header off with left(40).
    QByteArray b;
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put16(b, 1);
    put16(b, 24);
    // Each row is padded to a multiple of four bytes: for w = 5 a row has 15 bytes, (15 + 3) & ~3
    // = 16, so there is one zero byte of padding per row.
    const int stride = (w * 3 + 3) & ~3;
    put32(b, 0);
    // The size of the pixel data, stride times height: 16 * 2 = 32 bytes for dib(5, 2).
    put32(b, stride * h);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    // All rows are the same, so their bottom-up order does not affect what the image looks like.
    for (int y = 0; y < h; ++y) {
        QByteArray row(stride, 0);
        for (int x = 0; x < w; ++x)
            row[x * 3] = char(0xFF);
        b.append(row);
    }
    return b;
}

// A Windows metafile that draws one bitmap with META_DIBSTRETCHBLT, as WordPad writes.
QByteArray wmfWithDib(int w, int h)
{
    const QByteArray bitmap = dib(w, h);
    QByteArray record;
    // The record size is counted in 16-bit words. The 4-byte size and the 2-byte function word
    // make the 6, and the 4-byte raster operation and eight 16-bit values make the 20. For
    // wmfWithDib(6, 3) the stride is 20 and the bitmap is 40 + 60 = 100 bytes, so (6 + 20 + 100) /
    // 2 = 63 words. The sum is always even because the stride is a multiple of four.
    put32(record, (6 + 20 + bitmap.size()) / 2);
    put16(record, 0x0B41);
    put32(record, 0x00CC0020); // SRCCOPY
    // The source and destination rectangles are both h by w with zero origins, so the bitmap is
    // drawn at its own size.
    for (int v : {h, w, 0, 0, h, w, 0, 0})
        put16(record, v);
    record.append(bitmap);
    QByteArray wmf;
    // The seven header fields written here take 2+2+2+4+2+4+2 = 18 bytes, which is the 18 used in
    // the file size below.
    put16(wmf, 1);
    put16(wmf, 9);
    put16(wmf, 0x0300);
    // The whole file in words is the 18-byte header, the record and the 6-byte end record: (18 +
    // 126 + 6) / 2 = 75 for a 6 by 3 bitmap.
    put32(wmf, (18 + record.size() + 6) / 2);
    put16(wmf, 0);
    // The size in words of the file's one drawing record, which is 63 for 6 by 3.
    put32(wmf, record.size() / 2);
    put16(wmf, 0);
    wmf.append(record);
    // The end record is three words long: its own 4-byte size and a zero function word.
    put32(wmf, 3);
    put16(wmf, 0); // META_EOF
    return wmf;
}

// An enhanced metafile that draws one bitmap with EMR_STRETCHDIBITS.
QByteArray emfWithDib(int w, int h)
{
    const QByteArray bitmap = dib(w, h);
    // The 40-byte header and the pixel rows are placed separately, since the record gives an
    // offset and a size for each.
    const QByteArray info = bitmap.left(40), bits = bitmap.mid(40);
    QByteArray emf;
    put32(emf, 1); // EMR_HEADER, cut to its type and size
    put32(emf, 8);
    QByteArray record;
    // Before the bitmap, the record holds 8 bytes of type and size, 40 zero bytes, four 4-byte
    // offset and size fields and 16 more zero bytes, which is 80 bytes. The header therefore
    // starts at offset 80 and the pixels at 80 + 40 = 120; for 6 by 3 the record is 80 + 100 = 180
    // bytes.
    put32(record, 81);
    put32(record, 80 + bitmap.size());
    record.append(QByteArray(40, 0)); // bounds and destination/source places
    put32(record, 80);
    put32(record, info.size());
    // The pixels follow straight after the 40-byte header inside the record.
    put32(record, 80 + info.size());
    put32(record, bits.size());
    record.append(QByteArray(16, 0)); // usage, raster operation, destination size
    record.append(bitmap);
    emf.append(record);
    // The end record's size of 20 is its 8 bytes of type and size plus the 12 zero bytes appended
    // next.
    put32(emf, 14); // EMR_EOF
    put32(emf, 20);
    emf.append(QByteArray(12, 0));
    return emf;
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    // With 15 twips per pixel, twip values in the rows divide exactly: a goal of 1440 twips shows
    // as 96 pixels and one of 720 as 48.
    void initTestCase() { Twips::setTwipsPerPixelForTesting(15); }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void text_data();
    void text();
    void undeclaredUtf8_data();
    void undeclaredUtf8();
    void characterFormat_data();
    void characterFormat();
    void colourTableWithoutAutoEntry();
    void paragraphFormat_data();
    void paragraphFormat();
    void lists_data();
    void lists();
    void listLeftByItsParagraph_data();
    void listLeftByItsParagraph();
    void manyListsKeepTheirNumbers();
    void listNumbersStartAndGoOn_data();
    void listNumbersStartAndGoOn();
    void manyFontsKeepTheirNames();
    void longListsAreSplitWhereNoOneSees_data();
    void longListsAreSplitWhereNoOneSees();
    void wordPadFixture();
    void hyperlinkField();
    void pictures_data();
    void pictures();
    void pictureGoalSizeAndData();
    void metafileKeepsItsBytes();
    void recognisesRtf_data();
    void recognisesRtf();
    void notRtf();
    void readKeepsDefaultFontAndReplaces();
    void insertAtCursor();
    void insertParagraphs();
    void corpusLoads();
    void corpusText_data();
    void corpusText();
    void corpusPictures();
    void hostile_data();
    void hostile();
    void deepNestingKeepsText();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Escaped bytes whose characters depend on the code page in force; the next two rows name the
    // page in different ways and expect the same Czech text.
    const QByteArray czech = "P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2";
    QTest::newRow("ansicpg1252 with a fcharset238 font")
        << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
           "\\f0 " +
               czech + "}"
        << u"Příliš žluťoučký kůň"_qs;
    QTest::newRow("ansicpg1250, font without charset")
        << "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil Arial;}}\\f0 " + czech + "}"
        << u"Příliš žluťoučký kůň"_qs;
    // The font gives both \fcharset0 and \cpg1250, and the expected "čž" shows that \cpg decides.
    QTest::newRow("cpg wins over fcharset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1250 Arial;}}\\f0 \\'e8\\'9e}")
        << u"čž"_qs;
    // Each \f switches the code page, so the same \'e8 byte reads as three different characters.
    QTest::newRow("each font its own page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 A;}{\\f1\\fcharset204 B;}"
                      "{\\f2\\fcharset0 C;}}\\f0\\'e8\\f1\\'e8\\f2\\'e8}")
        << u"čиè"_qs;
    // With \deff1 and no \f, the text takes the page of font 1's charset.
    QTest::newRow("default font's page without \\f")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset0 A;}"
                      "{\\f1\\fcharset238 B;}}\\'e8}")
        << u"č"_qs;
    QTest::newRow("no code page at all") << QByteArray("{\\rtf1 \\'e9t\\'e9}") << u"été"_qs;
    QTest::newRow("raw 8-bit bytes are text in the page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \xe8\x9e}") << u"čž"_qs;
    // A two-byte Shift-JIS character is decoded from its pair of \' escapes together, not byte by
    // byte; "x" after the pairs stays plain.
    QTest::newRow("Shift-JIS pairs decode together")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}"
                      "\\f0 \\'82\\'a0\\'83\\'65x}")
        << u"あテx"_qs;
    QTest::newRow("GBK from ansicpg936")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}") << u"中"_qs;
    QTest::newRow("Symbol font bullet")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f1\\'b7\\f0 x}")
        << u"•x"_qs;
    // -3913 + 65536 = 61623, that is U+F0B7, a private-use code that reads as a bullet in the
    // Symbol font.
    QTest::newRow("Symbol private-use bullet")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\uc0\\u-3913 }") << u"•"_qs;
    // What we write of a font named Symbol carries the symbol charset, so the font
    // must read as one whatever charset (or none) the file gave it.
    QTest::newRow("private-use bullet in Symbol with no charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1 Symbol;}}\\f1\\uc0\\u-3913 }") << u"•"_qs;
    QTest::newRow("private-use bullet in Wingdings with a text charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset0 Wingdings;}}\\f1\\uc0\\u-3913 }")
        << u"•"_qs;
    // A list's text is shown in the font it starts with, whatever font its later
    // characters were given.
    QTest::newRow("private-use character in a list text begun in Symbol")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                      "{\\pntext\\f1\\'b7\\f0\\uc0\\u-3891 }x}")
        << u"•Íx"_qs;
    QTest::newRow("\\u with one fallback") << QByteArray("{\\rtf1 \\u269?x}") << u"čx"_qs;
    QTest::newRow("\\uc0 has no fallback") << QByteArray("{\\rtf1\\uc0 \\u269 x}") << u"čx"_qs;
    QTest::newRow("\\uc2 skips two hex bytes")
        << QByteArray("{\\rtf1\\uc2 \\u269\\'e8\\'e8x}") << u"čx"_qs;
    // A whole control word counts as one skipped unit: \bullet is the first, "a" is the second,
    // and only "b" remains.
    QTest::newRow("\\uc2 skips a control word and a byte")
        << QByteArray("{\\rtf1\\uc2 \\u269\\bullet ab}") << u"čb"_qs;
    QTest::newRow("\\uc is scoped by groups")
        << QByteArray("{\\rtf1\\uc1 {\\uc0 \\u269 x}\\u269 ab}") << u"čxčb"_qs;
    // The closing brace ends the pending skip of three units, so "x" after the group is not eaten.
    QTest::newRow("a brace ends the skip") << QByteArray("{\\rtf1\\uc3 {\\u269}x}") << u"čx"_qs;
    QTest::newRow("negative \\u") << QByteArray("{\\rtf1 \\u-3913?}") << u"\uF0B7"_qs;
    // -10179 + 65536 = 0xD83D and -9047 + 65536 = 0xDCA9: a high and a low surrogate that join
    // into one character.
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-9047?}") << u"\U0001F4A9"_qs;
    // -10240 + 65536 = 0xD800, a high surrogate with no low one after it, so it becomes U+FFFD.
    QTest::newRow("lone high surrogate")
        << QByteArray("{\\rtf1\\uc0 \\u-10240 here}") << u"\uFFFDhere"_qs;
    // -9216 + 65536 = 0xDC00, a low surrogate with nothing before it.
    QTest::newRow("lone low surrogate")
        << QByteArray("{\\rtf1\\uc0 \\u-9216 here}") << u"\uFFFDhere"_qs;
    // A low surrogate before a high one makes no pair, so each becomes U+FFFD.
    QTest::newRow("swapped surrogates")
        << QByteArray("{\\rtf1\\uc0 \\u-9216\\u-10240 x}") << u"\uFFFD\uFFFDx"_qs;
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\bullet\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote"
                      "\\~\\-\\_}")
        << u"•—–‘’“”\u00A0\u00AD\u2011"_qs;
    QTest::newRow("escaped characters") << QByteArray("{\\rtf1 \\\\\\{\\}}") << u"\\{}"_qs;
    QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << u"a\tb/c"_qs;
    // The parameter 0 ends at "N", and that letter starts text; it does not continue the control
    // word.
    QTest::newRow("word ended by a letter is word and text")
        << QByteArray("{\\rtf1 \\highlight0Normal}") << u"Normal"_qs;
    // Only the first space belongs to \b as its delimiter; the second space is text.
    QTest::newRow("one space after a word is eaten")
        << QByteArray("{\\rtf1 \\b  two}") << u" two"_qs;
    QTest::newRow("bare line breaks are ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << u"abc"_qs;
    QTest::newRow("backslash newline is \\par")
        << QByteArray("{\\rtf1 a\\\nb\\\r\nc}") << u"a|b|c"_qs;
    QTest::newRow("final \\par adds no paragraph") << QByteArray("{\\rtf1 a\\par}") << u"a"_qs;
    // Three paragraphs: an empty one, "a" and an empty one; only a \par with nothing after it adds
    // no paragraph.
    QTest::newRow("empty paragraphs count")
        << QByteArray("{\\rtf1 \\par a\\par\\par}") << u"|a|"_qs;
    QTest::newRow("unknown starred destination skipped")
        << QByteArray("{\\rtf1 {\\*\\foo bar {nested} x}baz}") << u"baz"_qs;
    QTest::newRow("known destinations skipped")
        << QByteArray("{\\rtf1 {\\info{\\title T}}{\\*\\generator G;}{\\header H}"
                      "{\\footnote F}{\\*\\bkmkstart B}x}")
        << u"x"_qs;
    QTest::newRow("unknown plain group shows its text")
        << QByteArray("{\\rtf1 {\\foo bar}}") << u"bar"_qs;
    // The 10 bytes after "\bin10 " are "}{\par XX}", so those braces neither close nor open
    // groups; the skipped group ends at the next brace, and only "ok" shows.
    QTest::newRow("\\bin in a skipped group hides braces")
        << QByteArray("{\\rtf1 {\\*\\shprslt\\bin10 }{\\par XX}}ok}") << u"ok"_qs;
    // The three bytes xyz after "\bin3 " are binary data and not text.
    QTest::newRow("\\bin in the body is not text")
        << QByteArray("{\\rtf1 a\\bin3 xyzb}") << u"ab"_qs;
    // The \pntext group holds the bullet as text; because the \pn group describes the list, that
    // text is dropped.
    QTest::newRow("\\pntext is dropped when \\pn is read")
        << QByteArray("{\\rtf1 {\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item}")
        << u"item"_qs;
    // \ls23 names no list in any override table, so the \listtext is the only record of the number
    // and is kept as text.
    QTest::newRow("\\listtext kept for an unknown \\ls")
        << QByteArray("{\\rtf1{\\listtext 10.\\tab}\\pard\\ls23\\ilvl0 Item\\par}")
        << u"10.\tItem"_qs;
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b}") << u"ab"_qs;
    QTest::newRow("field result shown")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 12}}}") << u"12"_qs;
    QTest::newRow("object shows its result")
        << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result R}}}") << u"R"_qs;
    // A table at the start of a document follows an empty paragraph (Qt's document has one
    // before every table).
    QTest::newRow("table row as tab-separated paragraph")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000"
                      "\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard after\\par}")
        << u"|a\tb\tc|after"_qs;
    // A \par inside a cell splits it into the paragraphs "x" and "y", which show as "x|y", and
    // empty cells leave tabs side by side.
    QTest::newRow("table with empty cells and a cell paragraph")
        << QByteArray("{\\rtf1 \\trowd\\cellx1\\cellx2\\cellx3\\intbl\\cell x\\par y\\cell\\cell"
                      "\\row \\intbl 1\\cell 2\\cell\\row}")
        << u"|\tx|y\t|1\t2\t|"_qs;
    // The \nestcell cells are flattened into the outer cell with tabs between them; the
    // \nesttableprops group adds no text.
    QTest::newRow("nested table cells")
        << QByteArray("{\\rtf1 \\intbl a\\cell \\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops"
                      "\\trowd\\cellx1\\nestrow}\\cell\\row}")
        << u"|a\tb\tc\t|"_qs;
    QTest::newRow("text after the last brace is ignored")
        << QByteArray("{\\rtf1 a}junk{\\b more}") << u"a"_qs;
    // The length 16 includes the final NUL byte, which the literal alone would not pass.
    QTest::newRow("trailing NUL") << QByteArray("{\\rtf1 a\\par\r\n}\0", 16) << u"a"_qs;
    QTest::newRow("byte-order mark and white space before")
        << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 a}") << u"a"_qs;
    QTest::newRow("control characters in text are dropped")
        << QByteArray("{\\rtf1 a\\'0d\\'0a\\u8233?b}") << u"ab"_qs;
    QTest::newRow("control characters in a list number kept as text are dropped")
        << QByteArray("{\\rtf1{\\pntext 1\\'01.\x02\\u8233?\\tab}p\\par}") << u"1.\tp"_qs;
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

void TestRtfReader::undeclaredUtf8_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // A Czech phrase encoded as UTF-8 bytes.
    const QByteArray utf8 = "mal\xc3\xbd p\xc5\x99\xc3\xad" "klad";
    // Read as UTF-8: no code page named, every 8-bit byte part of whole UTF-8.
    QTest::newRow("raw bytes") << "{\\rtf1\\ansi " + utf8 + "}" << u"malý příklad"_qs;
    QTest::newRow("raw bytes with a fcharset0 font")
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 " + utf8 + "\\par}"
        << u"malý příklad"_qs;
    QTest::newRow("escaped bytes")
        << QByteArray("{\\rtf1 mal\\'c3\\'bd p\\'c5\\'99\\'c3\\'adklad}") << u"malý příklad"_qs;
    QTest::newRow("four-byte sequence and a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 P\xc3\xadsmo;}}\\f0 \xf0\x9f\x98\x80!}")
        << u"\U0001F600!"_qs;
    QTest::newRow("fallback bytes of \\u do not count")
        << QByteArray("{\\rtf1 \\u269\\'e8\xc5\x99}") << u"čř"_qs;
    // Not whole UTF-8: the bytes keep Windows-1252.
    QTest::newRow("invalid byte") << QByteArray("{\\rtf1 \xc5\x99 \xe9t\xe9}")
                                  << u"Å™ été"_qs;
    // A control word between the two bytes of one sequence breaks it, so both bytes fall back to
    // Windows-1252.
    QTest::newRow("sequence cut by a control word")
        << QByteArray("{\\rtf1 \xc5\\b\x99}") << u"Å™"_qs;
    // An overlong encoding is not accepted as UTF-8.
    QTest::newRow("overlong form") << QByteArray("{\\rtf1 \xc0\xaf}") << u"À¯"_qs;
    // A sequence cut off at the end makes the whole text fall back, so even the valid pair before
    // it reads as two characters.
    QTest::newRow("sequence cut at the end") << QByteArray("{\\rtf1 \xc3\xbd\xc5}") << u"Ã½Å"_qs;
    // A declared code page stays.
    QTest::newRow("ansicpg1250") << "{\\rtf1\\ansi\\ansicpg1250 " + utf8 + "}"
                                 << u"malĂ˝ pĹ™Ă­klad"_qs;
    QTest::newRow("ansicpg1252") << "{\\rtf1\\ansi\\ansicpg1252 " + utf8 + "}"
                                 << u"malÃ½ pÅ™Ã­klad"_qs;
    QTest::newRow("cpg of a font")
        << "{\\rtf1{\\fonttbl{\\f0\\cpg1250 A;}}\\f0 " + utf8 + "}" << u"malĂ˝ pĹ™Ă­klad"_qs;
    QTest::newRow("fcharset238")
        << "{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}}\\f0 " + utf8 + "}" << u"malĂ˝ pĹ™Ă­klad"_qs;
    // With \mac the bytes are read in that character set and not as UTF-8.
    QTest::newRow("mac") << "{\\rtf1\\mac " + QByteArray("\xc3\xbd") + "}" << u"√Ω"_qs;
}

// Simple generators write UTF-8 into RTF without naming a code page.
void TestRtfReader::undeclaredUtf8()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QTEST(doc.toPlainText(), "expected");
}

void TestRtfReader::characterFormat_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<int>("vertical");

    // An invalid QColor in a row means that no foreground or background property is expected at
    // all.
    const QColor none;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const int normal = QTextCharFormat::AlignNormal;
    // Needles in the document of characterFormat().
    QTest::newRow("plain") << "plain" << false << false << false << false << 10.0 << "Arial" << none
                           << none << normal;
    QTest::newRow("bold") << "bold" << true << false << false << false << 10.0 << "Arial" << none
                          << none << normal;
    QTest::newRow("italic") << "italic" << false << true << false << false << 10.0 << "Arial"
                            << none << none << normal;
    QTest::newRow("underline") << "under" << false << false << true << false << 10.0 << "Arial"
                               << none << none << normal;
    QTest::newRow("ulnone") << "ulnone" << false << false << false << false << 10.0 << "Arial"
                            << none << none << normal;
    QTest::newRow("strike") << "strike" << false << false << false << true << 10.0 << "Arial"
                            << none << none << normal;
    QTest::newRow("size") << "big" << false << false << false << false << 20.0 << "Arial" << none
                          << none << normal;
    QTest::newRow("colour") << "red" << false << false << false << false << 10.0 << "Arial" << red
                            << none << normal;
    QTest::newRow("auto colour") << "auto" << false << false << false << false << 10.0 << "Arial"
                                 << none << none << normal;
    QTest::newRow("highlight") << "marked" << false << false << false << false << 10.0 << "Arial"
                               << none << blue << normal;
    QTest::newRow("\\cb background")
        << "cbg" << false << false << false << false << 10.0 << "Arial" << none << red << normal;
    QTest::newRow("font") << "mono" << false << false << false << false << 10.0 << "Courier New"
                          << none << none << normal;
    QTest::newRow("superscript") << "sup" << false << false << false << false << 10.0 << "Arial"
                                 << none << none << int(QTextCharFormat::AlignSuperScript);
    QTest::newRow("subscript") << "sub" << false << false << false << false << 10.0 << "Arial"
                               << none << none << int(QTextCharFormat::AlignSubScript);
    QTest::newRow("nosupersub") << "nss" << false << false << false << false << 10.0 << "Arial"
                                << none << none << normal;
    // "after" sits inside the {\b ...} group once the inner {\i x} group has closed, so italic has
    // ended and bold still holds.
    QTest::newRow("group restores")
        << "after" << true << false << false << false << 10.0 << "Arial" << none << none << normal;
    // The 12.0 in this row is not compared: characterFormat() checks instead that "reset" has no
    // point-size property.
    QTest::newRow("plain resets") << "reset" << false << false << false << false << 12.0 << "Arial"
                                  << none << none << normal;
    // \f7 names no font in the table, so the font name is empty.
    QTest::newRow("unknown font index")
        << "nofont" << false << false << false << false << 10.0 << "" << none << none << normal;
    // \cf9 is past the table's three entries, so no foreground is set.
    QTest::newRow("colour index out of range") << "nocolour" << false << false << false << false
                                               << 10.0 << "Arial" << none << none << normal;
}

void TestRtfReader::characterFormat()
{
    QFETCH(QString, needle);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(double, points);
    QFETCH(QString, font);
    QFETCH(QColor, color);
    QFETCH(QColor, highlight);
    QFETCH(int, vertical);

    // \fs counts half-points, so \fs20 is 10 points and \fs40 is 20. The leading ";" in the colour
    // table makes entry 0 the automatic colour, so \cf1 is red, \highlight2 is blue and \cb1 is
    // red.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
        "{\\f1\\fmodern\\fcharset238 Courier New;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard\\f0\\fs20 plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  ulnone "
        "\\strike strike\\strike0  \\fs40 big\\fs20  \\cf1 red\\cf0  auto "
        "\\highlight2 marked\\highlight0  \\cb1 cbg\\cb0  \\f1 mono\\f0  "
        "\\super sup\\nosupersub  \\sub sub\\nosupersub  nss {\\b{\\i x} after} "
        "\\plain reset \\fs20\\f7 nofont\\f0\\cf9 nocolour\\par}";
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    const QTextCharFormat f = formatOf(doc, needle);
    QVERIFY2(f.isValid(), qPrintable(textOf(doc)));
    // Bold is checked as a weight of at least QFont::Bold, not an exact weight.
    QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(f.fontItalic(), italic);
    QCOMPARE(f.fontUnderline(), underline);
    QCOMPARE(f.fontStrikeOut(), strike);
    if (needle == u"reset")
        QVERIFY(!f.hasProperty(QTextFormat::FontPointSize)); // the document's default size
    else
        QCOMPARE(f.fontPointSize(), points);
    QCOMPARE(RtfModel::fontName(f), font);
    // The property must be present exactly when a colour is expected, so \cf0 ("auto") and \cf9
    // must set no foreground at all rather than black.
    QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush), color.isValid());
    if (color.isValid())
        QCOMPARE(f.foreground().color(), color);
    QCOMPARE(f.hasProperty(QTextFormat::BackgroundBrush), highlight.isValid());
    if (highlight.isValid())
        QCOMPARE(f.background().color(), highlight);
    QCOMPARE(int(f.verticalAlignment()), vertical);
}

void TestRtfReader::colourTableWithoutAutoEntry()
{
    // Without the leading ";" entry 0 is a real colour, so \cf0 is black.
    QTextDocument doc;
    // With no empty first entry, \cf0 selects the first colour listed, which is black.
    QVERIFY(RtfReader::read("{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
                            "\\cf0 black \\cf1 red}",
                            &doc));
    QCOMPARE(formatOf(doc, "black").foreground().color(), QColor(Qt::black));
    QVERIFY(formatOf(doc, "black").hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(Qt::red));
}

void TestRtfReader::paragraphFormat_data()
{
    QTest::addColumn<QByteArray>("props");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("firstLineTwips");
    QTest::addColumn<int>("leftTwips");
    QTest::addColumn<int>("rightTwips");
    QTest::addColumn<int>("beforeTwips");
    QTest::addColumn<int>("afterTwips");

    const int left = int(Qt::AlignLeft);
    QTest::newRow("defaults") << QByteArray("") << left << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("ql") << QByteArray("\\ql") << left << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("qc") << QByteArray("\\qc") << int(Qt::AlignHCenter) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("qr") << QByteArray("\\qr") << int(Qt::AlignRight) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("qj") << QByteArray("\\qj") << int(Qt::AlignJustify) << 0 << 0 << 0 << 0 << 0;
    // The expected first-line value is the left margin plus the text indent, as paragraphFormat()
    // adds them: 720 - 360 = 360.
    QTest::newRow("hanging indent")
        << QByteArray("\\fi-360\\li720") << left << 360 << 720 << 0 << 0 << 0;
    QTest::newRow("first-line indent") << QByteArray("\\fi720") << left << 720 << 0 << 0 << 0 << 0;
    QTest::newRow("right indent and spacing")
        << QByteArray("\\ri1440\\sb120\\sa240") << left << 0 << 0 << 1440 << 120 << 240;
    QTest::newRow("pard resets") << QByteArray("\\qc\\li720\\pard") << left << 0 << 0 << 0 << 0
                                 << 0;
    // 2000000000 twips is clamped to 31680; with no \fi, the first line starts at the left margin.
    QTest::newRow("huge indent clamped")
        << QByteArray("\\li2000000000") << left << 31680 << 31680 << 0 << 0 << 0;
}

void TestRtfReader::paragraphFormat()
{
    QFETCH(QByteArray, props);
    QFETCH(int, alignment);
    QFETCH(int, firstLineTwips);
    QFETCH(int, leftTwips);
    QFETCH(int, rightTwips);
    QFETCH(int, beforeTwips);
    QFETCH(int, afterTwips);

    QTextDocument doc;
    // A first paragraph comes before \pard, so the paragraph under test is lastBlock(), and a
    // count of two also shows that the final \par adds no empty block.
    QVERIFY(RtfReader::read("{\\rtf1 first\\par\\pard" + props + " text\\par}", &doc));
    QCOMPARE(doc.blockCount(), 2);
    const QTextBlockFormat b = doc.lastBlock().blockFormat();
    // The mask drops any vertical flags before the comparison.
    QCOMPARE(int(b.alignment() & Qt::AlignHorizontal_Mask), alignment);
    // layoutToTwips turns layout pixels back into twips at the 15 set by initTestCase.
    QCOMPARE(RtfModel::layoutToTwips(b.leftMargin() + b.textIndent()), firstLineTwips);
    QCOMPARE(RtfModel::layoutToTwips(b.leftMargin()), leftTwips);
    QCOMPARE(RtfModel::layoutToTwips(b.rightMargin()), rightTwips);
    QCOMPARE(RtfModel::layoutToTwips(b.topMargin()), beforeTwips);
    QCOMPARE(RtfModel::layoutToTwips(b.bottomMargin()), afterTwips);
}

void TestRtfReader::lists_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // One character per paragraph: '-' not in a list, else the list's number (1, 2, ...)
    // in order of appearance; then ':' and the style of each list.
    QTest::addColumn<QString>("expected");

    // The \pntext group is the bullet and tab written as text, and the \pn group describes the
    // list; lists() checks that neither the tab nor the bullet stays in the paragraph.
    const QByteArray bullet = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                              "{\\pntxtb\\'B7}}";
    const QByteArray header = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}";
    const QString disc = QString::number(QTextListFormat::ListDisc);
    const QString dec = QString::number(QTextListFormat::ListDecimal);
    // p is outside any list; a and b form list 1, and b gives only \pntext with no new \pn but
    // stays in the list because no \pard came before it; q follows a \pard and leaves the list.
    QTest::newRow("WordPad bullets continue until \\pard")
        << header + "\\pard p\\par\\pard" + bullet +
               "\\fi-360\\li720 a\\par{\\pntext\\f1\\'B7"
               "\\tab}b\\par\\pard q\\par}"
        << "-11-:" + disc;
    // A numbered \pn after a \pard starts a second list instead of going on with the bullets.
    QTest::newRow("numbered after bulleted is a new list")
        << header + "\\pard" + bullet +
               " a\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody"
               "\\pndec{\\pntxta.}} b\\par}"
        << "12:" + disc + "," + dec;
    // Restating the same bullet \pn after each \pard keeps both items in one list.
    QTest::newRow("Word repeats \\pard and \\pn for each item")
        << header + "\\pard" + bullet + " a\\par\\pard" + bullet + " b\\par}"
        << "11:" + disc;
    // d goes back to the list of \ls1 after c in \ls2, giving "11-21"; the expected styles map
    // \levelnfc0 to decimal and \levelnfc23 to disc.
    QTest::newRow("listtable and \\ls")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
                      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid5}"
                      "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ;}}\\listid6}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
                      "{\\listoverride\\listid6\\listoverridecount0\\ls2}}"
                      "{\\listtext 1.\\tab}\\pard\\ls1\\ilvl0 a\\par"
                      "{\\listtext 2.\\tab}\\pard\\ls1\\ilvl0 b\\par"
                      "\\pard x\\par"
                      "{\\listtext \\'b7\\tab}\\pard\\ls2 c\\par"
                      "{\\listtext 3.\\tab}\\pard\\ls1 d\\par}")
        << "11-21:" + dec + "," + disc;
}

void TestRtfReader::lists()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    // Lists are numbered in the order each is first met, which is the numbering the expected
    // strings use.
    QList<QTextList *> seen;
    QString shape;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextList *list = b.textList();
        if (!list) {
            shape += u'-';
            continue;
        }
        if (!seen.contains(list))
            seen.append(list);
        shape += QString::number(seen.indexOf(list) + 1);
        // A list paragraph keeps its own text: the rendered bullet is not part of it.
        QVERIFY2(!b.text().startsWith(u'\t') && !b.text().contains(u'•'), qPrintable(b.text()));
    }
    shape += u':';
    QStringList styles;
    for (QTextList *l : seen) {
        styles << QString::number(l->format().style());
        // Each list's own indent is zero, so any indentation comes only from the paragraphs' own
        // block formats.
        QCOMPARE(l->format().indent(), 0);
    }
    shape += styles.join(u',');
    QCOMPARE(shape, expected);
}

void TestRtfReader::listLeftByItsParagraph_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("paste");
    // A paragraph that starts in a list and ends after \pard leaves it; Qt then deletes
    // the empty list, and the next paragraph of the same list must start a new one.
    for (const char *file : {"list-left-pn.rtf", "list-left-ls.rtf"}) {
        QTest::addRow("%s read", file) << QString::fromLatin1(file) << false;
        QTest::addRow("%s pasted", file) << QString::fromLatin1(file) << true;
    }
}

void TestRtfReader::listLeftByItsParagraph()
{
    QFETCH(QString, file);
    QFETCH(bool, paste);
    // An empty result means the fixture did not load, so the test stops here rather than comparing
    // an empty document.
    const QByteArray rtf = rtfFixture(file);
    QVERIFY(!rtf.isEmpty());
    QTextDocument doc;
    if (paste) {
        // The document starts with "x", so the first paste joins its first paragraph to that text.
        doc.setPlainText(u"x"_qs);
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        QVERIFY(RtfReader::insert(rtf, c));
        // Twice: the second paste meets the lists of the first.
        QVERIFY(RtfReader::insert(rtf, c));
    } else {
        QVERIFY(RtfReader::read(rtf, &doc));
    }
    QString shape;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        shape += b.text();
        if (QTextList *list = b.textList()) {
            shape += u'#';
            QCOMPARE(list->format().style(), QTextListFormat::ListDecimal);
            // Each list has a single item, so the second B is in a list of its own and not the one
            // left by the first paste.
            QCOMPARE(list->count(), 1);
        }
        shape += u'|';
    }
    // Read: "A", then "B" in a list. Pasted twice: "xA", "B" in a list, "A", "B" in another list,
    // and the empty last block.
    QCOMPARE(shape, paste ? u"xA|B#|A|B#||"_qs : u"A|B#|"_qs);
}

void TestRtfReader::manyListsKeepTheirNumbers()
{
    // Each paragraph in its own list, the lists found by id in a large table.
    const int lists = 3000, paragraphs = 500;
    QTextDocument doc;
    // HostileRtf::manyLists builds a table of 3000 lists and 500 paragraphs, each paragraph in its
    // own list.
    QVERIFY(RtfReader::read(HostileRtf::manyLists(lists, paragraphs), &doc));
    QCOMPARE(doc.blockCount(), paragraphs);
    QSet<QTextList *> seen;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextList *list = b.textList();
        QVERIFY(list);
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        seen.insert(list);
    }
    // 500 distinct QTextList objects: no two paragraphs share a list.
    QCOMPARE(seen.size(), paragraphs);

    // An \ls that names a list the table does not have is no list; one named twice
    // keeps the first definition.
    QVERIFY(RtfReader::read(
        "{\\rtf1{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc23}}"
        "{\\list\\listid7{\\listlevel\\levelnfc0}}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}"
        "{\\listoverride\\listid8\\ls2}}\\ls1 a\\par\\pard\\ls2 b\\par}",
        &doc));
    // The second read replaces the first document's content; listid7 is defined twice, its first
    // definition (\levelnfc23, disc) is kept, and \ls2 points at listid8, which the table lacks.
    QCOMPARE(doc.blockCount(), 2);
    QVERIFY(doc.begin().textList());
    QCOMPARE(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!doc.lastBlock().textList());
}

void TestRtfReader::listNumbersStartAndGoOn_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("numbers"); // each paragraph's number, "|" between paragraphs
    QTest::addColumn<QString>("shown");   // as Qt's list drawing shows them

    // A list interrupted by other paragraphs goes on, in its \ls or as a \pn list whose
    // start follows on; \levelstartat, an override's start and \pnstart give the first
    // number of a list of its own.
    QTest::newRow("word processor lists")
        << rtfFixture(u"list-word-continued.rtf"_qs) << u"|1.|a.|2.||3.|d.|e.||10.|4.|"_qs
        << u"|1.|a.|2.||3.|a.|b.||1.|4.|"_qs;
    QTest::newRow("old-style lists")
        << rtfFixture(u"list-pn-continued.rtf"_qs) << u"|1.|2.||3.|4.||7.|8.|III.|"_qs
        << u"|1.|2.||3.|4.||1.|2.|I.|"_qs;
    // The rich edit control restates the same \\pn for an item whose format differs.
    QTest::newRow("the same numbering restated goes on")
        << QByteArray("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnstart1\\pndec} a\\par b\\par"
                      "\\pard\\qc{\\*\\pn\\pnlvlbody\\pnstart1\\pndec} c\\par}")
        << u"1.|2.|3."_qs << u"1.|2.|3."_qs;
    QTest::newRow("start that follows no list")
        << QByteArray("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnstart5\\pnlcltr} a\\par"
                      "\\pard{\\*\\pn\\pnlvlbody\\pnstart6\\pndec} b\\par}")
        << u"e.|6."_qs << u"a.|1."_qs;
    QTest::newRow("override of a level nested in a group")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0\\levelstartat2}}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid7{\\lfolevel\\levelstartat9}\\ls1}"
                      "{\\listoverride\\listid7\\listoverridecount1{\\lfolevel\\listoverridestartat"
                      "\\levelstartat30}\\ls2}}\\pard\\ls1 a\\par\\pard\\ls2 b\\par}")
        << u"2.|30."_qs << u"1.|1."_qs;
}

void TestRtfReader::listNumbersStartAndGoOn()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QStringList numbers, shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList *list = b.textList();
        // Paragraphs outside a list add an empty entry, which appears between "|" separators in
        // the expected strings.
        numbers << (list ? ListNumbers::text(list, b) : QString());
        shown << (list ? list->itemText(b) : QString());
    }
    QTEST(numbers.join(u'|'), "numbers");
    QTEST(shown.join(u'|'), "shown");
}

void TestRtfReader::manyFontsKeepTheirNames()
{
    const int fonts = 2000;
    QTextDocument doc;
    QVERIFY(RtfReader::read(HostileRtf::manyFonts(fonts), &doc));
    // Each of the 2000 characters is "w", and each is in a different font.
    QCOMPARE(doc.toPlainText(), QString(fonts, u'w'));
    int checked = 0;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        // The character at position p carries the font named "Font p", so every fragment is
        // checked against its own entry of the table.
        const QString name = u"Font "_qs + QString::number(fragment.position());
        QCOMPARE(RtfModel::fontName(f), name);
        // The name is also set as the first font family, so the QFont the format yields uses it
        // too.
        QCOMPARE(f.font().families().value(0), name);
        ++checked;
    }
    QCOMPARE(checked, fonts);
}

void TestRtfReader::longListsAreSplitWhereNoOneSees_data()
{
    QTest::addColumn<int>("nfc");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("numbered"); // how many items count on in one list at least
    QTest::newRow("bullets") << 23 << int(QTextListFormat::ListDisc) << 1;
    // For bullets only the first item's number (0) is checked; for decimal lists the first 500
    // must count on without a break.
    QTest::newRow("numbers") << 0 << int(QTextListFormat::ListDecimal) << 500;
}

void TestRtfReader::longListsAreSplitWhereNoOneSees()
{
    // Every paragraph of a long list stays in a list of its style; numbers count on for
    // as many items as real documents have.
    QFETCH(int, nfc);
    QFETCH(int, style);
    QFETCH(int, numbered);
    const int items = 1200;
    const QByteArray rtf = HostileRtf::longList(items, nfc);
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QCOMPARE(doc.blockCount(), items + 1);
    QTextBlock b = doc.begin();
    for (int i = 0; i < items; ++i, b = b.next()) {
        QTextList *list = b.textList();
        QVERIFY(list);
        QCOMPARE(int(list->format().style()), style);
        // itemNumber counts from 0, so item i must be number i up to `numbered`; later numbers are
        // not checked.
        if (i < numbered)
            QCOMPARE(list->itemNumber(b), i);
    }
    QVERIFY(!b.textList());
}

void TestRtfReader::wordPadFixture()
{
    // The rich edit dialect as WordPad writes Czech: ansicpg1252 header, fcharset238 fonts,
    // bullets with \pntext and \pn, CR LF line ends and a trailing NUL byte.
    const QByteArray rtf = rtfFixture("wordpad-czech-bullets.rtf");
    // The fixture itself ends in a NUL byte, so reading it exercises that path.
    QVERIFY(rtf.endsWith('\0'));
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QCOMPARE(textOf(doc), u"Nákupní seznam|rohlíky|máslo|Účet zaplacen."_qs);
    QCOMPARE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    const QTextBlock first = doc.findBlockByNumber(1), second = doc.findBlockByNumber(2);
    QVERIFY(first.textList());
    QCOMPARE(first.textList(), second.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(RtfModel::layoutToTwips(first.blockFormat().leftMargin()), 720);
    QCOMPARE(RtfModel::layoutToTwips(BulletIndent::firstLine(first.blockFormat())), -360);
    QVERIFY(!doc.lastBlock().textList());
    QVERIFY(formatOf(doc, "Nákupní").fontWeight() >= QFont::Bold);
    QCOMPARE(formatOf(doc, "Nákupní").fontPointSize(), 14.0);
    QCOMPARE(formatOf(doc, "rohlíky").fontPointSize(), 10.0);
    QCOMPARE(RtfModel::fontName(formatOf(doc, "máslo")), u"Arial"_qs);
    QCOMPARE(formatOf(doc, "zaplacen").foreground().color(), QColor(255, 0, 0));
    // "Účet" carries no foreground property, while "zaplacen" in the same paragraph is red.
    QVERIFY(!formatOf(doc, "Účet").hasProperty(QTextFormat::ForegroundBrush));
    const QTextBlockFormat last = doc.lastBlock().blockFormat();
    // The paragraph's spacing value and its multiple flag are stored unchanged as custom block
    // properties.
    QCOMPARE(last.property(RtfModel::LineSpacing).toInt(), 276);
    QCOMPARE(last.property(RtfModel::LineSpacingMultiple).toBool(), true);
    QCOMPARE(last.tabPositions().size(), 1);
    QCOMPARE(RtfModel::layoutToTwips(last.tabPositions().first().position), 1440);
}

void TestRtfReader::hyperlinkField()
{
    QTextDocument doc;
    // The first field's instruction is inside a nested group and its quoted URL contains a space
    // that is kept. The \\l switch gives an anchor "#part". The C literal puts four backslashes in
    // the RTF; RTF escaping leaves two in the instruction, and the quoted string leaves one,
    // giving C:\x.doc.
    QVERIFY(RtfReader::read(
        "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://example.com/a b\"}}"
        "{\\fldrslt{\\ul\\cf1 site}}} and {\\field{\\*\\fldinst HYPERLINK \\\\l \"part\"}"
        "{\\fldrslt here}} {\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\x.doc\"}{\\fldrslt doc}}"
        " plain}",
        &doc));
    QCOMPARE(textOf(doc), u"see site and here doc plain"_qs);
    const QTextCharFormat site = formatOf(doc, "site");
    QVERIFY(site.isAnchor());
    QCOMPARE(site.anchorHref(), u"http://example.com/a b"_qs);
    QVERIFY(site.fontUnderline());
    QCOMPARE(formatOf(doc, "here").anchorHref(), u"#part"_qs);
    QCOMPARE(formatOf(doc, "doc").anchorHref(), u"C:\\x.doc"_qs);
    // The fields' formatting and anchor do not spread to text before or after them.
    QVERIFY(!formatOf(doc, "plain").isAnchor());
    QVERIFY(!formatOf(doc, "see").isAnchor());
}

void TestRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("imageSize"); // of the resource; invalid: a placeholder
    QTest::addColumn<QSizeF>("shown");    // layout pixels at 15 twips a pixel

    // A 4 by 3 PNG; the rows below expect that size for the decoded resource.
    const QByteArray png = pngBytes(4, 3);
    // The goal sizes 1440 by 720 twips become 96 by 48 pixels; \picw and \pich do not change what
    // is shown.
    QTest::newRow("png with goal size")
        << "{\\rtf1 {\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal720 " + hex(png) + "}}"
        << "pngblip" << QSize(4, 3) << QSizeF(96, 48);
    // Scales of 50 and 200 percent give 720 and 1440 twips, which are 48 by 96 pixels.
    QTest::newRow("png with scale")
        << "{\\rtf1 {\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley200 " +
               hex(png) + "}}"
        << "pngblip" << QSize(4, 3) << QSizeF(48, 96);
    // With no goal size or scale the picture shows at its own 4 by 3 pixels.
    QTest::newRow("png without sizes takes its own")
        << "{\\rtf1 {\\pict\\pngblip " + hex(png) + "}}"
        << "pngblip" << QSize(4, 3) << QSizeF(4, 3);
    // Raw \bin data: the count is the PNG's byte length, and the goal of 300 by 225 twips gives 20
    // by 15 pixels.
    QTest::newRow("png as \\bin") << "{\\rtf1 {\\pict\\pngblip\\picwgoal300\\pichgoal225\\bin" +
                                         QByteArray::number(png.size()) + " " + png + "}}"
                                  << "pngblip" << QSize(4, 3) << QSizeF(20, 15);
    // Line breaks and spaces inside the hex are skipped, and the lone "f" digit at the end is
    // dropped; the PNG still decodes.
    QTest::newRow("hex with line breaks and odd digit")
        << "{\\rtf1 {\\pict\\pngblip " + hex(png).insert(10, "\r\n").insert(40, " \n") + "f}}"
        << "pngblip" << QSize(4, 3) << QSizeF(4, 3);
    // A device-independent bitmap has no file header, and the expected 5 by 2 image shows it
    // decodes once the reader adds one; the goal of 75 by 30 twips is 5 by 2 pixels.
    QTest::newRow("dibitmap gets a BMP header")
        << "{\\rtf1 {\\pict\\dibitmap0\\picw5\\pich2\\picwgoal75\\pichgoal30 " + hex(dib(5, 2)) +
               "}}"
        << "dibitmap0" << QSize(5, 2) << QSizeF(5, 2);
    // The goal of 1500 by 750 twips (100 by 50 pixels) decides the shown size; the decoded image
    // is the 6 by 3 bitmap the metafile draws.
    QTest::newRow("WordPad metafile with a bitmap")
        << "{\\rtf1 {\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750 " +
               hex(wmfWithDib(6, 3)) + "}}"
        << "wmetafile8" << QSize(6, 3) << QSizeF(100, 50);
    // The goal of 90 by 45 twips is 6 by 3 pixels, and the image is the bitmap from the record.
    QTest::newRow("enhanced metafile with a bitmap")
        << "{\\rtf1 {\\pict\\emfblip\\picwgoal90\\pichgoal45 " + hex(emfWithDib(6, 3)) + "}}"
        << "emfblip" << QSize(6, 3) << QSizeF(6, 3);
    // The picture inside \shpinst is skipped; the one in \shprslt is shown, with a goal of 150
    // twips giving 10 pixels.
    QTest::newRow("shape result shown, shape instructions skipped")
        << "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict\\pngblip " + hex(png) +
               "}}}}{\\shprslt{\\pict\\pngblip\\picwgoal150\\pichgoal150 " + hex(png) + "}}}}"
        << "pngblip" << QSize(4, 3) << QSizeF(10, 10);
    // The \picprop group inside \pict adds nothing, and the \nonshppict picture is skipped, so
    // only one image is found.
    QTest::newRow("shppict taken, nonshppict skipped")
        << "{\\rtf1 {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip"
           "\\picwgoal150\\pichgoal150 " +
               hex(png) +
               "}}{\\nonshppict{\\pict\\wmetafile8 "
               "0100}}}"
        << "pngblip" << QSize(4, 3) << QSizeF(10, 10);
    // Only the first bytes of a PNG signature: the resource is still an image (a placeholder) and
    // takes the goal size of 100 by 50 pixels.
    QTest::newRow("broken png keeps a placeholder")
        << QByteArray("{\\rtf1 {\\pict\\pngblip\\picwgoal1500\\pichgoal750 89504e470d0a}}")
        << "pngblip" << QSize() << QSizeF(100, 50);
    // The width of 99999999 twips is clamped to 10000 pixels; the negative height is not used, so
    // the height is the image's own 3.
    QTest::newRow("huge goal size clamped")
        << "{\\rtf1 {\\pict\\pngblip\\picwgoal99999999\\pichgoal-5 " + hex(png) + "}}"
        << "pngblip" << QSize(4, 3) << QSizeF(10000, 3);
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, kind);
    QFETCH(QSize, imageSize);
    QFETCH(QSizeF, shown);

    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    const QList<QTextImageFormat> found = images(doc);
    QCOMPARE(found.size(), 1);
    const QTextImageFormat f = found.first();
    // PictKind keeps the name of the control word that gave the picture's type.
    QCOMPARE(f.property(RtfModel::PictKind).toString(), kind);
    QCOMPARE(QSizeF(f.width(), f.height()), shown);
    // The image is stored as a document resource under the format's name.
    const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QVERIFY(res.isValid());
    const QImage image = res.value<QImage>();
    QVERIFY(!image.isNull());
    if (imageSize.isValid())
        QCOMPARE(image.size(), imageSize);
    // For metafiles the pixel at (0, 0) must be the blue of the embedded bitmap, not a placeholder
    // box.
    if ((kind.startsWith(u"wmetafile") || kind == u"emfblip") && imageSize.isValid())
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 255)); // the bitmap, not a box
}

void TestRtfReader::pictureGoalSizeAndData()
{
    const QByteArray png = pngBytes(8, 8);
    QTextDocument doc;
    QVERIFY(RtfReader::read("{\\rtf1 a{\\pict\\pngblip\\picw8\\pich8\\picwgoal120\\pichgoal240 " +
                                hex(png) + "}b}",
                            &doc));
    // The picture takes one U+FFFC object character between "a" and "b".
    QCOMPARE(doc.toRawText(), u"a\uFFFCb"_qs);
    const QTextImageFormat f = images(doc).first();
    // The original bytes and the raw \picw, \pich, \picwgoal and \pichgoal values are all kept.
    QCOMPARE(f.property(RtfModel::PictData).toByteArray(), png);
    QCOMPARE(f.property(RtfModel::PictWidth).toInt(), 8);
    QCOMPARE(f.property(RtfModel::PictHeight).toInt(), 8);
    QCOMPARE(f.property(RtfModel::PictGoalWidth).toInt(), 120);
    QCOMPARE(f.property(RtfModel::PictGoalHeight).toInt(), 240);
}

void TestRtfReader::metafileKeepsItsBytes()
{
    // A metafile Qt cannot draw: a sized box, and its bytes for writing it back.
    const QByteArray wmf = QByteArray::fromHex("010009000003220000000000");
    QTextDocument doc;
    // With no goal size the shown size comes from \picw and \pich: 2540 is one inch, 1440 twips,
    // which is 96 pixels at 15 twips a pixel, and 1270 gives 48.
    QVERIFY(RtfReader::read("{\\rtf1 {\\pict\\wmetafile8\\picw2540\\pich1270 " + hex(wmf) + "}}",
                            &doc));
    const QTextImageFormat f = images(doc).first();
    QCOMPARE(f.property(RtfModel::PictKind).toString(), u"wmetafile8"_qs);
    QCOMPARE(f.property(RtfModel::PictData).toByteArray(), wmf);
    // 2540 hundredths of a millimetre are one inch.
    QCOMPARE(QSizeF(f.width(), f.height()), QSizeF(96, 48));
    // Even an undrawable metafile leaves an image resource, so the document can still lay it out.
    QVERIFY(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).isValid());
}

void TestRtfReader::recognisesRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rtf");

    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi x}") << true;
    // The five bytes "{\rtf" are enough, with no version and no closing brace.
    QTest::newRow("just the start") << QByteArray("{\\rtf") << true;
    QTest::newRow("white space first") << QByteArray(" \t\r\n{\\rtf1}") << true;
    // Form feed and vertical tab count as white space before the opening brace.
    QTest::newRow("form feed and vertical tab first") << QByteArray("\f\v {\\rtf1 x}") << true;
    QTest::newRow("bom first") << QByteArray("\xef\xbb\xbf{\\rtf1}") << true;
    QTest::newRow("bom and white space") << QByteArray("\xef\xbb\xbf\n {\\rtf1}") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("too short") << QByteArray("{\\rt") << false;
    QTest::newRow("text first") << QByteArray("x{\\rtf1}") << false;
    // The "rtf" keyword is matched case-sensitively.
    QTest::newRow("upper case") << QByteArray("{\\RTF1}") << false;
    // A NUL byte is not white space and rejects the input.
    QTest::newRow("nul first") << QByteArray("\0{\\rtf1}", 8) << false;
    // A byte-order mark is accepted only as the very first bytes.
    QTest::newRow("bom after white space") << QByteArray(" \xef\xbb\xbf{\\rtf1}") << false;
    QTest::newRow("plain text") << QByteArray("Dobrý den") << false;
}

// The reader and the paste into a document decide as isRtf does.
void TestRtfReader::recognisesRtf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rtf);
    QCOMPARE(RtfReader::isRtf(bytes), rtf);
    QTextDocument doc;
    // read and insert must agree with isRtf for every row, including insert on an empty document.
    QCOMPARE(RtfReader::read(bytes, &doc), rtf);
    QTextCursor c(&doc);
    QCOMPARE(RtfReader::insert(bytes, c), rtf);
}

void TestRtfReader::notRtf()
{
    QTextDocument doc;
    doc.setPlainText("keep");
    QString error;
    // "{\rtf1" appearing later in the text does not make the input RTF; the call fails with an
    // error message and leaves the document as it was.
    QVERIFY(!RtfReader::read("plain text {\\rtf1 x}", &doc, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.toPlainText(), u"keep"_qs);
    QTextCursor c(&doc);
    QVERIFY(!RtfReader::insert("", c, &error));
    QCOMPARE(doc.toPlainText(), u"keep"_qs);
    // Damaged RTF is still RTF.
    QVERIFY(RtfReader::read("{\\rtf1 trunc", &doc, &error));
    QCOMPARE(doc.toPlainText(), u"trunc"_qs);
}

void TestRtfReader::readKeepsDefaultFontAndReplaces()
{
    QTextDocument doc;
    const QFont font("Times New Roman", 13);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    c.insertText("old");
    c.insertBlock();
    c.insertList(QTextListFormat::ListDisc);
    // Reading replaces all the old content, including the list, but keeps the document's default
    // font and leaves no undo step.
    QVERIFY(RtfReader::read("{\\rtf1 new}", &doc));
    QCOMPARE(doc.toPlainText(), u"new"_qs);
    QCOMPARE(doc.blockCount(), 1);
    QVERIFY(!doc.begin().textList());
    QCOMPARE(doc.defaultFont(), font);
    QVERIFY(!doc.isUndoAvailable());
}

void TestRtfReader::insertAtCursor()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("Hello world");
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor); // "world" is replaced
    // The selection "world" is replaced by the pasted text.
    QVERIFY(RtfReader::insert("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 big \\b bold\\b0}", c));
    QCOMPARE(doc.toPlainText(), u"Hello big bold"_qs);
    QVERIFY(formatOf(doc, "bold").fontWeight() >= QFont::Bold);
    QVERIFY(formatOf(doc, "big").fontWeight() < QFont::Bold);
    QCOMPARE(RtfModel::fontName(formatOf(doc, "big")), u"Arial"_qs);
    // characterCount includes the final paragraph separator, so one less is the end of the text,
    // where the cursor must stand after the paste.
    QCOMPARE(c.position(), doc.characterCount() - 1);
    // One edit: one undo step brings the old text back.
    doc.undo();
    QCOMPARE(doc.toPlainText(), u"Hello world"_qs);
}

void TestRtfReader::insertParagraphs()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("XY");
    c.setPosition(1);
    // "a" joins X's paragraph, the first \par splits it, and "b" becomes a centred paragraph; the
    // final \par keeps "Y" in its own block after it.
    QVERIFY(RtfReader::insert("{\\rtf1 a\\par\\qc b\\par}", c));
    QCOMPARE(textOf(doc), u"Xa|b|Y"_qs);
    QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);

    QTextDocument list;
    QTextCursor lc(&list);
    // A \pn with no \pntext still makes a list when pasted into an empty document.
    QVERIFY(RtfReader::insert("{\\rtf1{\\*\\pn\\pnlvlblt} item}", lc));
    QVERIFY(list.begin().textList());
}

void TestRtfReader::corpusLoads()
{
    // PT_CORPUS is a path given to the build; the check below fails if the directory is missing or
    // empty.
    const QDir dir(QStringLiteral(PT_CORPUS));
    const QStringList files = dir.entryList({"*.rtf"}, QDir::Files);
    QVERIFY(files.size() >= 30);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QTextDocument doc;
        QString error;
        // Every file is read into a new document, with the error text kept for the failure
        // message.
        const bool ok = RtfReader::read(bytes, &doc, &error);
        // Two files do not start with "{\rtf": they are offered as plain text.
        const bool rtf =
            name != u"rtfpipe-RtfParserTest_fail_0.rtf" && name != u"lo-CVE-2005-2971-1.rtf";
        QVERIFY2(ok == rtf, qPrintable(name + u": "_qs + error));
        if (ok) {
            QVERIFY2(!doc.isEmpty(), qPrintable(name));
            // U+FFFD may appear only in the one file named below.
            QVERIFY2(doc.toRawText().count(QChar(0xFFFD)) == 0 ||
                         name == u"tika-testRTFInvalidUnicode.rtf",
                     qPrintable(name));
        }
    }
}

void TestRtfReader::corpusText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // contained in the text (| = paragraph break)
    QTest::addColumn<QString>("absent");

    QTest::newRow("WordPad Czech with ansicpg1252")
        << "tika-testRTFWordPadCzechCharacters.rtf"
        << u"Článek týdne|Část svitku s textem Knihy Izajáš|"_qs << u"È"_qs;
    QTest::newRow("Word 2010 Czech")
        << "tika-testRTFWord2010CzechCharacters.rtf"
        << u"Svitky od Mrtvého moře jsou starověké židovské"_qs << u"latentstyles"_qs;
    QTest::newRow("Polish cp1250") << "tika-testRTFWindowsCodepage1250.rtf"
                                   << u"zażółć gęślą jaźń|ZAŻÓŁĆ GĘŚLĄ JAŹŃ"_qs << u"Arial"_qs;
    QTest::newRow("Gothic surrogates")
        << "tika-testRTFUnicodeGothic.rtf" << u"\U00010332\U0001033F"_qs << u"?"_qs;
    QTest::newRow("emoji") << "rtfjs-pile-of-poo.rtf" << u"Iñtërnâtiônàlizætiøn☃💩"_qs << u"?"_qs;
    QTest::newRow("Japanese ms932")
        << "tika-testRTF-ms932.rtf" << u"こんにちは|Test|テスト"_qs << u"?"_qs;
    QTest::newRow("Shift-JIS font in ansicpg1252")
        << "rtfpipe-RtfParserTest_4.rtf" << u"バージョンアップ注文書"_qs << u"?"_qs;
    QTest::newRow("GB2312 with bullets")
        << "rtfpipe-RtfParserTest_8.rtf" << u"|新功能|"_qs << u"·"_qs;
    QTest::newRow("uc2 doubling") << "tika-testRTFUnicodeUCNControlWordCharacterDoubling.rtf"
                                  << u"0 年 abc"_qs << u"00"_qs;
    QTest::newRow("bin skipping") << "lo-bin-skipping.rtf" << u"text"_qs << u"IMPORT"_qs;
    QTest::newRow("WordPad table")
        << "tika-testRTFTableCellSeparation.rtf" << u"a\tb|c\td|ä\të|ö\tü"_qs << u"\t\t"_qs;
    QTest::newRow("minimal table")
        << "striprtf-minimal_table.rtf" << u"cell 1\tcell 2\tcell 3"_qs << u"\tcell 3\t"_qs;
    QTest::newRow("hyperlink") << "rtfjs-hyperlink.rtf" << u"a hyperlink to this project"_qs
                               << u"HYPERLINK"_qs;
    QTest::newRow("par inside hyperlink") << "tika-testRTF_parInsideHyperlink.rtf"
                                          << u"Before line1|line2 after."_qs << u"#target"_qs;
    QTest::newRow("TextEdit backslash newline")
        << "striprtf-line_break_textedit_mac.rtf" << u"A|B|C"_qs << u"\\"_qs;
    QTest::newRow("superscript") << "rtfjs-superscript-subscript.rtf"
                                 << u"Normalsupersub and normal once again."_qs << u"Helvetica"_qs;
    QTest::newRow("escaped braces and fail after }")
        << "rtfpipe-RtfParserTest_fail_1.rtf" << u"Hello world in {RTF}…"_qs << u"-"_qs;
    QTest::newRow("truncated") << "rtfpipe-RtfParserTest_fail_3.rtf" << u"Hello world in {RTF}…"_qs
                               << u"Courier"_qs;
    QTest::newRow("unknown list keeps list text")
        << "striprtf-issue_63.rtf" << u"10.\tTrade and other receivables"_qs << u"Arial"_qs;
    QTest::newRow("long pntxtb") << "lo-CVE-2005-2972-1.rtf" << u"test"_qs << u"AAAA"_qs;
    QTest::newRow("colour names") << "rtfjs-colors.rtf"
                                  << u"Normal Line 1|Normal Line 2|Colored Line"_qs << u"Mirco"_qs;
}

void TestRtfReader::corpusText()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    const QByteArray bytes = corpusFile(file);
    QVERIFY(!bytes.isEmpty());
    const QString text = readText(bytes);
    // On failure the first 400 characters of the text are printed.
    QVERIFY2(text.contains(expected), qPrintable(text.left(400)));
    QVERIFY2(!text.contains(absent), qPrintable(text.left(400)));
}

void TestRtfReader::corpusPictures()
{
    // WordPad's pictures are metafiles wrapping a bitmap: they show as the bitmap.
    QTextDocument doc;
    QVERIFY(RtfReader::read(corpusFile("rtfjs-simplepict.rtf"), &doc));
    QList<QTextImageFormat> found = images(doc);
    QCOMPARE(found.size(), 3);
    for (const QTextImageFormat &f : found) {
        QCOMPARE(f.property(RtfModel::PictKind).toString(), u"wmetafile8"_qs);
        const QImage image =
            doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 50); // the picture, not a placeholder box
    }
    // The first picture shows at 134 by 62 layout pixels.
    QCOMPARE(QSizeF(found.first().width(), found.first().height()), QSizeF(134, 62));

    // The same PNG as hex and as \bin with no space after the count.
    QTextDocument hexDoc, binDoc;
    QVERIFY(RtfReader::read(corpusFile("rtfjs-simplepng.rtf"), &hexDoc));
    QVERIFY(RtfReader::read(corpusFile("rtfjs-simplepngbin.rtf"), &binDoc));
    QCOMPARE(images(hexDoc).size(), 1);
    QCOMPARE(images(binDoc).size(), 1);
    const QByteArray a = images(hexDoc).first().property(RtfModel::PictData).toByteArray();
    const QByteArray b = images(binDoc).first().property(RtfModel::PictData).toByteArray();
    // The \bin copy gives the same 1374 bytes as the hex copy, so a count with no space after it
    // is read correctly.
    QCOMPARE(b.size(), 1374);
    QCOMPARE(a, b);
    QVERIFY(!hexDoc.resource(QTextDocument::ImageResource, QUrl(images(hexDoc).first().name()))
                 .value<QImage>()
                 .isNull());

    // Word: the shppict JPEG is shown, the nonshppict WMF is not.
    QTextDocument word;
    QVERIFY(RtfReader::read(corpusFile("tika-testRTFRegularImages.rtf"), &word));
    found = images(word);
    QCOMPARE(found.size(), 2);
    for (const QTextImageFormat &f : found)
        QVERIFY(f.property(RtfModel::PictKind).toString() != u"wmetafile8"_qs);
}

void TestRtfReader::hostile_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("contains");

    // The \bin count is far past the end of the input; the text before it is kept.
    QTest::newRow("\\bin with a huge count")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin999999999999 xyz}}") << u"a"_qs;
    // A negative \bin count skips nothing, so "a" and "b" join.
    QTest::newRow("\\bin with a negative count") << QByteArray("{\\rtf1 a\\bin-5 b}") << u"ab"_qs;
    QTest::newRow("truncated in a picture")
        << QByteArray("{\\rtf1 before{\\pict\\pngblip 89504e") << u"before"_qs;
    QTest::newRow("truncated in a font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << u""_qs;
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 text\\") << u"text"_qs;
    QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 text\\'e") << u"text"_qs;
    // Parameters of 2^40 must not wrap into a valid size, indent, font, colour or character; "x"
    // is still read.
    QTest::newRow("number of 2^40")
        << QByteArray("{\\rtf1\\fs1099511627776\\li-1099511627776"
                      "\\f1099511627776\\cf1099511627776 \\u1099511627776"
                      " ?x}")
        << u"x"_qs;
    QTest::newRow("picture with odd hex digits")
        << QByteArray("{\\rtf1 {\\pict\\pngblip\\picwgoal100\\pichgoal100 abc}z}") << u"z"_qs;
    // A control word far longer than any known one is passed over, and the text after it is kept.
    QTest::newRow("control word of 10000 letters")
        << "{\\rtf1 \\" + QByteArray(10000, 'a') + " ok}" << u"ok"_qs;
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}}") << u"a"_qs;
    QTest::newRow("lone \\' and stray braces in a picture")
        << QByteArray("{\\rtf1 {\\pict\\'zz}x}") << u"x"_qs;
    // Negative and too-large indexes for colours, fonts, lists, levels and styles leave "x" as
    // plain text.
    QTest::newRow("indexes out of range")
        << QByteArray("{\\rtf1{\\colortbl;}\\cf-5\\highlight99\\f-3\\ls-7\\ilvl99\\s42 x\\par}")
        << u"x"_qs;
    QTest::newRow("field without result")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK}}y}") << u"y"_qs;
    QTest::newRow("many fonts") << "{\\rtf1{\\fonttbl" + QByteArray("{\\f1 A;}").repeated(5000) +
                                       "} many}"
                                << u"many"_qs;
    // The override names a list the document never defines, and the level is also out of range.
    QTest::newRow("list override to a missing list")
        << QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid9\\ls1}}"
                      "\\ls1\\ilvl8 x\\par}")
        << u"x"_qs;
}

void TestRtfReader::hostile()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, contains);
    QTextDocument doc;
    // Every hostile row must be accepted by read and then by insert at the end of the same
    // document.
    QVERIFY(RtfReader::read(rtf, &doc));
    QVERIFY2(doc.toRawText().contains(contains), qPrintable(doc.toRawText()));
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QVERIFY(RtfReader::insert(rtf, c));
}

void TestRtfReader::deepNestingKeepsText()
{
    // 10,000 nested groups: no recursion, the deep text is kept (flattened).
    const int depth = 10000;
    // 10000 opening braces, then bold text, then 10000 closing braces.
    const QByteArray rtf =
        "{\\rtf1 start" + QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " end}";
    QTextDocument doc;
    QVERIFY(RtfReader::read(rtf, &doc));
    QCOMPARE(doc.toPlainText(), u"startdeep end"_qs);
    // The groups close again: bold does not leak out of them.
    QVERIFY(formatOf(doc, "deep").fontWeight() >= QFont::Bold);
    QVERIFY(formatOf(doc, " end").fontWeight() < QFont::Bold);

    // Unclosed groups: the text stays.
    QVERIFY(RtfReader::read("{\\rtf1 a" + QByteArray(depth, '{') + "b", &doc));
    QCOMPARE(doc.toPlainText(), u"ab"_qs);

    // Many skipped groups inside a skipped destination.
    QVERIFY(RtfReader::read(
        "{\\rtf1 {\\*\\x" + QByteArray(depth, '{') + QByteArray(depth, '}') + "}c}", &doc));
    QCOMPARE(doc.toPlainText(), u"c"_qs);
}

// QTEST_MAIN supplies main() to run every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
