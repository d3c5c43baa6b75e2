/*
 * Tests the RTF-to-HTML converter by comparing the exact HTML it writes for small RTF texts,
 * through XToHtml::ConvertRTF and the free functions rtfTextToHtml and rtfToHtml. init fixes the
 * twips-per-pixel ratio at 15 and cleanup resets it, so picture sizes do not depend on the screen.
 * document() puts a body after a header with a font table and a colour table, which the converter
 * reads as sections, while the body becomes paragraphs. The expected strings also pin where
 * closing tags land, often after the closing </p>, and each conversion is followed by checks of
 * HTML() and failures().
 */
#include "platform/Twips.h"
#include "rtf2html/RtfToHtml.h"
#include "rtf2html/XSARTF.h"
#include "rtf2html/XToHtml.h"

#include <QTest>

namespace {

// A header in the rich edit dialect: two fonts, a colour table with the automatic entry.
const QString Header = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue192;}\r\n");

// Closes the \rtf1 group opened by Header, so a body must not close it itself.
QString document(const QString &body)
{
    return Header + body + QStringLiteral("\r\n}\r\n");
}

} // namespace

class TestXToHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Twips::setTwipsPerPixelForTesting(15); }
    // Setting 0 after each test keeps the fixed ratio from reaching later tests. pictureSize
    // overrides the 15 set here by init.
    void cleanup() { Twips::setTwipsPerPixelForTesting(0); }

    void workedExample();
    void converts_data();
    void converts();
    void pictureSize_data();
    void pictureSize();
    void readingFailureStopsConversion();
    void sectionFailureLetsConversionGoOn();
    void bytesAreWindows1250();
};

void TestXToHtml::workedExample()
{
    // Worked through: \qc gives align center, \f0 finds Arial in the font table, and \fs24 counts
    // half points, so 24 gives 12pt. \b and \b0 wrap strong, and the CRLF after the first \par
    // leaves an LF that becomes a paragraph of its own. \cf1 takes the first real colour, 255,0,0,
    // as #FF0000, while '<' and '&' become entities and \'e1 becomes á. The font and span tags
    // close only at the very end.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\pard\\qc\\f0\\fs24 Hello \\b world\\b0 !\\par\r\n"
        "\\pard\\cf1\\i A<B & \\'e1\\i0\\par\r\n"
        "}\r\n");
    XToHtml converter;
    QVERIFY(converter.ConvertRTF(rtf));
    QCOMPARE(converter.HTML(),
             QString::fromUtf8("<p align=\"center\"><font face=\"Arial\"><span style=\"font-size: "
                               "12pt;\">Hello <strong>world</strong>!</p>"
                               "<p align=\"left\">\n</p>"
                               "<p align=\"left\"><font color=\"#FF0000\"><em>A&lt;B &amp; "
                               "á</em></p>"
                               "</font></span></font>"));
    QVERIFY(converter.failures().isEmpty());
}

