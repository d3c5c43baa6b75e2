#include "platform/Twips.h"
#include "platform/richtext/BulletIndent.h"
#include "platform/richtext/ListNumbers.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/RtfWriterFonts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// This is the fixed start the tests expect. Whole expected files are built as header + font table
// + bodyStart + body + "}".
const QByteArray header = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029";
// The font table when only the default Arial is used; Arial is f0 and the table sits right after
// the header.
const QByteArray arialTable = "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n";
// The marker that ends the tables; bodyOf and headerTablesOf split there.
const QByteArray bodyStart = "\\viewkind4\\uc1";

void newDocument(QTextDocument &doc)
{
    // Arial 10 becomes \f0\fs20 in the body, since \fs counts half points.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

// Character formats by letters: b bold, i italic, u underline, s strike-out, r red, g green,
// y yellow highlight, T Times New Roman, C Courier New, Z a name full of what a font
// entry cannot hold, S Symbol, L 14 points, ^ superscript, _ subscript.
QTextCharFormat formatOf(const QString &flags)
{
    // Letters apply in order to one format, so a later letter overrides an earlier one of the same
    // kind. Any letter not listed stops the test through qFatal.
    QTextCharFormat f;
    for (const QChar c : flags) {
        switch (c.unicode()) {
        case 'b': f.setFontWeight(QFont::Bold); break;
        case 'i': f.setFontItalic(true); break;
        case 'u': f.setFontUnderline(true); break;
        case 's': f.setFontStrikeOut(true); break;
        case 'r': f.setForeground(QColor(255, 0, 0)); break;
        case 'g': f.setForeground(QColor(0, 128, 0)); break;
        case 'y': f.setBackground(QColor(255, 255, 0)); break;
        case 'T': RtfModel::setFontName(f, QStringLiteral("Times New Roman")); break;
        case 'C': RtfModel::setFontName(f, QStringLiteral("Courier New")); break;
        case 'L': f.setFontPointSize(14); break;
        // The name holds braces, a semicolon, a backslash and accented letters, which the font
        // table writes as "Zapf Dabel" (see fontAndColourTables_data).
        case 'Z': RtfModel::setFontName(f, QStringLiteral("Zapf {Ďábel};\\")); break;
        case 'S': RtfModel::setFontName(f, QStringLiteral("Symbol")); break;
        case '^': f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
        case '_': f.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
        default: qFatal("unknown format letter");
        }
    }
    return f;
}

// Runs separated by "|", each "[flags]text" or plain "text"; "\n" starts a paragraph.
void insertRuns(QTextCursor &cursor, const QString &spec)
{
    // The spec is split on "|" first, so run text cannot hold a "|".
    for (const QString &run : spec.split(QLatin1Char('|'))) {
        QString flags;
        QString text = run;
        if (text.startsWith(QLatin1Char('['))) {
            // Flags run up to the first "]": "[bi]x" gives the flags "bi" and the text "x".
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            flags = text.mid(1, close - 1);
            text = text.mid(close + 1);
        }
        // A run "a\nb" makes two paragraphs. The new block keeps the cursor's block format and
        // takes the run's character format, so an empty paragraph made this way still carries that
        // format (see "empty paragraph keeps its format").
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(cursor.blockFormat(), formatOf(flags));
            cursor.insertText(paragraphs.at(i), formatOf(flags));
        }
    }
}

// What comes between \viewkind4\uc1 and the closing brace.
QByteArray bodyOf(const QByteArray &rtf)
{
    // When the marker or the final brace is missing, the whole file is returned inside a message,
    // so a failing QCOMPARE shows what was written.
    const qsizetype at = rtf.indexOf(bodyStart);
    if (at < 0 || !rtf.endsWith('}'))
        return "<no body in " + rtf + ">";
    const qsizetype from = at + bodyStart.size();
    return rtf.mid(from, rtf.size() - 1 - from);
}

QByteArray headerTablesOf(const QByteArray &rtf)
{
    const qsizetype at = rtf.indexOf(bodyStart);
    // Assumes the file starts with exactly `header`. It returns what lies between the header and
    // the marker: the font table and, when colours are used, the colour table. Without a marker it
    // returns an empty array.
    return at < 0 ? QByteArray() : rtf.mid(header.size(), at - header.size());
}

QByteArray png(const QImage &image)
{
    // Encodes the image to PNG in memory, so a test can give the document an image resource as
    // bytes instead of a QImage.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A readable account of the text and its formats, runs of equal format merged, so two
// documents compare whatever their fragments. Font entries hold ASCII names only: with
// `asciiFontNames` a name is taken as the font table can keep it.
QString signature(const QTextDocument &doc, bool asciiFontNames = false)
{
    // Lengths are printed in twips so they read like the RTF values, e.g. li=720.
    const auto twips = [](double layout) {
        return QString::number(RtfModel::layoutToTwips(layout));
    };
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // One line per block: the alignment's horizontal bits, the first-line indent through
        // BulletIndent::firstLine, the margins, and the line spacing as "value/multiple", e.g.
        // "sl=276/1" for \sl276\slmult1.
        out += QStringLiteral("\n[align=%1 fi=%2 li=%3 ri=%4 sb=%5 sa=%6 sl=%7/%8")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(twips(BulletIndent::firstLine(bf)), twips(bf.leftMargin()), twips(bf.rightMargin()),
                        twips(bf.topMargin()), twips(bf.bottomMargin()))
                   .arg(bf.property(RtfModel::LineSpacing).toInt())
                   .arg(bf.property(RtfModel::LineSpacingMultiple).toBool());
        for (const QTextOption::Tab &tab : bf.tabPositions())
            out += QStringLiteral(" tab=%1@%2").arg(int(tab.type)).arg(twips(tab.position));
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += QStringLiteral(" page");
        // List items add the number text ListNumbers gives for this block and the list style as an
        // int, so a changed number or style shows up.
        if (const QTextList *list = b.textList()) {
            out += QStringLiteral(" #%1 list=%2")
                       .arg(ListNumbers::text(list, b))
                       .arg(int(list->format().style()));
        }
        out += QStringLiteral("]");
        // Reset for each block, so each block's first run states its format again.
        QString lastProps;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QString props;
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                // Images print the pixel size of the resource their name points to, and their
                // shown size in twips.
                const QImage shown = qvariant_cast<QImage>(
                    doc.resource(QTextDocument::ImageResource, QUrl(image.name())));
                props = QStringLiteral("img %1x%2 shown %3x%4")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(twips(image.width()), twips(image.height()));
            } else {
                // A format without a font name or size prints the document default, so an
                // explicitly set Arial 10 and an unset font read the same.
                QString name = RtfModel::fontName(f);
                // The name is reduced to what a font table entry holds, so fonts whose names the
                // table cannot keep still compare equal after a round trip.
                if (asciiFontNames)
                    name = QString::fromLatin1(RtfWriterFonts::entryName(name));
                props = QStringLiteral("font=%1 size=%2")
                            .arg(name.isEmpty() ? doc.defaultFont().family() : name)
                            .arg(f.fontPointSize() > 0 ? f.fontPointSize()
                                                       : doc.defaultFont().pointSizeF());
                if (f.fontWeight() >= QFont::Bold)
                    props += QStringLiteral(" bold");
                if (f.fontItalic())
                    props += QStringLiteral(" italic");
                if (f.fontUnderline())
                    props += QStringLiteral(" underline");
                if (f.fontStrikeOut())
                    props += QStringLiteral(" strike");
                if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                    props += QStringLiteral(" super");
                if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                    props += QStringLiteral(" sub");
                if (f.hasProperty(QTextFormat::ForegroundBrush))
                    props += QStringLiteral(" fg=") + f.foreground().color().name();
                if (f.hasProperty(QTextFormat::BackgroundBrush))
                    props += QStringLiteral(" bg=") + f.background().color().name();
            }
            if (f.isAnchor())
                props += QStringLiteral(" href=") + f.anchorHref();
            // Props are printed only when they differ from the previous fragment's. "ab" as one
            // fragment and "a" + "b" as two fragments with equal formats both give "{...}ab".
            if (props != lastProps)
                out += QStringLiteral("{") + props + QStringLiteral("}");
            lastProps = props;
            out += fragment.text();
        }
    }
    return out;
}