void TestXToHtml::converts_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("html");

    // Text before the first \pard, here Lost, is dropped.
    QTest::newRow("text before the body is dropped")
        << document(QStringLiteral("\\viewkind4 Lost\\pard Kept\\par"))
        << QStringLiteral("<p align=\"left\">Kept</p>");
    // A hex escape before \pard is kept, as a paragraph of its own, while the text after it is
    // dropped.
    QTest::newRow("hex escape before the body is kept")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\'e1 lost\\pard x\\par}\r\n")
        << QString::fromUtf8("<p align=\"left\">á</p><p align=\"left\">x</p>");
    // Only \par ends a paragraph, so Two, ended by the final brace, never reaches the HTML.
    QTest::newRow("last paragraph without par is lost")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\pard One\\par Two}")
        << QStringLiteral("<p align=\"left\">One</p>");
    // Without a group before the body, the whole text is gathered as one section and no paragraph
    // comes out.
    QTest::newRow("without a header group the whole document is one section")
        << QStringLiteral("{\\rtf1\\pard One\\par}\r\n") << QString();
    // \pard sets the alignment back to left, and \qj leaves the one before it, so c stays centred.
    QTest::newRow("alignment per paragraph, justified leaves it")
        << document(QStringLiteral("\\pard\\qr a\\par\\pard b\\par\\pard\\qc\\qj c\\par"))
        << QStringLiteral("<p align=\"right\">a</p><p align=\"left\">b</p>"
                          "<p align=\"center\">c</p>");
    // The empty paragraph writes nothing, but x still gets its center alignment although \pard
    // comes between.
    QTest::newRow("empty paragraph keeps the alignment")
        << document(QStringLiteral("\\pard\\qc\\par\\pard x\\par"))
        << QStringLiteral("<p align=\"center\">x</p>");
    QTest::newRow("bold, italic, underline")
        << document(QStringLiteral("\\pard\\b a\\b0\\i b\\i0\\ul c\\ulnone\\par"))
        << QStringLiteral("<p align=\"left\"><strong>a</strong><em>b</em><u>c</u></p>");
    // Worked through: fs21 is 10.5pt, rounded to the even 10; fs23 is 11.5pt, rounded to 12; fs27
    // is 13.5pt, rounded to 14. \fsx has no number and changes nothing, so e stays 14pt. Each new
    // size closes the span before it, and the last span closes after </p>.
    QTest::newRow("font sizes round halves to even")
        << document(QStringLiteral("\\pard\\fs21 a\\fs23 b\\fs24 c\\fs27 d\\fsx e\\par"))
        << QStringLiteral("<p align=\"left\"><span style=\"font-size: 10pt;\">a</span>"
                          "<span style=\"font-size: 12pt;\">b</span>"
                          "<span style=\"font-size: 12pt;\">c</span>"
                          "<span style=\"font-size: 14pt;\">de</p></span>");
    // \f9 is not in the table and \fi-360 only starts like a font word, so neither writes a tag.
    // \f1 closes the Arial font before opening Times New Roman.
    QTest::newRow("font faces close the previous one; unknown numbers do nothing")
        << document(QStringLiteral("\\pard\\f0 a\\f9 b\\fi-360\\f1 c\\par"))
        << QStringLiteral("<p align=\"left\"><font face=\"Arial\">ab</font>"
                          "<font face=\"Times New Roman\">c</p></font>");
    // Names outside inner groups of the font table are not read, so \f0 has no face to write.
    QTest::newRow("font table without inner groups writes no font")
        << QStringLiteral("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;}\\pard\\f0 x\\par}")
        << QStringLiteral("<p align=\"left\">x</p>");
    QTest::newRow("font entry f9 Symbol")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f9\\fnil Symbol;}}\\pard\\f9 x\\par}")
        << QStringLiteral("<p align=\"left\"><font face=\"Symbol\">x</p></font>");
    // The first entry with a number wins, so \f0 gives One.
    QTest::newRow("second entry with the same number is dropped")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 One;}{\\f0 Two;}}\\pard\\f0 x\\par}")
        << QStringLiteral("<p align=\"left\"><font face=\"One\">x</p></font>");
    // A group in the body is dropped whole, together with its text.
    QTest::newRow("groups in the body are swallowed")
        << document(QStringLiteral("\\pard a{\\b bold}c\\par"))
        << QStringLiteral("<p align=\"left\">ac</p>");
    // Of the three spaces, one ends \b. Of the two left, the first becomes &nbsp;.
    QTest::newRow("run starting with two spaces")
        << document(QStringLiteral("\\pard\\b   two\\par"))
        << QStringLiteral("<p align=\"left\"><strong>&nbsp; two</p>");
    // © and ® become named entities, while á is written as it is.
    QTest::newRow("special characters become entities")
        << document(QString::fromUtf8("\\pard a&b <c> \"q\" ©® á\\par"))
        << QString::fromUtf8("<p align=\"left\">a&amp;b &lt;c&gt; &quot;q&quot; &copy;&reg; "
                             "á</p>");
    // Escaped characters go through the same entity rules as plain ones. \'e8 is č under the
    // Windows-1250 code page tested at the end.
    QTest::newRow("hex escapes of markup characters become entities")
        << document(QStringLiteral("\\pard\\'3cscript\\'3e\\'26\\'22\\'e8\\par"))
        << QString::fromUtf8("<p align=\"left\">&lt;script&gt;&amp;&quot;č</p>");
    // Quotes, angle brackets and ampersands in a font name are written as entities inside the face
    // attribute.
    QTest::newRow("a font name cannot end its attribute or open a tag")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Arial\"><script>x()</script><b a=\"&;}}"
                          "\\pard\\f0 x\\par}")
        << QStringLiteral("<p align=\"left\"><font face=\"Arial&quot;&gt;&lt;script&gt;x()"
                          "&lt;/script&gt;&lt;b a=&quot;&amp;\">x</p></font>");
    // The hex forms give literal braces and a literal backslash in the text.
    QTest::newRow("escaped braces and backslash convert")
        << document(QStringLiteral("\\pard a\\'7bb\\'7d\\'5cc\\par"))
        << QStringLiteral("<p align=\"left\">a{b}\\c</p>");
    // Worked through: \cf2 is 0,128,192, written #0080C0. \cf1 opens red, and \cf2 opens a second
    // font without closing the first. \cf7 is past the table and does nothing. \cf0 closes one
    // font, and the other closes after </p>.
    QTest::newRow("colours, cf0 closes, unknown colour does nothing")
        << document(QStringLiteral("\\pard\\cf1 a\\cf2 b\\cf7 c\\cf0 d\\par"))
        << QStringLiteral("<p align=\"left\"><font color=\"#FF0000\">a<font color=\"#0080C0\">"
                          "bc</font>d</p></font>");
    // \cf0 writes its closing tag even with no colour open, and another one follows </p>.
    QTest::newRow("cf0 without an open colour")
        << document(QStringLiteral("\\pard\\cf0 x\\par"))
        << QStringLiteral("<p align=\"left\"></font>x</p></font>");
    // An unknown number opens nothing, so no closing tag follows either.
    QTest::newRow("unknown colour alone leaves nothing to close")
        << document(QStringLiteral("\\pard\\cf9 x\\par"))
        << QStringLiteral("<p align=\"left\">x</p>");
    // \cf0 writes a closing tag here too rather than a colour, and \cf1 gives red, the first entry
    // listed.
    QTest::newRow("colour table without the automatic entry shifts the numbers")
        << QStringLiteral("{\\rtf1{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                          "\\pard\\cf0 a\\cf1 b\\par}")
        << QStringLiteral("<p align=\"left\"></font>a<font color=\"#FF0000\">b</p></font>");
    // Without a colour table, \cf1 opens nothing.
    QTest::newRow("no colour table, no colour")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\pard\\cf1 x\\par}")
        << QStringLiteral("<p align=\"left\">x</p>");
    // The \pntext groups holding the visible bullet are dropped, and the \pn group opens <UL>.
    // Each paragraph becomes an <li>, and the next \pard closes the list. The LF after the last
    // \par gives the paragraph in between.
    QTest::newRow("bullet list")
        << document(QStringLiteral(
               "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
               "\\fi-720\\li720 One\\par{\\pntext\\f1\\'B7\\tab}Two\\par\r\n\\pard After\\par"))
        << QStringLiteral("<UL><li>One</li><li>Two</li></ul><p align=\"left\">\n</p>"
                          "<p align=\"left\">After</p>");
    // The \pn group opens <UL> before the paragraph it sits in, which then becomes an <li>. With
    // no later \pard, the list is never closed.
    QTest::newRow("list opens ahead of the paragraph being built and stays open")
        << document(QStringLiteral("\\pard a{\\*\\pn\\pnlvlblt}b\\par"))
        << QStringLiteral("<UL><li>ab</li>");
    // \line gives <br> and keeps the LF after it, while \linex only starts like \line and adds
    // nothing.
    QTest::newRow("line breaks inside a paragraph")
        << document(QStringLiteral("\\pard\\qc a\\line b\\line\r\n\\line c\\par\\pard\\linex d\\par"))
        << QStringLiteral("<p align=\"center\">a<br>b<br>\n<br>c</p><p align=\"left\">d</p>");
    QTest::newRow("link written by us")
        << document(QStringLiteral(
               "\\pard\\b see {\\field{\\*\\fldinst HYPERLINK \"https://example.com/?a=1&b=\\'5c\"x\\'5c\"\"}"
               "{\\fldrslt\\ul\\b0 the site}} now\\par"))
        << QStringLiteral("<p align=\"left\"><strong>see <a href=\"https://example.com/?a=1&amp;b="
                          "&quot;x&quot;\">the site</a>&nbsp;now</p>");
    // The instruction may sit in an inner group and the result may span several groups. Their text
    // joins into one anchor, with \'9a giving š.
    QTest::newRow("link of a word processor")
        << document(QStringLiteral(
               "\\pard {\\field{\\*\\fldinst {\\rtlch\\fcs1 HYPERLINK \"mailto:a@b.cz\" }}"
               "{\\fldrslt {\\cs15\\ul\\cf2 Napi\\'9ate }{\\cs15\\ul\\cf2 mi}}}\\par"))
        << QString::fromUtf8("<p align=\"left\"><a href=\"mailto:a@b.cz\">Napište mi</a></p>");
    // Targets starting with javascript: or file:, or a bare file name, get no anchor. Only the
    // result text is written, escaped.
    QTest::newRow("link to a file or script shows its text only")
        << document(QStringLiteral(
               "\\pard {\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt a}}"
               "{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt b}}"
               "{\\field{\\*\\fldinst HYPERLINK \"x.desktop\"}{\\fldrslt <c>}}\\par"))
        << QStringLiteral("<p align=\"left\">ab&lt;c&gt;</p>");
    // A field other than HYPERLINK is dropped together with its result, so 3 is not shown.
    QTest::newRow("other fields stay dropped")
        << document(QStringLiteral("\\pard a{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}b\\par"))
        << QStringLiteral("<p align=\"left\">ab</p>");
    // \cell and \nestcell each close the paragraph built so far, so every cell becomes its own
    // paragraph with no \pard between them.
    QTest::newRow("table cells as paragraphs, no \\pard between them")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell"
                          "\\row\\intbl c\\cell d\\nestcell e\\nestrow\\cell\\row\\pard x\\par}")
        << QStringLiteral("<p align=\"left\">a</p><p align=\"left\">b</p><p align=\"left\">c</p>"
                          "<p align=\"left\">d</p><p align=\"left\">e</p><p align=\"left\">x</p>");
    // \cellx and \rowd only start like cell words, so the text stays one paragraph.
    QTest::newRow("cell words that only start like \\cell are no cell end")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\pard a\\cellx1000 b\\rowd c\\par}")
        << QStringLiteral("<p align=\"left\">abc</p>");
    // CRLF inside a text run reaches the HTML as it is.
    QTest::newRow("line feeds of the RTF stay")
        << QStringLiteral("{\\rtf1{\\fonttbl}\\pard a\r\nb\\par}")
        << QStringLiteral("<p align=\"left\">a\r\nb</p>");
}

void TestXToHtml::converts()
{
    QFETCH(QString, rtf);
    QFETCH(QString, html);
    XToHtml converter;
    // Each row must convert, match exactly and report no failure.
    QVERIFY(converter.ConvertRTF(rtf));
    QCOMPARE(converter.HTML(), html);
    QVERIFY(converter.failures().isEmpty());
}

void TestXToHtml::pictureSize_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("html");

    // Worked through: 567 / 15 = 37.8 rounds to 38, and 283 / 15 ≈ 18.87 rounds to 19. \picw and
    // \pich play no part, and the hex picture data yields an empty src.
    QTest::newRow("567 twips at 15 twips per pixel")
        << 15.0
        << QStringLiteral("{\\pict\\pngblip\\picw10\\pich10\\picwgoal567\\pichgoal283\r\n"
                          "89504e47\r\n0d0a}")
        << QStringLiteral("<img src=\"\" border=\"0\" width=\"38\" height=\"19\">");
    // 25 / 10 = 2.5 goes to 2 and 35 / 10 = 3.5 goes to 4, the even neighbours.
    QTest::newRow("halves go to the even neighbour")
        << 10.0 << QStringLiteral("{\\pict\\picwgoal25\\pichgoal35 00}")
        << QStringLiteral("<img src=\"\" border=\"0\" width=\"2\" height=\"4\">");
    // The second picture has no goals and reuses the first one's 150 / 15 = 10 by 300 / 15 = 20.
    QTest::newRow("picture without goals keeps the previous size")
        << 15.0 << QStringLiteral("{\\pict\\picwgoal150\\pichgoal300 00}{\\pict\\wmetafile8 00}")
        << QStringLiteral("<img src=\"\" border=\"0\" width=\"10\" height=\"20\">"
                          "<img src=\"\" border=\"0\" width=\"10\" height=\"20\">");
}