QByteArray fixture(const QString &name)
{
    // PT_TEST_DATA is a build-time path. A missing file gives empty bytes, which roundTrip checks
    // for, naming the file.
    QFile file(QStringLiteral(PT_TEST_DATA "/rtfwriter/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// initTestCase and cleanupTestCase run once, before the first slot and after the last.
class TestRtfWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At 15 twips per pixel an 8x6 picture is shown as 120x90 twips, as pictureWithoutShownSize
    // expects.
    void initTestCase() { Twips::setTwipsPerPixelForTesting(15); }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void wholeDocumentIsExact();
    void emptyDocument();
    void text_data();
    void text();
    void characterRuns_data();
    void characterRuns();
    void fontAndColourTables_data();
    void fontAndColourTables();
    void paragraphs_data();
    void paragraphs();
    void everyParagraphRestatesItsFormat();
    void bullets();
    void numberedList();
    void listThenPlainParagraphEndsTheList();
    void bodyHasNoGroupsAroundText();
    void linkIsAField();
    void linksRoundTrip_data();
    void linksRoundTrip();
    void pngPicture();
    void pictureWithoutShownSize();
    void keptMetafileIsWrittenBackUnchanged();
    void undrawnPictureKeepsItsBytes_data();
    void undrawnPictureKeepsItsBytes();
    void range_data();
    void range();
    void rangeTablesHoldOnlyWhatItUses();
    void roundTrip_data();
    void roundTrip();
    void builtDocumentRoundTrips();
    void symbolFontTextRoundTrips();
    void listDocumentsRoundTrip_data();
    void listDocumentsRoundTrip();
    void corpusRoundTrips_data();
    void corpusRoundTrips();
};

void TestRtfWriter::wholeDocumentIsExact()
{
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // "Ahoj " is plain, "světe" bold and "!" plain, then a second paragraph "Druhý" follows.
    insertRuns(cursor, QStringLiteral("Ahoj |[b]světe|!\nDruhý"));
    // Font and size appear only at the first \pard. The second \pard carries no character words
    // because the character state goes on from the first paragraph. Letters outside ASCII appear
    // as \' escapes in the code page the header declares, and each \par is followed by CR LF.
    const QByteArray expected = header + arialTable + bodyStart +
                                "\\pard\\f0\\fs20 Ahoj \\b sv\\'ecte\\b0 !\\par\r\n"
                                "\\pard Druh\\'fd\\par\r\n"
                                "}";
    QCOMPARE(RtfWriter::write(&doc), expected);
}

void TestRtfWriter::emptyDocument()
{
    QTextDocument doc;
    newDocument(doc);
    const QByteArray rtf = RtfWriter::write(&doc);
    // A new document still has one empty block, written as one paragraph with the default font and
    // size.
    QCOMPARE(rtf, header + arialTable + bodyStart + "\\pard\\f0\\fs20\\par\r\n}");
    // No NUL byte may appear, even when there is nothing to write.
    QVERIFY(!rtf.contains('\0'));
}

void TestRtfWriter::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // Plain ASCII passes through unescaped.
    QTest::newRow("ascii") << QStringLiteral("Hello, world 42%") << QByteArray("Hello, world 42%");
    // Digits after \fs20 are safe because the space ends the control word first.
    QTest::newRow("digits after a control word") << QStringLiteral("20 x") << QByteArray("20 x");
    // Spaces that follow the delimiting space are kept.
    QTest::newRow("leading space kept") << QStringLiteral("  a") << QByteArray("  a");
    // The backslash and the braces go out as \' hex escapes rather than \\, \{ and \}.
    QTest::newRow("backslash and braces")
        << QStringLiteral("a\\b{c}d") << QByteArray("a\\'5cb\\'7bc\\'7dd");
    // Letters in code page 1250 are written as one \' escape each.
    QTest::newRow("czech as 1250 escapes")
        << QStringLiteral("Příliš žluťoučký kůň ÚPĚL")
        << QByteArray("P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2 \\'daP\\'ccL");
    QTest::newRow("escape right after a control word")
        << QStringLiteral("čas") << QByteArray("\\'e8as");
    // Typographic quotes and dashes in the code page also become single escapes.
    QTest::newRow("quotes and dash of the code page")
        << QStringLiteral("„a“ – b") << QByteArray("\\'84a\\'93 \\'96 b");
    // The no-break space and the soft hyphen are kept as their code page bytes, not as RTF control
    // words.
    QTest::newRow("no-break space and soft hyphen")
        << QStringLiteral("a\u00a0b\u00adc") << QByteArray("a\\'a0b\\'adc");
    // Each tab is the \tab control word, ended by its own space.
    QTest::newRow("tab") << QStringLiteral("a\tb\t\tc") << QByteArray("a\\tab b\\tab \\tab c");
    // U+2028 is a line break inside the paragraph and is written as \line.
    QTest::newRow("line break") << QStringLiteral("a\u2028b") << QByteArray("a\\line b");
    QTest::newRow("outside 1250 as \\u with \\'3f")
        << QStringLiteral("x→y") << QByteArray("x\\u8594\\'3fy");
    QTest::newRow("\\u is signed")
        << QStringLiteral("\ufffd\uf020") << QByteArray("\\u-3\\'3f\\u-4064\\'3f");
    QTest::newRow("surrogate pair as two units")
        << QString::fromUtf8("\xf0\x9f\x98\x80!") << QByteArray("\\u-10179\\'3f\\u-8704\\'3f!");
    QTest::newRow("russian") << QStringLiteral("Да") << QByteArray("\\u1044\\'3f\\u1072\\'3f");
    // Other control characters are escaped by their byte value.
    QTest::newRow("control character") << QStringLiteral("a\x01z") << QByteArray("a\\'01z");
}

void TestRtfWriter::text()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor(&doc).insertText(text);
    // The space after \fs20 is needed only when the text starts with a plain character. An escape
    // or a control word delimits itself, so "čas" gives "\\pard\\f0\\fs20\\'e8as".
    const QByteArray space = written.startsWith('\\') ? "" : " ";
    QCOMPARE(bodyOf(RtfWriter::write(&doc)), "\\pard\\f0\\fs20" + space + written + "\\par\r\n");
}