void TestXToHtml::pictureSize()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, pictures);
    QFETCH(QString, html);
    // Runs after init, so each row's own ratio replaces the 15.
    Twips::setTwipsPerPixelForTesting(twipsPerPixel);
    XToHtml converter;
    // The pictures sit inside a paragraph, between a and b.
    QVERIFY(converter.ConvertRTF(document("\\pard a" + pictures + "b\\par")));
    QCOMPARE(converter.HTML(), "<p align=\"left\">a" + html + "b</p>");
    QVERIFY(converter.failures().isEmpty());
}

void TestXToHtml::readingFailureStopsConversion()
{
    bool ok = true;
    QStringList failures;
    // A closing brace in the text written as an escaped brace ends the document's group early.
    rtfTextToHtml(document(QStringLiteral("\\pard a\\}b\\par")), &ok, &failures);
    // A reading failure makes ok false and puts the reader's failure message into the list.
    QVERIFY(!ok);
    QCOMPARE(failures, QStringList{XSARTF::failureMessage()});

    // Written as hex escapes, the same text converts.
    ok = false;
    QCOMPARE(rtfTextToHtml(document(QStringLiteral("\\pard a\\'7db\\par")), &ok, &failures),
             QStringLiteral("<p align=\"left\">a}b</p>"));
    QVERIFY(ok);
    QVERIFY(failures.isEmpty());
}

void TestXToHtml::sectionFailureLetsConversionGoOn()
{
    XToHtml converter;
    // A colour without its number: the failure is reported, the rest of the table is lost.
    QVERIFY(converter.ConvertRTF(
        QStringLiteral("{\\rtf1{\\colortbl;\\red\\green0\\blue0;\\red0\\green0\\blue255;}"
                       "\\pard\\cf1 x\\cf0 y\\par}")));
    QCOMPARE(converter.failures(), QStringList{XSARTF::failureMessage()});
    // With the table lost, \cf1 opens nothing, while \cf0 still writes its closing tag, once
    // before y and once after </p>.
    QCOMPARE(converter.HTML(), QStringLiteral("<p align=\"left\">x</font>y</p></font>"));
}

void TestXToHtml::bytesAreWindows1250()
{
    bool ok = false;
    // A raw byte of the code page, its hex escape, and the trailing NUL of real files.
    static const char data[] = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl}\\pard \xe8\\'e8\\par}\r\n";
    const QByteArray rtf(data, sizeof(data)); // the terminating NUL included
    // The raw byte and its escape decode to the same letter, and the trailing NUL adds nothing to
    // the HTML.
    QCOMPARE(rtfToHtml(rtf, &ok), QString::fromUtf8("<p align=\"left\">čč</p>"));
    QVERIFY(ok);
    // Empty input gives an empty string and still counts as success.
    QCOMPARE(rtfToHtml(QByteArray(), &ok), QString());
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestXToHtml)
#include "tst_xtohtml.moc"