void TestRtfWriter::characterRuns_data()
{
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QByteArray>("body");

    // The opening of each one-paragraph body in these rows, with the default Arial 10.
    const QByteArray p = "\\pard\\f0\\fs20";
    // Each switch is turned on before its run and off right after it.
    QTest::newRow("bold inline") << QStringLiteral("a|[b]b|c") << p + " a\\b b\\b0 c\\par\r\n";
    QTest::newRow("italic") << QStringLiteral("a|[i]b|c") << p + " a\\i b\\i0 c\\par\r\n";
    QTest::newRow("underline") << QStringLiteral("a|[u]b|c") << p + " a\\ul b\\ulnone c\\par\r\n";
    QTest::newRow("strike-out") << QStringLiteral("a|[s]b|c")
                                << p + " a\\strike b\\strike0 c\\par\r\n";
    // \cf1 is the first colour table entry; \cf0 goes back to the automatic colour.
    QTest::newRow("colour back to automatic")
        << QStringLiteral("a|[r]b|c") << p + " a\\cf1 b\\cf0 c\\par\r\n";
    // Highlight also indexes the colour table, and \highlight0 ends it.
    QTest::newRow("highlight") << QStringLiteral("a|[y]b|c")
                               << p + " a\\highlight1 b\\highlight0 c\\par\r\n";
    // 14 points is \fs28; the default 10 points comes back as \fs20.
    QTest::newRow("size") << QStringLiteral("a|[L]b|c") << p + " a\\fs28 b\\fs20 c\\par\r\n";
    // Times New Roman is f1, the first font after the default, and \f0 returns to Arial.
    QTest::newRow("font") << QStringLiteral("a|[T]b|c") << p + " a\\f1 b\\f0 c\\par\r\n";
    // \nosupersub ends both superscript and subscript.
    QTest::newRow("super and sub")
        << QStringLiteral("x|[^]2|y|[_]i") << p + " x\\super 2\\nosupersub y\\sub i\\par\r\n";
    // The switches come out in a fixed order, whatever order the letters had: colour, highlight,
    // underline, bold, italic, strike, font, size. They go off in the same order. Here red is
    // colour 1 and yellow colour 2.
    QTest::newRow("rich edit order of several switches")
        << QStringLiteral("a|[TLbiusry]b|c")
        << p + " a\\cf1\\highlight2\\ul\\b\\i\\strike\\f1\\fs28 b"
               "\\cf0\\highlight0\\ulnone\\b0\\i0\\strike0\\f0\\fs20 c\\par\r\n";
    // Bold from the first character comes before the font and size words, and the escape needs no
    // space after them.
    QTest::newRow("format first, then escape without space")
        << QStringLiteral("[b]čaj") << QByteArray("\\pard\\b\\f0\\fs20\\'e8aj\\par\r\n");
    // Bold carries into the second paragraph: its \pard does not repeat \b, and \b0 is written
    // only where "c" turns plain.
    QTest::newRow("state carries over paragraphs")
        << QStringLiteral("[b]a\nb|c")
        << QByteArray("\\pard\\b\\f0\\fs20 a\\par\r\n\\pard b\\b0 c\\par\r\n");
    // The run "\n\n" at 14 points leaves an empty middle paragraph holding that size, written as
    // \fs28 before \par. "b" is plain and goes back to \fs20.
    QTest::newRow("empty paragraph keeps its format")
        << QStringLiteral("a|[L]\n\n|b")
        << p + " a\\par\r\n\\pard\\fs28\\par\r\n\\pard\\fs20 b\\par\r\n";
}

void TestRtfWriter::characterRuns()
{
    QFETCH(QString, runs);
    QFETCH(QByteArray, body);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    insertRuns(cursor, runs);
    QCOMPARE(bodyOf(RtfWriter::write(&doc)), body);
}

void TestRtfWriter::fontAndColourTables_data()
{
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QByteArray>("tables");

    // With only the default font there is no colour table at all.
    QTest::newRow("default font only") << QStringLiteral("a") << arialTable;
    // Fonts are numbered in order of use after f0 and get a family word: \froman for Times New
    // Roman and \fmodern for Courier New.
    QTest::newRow("families by name")
        << QStringLiteral("[T]a|[C]b|c")
        << QByteArray("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                      "{\\f1\\froman\\fcharset238 Times New Roman;}"
                      "{\\f2\\fmodern\\fcharset238 Courier New;}}\r\n");
    // The braces, semicolon and backslash are dropped from the name and the accented letters lose
    // their accents. Symbol gets \fcharset2.
    QTest::newRow("ascii names only") << QStringLiteral("[Z]a|[S]b")
                                      << QByteArray("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                                                    "{\\f1\\fnil\\fcharset238 Zapf Dabel;}"
                                                    "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n");
    // Colours are numbered by first use, and a reused colour keeps its number. The empty entry
    // before the first ";" is the automatic colour, index 0.
    QTest::newRow("colours in order of use, automatic first")
        << QStringLiteral("[g]a|[r]b|[g]c|[y]d")
        << arialTable + "{\\colortbl ;\\red0\\green128\\blue0;\\red255\\green0\\blue0;"
                        "\\red255\\green255\\blue0;}\r\n";
}

void TestRtfWriter::fontAndColourTables()
{
    QFETCH(QString, runs);
    QFETCH(QByteArray, tables);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    insertRuns(cursor, runs);
    QCOMPARE(headerTablesOf(RtfWriter::write(&doc)), tables);
}

void TestRtfWriter::paragraphs_data()
{
    QTest::addColumn<QTextBlockFormat>("format");
    QTest::addColumn<QByteArray>("words");

    QTextBlockFormat f;
    QTest::newRow("left") << f << QByteArray("\\pard");
    f.setAlignment(Qt::AlignHCenter);
    QTest::newRow("centre") << f << QByteArray("\\pard\\qc");
    f.setAlignment(Qt::AlignRight);
    QTest::newRow("right") << f << QByteArray("\\pard\\qr");
    f.setAlignment(Qt::AlignJustify);
    QTest::newRow("justified") << f << QByteArray("\\pard\\qj");

    f = QTextBlockFormat();
    // Lengths are set through twipsToLayout, so the writer gives back the exact twips, e.g. 720 as
    // \li720.
    f.setLeftMargin(RtfModel::twipsToLayout(720));
    // A negative text indent is a hanging first line and is written as \fi-360.
    f.setTextIndent(RtfModel::twipsToLayout(-360));
    f.setRightMargin(RtfModel::twipsToLayout(1440));
    QTest::newRow("indents") << f << QByteArray("\\pard\\fi-360\\li720\\ri1440");
    f = QTextBlockFormat();
    f.setTopMargin(RtfModel::twipsToLayout(120));
    f.setBottomMargin(RtfModel::twipsToLayout(200));
    f.setProperty(RtfModel::LineSpacing, 276);
    f.setProperty(RtfModel::LineSpacingMultiple, true);
    f.setAlignment(Qt::AlignHCenter);
    // The spacing words come before the alignment word, whatever order the format was built in.
    QTest::newRow("spacing before alignment")
        << f << QByteArray("\\pard\\sb120\\sa200\\sl276\\slmult1\\qc");
    f = QTextBlockFormat();
    f.setProperty(RtfModel::LineSpacing, -240);
    // A negative LineSpacing without LineSpacingMultiple is written with \slmult0.
    QTest::newRow("exact line spacing") << f << QByteArray("\\pard\\sl-240\\slmult0");
    f = QTextBlockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    f.setAlignment(Qt::AlignRight);
    // A page break before the paragraph is written as \page and a line break ahead of its \pard.
    QTest::newRow("new page") << f << QByteArray("\\page\r\n\\pard\\qr");
    f = QTextBlockFormat();
    f.setTabPositions({QTextOption::Tab(RtfModel::twipsToLayout(720), QTextOption::LeftTab),
                       QTextOption::Tab(RtfModel::twipsToLayout(2880), QTextOption::RightTab),
                       QTextOption::Tab(RtfModel::twipsToLayout(4320), QTextOption::CenterTab)});
    // Left tabs are written as a bare \tx; right and centre tabs get \tqr or \tqc first.
    QTest::newRow("tabs") << f << QByteArray("\\pard\\tx720\\tqr\\tx2880\\tqc\\tx4320");
}

void TestRtfWriter::paragraphs()
{
    QFETCH(QTextBlockFormat, format);
    QFETCH(QByteArray, words);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // The format goes on the only block, so the block words come before the first character words
    // in the expected body.
    cursor.setBlockFormat(format);
    cursor.insertText(QStringLiteral("x"));
    QCOMPARE(bodyOf(RtfWriter::write(&doc)), words + "\\f0\\fs20 x\\par\r\n");
}

void TestRtfWriter::everyParagraphRestatesItsFormat()
{
    // Our HTML converter forgets the alignment at each paragraph end.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("a"));
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("b"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("c"));
    // The second paragraph repeats \qc even though it matches the first, and the third paragraph's
    // plain \pard drops it.
    QCOMPARE(bodyOf(RtfWriter::write(&doc)),
             QByteArray("\\pard\\qc\\f0\\fs20 a\\par\r\n\\pard\\qc b\\par\r\n\\pard c\\par\r\n"));
}

void TestRtfWriter::bullets()
{
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // The indents the control gives a paragraph when it gets a bullet.
    QTextBlockFormat hanging;
    // 720 twips left with a hanging first line of 360 twips.
    hanging.setLeftMargin(RtfModel::twipsToLayout(720));
    hanging.setTextIndent(RtfModel::twipsToLayout(-360));
    cursor.setBlockFormat(hanging);
    cursor.insertText(QStringLiteral("one"));
    // createList() makes the current block the first item; each insertBlock() continues the same
    // list with the same block format.
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("tři"));
    const QByteArray rtf = RtfWriter::write(&doc);
    // The bullet adds Symbol to the font table as f1.
    QCOMPARE(headerTablesOf(rtf), QByteArray("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                                             "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"));
    // The first item writes the \pn definition, the bullet text and the indents. The items after
    // it, which have the same format, start with no \pard and only their \pntext, so the
    // definition stays in force.
    QCOMPARE(bodyOf(rtf),
             QByteArray("\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                        "{\\pntxtb\\'B7}}\\fi-360\\li720\\f0\\fs20 one\\par\r\n"
                        "{\\pntext\\f1\\'B7\\tab}two\\par\r\n"
                        "{\\pntext\\f1\\'B7\\tab}t\\'f8i\\par\r\n"));
}

void TestRtfWriter::numberedList()
{
    // A list paragraph without indents of its own is written without them.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("one"));
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    const QByteArray rtf = RtfWriter::write(&doc);
    QCOMPARE(headerTablesOf(rtf), arialTable);
    // A decimal list writes \pnlvlbody with \pnstart1 and \pndec, and the numbers "1." and "2." in
    // \pntext in the text font. It adds no font to the table.
    QCOMPARE(bodyOf(rtf),
             QByteArray("\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0"
                        "\\pnstart1\\pndec{\\pntxta .}}\\f0\\fs20 one\\par\r\n"
                        "{\\pntext\\f0 2.\\tab}two\\par\r\n"));
}

void TestRtfWriter::listThenPlainParagraphEndsTheList()
{
    // A list paragraph with indents of its own keeps them; the next plain paragraph's
    // \pard ends the list; a centred item restates \pard and the list.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    QTextBlockFormat hanging;
    hanging.setLeftMargin(RtfModel::twipsToLayout(250));
    hanging.setTextIndent(RtfModel::twipsToLayout(-250));
    cursor.setBlockFormat(hanging);
    cursor.insertText(QStringLiteral("a"));
    QTextList *list = cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("b"));
    // Centring the second item changes only its alignment; the check below confirms it is still in
    // the list.
    QTextBlockFormat centred = cursor.blockFormat();
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QCOMPARE(cursor.block().textList(), list);
    // Removing the new block from the list leaves "c" as a plain paragraph, whatever the block
    // inherited.
    cursor.insertBlock(QTextBlockFormat());
    list->remove(cursor.block());
    cursor.insertText(QStringLiteral("c"));
    const QByteArray pn = "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                          "{\\pntxtb\\'B7}}";
    // Each item with indents of its own starts with \pard and restates the \pn group and its
    // indents. The centred item adds \qc after them.
    QCOMPARE(bodyOf(RtfWriter::write(&doc)),
             "\\pard" + pn + "\\fi-250\\li250\\f0\\fs20 a\\par\r\n" + "\\pard" + pn +
                 "\\fi-250\\li250\\qc b\\par\r\n" + "\\pard c\\par\r\n");
}

void TestRtfWriter::bodyHasNoGroupsAroundText()
{
    // Our HTML converter drops the text of any group in the body: only the list, the
    // list text and the picture groups may open there.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // The spec puts a literal "{", "}" and "\" in the text and changes format inside a paragraph,
    // so any group opened around a run or an escaped character would show.
    insertRuns(cursor, QStringLiteral("a|[bi]b{|[rT]c}\\|[uL]d\ne|[s]f"));
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock();
    insertRuns(cursor, QStringLiteral("[y]g"));
    // The picture adds the one group allowed besides the list groups.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("img")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("img"));
    cursor.insertImage(picture);
    const QByteArray body = bodyOf(RtfWriter::write(&doc));
    // Matched against the 12 bytes after each "{": list text, list definition, bullet text or
    // picture.
    static const QRegularExpression allowed(
        QStringLiteral("\\{(\\\\pntext|\\\\\\*\\\\pn\\\\|\\\\pntxtb|\\\\pict\\\\)"));
    qsizetype opens = 0;
    // Literal braces in the text are written as escapes, so each "{" found here opens a group.
    for (qsizetype i = body.indexOf('{'); i >= 0; i = body.indexOf('{', i + 1), ++opens)
        QVERIFY2(allowed.match(QString::fromLatin1(body.mid(i, 12))).hasMatch(),
                 body.mid(i, 40).constData());
    QCOMPARE(opens, 5); // pntext, pn, pntxtb, pntext, pict
    // Each opened group is also closed.
    QCOMPARE(body.count('{'), body.count('}'));
}

void TestRtfWriter::linkIsAField()
{
    // The shown text keeps its formatting inside the field's result; after the field the
    // formatting from before it holds again without restating it.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // The link is underlined while the text around it is bold.
    QTextCharFormat link = formatOf(QStringLiteral("u"));
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.com/a?b=\"c\"&d=\\e"));
    insertRuns(cursor, QStringLiteral("[b]see "));
    cursor.insertText(QStringLiteral("the site"), link);
    insertRuns(cursor, QStringLiteral("[b] now"));
    // Inside the field instruction, the quotes and backslashes of the address are written as
    // escapes so the quoted address stays one argument. The result group turns bold off with \b0,
    // since the link format is not bold, and " now" needs no \b once the group closes.
    QCOMPARE(bodyOf(RtfWriter::write(&doc)),
             QByteArray("\\pard\\b\\f0\\fs20 see {\\field{\\*\\fldinst HYPERLINK "
                        "\"https://example.com/a?b=\\'5c\"c\\'5c\"&d=\\'5c\\'5ce\"}"
                        "{\\fldrslt\\ul\\b0 the site}} now\\par\r\n"));
}

void TestRtfWriter::linksRoundTrip_data()
{
    QTest::addColumn<QString>("href");

    QTest::newRow("web address") << QStringLiteral("http://example.com/");
    QTest::newRow("quotes and backslashes")
        << QStringLiteral("https://example.com/\"q\"\\\\server\\share\\");
    QTest::newRow("bookmark in the document") << QStringLiteral("#kapitola2");
    QTest::newRow("Czech and spaces") << QStringLiteral("mailto:jiří@example.cz?subject=Dobrý den");
}

// Load, save and load again keeps each link's address, its shown text and formatting,
// and where it ends.
void TestRtfWriter::linksRoundTrip()
{
    QFETCH(QString, href);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // The link text is red.
    QTextCharFormat link = formatOf(QStringLiteral("r"));
    link.setAnchor(true);
    link.setAnchorHref(href);
    insertRuns(cursor, QStringLiteral("before "));
    cursor.insertText(QStringLiteral("odkaz "), link);
    // A bold part with the same address belongs to the same link.
    link.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("tučně"), link);
    // Plain italic text follows the link, and the "\n" ends the paragraph.
    insertRuns(cursor, QStringLiteral("[i] after\n"));
    link.setFontWeight(QFont::Normal);
    // This link covers the whole next paragraph and goes on into the paragraph after it.
    cursor.insertText(QStringLiteral("whole paragraph"), link);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("next"), link);

    const QByteArray written = RtfWriter::write(&doc);
    // Three fields: "odkaz tučně" as one despite its change of weight, "whole paragraph", and
    // "next" again in the following paragraph.
    QCOMPARE(written.count("HYPERLINK"), 3);
    QTextDocument back;
    newDocument(back);
    QVERIFY(RtfReader::read(written, &back));
    // signature prints each run's address, so a link that ended early or grew would show.
    QCOMPARE(signature(back), signature(doc));
    QCOMPARE(RtfWriter::write(&back), written);
}

void TestRtfWriter::pngPicture()
{
    QTextDocument doc;
    newDocument(doc);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    // One off-colour pixel makes a wrong decode show in the pixel comparison.
    image.setPixel(3, 4, qRgb(255, 0, 255));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic1")), image);
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("a"));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pic1"));
    // The picture is shown at 1200x900 twips.
    picture.setWidth(RtfModel::twipsToLayout(1200));
    picture.setHeight(RtfModel::twipsToLayout(900));
    cursor.insertImage(picture);
    cursor.insertText(QStringLiteral("b"));
    const QByteArray body = bodyOf(RtfWriter::write(&doc));

    // \picw and \pich give the image's 40x30 pixels, and the goals give the shown size in twips.
    const QByteArray start = "\\pard\\f0\\fs20 a{\\pict\\pngblip\\picw40\\pich30"
                             "\\picwgoal1200\\pichgoal900\r\n";
    QVERIFY2(body.startsWith(start), body.left(120).constData());
    QVERIFY(body.endsWith("}b\\par\r\n"));
    // The hex runs from after the header line up to the group's "}".
    const QByteArray hexPart = body.mid(start.size(), body.indexOf('}') - start.size());
    const QList<QByteArray> lines = hexPart.split('\n');
    QVERIFY(lines.size() > 2);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY(lines.at(i).endsWith('\r'));
        const QByteArray digits = lines.at(i).chopped(1);
        // Each line holds 78 hex digits (39 bytes) followed by CR LF; only the last line is
        // shorter.
        QCOMPARE(digits.size() == 78, i + 2 < lines.size()); // only the last line is short
        static const QRegularExpression lowerHex(QStringLiteral("^[0-9a-f]+$"));
        QVERIFY(lowerHex.match(QString::fromLatin1(digits)).hasMatch());
    }
    QVERIFY(lines.constLast().isEmpty()); // CR LF after the last line, then "}"
    // Decoding the hex must give a PNG equal to the image.
    const QImage back = QImage::fromData(QByteArray::fromHex(hexPart), "PNG");
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), image);
}

void TestRtfWriter::pictureWithoutShownSize()
{
    // An image inserted without a size is shown at its own size in pixels.
    QTextDocument doc;
    newDocument(doc);
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The resource is PNG bytes rather than a QImage, so the pixel size comes from the encoded
    // data.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), png(image));
    QTextCursor cursor(&doc);
    cursor.insertImage(QStringLiteral("p"));
    // With no width or height set, 8x6 pixels at 15 twips each are shown as 120x90 twips.
    QVERIFY(bodyOf(RtfWriter::write(&doc))
                .startsWith("\\pard{\\pict\\pngblip\\picw8\\pich6\\picwgoal120\\pichgoal90\r\n"));
}

void TestRtfWriter::keptMetafileIsWrittenBackUnchanged()
{
    QTextDocument doc;
    newDocument(doc);
    // 100 arbitrary bytes that are not a real metafile; they can only come back if they are
    // written unchanged.
    QByteArray wmf;
    for (int i = 0; i < 100; ++i)
        wmf.append(char(i * 7));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("meta"));
    // The kind, the bytes and the file's own sizes are kept as RtfModel properties and written
    // back as they are.
    picture.setProperty(RtfModel::PictKind, QStringLiteral("wmetafile8"));
    picture.setProperty(RtfModel::PictData, wmf);
    picture.setProperty(RtfModel::PictWidth, 2540);
    picture.setProperty(RtfModel::PictHeight, 1270);
    picture.setProperty(RtfModel::PictGoalWidth, 1440);
    picture.setProperty(RtfModel::PictGoalHeight, 720);
    picture.setWidth(RtfModel::twipsToLayout(1440));
    picture.setHeight(RtfModel::twipsToLayout(720));
    QTextCursor cursor(&doc);
    cursor.insertImage(picture);
    const QByteArray hex = wmf.toHex();
    // 100 bytes make 200 hex digits, written in lines of 78, 78 and 44.
    QCOMPARE(bodyOf(RtfWriter::write(&doc)),
             "\\pard{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\r\n" +
                 hex.left(78) + "\r\n" + hex.mid(78, 78) + "\r\n" + hex.mid(156) + "\r\n}" +
                 "\\par\r\n");
}

// The first picture of a document: its kind and bytes, "none" when there is none.
QString pictureOf(const QTextDocument &doc, QByteArray *data)
{
    // Returns at the first image fragment; `data` is set only when one is found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                *data = f.property(RtfModel::PictData).toByteArray();
                return f.property(RtfModel::PictKind).toString();
            }
        }
    }
    return QStringLiteral("none");
}

void TestRtfWriter::undrawnPictureKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("group");   // the \pict group as the file has it
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("written"); // the start of the group as it is written back

    // A picture kind Qt cannot draw, with short hex data.
    QTest::newRow("mac picture")
        << QByteArray("{\\pict\\macpict\\picw100\\pich50\\picwgoal1500\\pichgoal750 "
                      "00ff1122334455667788}")
        << "macpict" << QByteArray("{\\pict\\macpict\\picw100\\pich50\\picwgoal1500\\pichgoal750");
    QTest::newRow("presentation manager metafile")
        << QByteArray("{\\pict\\pmmetafile4\\picw2540\\pich1270 d7cdc69a000001020304}")
        << "pmmetafile4" << QByteArray("{\\pict\\pmmetafile4\\picw2540\\pich1270");
    // For this bitmap the written group gains goals of 60x30 twips, its 4x2 pixels at 15 twips
    // each. The other kinds are written without goals they did not have.
    QTest::newRow("windows bitmap, 4 by 2, one bit per pixel")
        << QByteArray("{\\pict\\wbitmap0\\picw4\\pich2\\wbmbitspixel1\\wbmplanes1"
                      "\\wbmwidthbytes2 a0000500}")
        << "wbitmap0"
        << QByteArray("{\\pict\\wbitmap0\\picw4\\pich2\\picwgoal60\\pichgoal30"
                      "\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2");
    // Hex bytes that do not form a bitmap.
    QTest::newRow("device-independent bitmap that does not decode")
        << QByteArray("{\\pict\\dibitmap0\\picw3\\pich3 0102030405060708090a0b0c}")
        << "dibitmap0" << QByteArray("{\\pict\\dibitmap0\\picw3\\pich3");
}

// Pictures Qt cannot draw show a placeholder, but a load, save and load keeps their kind
// and bytes: the placeholder never reaches the file.
void TestRtfWriter::undrawnPictureKeepsItsBytes()
{
    QFETCH(QByteArray, group);
    QFETCH(QString, kind);
    QFETCH(QByteArray, written);
    // The hex is whatever follows the group's last space, up to the closing brace, so the hex
    // itself must hold no space. fromHex gives the bytes the document should keep.
    const QByteArray hex = group.mid(group.lastIndexOf(' ') + 1).chopped(1);
    const QByteArray bytes = QByteArray::fromHex(hex);

    QTextDocument first;
    QVERIFY(RtfReader::read("{\\rtf1\\ansi a" + group + "b\\par}", &first));
    QByteArray data;
    QCOMPARE(pictureOf(first, &data), kind);
    QCOMPARE(data, bytes);

    const QByteArray saved = RtfWriter::write(&first);
    QVERIFY2(saved.contains(written), saved.constData());
    // The bytes are written back as the same hex, on one line between CR LF and the "}".
    QVERIFY2(saved.contains("\r\n" + hex + "\r\n}"), saved.constData());

    QTextDocument second;
    QVERIFY(RtfReader::read(saved, &second));
    data.clear();
    QCOMPARE(pictureOf(second, &data), kind);
    QCOMPARE(data, bytes);
    // Saving the reread document gives the same bytes again.
    QCOMPARE(RtfWriter::write(&second), saved);
}

void TestRtfWriter::range_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("body");

    // "Hello |[b]world\nnext" : Hello_world = 0..10, separator 11, next = 12..15
    QTest::newRow("inside one paragraph") << 6 << 11 << QByteArray("\\pard\\b\\f0\\fs20 world");
    // [6,11) is bold "world" with the bold word first and no \par, since it ends inside the
    // paragraph. [8,14) crosses the break, ends inside "next", and the second paragraph turns bold
    // off.
    QTest::newRow("over a paragraph end")
        << 8 << 14 << QByteArray("\\pard\\b\\f0\\fs20 rld\\par\r\n\\pard\\b0 ne");
    // Position 11 is the paragraph break, so [0,12) ends with \par.
    QTest::newRow("ends at a paragraph end")
        << 0 << 12 << QByteArray("\\pard\\f0\\fs20 Hello \\b world\\par\r\n");
    // 16 is the document's end; the last paragraph gets no \par because the document does not end
    // in a separator.
    QTest::newRow("everything selectable")
        << 0 << 16 << QByteArray("\\pard\\f0\\fs20 Hello \\b world\\par\r\n\\pard\\b0 next");
    // An empty range gives no body, only the header, the tables and "}".
    QTest::newRow("empty") << 3 << 3 << QByteArray();
    // Ends outside the document are clamped to 0 and to the document's end.
    QTest::newRow("clamped") << -5 << 1000
                             << QByteArray("\\pard\\f0\\fs20 Hello \\b world\\par\r\n"
                                           "\\pard\\b0 next");
}

void TestRtfWriter::range()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, body);
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    insertRuns(cursor, QStringLiteral("Hello |[b]world\n|next"));
    const QByteArray rtf = RtfWriter::write(&doc, from, to);
    // A range keeps the same header and, here, the same Arial-only font table as a whole document.
    QVERIFY(rtf.startsWith(header + arialTable + bodyStart));
    QCOMPARE(bodyOf(rtf), body);
}

void TestRtfWriter::rangeTablesHoldOnlyWhatItUses()
{
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    // After "x" is inserted at 0, the one paragraph reads "xredplaingreen", and createList() turns
    // it into a bulleted paragraph.
    insertRuns(cursor, QStringLiteral("[rT]red|plain|[gC]green"));
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("x"));
    cursor.createList(QTextListFormat::ListDisc);
    // "x" and "red" are in a bulleted paragraph; the range takes "plaingre".
    const QByteArray rtf = RtfWriter::write(&doc, 4, 12);
    // Only the fonts the range touches are listed: Arial, Symbol for its paragraph's bullet, and
    // Courier New for "gre". Times New Roman and red belong to "red", outside the range, and are
    // left out.
    QCOMPARE(
        headerTablesOf(rtf),
        QByteArray("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
                   "{\\f2\\fmodern\\fcharset238 Courier New;}}\r\n"
                   "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"));
    const QByteArray none = RtfWriter::write(&doc, 4, 9);
    // "plain" uses no colour, so no colour table is written at all.
    QVERIFY(!none.contains("colortbl"));
}

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");     // in the loaded text
    QTest::addColumn<QStringList>("held"); // in the signature after the round trip

    QTest::newRow("czech in 1250 escapes")
        << "czech.rtf" << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy\nČÁST ŠŽŘĎ")
        << QStringList();
    // The file's header names code page 1252, yet the letters must come out as shown.
    QTest::newRow("wordpad czech with ansicpg1252")
        << "wordpad-czech.rtf" << QStringLiteral("Článek týdne\nČást svitku and more")
        << QStringList{QStringLiteral("sl=276/1"), QStringLiteral("size=11")};
    QTest::newRow("unicode characters")
        << "unicode.rtf"
        << QString::fromUtf8("Arrow →, Russian Да, smile \xf0\x9f\x98\x80, two€ done")
        << QStringList();
    QTest::newRow("fonts") << "fonts.rtf" << QStringLiteral("Arial Times Courier Verdana back")
                           << QStringList{QStringLiteral("font=Times New Roman"),
                                          QStringLiteral("font=Courier New"),
                                          QStringLiteral("font=Verdana")};
    // "size=10.5}" is a half-point size that must survive the round trip.
    QTest::newRow("sizes") << "sizes.rtf" << QStringLiteral("eight twelve eighteen ten")
                           << QStringList{QStringLiteral("size=8}"), QStringLiteral("size=18}"),
                                          QStringLiteral("size=10.5}")};
    QTest::newRow("colours") << "colours.rtf" << QStringLiteral("red green blue auto marked")
                             << QStringList{QStringLiteral("fg=#ff0000}red"),
                                            QStringLiteral("fg=#008000}green"),
                                            QStringLiteral("bg=#ffff00}marked")};
    QTest::newRow("styles")
        << "styles.rtf" << QStringLiteral("plain bold bold italic italic under struck x2 H2O")
        << QStringList{QStringLiteral("bold}bold"),       QStringLiteral("bold italic}bold italic"),
                       QStringLiteral("underline}under"), QStringLiteral("strike}struck"),
                       QStringLiteral("super}2"),         QStringLiteral("sub}2")};
    // align=4, 2 and 8 are Qt::AlignHCenter, AlignRight and AlignJustify; "page]" marks a
    // paragraph that starts a new page.
    QTest::newRow("alignments") << "align.rtf" << QStringLiteral("left\ncentre\nright\njustified")
                                << QStringList{
                                       QStringLiteral("align=4 "), QStringLiteral("align=2 "),
                                       QStringLiteral("align=8 "), QStringLiteral("sl=0/0 page]")};
    // tab=1@5760 is a right tab (QTextOption::RightTab) at 5760 twips.
    QTest::newRow("indents and tabs")
        << "indents.rtf" << QStringLiteral("hanging\nfirst line\nspaced\na\tb\tc")
        << QStringList{QStringLiteral("fi=-360 li=720 ri=1440"), QStringLiteral("fi=720 "),
                       QStringLiteral("sb=240 sa=120 sl=360/1"), QStringLiteral("tab=1@5760")};
    QTest::newRow("bullets and numbers")
        << "bullets.rtf" << QStringLiteral("before\none\ntwo\ntři\nafter\nfirst\nsecond\nend")
        << QStringList{QStringLiteral("list=%1]{font=Arial size=10}one")
                           .arg(int(QTextListFormat::ListDisc)),
                       QStringLiteral("list=%1]{font=Arial size=10}two")
                           .arg(int(QTextListFormat::ListDisc)),
                       QStringLiteral("list=%1]{font=Arial size=10}second")
                           .arg(int(QTextListFormat::ListDecimal))};
    // U+FFFC stands for the picture in the raw text; the picture is 4x3 pixels shown at 600x450
    // twips.
    QTest::newRow("png picture") << "picture.rtf" << QStringLiteral("before \ufffc after")
                                 << QStringList{QStringLiteral("img 4x3 shown 600x450")};
    QTest::newRow("special characters")
        << "special.rtf"
        << QStringLiteral("tab\tline\u2028back\\slash {braces} nbsp\u00a0here soft\u00adhyphen "
                          "— – ‘q’ “qq”")
        << QStringList();
}

void TestRtfWriter::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QStringList, held);

    const QByteArray source = fixture(file);
    QVERIFY2(!source.isEmpty(), qPrintable(file));
    QTextDocument first;
    QVERIFY(RtfReader::read(source, &first));
    // toRawText() keeps line separators and the picture's object character; only paragraph breaks
    // become "\n" to match `text`.
    QString plain = first.toRawText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QVERIFY2(plain.contains(text), qPrintable(plain));

    const QByteArray written = RtfWriter::write(&first);
    QTextDocument second;
    QVERIFY(RtfReader::read(written, &second));
    // The held strings are looked for in the first document's signature, so they prove the reader
    // took those formats in. The equal signatures then prove the writer kept them.
    const QString expected = signature(first);
    QCOMPARE(signature(second), expected);
    for (const QString &h : held)
        QVERIFY2(expected.contains(h), qPrintable(h + QStringLiteral(" not in:") + expected));
    // Writing what was read back gives the same bytes again.
    QCOMPARE(RtfWriter::write(&second), written);
}

void TestRtfWriter::symbolFontTextRoundTrips()
{
    // A byte in a Symbol font shows another character than in Windows-1250: the text
    // that the reader took in such a font (from a file without \\fcharset2) comes back
    // whole.
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    const QString text = QStringLiteral("a µ č ž € ∝ • α ± ÷ ¤");
    // The same characters appear in a Symbol run and in a Times New Roman run, in one paragraph.
    insertRuns(cursor, u"[S]"_qs + text + u"|[T]"_qs + text);
    const QByteArray written = RtfWriter::write(&doc);
    QTextDocument back;
    newDocument(back);
    QVERIFY(RtfReader::read(written, &back));
    // There is one paragraph, so the plain text is the two copies with nothing between them.
    QCOMPARE(back.toPlainText(), text + text);
}

void TestRtfWriter::builtDocumentRoundTrips()
{
    QTextDocument doc;
    newDocument(doc);
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    // The spec gives a centred bold 14-point heading with a literal backslash and braces. It is
    // followed by a paragraph of coloured and font-changed runs ending in an underlined,
    // highlighted arrow and a tab, and then a last paragraph.
    insertRuns(cursor, QStringLiteral("[bL]Nadpis \\{x}|\n|text |[r]červený|, |[TiC]jiný|, "
                                      "|[uy]\u2192\ttab|\nposlední"));
    QTextBlockFormat hanging;
    hanging.setLeftMargin(RtfModel::twipsToLayout(250));
    hanging.setTextIndent(RtfModel::twipsToLayout(-250));
    // The hanging indent goes on the last paragraph before it becomes a bulleted item.
    cursor.setBlockFormat(hanging);
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("druhá odrážka"));
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("i")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("i"));
    // The 5x4 image is shown at 150x120 twips.
    picture.setWidth(RtfModel::twipsToLayout(150));
    picture.setHeight(RtfModel::twipsToLayout(120));
    cursor.insertImage(picture);

    const QByteArray written = RtfWriter::write(&doc);
    QTextDocument back;
    newDocument(back); // the rich text box gives every document its default font
    QVERIFY(RtfReader::read(written, &back));
    QCOMPARE(signature(back), signature(doc));
    QCOMPARE(RtfWriter::write(&back), written);
}

void TestRtfWriter::listDocumentsRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("numbers"); // in the document read back, "|" between items

    // Numbers from interrupted lists that go on later, as ListNumbers gives them in document order
    // after the round trip.
    QTest::newRow("word processor lists, interrupted and going on")
        << "list-word-continued.rtf" << u"1.|a.|2.|3.|d.|e.|10.|4."_qs;
    QTest::newRow("old-style lists, interrupted and going on")
        << "list-pn-continued.rtf" << u"1.|2.|3.|4.|7.|8.|III."_qs;
    // An empty string skips the number check, so only signatures and bytes are compared.
    QTest::newRow("lists left by their paragraph") << "list-left-ls.rtf" << QString();
    QTest::newRow("wordpad bullets") << "wordpad-czech-bullets.rtf" << QString();
    QTest::newRow("links, line breaks and a list beside a table")
        << "links-table-lines-list.rtf" << u"3.|4."_qs;
}

// Load, save and load again keeps every list item's number, and saving that again
// writes the same bytes.
void TestRtfWriter::listDocumentsRoundTrip()
{
    QFETCH(QString, file);
    // These files come from the reader's test data under rtf/, not from the writer's own fixtures.
    QFile source(QStringLiteral(PT_TEST_DATA "/rtf/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QTextDocument first;
    newDocument(first);
    QVERIFY(RtfReader::read(source.readAll(), &first));
    const QByteArray written = RtfWriter::write(&first);
    QTextDocument second;
    newDocument(second);
    QVERIFY(RtfReader::read(written, &second));
    // Font names are compared as the font table can hold them.
    QCOMPARE(signature(second, true), signature(first, true));
    QFETCH(QString, numbers);
    if (!numbers.isEmpty()) {
        QStringList items;
        for (QTextBlock b = second.begin(); b.isValid(); b = b.next()) {
            if (const QTextList *list = b.textList())
                items << ListNumbers::text(list, b);
        }
        QCOMPARE(items.join(u'|'), numbers);
    }
    QCOMPARE(RtfWriter::write(&second), written);
}

void TestRtfWriter::corpusRoundTrips_data()
{
    QTest::addColumn<QString>("path");
    // PT_CORPUS is a build-time path to RTF files written by other programs.
    const QDir corpus(QStringLiteral(PT_CORPUS));
    const QStringList files = corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // With no files, one empty row still runs the test once, and the test then skips.
    if (files.isEmpty())
        QTest::newRow("no corpus") << QString();
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestRtfWriter::corpusRoundTrips()
{
    // Whatever other programs wrote, what we read is written so that it reads back the
    // same, and writing that again changes nothing.
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the corpus of other programs' files is not here");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument first;
    newDocument(first);
    const QByteArray source = file.readAll();
    // Damaged files load what they hold; a file that does not even start as RTF (two of
    // the hostile ones) loads nothing and round-trips as an empty document.
    const bool rtf = RtfReader::isRtf(source);
    QCOMPARE(RtfReader::read(source, &first), rtf);
    QCOMPARE(first.isEmpty(), !rtf);
    const QByteArray written = RtfWriter::write(&first);
    QTextDocument second;
    newDocument(second);
    QVERIFY(RtfReader::read(written, &second));
    QCOMPARE(signature(second, true), signature(first, true));
    QCOMPARE(RtfWriter::write(&second), written);
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
