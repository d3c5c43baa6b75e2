#include "platform/KeyCodes.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"

#include "ScriptedServices.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <QtTest>

namespace {

// "První věta." fills 0 to 10 with its '.' at 10. The second sentence runs 11 to 22 with '?' at
// 22, and the third 23 to 34 with '!' at 34. The upTo rows rely on these positions.
const QString Sentences = QStringLiteral("První věta. Druhá věta? Třetí věta!");
// Word separators; SentenceSet below holds only the sentence ends.
const QString WordSet = QStringLiteral(" ,;:.?!");
const QString SentenceSet = QStringLiteral(".?!");

// A missing or unreadable file reads as an empty array, so the comparison that uses it fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY in a helper records the failure and returns from this helper only, so the calling test
// goes on running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The line count as the laid-out block layouts give it, summed the slow way.
int bruteLineCount(RichTextBox &box)
{
    QTextDocument *doc = box.document();
    // Asking for the last block's rectangle makes the document layout lay out every block up to
    // it, so each block's layout has its lines before they are counted.
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    int lines = 0;
    // A block whose layout has no lines still counts as one, as an empty paragraph shows one line.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout()->lineCount());
    return lines;
}

int bruteLineOf(RichTextBox &box, int pos)
{
    QTextDocument *doc = box.document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    // The flat position becomes a document position, so a position between CR and LF lands on the
    // paragraph's end.
    const int docPos = box.toDocPos(pos);
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The last block is taken even when it does not contain the position, so the very end of
        // the text gets the last line. The result is the lines of all earlier blocks plus the line
        // within this block.
        if (b.contains(docPos) || !b.next().isValid())
            return lines + b.layout()->lineForTextPosition(docPos - b.position()).lineNumber();
        lines += std::max(1, b.layout()->lineCount());
    }
    // Reached only if the document yields no block.
    return -1;
}

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void positionMapping_data();
    void positionMapping();
    void positionRoundTrip();
    void setTextLineEndings_data();
    void setTextLineEndings();
    void textCaching();

    void mixedFormatsReadNull_data();
    void mixedFormatsReadNull();
    void caretFormatAppliesToTypedText();
    void colours();
    void indentsKeepEachOther();
    void bullets();
    void loadedBulletLaysOutItsTextAtTheHangingIndent();
    void defaultFontKeepsRequestedName();

    void changeAndSelChange_data();
    void changeAndSelChange();
    void batchRaisesEveryChangeAndEndsOnce();
    void keyDownCancelsKey();
    void builtInKeysAreOff_data();
    void builtInKeysAreOff();
    void mouseUpReportsButton();

    void lineQueriesOnWrappedParagraph();
    void lineQueriesFollowEdits();
    void lineQueriesEmptyDocument();
    void longTextIsCountedAsItIsLaidOut_data();
    void paragraphDirection_data();
    void paragraphDirection();
    void longTextIsCountedAsItIsLaidOut();

    void find_data();
    void find();
    void spanSelectsWordOrSentence_data();
    void spanSelectsWordOrSentence();
    void upTo_data();
    void upTo();

    void loadAndSavePlainText();
    void unusualPlainTextKeepsItsBytes_data();
    void unusualPlainTextKeepsItsBytes();
    void loadMissingFileFails();
    void failedSaveKeepsOldFile();

    void pageCutting_data();
    void pageCutting();
    void pageCuttingDrawsInsideTextRect();
    void pageCuttingEdgeCases();
    void pageCuttingThroughATable();

    void rtfInAndOut();
    void tableTextAndPositions();
    void tablePlainTextSave();
    void pasteListThatLeavesItsParagraph_data();
    void pasteListThatLeavesItsParagraph();
    void copyOffersTextAndRtf();
    void copyGivesLineBreaksAsLineEnds();
    void ctrlClickOpensLink_data();
    void ctrlClickOpensLink();
    void pasteChoosesFormat();
    void insertPicture();
    void hiddenSelectionIsNotDrawn();
};

void TestRichTextBox::initTestCase()
{
    initTestEnvironment();
    // With 15 twips per pixel, 720 twips is 48 pixels and 1440 is 96: exact values that the indent
    // and page tests compare.
    Twips::setTwipsPerPixelForTesting(15);
}

// ---- Positions ------------------------------------------------------------------------

void TestRichTextBox::positionMapping_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("selText");

    // Text: "ab" CR LF "cd" CR LF CR LF "ef"; CR at 2, 6, 8; LF at 3, 7, 9.
    QTest::newRow("inside first paragraph") << 0 << 2 << 0 << 2 << "ab";
    QTest::newRow("across a break") << 1 << 4 << 1 << 4 << "b\r\nc";
    // A position between CR and LF moves back to the CR, here from 3 to 2.
    QTest::newRow("caret between CR and LF") << 3 << 0 << 2 << 0 << "";
    // The end, 3, falls between CR and LF and moves back to 2, so the selection shrinks to "ab".
    QTest::newRow("end between CR and LF") << 0 << 3 << 0 << 2 << "ab";
    // The start moves from 3 to 2 while the end stays at 6, so the length grows from 3 to 4.
    QTest::newRow("start between CR and LF") << 3 << 3 << 2 << 4 << "\r\ncd";
    QTest::newRow("empty paragraph") << 6 << 4 << 6 << 4 << "\r\n\r\n";
    QTest::newRow("last paragraph") << 10 << 2 << 10 << 2 << "ef";
    QTest::newRow("whole text") << 0 << 12 << 0 << 12 << "ab\r\ncd\r\n\r\nef";
    // A length past the end is cut at the text length, 12, leaving 2.
    QTest::newRow("past the end") << 10 << 100 << 10 << 2 << "ef";
}

void TestRichTextBox::positionMapping()
{
    QFETCH(int, start);
    QFETCH(int, length);
    RichTextBox box;
    box.SetText(QStringLiteral("ab\r\ncd\r\n\r\nef"));
    // TextLength counts each CR LF as two characters: three paragraphs of text plus three breaks,
    // 6 + 6 = 12.
    QCOMPARE(box.TextLength(), 12);
    QCOMPARE(box.Text().size(), 12);
    box.Select(start, length);
    QTEST(box.SelStart(), "selStart");
    QTEST(box.SelLength(), "selLength");
    QTEST(box.SelText(), "selText");
}

void TestRichTextBox::positionRoundTrip()
{
    RichTextBox box;
    // A vertical tab is a line break inside a paragraph and counts as one character.
    box.SetText(QStringLiteral("one\vline\r\n\r\ntwo"));
    box.SetSelStart(box.TextLength());
    // The picture stands in the text as one U+FFFC character.
    QVERIFY(box.InsertPicture(QImage(4, 4, QImage::Format_RGB32)));
    const QString text = box.Text();
    QCOMPARE(text, QStringLiteral("one\vline\r\n\r\ntwo") + QChar(0xfffc));
    QCOMPARE(box.TextLength(), text.size());
    // The blocks are "one\vline", the empty paragraph, and "two" with the picture; the \v does not
    // start a block.
    QCOMPARE(box.document()->blockCount(), 3);
    for (int pos = 0; pos <= text.size(); ++pos) {
        const bool afterCr = pos > 0 && text.at(pos - 1) == QLatin1Char('\r');
        // A position just after a CR lies between CR and LF and maps back to the CR; every other
        // position survives the round trip unchanged.
        QCOMPARE(box.fromDocPos(box.toDocPos(pos)), afterCr ? pos - 1 : pos);
    }
    box.Select(3, 1);
    // Selecting the \v gives it alone, one character wide.
    QCOMPARE(box.SelText(), QStringLiteral("\v"));
}

void TestRichTextBox::setTextLineEndings_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << "a\r\nb\r\n"
                           << "a\r\nb\r\n";
    // LF, CR and mixed breaks all come back as CR LF, while \v is kept and not turned into a
    // paragraph break.
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n";
    QTest::newRow("CR") << "a\rb"
                        << "a\r\nb";
    QTest::newRow("mixed") << "a\nb\r\nc\rd"
                           << "a\r\nb\r\nc\r\nd";
    QTest::newRow("line break") << "a\vb"
                                << "a\vb";
    QTest::newRow("breaks next to each other") << "\v\r\n\r\n\va\v\r\nb\v"
                                               << "\v\r\n\r\n\va\v\r\nb\v";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRichTextBox::setTextLineEndings()
{
    QFETCH(QString, input);
    RichTextBox box;
    box.SetText(QStringLiteral("old text"));
    // Bold set on the old text must not change what the new text reads back.
    box.SetSelBold(true);
    box.SetText(input);
    QTEST(box.Text(), "text");
    // TextLength must agree with the length of Text() after every kind of input.
    QCOMPARE(box.TextLength(), box.Text().size());
    QCOMPARE(box.IsEmpty(), input.isEmpty());
}

void TestRichTextBox::textCaching()
{
    RichTextBox box;
    box.SetText(QStringLiteral("alpha\r\nbeta"));
    const QString first = box.Text();
    // Reading other properties must not drop the string built by the first Text() call.
    box.SelStart();
    box.TextLength();
    // No change in between: the very same string comes back, not a rebuilt copy.
    QCOMPARE(box.Text().constData(), first.constData());

    box.Select(0, 5);
    // A formatting change leaves the text as it was.
    box.SetSelBold(true);
    QCOMPARE(box.Text(), first);

    box.SetSelStart(5);
    box.SetSelText(QStringLiteral("!"));
    QCOMPARE(box.Text(), QStringLiteral("alpha!\r\nbeta"));
    // Clearing the document through Qt rather than the box's API is still seen by Text() and
    // IsEmpty().
    box.document()->clear();
    QCOMPARE(box.Text(), QString());
    QVERIFY(box.IsEmpty());
}

// ---- Formats --------------------------------------------------------------------------

void TestRichTextBox::mixedFormatsReadNull_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("mixed");
    QTest::newRow("bold mixed") << "bold" << true;
    QTest::newRow("bold uniform") << "bold" << false;
    QTest::newRow("italic mixed") << "italic" << true;
    QTest::newRow("size mixed") << "size" << true;
    QTest::newRow("size uniform") << "size" << false;
    QTest::newRow("font name mixed") << "font" << true;
    QTest::newRow("colour mixed") << "colour" << true;
    QTest::newRow("alignment mixed") << "alignment" << true;
    QTest::newRow("alignment uniform") << "alignment" << false;
    QTest::newRow("indent mixed") << "indent" << true;
    QTest::newRow("bullet mixed") << "bullet" << true;
}

void TestRichTextBox::mixedFormatsReadNull()
{
    QFETCH(QString, property);
    QFETCH(bool, mixed);
    RichTextBox box;
    box.SetText(QStringLiteral("first paragraph\r\nsecond paragraph"));
    // Format the first paragraph (all of it, or only its first word when mixed within).
    const bool paragraphProperty = property == QLatin1String("alignment") ||
                                   property == QLatin1String("indent") ||
                                   property == QLatin1String("bullet");
    // Paragraph properties apply to the whole paragraph, so a 3-character selection is enough to
    // set them. Character properties go on "first" (5 characters) when mixed, or on all 15
    // characters of "first paragraph".
    if (paragraphProperty)
        box.Select(0, 3);
    else
        box.Select(0, mixed ? 5 : 15);
    if (property == QLatin1String("bold"))
        box.SetSelBold(true);
    else if (property == QLatin1String("italic"))
        box.SetSelItalic(true);
    else if (property == QLatin1String("size"))
        box.SetSelFontSize(20);
    else if (property == QLatin1String("font"))
        box.SetSelFontName(QStringLiteral("Courier New"));
    else if (property == QLatin1String("colour"))
        box.SetSelColor(OleColor::rgb(255, 0, 0));
    else if (property == QLatin1String("alignment"))
        box.SetSelAlignment(RichTextBox::AlignCenter);
    else if (property == QLatin1String("indent"))
        box.SetSelIndent(720);
    else if (property == QLatin1String("bullet"))
        box.SetSelBullet(true);

    // Read over "paragraph" of the first line, or over both paragraphs.
    if (paragraphProperty)
        box.Select(0, mixed ? 20 : 5);
    else
        box.Select(0, 15);

    bool isNull = false;
    if (property == QLatin1String("bold"))
        isNull = !box.SelBold().has_value();
    else if (property == QLatin1String("italic"))
        isNull = !box.SelItalic().has_value();
    else if (property == QLatin1String("size"))
        isNull = !box.SelFontSize().has_value();
    else if (property == QLatin1String("font"))
        isNull = !box.SelFontName().has_value();
    else if (property == QLatin1String("colour"))
        isNull = !box.SelColor().has_value();
    else if (property == QLatin1String("alignment"))
        isNull = !box.SelAlignment().has_value();
    else if (property == QLatin1String("indent"))
        isNull = !box.SelIndent().has_value();
    else if (property == QLatin1String("bullet"))
        isNull = !box.SelBullet().has_value();
    // An empty optional, the Null of the API, must appear exactly when the selection mixes values.
    // For paragraph properties, 0 to 20 passes the CR LF at 15 and 16 into the second paragraph,
    // which kept its defaults.
    QCOMPARE(isNull, mixed);
    // Reading the size at another place and then again over the first paragraph shows that a read
    // at the caret leaves the stored sizes alone.
    if (!mixed && property == QLatin1String("size")) {
        box.Select(6, 9);
        QCOMPARE(box.SelFontSize(), std::optional<double>(20));
        box.SetSelStart(box.TextLength()); // the second paragraph kept the default size
        QCOMPARE(box.SelFontSize(), std::optional<double>(box.Font().pointSizeF()));
        box.Select(6, 9);
        QCOMPARE(box.SelFontSize(), std::optional<double>(20));
    }
    // A uniform alignment reads back as the value set, not just as non-Null.
    if (!mixed && property == QLatin1String("alignment"))
        QCOMPARE(box.SelAlignment(), std::optional<int>(RichTextBox::AlignCenter));
}

void TestRichTextBox::caretFormatAppliesToTypedText()
{
    RichTextBox box;
    box.SetText(QStringLiteral("plain"));
    box.SetSelStart(5);
    QSignalSpy changes(&box, &RichTextBox::Change);
    // With only a caret, formatting changes the format for typing and no text, so no Change is
    // raised.
    box.SetSelBold(true);
    box.SetSelFontSize(18);
    QCOMPARE(changes.count(), 0); // nothing in the text changed yet
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontSize(), std::optional<double>(18));
    // The typed characters take the caret's bold and size, while the earlier text keeps its own.
    QTest::keyClicks(&box, QStringLiteral("xy"));
    box.Select(5, 2);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontSize(), std::optional<double>(18));
    box.Select(0, 5);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));

    // Justified paragraphs keep their alignment and read as Null.
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    // Set through Qt's own cursor, outside the box's setters.
    box.textCursor().mergeBlockFormat(justify);
    QCOMPARE(box.SelAlignment(), std::nullopt);
    QCOMPARE(box.document()->firstBlock().blockFormat().alignment() & Qt::AlignJustify,
             Qt::AlignJustify);
}

void TestRichTextBox::colours()
{
    RichTextBox box;
    box.SetText(QStringLiteral("colour"));
    box.Select(0, 6);
    // The automatic colour reads as the palette's text colour.
    const qint32 windowText = OleColor::fromColor(box.palette().color(QPalette::Text));
    QCOMPARE(box.SelColor(), std::optional<qint32>(windowText)); // automatic colour
    box.SetSelColor(OleColor::rgb(255, 0, 0));
    // OLE colours keep red in the low byte: rgb(255, 0, 0) reads 0x0000ff and rgb(0, 0x80, 0xff)
    // reads 0xff8000.
    QCOMPARE(box.SelColor(), std::optional<qint32>(0x0000ff));
    box.SetSelColor(OleColor::rgb(0, 0x80, 0xff));
    QCOMPARE(box.SelColor(), std::optional<qint32>(0xff8000));
    box.SetSelColor(OleColor::Highlight); // system colours are stored resolved
    QCOMPARE(box.SelColor(),
             std::optional<qint32>(OleColor::fromColor(OleColor::toColor(OleColor::Highlight))));

    // The back colour keeps the system colour constant, both as the default and when set, unlike
    // the text colour, which is stored resolved. The viewport's Base colour gets the resolved
    // value.
    QCOMPARE(box.BackColor(), OleColor::WindowBackground);
    box.SetBackColor(OleColor::rgb(0x10, 0x20, 0x30));
    QCOMPARE(box.BackColor(), OleColor::rgb(0x10, 0x20, 0x30));
    QCOMPARE(box.viewport()->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    box.SetBackColor(OleColor::ButtonFace);
    QCOMPARE(box.BackColor(), OleColor::ButtonFace);
    QCOMPARE(box.viewport()->palette().color(QPalette::Base),
             OleColor::toColor(OleColor::ButtonFace));
}

void TestRichTextBox::indentsKeepEachOther()
{
    RichTextBox box;
    box.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    // 0 to 6 reaches the 't' of "two" at 5, so the first two paragraphs change and the third does
    // not.
    box.Select(0, 6); // the first two paragraphs
    box.SetSelIndent(720);
    box.SetSelHangingIndent(360);
    box.SetSelRightIndent(1440);
    QCOMPARE(box.SelIndent(), std::optional<int>(720));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(360));
    QCOMPARE(box.SelRightIndent(), std::optional<int>(1440));
    // Each indent setter changes only its own value.
    box.SetSelIndent(1440);
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(360));
    box.SetSelHangingIndent(-240);
    QCOMPARE(box.SelIndent(), std::optional<int>(1440));
    QCOMPARE(box.SelRightIndent(), std::optional<int>(1440));

    // First line at leftMargin + textIndent, other lines at leftMargin (layout pixels).
    const QTextBlockFormat f = box.document()->findBlockByNumber(1).blockFormat();
    // The second paragraph's first line starts at 1440 twips, 96 pixels. A hanging indent of -240
    // puts the other lines at 1440 - 240 = 1200 twips, 80 pixels, and the right indent of 1440
    // twips is 96 pixels.
    QCOMPARE(f.leftMargin() + f.textIndent(), 96.0);
    QCOMPARE(f.leftMargin(), 80.0);
    QCOMPARE(f.rightMargin(), 96.0);

    box.SetSelStart(box.TextLength()); // the third paragraph kept its indents
    QCOMPARE(box.SelIndent(), std::optional<int>(0));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(0));
}

void TestRichTextBox::bullets()
{
    RichTextBox box;
    box.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    box.Select(0, 6);
    // No list yet, so false rather than Null.
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));
    box.SetSelBullet(true);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    const QTextList *list = box.document()->findBlockByNumber(1).textList();
    QVERIFY(list);
    // A bullet is a Qt list in disc style.
    QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!box.document()->findBlockByNumber(2).textList());
    box.Select(0, box.TextLength());
    // The selection now spans bulleted and plain paragraphs, so Null.
    QCOMPARE(box.SelBullet(), std::nullopt);
    box.SetSelBullet(false);
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));
    QVERIFY(!box.document()->firstBlock().textList());
    // Bullets add no characters to Text().
    QCOMPARE(box.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

// As the rich edit control draws a bullet paragraph: the bullet where the first line
// begins, the text of every line at the hanging indent. The ruler and the file keep
// the paragraph's own indents, and a paragraph that loses its bullet has them back.
void TestRichTextBox::loadedBulletLaysOutItsTextAtTheHangingIndent()
{
    RichTextBox box;
    box.setFixedSize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A bullet paragraph with \fi-360\li720: the bullet at 360 twips and the text at 720.
    box.SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
                   "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                   "{\\pntxtb\\'B7}}\\fi-360\\li720\\f0\\fs20 jedna\\par}");
    box.Select(0, 0);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    // The API's indent is where the first line begins, li + fi = 720 - 360 = 360; the hanging
    // indent is how far the other lines go past it, 360.
    QCOMPARE(box.SelIndent(), std::optional<int>(360));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(360));
    const QTextBlock block = box.document()->firstBlock();
    box.GetLineCount(); // laid out
    const QTextLine first = block.layout()->lineAt(0);
    QVERIFY(first.isValid());
    // Lines are placed inside their paragraph's layout.
    QCOMPARE(RtfModel::layoutToTwips(first.naturalTextRect().x()), 720);
    // The saved RTF keeps the paragraph's own indents, not the ones shown for the bullet.
    QVERIFY(box.TextRTF().contains("\\fi-360\\li720"));

    // Qt's editor takes a paragraph out of its list at a backspace at its start: the
    // paragraph then has the indents it shows, and the ruler moves them from there.
    box.SetSelStart(0);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));
    // Out of the list, the text stays at 720 with no hanging indent. A hanging indent of 210 then
    // puts the other lines at 720 + 210 = 930, written as \fi-210\li930.
    QCOMPARE(box.SelIndent(), std::optional<int>(720));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(0));
    box.SetSelHangingIndent(210);
    QCOMPARE(box.SelIndent(), std::optional<int>(720));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(210));
    QVERIFY(box.TextRTF().contains("\\fi-210\\li930"));

    box.SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
                   "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                   "{\\pntxtb\\'B7}}\\fi-360\\li720\\f0\\fs20 jedna\\par}");
    box.Select(0, 0);
    // Removing the bullet through the API, unlike the backspace, gives back the paragraph's own
    // indents: 360 and 360, with a first-line indent of -360 twips.
    box.SetSelBullet(false);
    QCOMPARE(box.SelIndent(), std::optional<int>(360));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(360));
    QCOMPARE(RtfModel::layoutToTwips(box.document()->firstBlock().blockFormat().textIndent()),
             -360);
    QVERIFY(box.TextRTF().contains("\\fi-360\\li720"));
}

void TestRichTextBox::defaultFontKeepsRequestedName()
{
    RichTextBox box;
    // The family read back must be the name requested, also after the box is shown.
    box.SetFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    box.SetText(QStringLiteral("text"));
    QCOMPARE(box.Font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(box.Font().pointSizeF(), 10.0);
    box.Select(0, 4);
    QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("MS Sans Serif")));
    // Text set after SetFont carries that font, so the selection reads it.
    QCOMPARE(box.SelFontSize(), std::optional<double>(10));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.Font().family(), QStringLiteral("MS Sans Serif"));
}

// ---- Events ---------------------------------------------------------------------------

void TestRichTextBox::changeAndSelChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("selChanges");
    QTest::newRow("typing three characters") << "type" << 3 << 3;
    QTest::newRow("caret right") << "right" << 0 << 1;
    QTest::newRow("shift+right extends selection") << "shiftright" << 0 << 1;
    QTest::newRow("SetText") << "settext" << 1 << 1;
    QTest::newRow("SetSelText") << "seltext" << 1 << 1;
    QTest::newRow("bold over a selection") << "bold" << 1 << 0;
    QTest::newRow("alignment") << "align" << 1 << 0;
    QTest::newRow("indent") << "indent" << 1 << 0;
    QTest::newRow("bullet") << "bullet" << 1 << 0;
    QTest::newRow("Select") << "select" << 0 << 1;
    QTest::newRow("Select the same again") << "reselect" << 0 << 0;
    QTest::newRow("QTextEdit insertPlainText") << "qt" << 1 << 1;
}

void TestRichTextBox::changeAndSelChange()
{
    QFETCH(QString, action);
    RichTextBox box;
    // Every row starts from the 3-character selection "me " at 2; the spies are connected only
    // after this setup, so the setup's events are not counted.
    box.SetText(QStringLiteral("some text\r\nmore"));
    box.Select(2, 3);
    QSignalSpy changes(&box, &RichTextBox::Change);
    QSignalSpy selChanges(&box, &RichTextBox::SelChange);
    if (action == QLatin1String("type")) {
        // SetSelStart raises its own SelChange, so the spy is cleared before the action under
        // test.
        box.SetSelStart(1);
        selChanges.clear();
        // Each typed character raises one Change and one SelChange.
        QTest::keyClicks(&box, QStringLiteral("abc"));
        QCOMPARE(box.Text(), QStringLiteral("sabcome text\r\nmore"));
    } else if (action == QLatin1String("right")) {
        box.SetSelStart(1);
        selChanges.clear();
        QTest::keyClick(&box, Qt::Key_Right);
        QCOMPARE(box.SelStart(), 2);
    } else if (action == QLatin1String("shiftright")) {
        QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
        // Shift+Right grows the 3-character selection to 4.
        QCOMPARE(box.SelLength(), 4);
    } else if (action == QLatin1String("settext")) {
        box.SetText(QStringLiteral("new"));
    } else if (action == QLatin1String("seltext")) {
        box.SetSelText(QStringLiteral("X\r\nY"));
        // "me " is replaced, and the caret ends after the 4 inserted characters, at 2 + 4 = 6.
        QCOMPARE(box.Text(), QStringLiteral("soX\r\nYtext\r\nmore"));
        QCOMPARE(box.SelStart(), 6);
    } else if (action == QLatin1String("bold")) {
        // Formatting a selection changes the document but not the selection, so it raises Change
        // only.
        box.SetSelBold(true);
    } else if (action == QLatin1String("align")) {
        box.SetSelAlignment(RichTextBox::AlignRight);
    } else if (action == QLatin1String("indent")) {
        box.SetSelIndent(300);
    } else if (action == QLatin1String("bullet")) {
        box.SetSelBullet(true);
    } else if (action == QLatin1String("select")) {
        box.Select(0, 4);
    } else if (action == QLatin1String("reselect")) {
        // Selecting the current selection again raises nothing.
        box.Select(2, 3);
    } else if (action == QLatin1String("qt")) {
        // Editing through QTextEdit's own method raises the same events as the box's API.
        box.insertPlainText(QStringLiteral("q"));
    }
    QTEST(int(changes.count()), "changes");
    QTEST(int(selChanges.count()), "selChanges");
}

void TestRichTextBox::batchRaisesEveryChangeAndEndsOnce()
{
    RichTextBox box;
    box.SetText(QStringLiteral("a-b-c-d"));
    QSignalSpy changes(&box, &RichTextBox::Change);
    QSignalSpy selChanges(&box, &RichTextBox::SelChange);
    QSignalSpy done(&box, &RichTextBox::BatchDone);
    QVERIFY(!box.Batching());
    {
        // Batch is a scoped object: Batching() is true while one exists, and BatchDone comes once,
        // when the outermost one ends.
        const RichTextBox::Batch outer(&box);
        QVERIFY(box.Batching());
        for (const int at : {1, 3}) {
            box.Select(at, 1);
            // In "a-b-c-d", the '-' at 1 and the one at 3 become '+'.
            box.SetSelText(QStringLiteral("+"));
        }
        {
            // An inner batch ends with the outer one.
            const RichTextBox::Batch inner(&box);
            box.Select(5, 1);
            // The '-' at 5 becomes "++", giving "a+b+c++d" with the caret at 5 + 2 = 7.
            box.SetSelText(QStringLiteral("++"));
        }
        QVERIFY(box.Batching());
        QCOMPARE(done.count(), 0);
        // Everything reads as usual inside the batch.
        QCOMPARE(box.Text(), QStringLiteral("a+b+c++d"));
        QCOMPARE(box.SelStart(), 7);
    }
    QVERIFY(!box.Batching());
    QCOMPARE(done.count(), 1);
    // Events still come during a batch. There is one Change per SetSelText, 3 in all, and one
    // SelChange for each Select and each SetSelText, 6 in all.
    QCOMPARE(changes.count(), 3);
    QCOMPARE(selChanges.count(), 6);
    QCOMPARE(box.GetLineCount(), 1);
}

void TestRichTextBox::keyDownCancelsKey()
{
    RichTextBox box;
    box.SetText(QStringLiteral("ab"));
    box.SetSelStart(1);
    QList<QPair<int, int>> downs;
    QList<QPair<int, int>> ups;
    // Shift, Control and Menu codes are skipped, so the lists hold only the main key of each
    // click.
    const auto isModifier = [](int code) {
        return code == KeyCodes::Shift || code == KeyCodes::Control || code == KeyCodes::Menu;
    };
    // The code comes by reference; setting it to 0 cancels the key, here Tab without modifiers.
    connect(&box, &RichTextBox::KeyDown, &box, [&](int &code, int shift) {
        if (!isModifier(code))
            downs.append({code, shift});
        if (code == KeyCodes::Tab && shift == 0)
            code = 0;
    });
    connect(&box, &RichTextBox::KeyUp, &box, [&](int &code, int shift) {
        if (!isModifier(code))
            ups.append({code, shift});
    });

    QTest::keyClick(&box, Qt::Key_Tab);
    QCOMPARE(box.Text(), QStringLiteral("ab")); // cancelled
    QTest::keyClick(&box, Qt::Key_X);
    QCOMPARE(box.Text(), QStringLiteral("axb")); // passed on
    // The shift argument is a bit mask: Shift as 1 plus Control as 2 gives the 3 expected below.
    QTest::keyClick(&box, Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    // The keypad plus reports the Add code, not the plus character.
    QTest::keyClick(&box, Qt::Key_Plus, Qt::KeypadModifier);

    QCOMPARE(downs.size(), 4);
    QCOMPARE(downs.at(0), qMakePair(int(KeyCodes::Tab), 0));
    QCOMPARE(downs.at(1), qMakePair(int('X'), 0));
    QCOMPARE(downs.at(2), qMakePair(int(KeyCodes::Delete), 3));
    QCOMPARE(downs.at(3), qMakePair(int(KeyCodes::Add), 0));
    // The cancelled Tab still raises KeyUp, so the four ups match the four downs.
    QCOMPARE(ups.size(), 4);
    QCOMPARE(ups.at(1), qMakePair(int('X'), 0));
}

void TestRichTextBox::builtInKeysAreOff_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+A does not select all") << int(Qt::Key_A) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+V does not paste") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z does not undo") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Y does not redo") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

void TestRichTextBox::builtInKeysAreOff()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    RichTextBox box;
    // Clipboard text that a working Ctrl+V would paste into the box.
    QGuiApplication::clipboard()->setText(QStringLiteral("CLIP"));
    box.SetText(QStringLiteral("abc"));
    box.SetSelStart(3);
    QTest::keyClicks(&box, QStringLiteral("d")); // something Qt's own undo could take back
    int seen = 0;
    connect(&box, &RichTextBox::KeyDown, &box, [&](int &code, int shift) {
        // Only presses with Control alone are recorded.
        if (shift == KeyCodes::CtrlMask)
            seen = code;
    });
    QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key still reaches KeyDown with the code KeyCodes::fromQtKey gives, but the editor does
    // nothing with it: text, caret and selection stay as they were after typing "d".
    QCOMPARE(seen, KeyCodes::fromQtKey(key, Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(box.Text(), QStringLiteral("abcd"));
    QCOMPARE(box.SelStart(), 4);
    QCOMPARE(box.SelLength(), 0);
}

void TestRichTextBox::mouseUpReportsButton()
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QList<QList<int>> ups;
    connect(&box, &RichTextBox::MouseUp, &box, [&](int button, int shift, int x, int y) {
        ups.append({button, shift, x, y});
    });
    const QPoint at(40, 30);
    // A right click with Shift is reported as button 2 with shift 1.
    QTest::mouseClick(box.viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(ups.size(), 2);
    // MouseUp gives coordinates in the box's own space, not the viewport's, so the click point is
    // mapped.
    const QPoint inBox = box.viewport()->mapTo(&box, at);
    QCOMPARE(ups.at(0), (QList<int>{2, 1, inBox.x(), inBox.y()}));
    // A left click is button 1.
    QCOMPARE(ups.at(1).at(0), 1);
    QVERIFY(!QApplication::activePopupWidget()); // no context menu of Qt's own
}

// ---- Lines ----------------------------------------------------------------------------

void TestRichTextBox::lineQueriesOnWrappedParagraph()
{
    RichTextBox box;
    // At 220 pixels wide, the 30-word paragraph wraps onto several lines.
    box.setFixedSize(220, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString para = QStringLiteral("slovo ").repeated(30).trimmed();
    box.SetText(para + QStringLiteral("\r\nshort"));
    const int count = box.GetLineCount();
    QVERIFY2(count > 3, qPrintable(QString::number(count))); // the paragraph wrapped

    int previousY = -1;
    for (int line = 0; line < count; ++line) {
        // GetLineIndex gives a line's first character and GetLineFromChar the line of a character.
        // They must invert each other, and the character before a line's start must belong to the
        // line before.
        const int start = box.GetLineIndex(line);
        QCOMPARE(box.GetLineFromChar(start), line);
        if (line > 0) {
            QVERIFY(start > box.GetLineIndex(line - 1));
            QCOMPARE(box.GetLineFromChar(start - 1), line - 1);
        }
        // Each line starts lower on the screen than the one before.
        const int y = box.cursorRect(QTextCursor([&] {
                             QTextCursor c(box.document());
                             c.setPosition(box.toDocPos(start));
                             return c;
                         }()))
                          .top();
        QVERIFY(y > previousY);
        previousY = y;
        // Wrapped lines start at a word.
        if (line > 0 && line < count - 1)
            QCOMPARE(box.Text().mid(start, 5), QStringLiteral("slovo"));
    }
    // The last line is "short", starting after the long paragraph and its CR LF.
    QCOMPARE(box.GetLineIndex(count - 1), para.size() + 2);
    // A line number past the last gives -1.
    QCOMPARE(box.GetLineIndex(count), -1);
    QCOMPARE(box.GetLineFromChar(box.TextLength()), count - 1);

    // With the caret in "short", -1 stands for the caret's line in both queries.
    box.SetSelStart(para.size() + 3);
    QCOMPARE(box.GetLineFromChar(-1), count - 1);
    QCOMPARE(box.GetLineIndex(-1), para.size() + 2);

    // Wider, the paragraph needs fewer lines; processEvents lets the resize reach the layout
    // before the counts are compared.
    box.setFixedSize(600, 300);
    QCoreApplication::processEvents();
    QVERIFY(box.GetLineCount() < count);
    QCOMPARE(box.GetLineCount(), bruteLineCount(box));
}

void TestRichTextBox::lineQueriesFollowEdits()
{
    RichTextBox box;
    box.setFixedSize(260, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QStringList paragraphs;
    // Paragraphs of 0 to 12 words, so some are empty and some wrap at 260 pixels.
    for (int i = 0; i < 40; ++i)
        paragraphs << QStringLiteral("word ").repeated(i % 13);
    box.SetText(paragraphs.join(QLatin1String("\r\n")));
    QCOMPARE(box.GetLineCount(), bruteLineCount(box));

    // The fixed seed makes the 120 edits the same in every run.
    QRandomGenerator random(7);
    const QStringList inserts = {QStringLiteral("x"), QStringLiteral(" lots of more words "),
                                 QStringLiteral("\r\n"), QStringLiteral("a\r\nb c d e f g h")};
    for (int step = 0; step < 120; ++step) {
        const int length = box.TextLength();
        const int pos = int(random.bounded(length + 1));
        // One step in three deletes up to 39 characters, when there is text; a range past the end
        // is cut at the text length.
        if (random.bounded(3) == 0 && length > 0) {
            box.Select(pos, int(random.bounded(1, 40)));
            box.SetSelText(QString());
        } else {
            box.SetSelStart(pos);
            // Inserts a character, a few words, a paragraph break, or text containing one.
            box.SetSelText(inserts.at(int(random.bounded(int(inserts.size())))));
        }
        if (step % 10 == 7)
            box.SetSelFontSize(8 + step % 20); // a formatting edit rewraps too
        // After every edit, the box's counts must match those recomputed from the layouts.
        QCOMPARE(box.GetLineCount(), bruteLineCount(box));
        const int probe = int(random.bounded(box.TextLength() + 1));
        QCOMPARE(box.GetLineFromChar(probe), bruteLineOf(box, probe));
    }
}

void TestRichTextBox::lineQueriesEmptyDocument()
{
    RichTextBox box;
    // An empty document still has one line, starting at 0, and -1 asks for the caret's line.
    QCOMPARE(box.GetLineCount(), 1);
    QCOMPARE(box.GetLineFromChar(-1), 0);
    QCOMPARE(box.GetLineIndex(0), 0);
    QCOMPARE(box.GetLineIndex(1), -1);
    box.SetText(QStringLiteral("a\r\nb\r\n"));
    // A trailing CR LF opens an empty last line, which starts at 6.
    QCOMPARE(box.GetLineCount(), 3);
    QCOMPARE(box.GetLineIndex(2), 6);
}

void TestRichTextBox::paragraphDirection_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("rightToLeft");
    // Hebrew letters, which Qt would otherwise take for a right-to-left paragraph.
    const QByteArray hebrew = "\\u1513?\\u1500?\\u1493?\\u1501? abc";
    QTest::newRow("Czech") << QByteArray("{\\rtf1\\ansi P\\u345?\\'edli\\u353?\\par}") << false;
    QTest::newRow("Hebrew text in a plain paragraph")
        << QByteArray("{\\rtf1\\ansi " + hebrew + "\\par}") << false;
    QTest::newRow("right-to-left paragraph")
        << QByteArray("{\\rtf1\\ansi \\rtlpar " + hebrew + "\\par}") << true;
}

// A paragraph runs left to right unless its format says right to left, whatever its
// letters (and so Qt need not read every paragraph's text to find out).
void TestRichTextBox::paragraphDirection()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, rightToLeft);
    RichTextBox box;
    box.setFixedSize(400, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetTextRTF(rtf);
    const QTextBlock b = box.document()->firstBlock();
    // The direction must follow only \rtlpar, not the letters the paragraph holds.
    QCOMPARE(b.textDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    box.GetLineCount(); // laid out with that direction
    QCOMPARE(b.layout()->textOption().textDirection(),
             rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void TestRichTextBox::longTextIsCountedAsItIsLaidOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("SetText") << "text";
    QTest::newRow("SetTextRTF") << "rtf";
    QTest::newRow("LoadFile") << "file";
}

// A long text is laid out from the top a piece at a time by Qt, and the line count
// follows it without laying the rest out itself: a document laid out to its end makes
// every edit move all the paragraphs after it.
void TestRichTextBox::longTextIsCountedAsItIsLaidOut()
{
    QFETCH(QString, how);
    RichTextBox box;
    box.setFixedSize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The vertical bar shows from the start, so the text keeps its width as it grows.
    QVERIFY(box.verticalScrollBar()->isVisible());
    // Recorded to check that loading and editing the long text keep the same text width.
    const int width = box.viewport()->width();

    QStringList paragraphs;
    for (int i = 0; i < 5000; ++i)
        paragraphs << QStringLiteral("Odstavec %1: příliš žluťoučký kůň úpěl ďábelské ódy.").arg(i);
    const QString text = paragraphs.join(QLatin1String("\r\n"));
    QTemporaryDir dir;
    if (how == QLatin1String("text")) {
        box.SetText(text);
    } else if (how == QLatin1String("rtf")) {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 ");
        for (const QString &p : std::as_const(paragraphs)) {
            for (const QChar c : p)
                rtf += c.unicode() < 128 ? QString(c) : QStringLiteral("\\u%1?").arg(c.unicode());
            rtf += QStringLiteral("\\par ");
        }
        // Removes the last "\par ", 5 characters, so the last paragraph has no break, as in the
        // joined text.
        rtf.chop(5);
        box.SetTextRTF((rtf + QLatin1Char('}')).toLatin1());
    } else {
        const QString path = dir.filePath(QStringLiteral("dlouhy.txt"));
        writeFile(path, text.toUtf8());
        QVERIFY(box.LoadFile(path));
    }
    QCOMPARE(box.Text(), text);
    // SetText leaves the caret at the text's end, while SetTextRTF and LoadFile put it at 0.
    QCOMPARE(box.SelStart(), how == QLatin1String("text") ? text.size() : 0);
    QCOMPARE(box.viewport()->width(), width);

    QTextDocument *doc = box.document();
    const auto laidOut = [](const QTextBlock &b) { return b.layout()->lineCount() > 0; };
    // Right after loading, the end of the document is not yet laid out.
    QVERIFY(!laidOut(doc->lastBlock()));
    bool complete = true;
    // Asking for the first character's line must not lay out the rest of the document.
    QCOMPARE(box.GetLineFromChar(0), 0);
    QVERIFY(box.LinesSoFar(&complete) >= 5000); // a paragraph not laid out counts one
    // Incomplete while the rest of the document is still to be laid out.
    QVERIFY(!complete);
    QVERIFY(!laidOut(doc->lastBlock()));

    QSignalSpy counted(&box, &RichTextBox::LinesCounted);
    // LinesCounted is raised once counting reaches the end; up to 60 seconds are allowed.
    QVERIFY(counted.wait(60000));
    QCOMPARE(box.LinesSoFar(&complete), bruteLineCount(box));
    QVERIFY(complete);
    QVERIFY(box.LinesSoFar() > 5000); // the paragraphs wrap at this width

    // An edit that rewraps a paragraph in the middle keeps the count exact.
    box.SetSelStart(text.size() / 2);
    // 8 copies of the phrase lengthen a paragraph in the middle so that it wraps onto more lines.
    box.SetSelText(QStringLiteral(" a mnoho dalších slov").repeated(8));
    // QTRY_VERIFY runs the event loop and polls until the recount is complete again.
    QTRY_VERIFY(box.LinesSoFar(&complete) > 0 && complete);
    QCOMPARE(box.LinesSoFar(), bruteLineCount(box));
    QCOMPARE(box.viewport()->width(), width);
}

// ---- Search ---------------------------------------------------------------------------

void TestRichTextBox::find_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");

    // "Okno okno\r\nOKNO žluť Žluť": Okno 0, okno 5, OKNO 11, žluť 16, Žluť 21.
    QTest::newRow("ignore case finds the first") << "okno" << 0 << -1 << 0 << 0;
    // Starting at 1 skips the match at 0; ignoring case, the "okno" at 5 comes next.
    QTest::newRow("ignore case from a start") << "OKNO" << 1 << -1 << 0 << 5;
    // Options 0 ignores case, 4 matches case and 2 matches whole words, as the row names show.
    QTest::newRow("match case lower") << "okno" << 0 << -1 << 4 << 5;
    QTest::newRow("match case capitals after a break") << "OKNO" << 0 << -1 << 4 << 11;
    QTest::newRow("Czech ignore case") << "ŽLUŤ" << 0 << -1 << 0 << 16;
    QTest::newRow("Czech match case") << "Žluť" << 0 << -1 << 4 << 21;
    QTest::newRow("Czech match case absent") << "ŽLUŤ" << 0 << -1 << 4 << -1;
    // The match must end by the end argument: "okno" at 5 ends at 9, so an end of 8 finds nothing
    // and 9 finds it.
    QTest::newRow("match must end before end") << "okno" << 1 << 8 << 0 << -1;
    QTest::newRow("match ending at end") << "okno" << 1 << 9 << 0 << 5;
    // The needle's CR LF matches the paragraph break at 9 and 10.
    QTest::newRow("across a paragraph break") << "okno\r\nokno" << 0 << -1 << 0 << 5;
    QTest::newRow("not there") << "dveře" << 0 << -1 << 0 << -1;
    // "kno" lies only inside words.
    QTest::newRow("whole word") << "kno" << 0 << -1 << 2 << -1;
}

void TestRichTextBox::find()
{
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, found);
    RichTextBox box;
    box.SetText(QStringLiteral("Okno okno\r\nOKNO žluť Žluť"));
    // A selection that a failed search must leave unchanged, as checked below.
    box.Select(2, 1);
    QCOMPARE(box.Find(what, start, end, options), found);
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        QCOMPARE(box.SelLength(), what.size());
    } else {
        QCOMPARE(box.SelStart(), 2);
        QCOMPARE(box.SelLength(), 1);
    }
}

void TestRichTextBox::spanSelectsWordOrSentence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");
    // Caret 15 is in the second sentence. The span begins right after the '.' at 10, leading space
    // included, and stops before the '?'.
    QTest::newRow("second sentence") << Sentences << SentenceSet << 15 << " Druhá věta";
    QTest::newRow("first sentence") << Sentences << SentenceSet << 0 << "První věta";
    QTest::newRow("last sentence") << Sentences << SentenceSet << 30 << " Třetí věta";
    QTest::newRow("word") << "jedno slovo,další" << WordSet << 8 << "slovo";
    QTest::newRow("word at caret after it") << "jedno slovo,další" << WordSet << 11 << "slovo";
    // CR LF is not in WordSet, so the word runs across it.
    QTest::newRow("word across a line break")
        << "konec\r\nzačátek dál" << WordSet << 2 << "konec\r\nzačátek";
    // A caret on the ',' at 1 gives the word before it.
    QTest::newRow("caret on a separator") << "a, b" << WordSet << 1 << "a";
}

void TestRichTextBox::spanSelectsWordOrSentence()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(int, caret);
    RichTextBox box;
    box.SetText(text);
    box.SetSelStart(caret);
    // With false the selection's start goes back to where the span begins; with true its end then
    // goes forward to where the span ends.
    box.Span(set, false, true);
    const int a = box.SelStart();
    box.Span(set, true, true);
    const int e = box.SelStart() + box.SelLength();
    QCOMPARE(box.SelStart(), a); // stretching forward keeps the start
    // Selecting from the recorded start to the recorded end reads the whole span.
    box.Select(a, e - a);
    QTEST(box.SelText(), "selected");
}

void TestRichTextBox::upTo_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("negate");
    QTest::addColumn<int>("result");
    // "První věta. Druhá věta? Třetí věta!"
    QTest::newRow("end of word") << WordSet << 1 << true << false << 5;
    // A set character right at the caret stops it at once.
    QTest::newRow("set character follows directly") << WordSet << 5 << true << false << 5;
    // From 13, the next sentence end is the '?' at 22.
    QTest::newRow("end of sentence") << SentenceSet << 13 << true << false << 22;
    // From the end, 35, there is nothing to find, so the caret stays.
    QTest::newRow("no more set characters") << SentenceSet << 35 << true << false << 35;
    // Going back from 9, the caret stops after the space at 5, at 6.
    QTest::newRow("back to the word start") << WordSet << 9 << false << false << 6;
    // Negated, the caret skips set characters, the '.' at 10 and the space at 11, and stops at the
    // 'D' at 12.
    QTest::newRow("negated: past the separators") << WordSet << 10 << true << true << 12;
}

void TestRichTextBox::upTo()
{
    QFETCH(QString, set);
    QFETCH(int, caret);
    QFETCH(bool, forward);
    QFETCH(bool, negate);
    RichTextBox box;
    box.SetText(Sentences);
    box.SetSelStart(caret);
    box.UpTo(set, forward, negate);
    QTEST(box.SelStart(), "result");
    // UpTo moves the caret but never selects.
    QCOMPARE(box.SelLength(), 0);
}

// ---- Files ----------------------------------------------------------------------------

void TestRichTextBox::loadAndSavePlainText()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    // LF breaks and an empty paragraph, with no break at the end.
    const QByteArray bytes = QStringLiteral("řádek 1\nřádek 2\n\nkonec").toUtf8();
    writeFile(in, bytes);
    RichTextBox box;
    QSignalSpy changes(&box, &RichTextBox::Change);
    QVERIFY(box.LoadFile(in));
    // Loading raises Change at least once.
    QVERIFY(changes.count() >= 1);
    QCOMPARE(box.Text(), QStringLiteral("řádek 1\r\nřádek 2\r\n\r\nkonec"));
    QCOMPARE(box.SelStart(), 0);
    // The file's LF is remembered and used by the save below, so the saved bytes equal the loaded
    // ones.
    QCOMPARE(box.plainTextFormat().lineEnding, PlainText::LineEnding::Lf);

    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(box.SaveFile(out, RichTextBox::TextFile));
    QCOMPARE(readAll(out), bytes);

    // A file that merely mentions RTF later on is plain text.
    writeFile(in, QByteArray("text {\\rtf1 not at the start}"));
    QVERIFY(box.LoadFile(in));
    QCOMPARE(box.Text(), QStringLiteral("text {\\rtf1 not at the start}"));
}

void TestRichTextBox::unusualPlainTextKeepsItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Line and paragraph separators, an object replacement character, frame marks, a
    // vertical tab: the characters the control keeps for its own structure.
    const QString text = u"a\u2028b\u2029c\uFFFCd\uFDD0e\uFDD1f\vg\r\nh"_qs;
    // Each row stores the same text in another encoding, with or without a mark; the last row's
    // bytes are not valid UTF-8.
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbf") + text.toUtf8();
    QStringEncoder le(QStringConverter::Utf16LE);
    QTest::newRow("utf-16le") << QByteArray("\xff\xfe") + QByteArray(le.encode(text));
    QStringEncoder be(QStringConverter::Utf16BE);
    QTest::newRow("utf-16be") << QByteArray("\xfe\xff") + QByteArray(be.encode(text));
    QTest::newRow("windows-1250") << QByteArray("\x9a\x0b\x81\r\nb");
}

// A plain-text file opened and saved unchanged keeps its bytes.
void TestRichTextBox::unusualPlainTextKeepsItsBytes()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    writeFile(in, bytes);
    RichTextBox box;
    QVERIFY(box.LoadFile(in));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // Saving as text uses the encoding and line ending found on load.
    QVERIFY(box.SaveFile(out, RichTextBox::TextFile));
    QCOMPARE(readAll(out), bytes);
}

void TestRichTextBox::loadMissingFileFails()
{
    RichTextBox box;
    box.SetText(QStringLiteral("kept"));
    // A failed load keeps the old text and fills errorString.
    QVERIFY(!box.LoadFile(QStringLiteral("/nonexistent/folder/file.txt")));
    QVERIFY(!box.errorString().isEmpty());
    QCOMPARE(box.Text(), QStringLiteral("kept"));
}

void TestRichTextBox::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    // A regular file used as a folder, so that creating a path under it fails.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    writeFile(blocker, "old content");
    const QString target = dir.filePath(QStringLiteral("old.txt"));
    writeFile(target, "previous version");

    RichTextBox box;
    box.SetText(QStringLiteral("new text"));
    // The save fails without touching the file in the way.
    QVERIFY(!box.SaveFile(blocker + QStringLiteral("/doc.txt"), RichTextBox::TextFile));
    QVERIFY(!box.errorString().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("old content"));

    QVERIFY(box.SaveFile(target, RichTextBox::TextFile));
    // A successful save clears the previous error.
    QVERIFY(box.errorString().isEmpty());
    QCOMPARE(readAll(target), QByteArray("new text"));
}

// ---- Page cutting ---------------------------------------------------------------------

void TestRichTextBox::pageCutting_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("image at 96 dpi") << false;
    QTest::newRow("PDF at 1200 dpi") << true;
}

void TestRichTextBox::pageCutting()
{
    QFETCH(bool, pdf);
    RichTextBox box;
    box.SetFont(QFont(QStringLiteral("Liberation Serif"), 12));
    // Equal one-line paragraphs, then a long paragraph that wraps over page ends.
    QStringList paragraphs;
    for (int i = 0; i < 150; ++i)
        paragraphs << QStringLiteral("Řádek %1").arg(i, 3, 10, QLatin1Char('0'));
    paragraphs << QStringLiteral("dlouhé slovo ").repeated(600).trimmed();
    box.SetText(paragraphs.join(QLatin1String("\r\n")));
    // "Řádek 000" is 9 characters plus CR LF, so each short paragraph takes 11 positions.
    const int paragraphLength = paragraphs.first().size() + 2;

    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("pages.pdf")));
    writer.setPageSize(QPageSize(QPageSize::A5));
    QImage image(560, 790, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPaintDevice *device = pdf ? static_cast<QPaintDevice *>(&writer) : &image;
    const int dpiY = device->logicalDpiY();
    // Rectangles are in twips: size * 1440 / dpi. For the image, that is 560 * 1440 / 96 = 8400 by
    // 790 * 1440 / 96 = 11850.
    const QRect page(0, 0, device->width() * 1440 / device->logicalDpiX(),
                     device->height() * 1440 / dpiY);
    // One-inch margins on every side leave the image 11850 - 2880 = 8970 twips of text height.
    const QRect text = page.adjusted(1440, 1440, -1440, -1440);

    QPainter painter(device);
    QList<int> starts{0};
    const int total = box.TextLength();
    // The cap of 500 pages ends the loop should FormatRange stop moving on.
    while (starts.last() < total && starts.size() < 500) {
        // Each later page starts on a fresh PDF page or a cleared image.
        if (starts.size() > 1) {
            if (pdf)
                writer.newPage();
            else
                image.fill(Qt::white);
        }
        // Draws from the given start and returns where the next page starts.
        const int next = box.FormatRange(device, &painter, text, page, starts.last());
        QVERIFY2(next > starts.last(), "every page takes at least one line");
        starts.append(next);
    }
    painter.end();
    // Ends the page cutting after the last page.
    box.FormatRangeDone();
    QCOMPARE(starts.last(), total);
    QVERIFY(starts.size() > 4);

    // Full pages of one-line paragraphs hold the same number of lines, as many as fit.
    const int perPage = starts.at(1) / paragraphLength;
    // The first page ends exactly after a whole number of short paragraphs.
    QCOMPARE(starts.at(1) % paragraphLength, 0);
    QTextLayout sample(paragraphs.first(), box.Font(), device);
    sample.beginLayout();
    QTextLine sampleLine = sample.createLine();
    sampleLine.setLeadingIncluded(true); // as the document layout places lines
    sampleLine.setLineWidth(100000);
    const qreal lineHeight = sampleLine.height();
    sample.endLayout();
    // Text height in device pixels: for the image, 8970 * 96 / 1440 = 598.
    const double available = text.height() * double(dpiY) / 1440;
    QVERIFY2(
        perPage * lineHeight <= available + 0.01 && (perPage + 1) * lineHeight > available,
        qPrintable(
            QStringLiteral("%1 lines of %2 in %3").arg(perPage).arg(lineHeight).arg(available)));
    const QString all = box.Text();
    for (int i = 1; i + 1 < starts.size(); ++i) {
        const int start = starts.at(i);
        // Every page inside the 150 short paragraphs holds as many of them as the first.
        if (start < 150 * paragraphLength)
            QCOMPARE(start - starts.at(i - 1), perPage * paragraphLength);
        // Pages end where a line ends: after a paragraph or between words.
        const QChar before = all.at(start - 1);
        QVERIFY2(before == QLatin1Char('\n') || before == QLatin1Char(' '),
                 qPrintable(all.mid(start - 10, 20)));
    }
}

void TestRichTextBox::pageCuttingDrawsInsideTextRect()
{
    RichTextBox box;
    box.SetFont(QFont(QStringLiteral("Liberation Sans"), 14));
    box.SetText(QStringLiteral("Hodně textu na stránce. ").repeated(200));
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    // At 15 twips per pixel, 400 by 300 pixels are 6000 by 4500 twips.
    const QRect page(0, 0, 400 * 15, 300 * 15);
    const QRect text(50 * 15, 40 * 15, 300 * 15, 200 * 15); // pixels 50..350, 40..240
    QPainter painter(&image);
    const int next = box.FormatRange(&image, &painter, text, page, 0);
    painter.end();
    QVERIFY(next > 0 && next < box.TextLength());
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only dark pixels count as ink.
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            QVERIFY2(x >= 50 && x < 350 && y >= 40 && y < 240,
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            ++inside;
        }
    }
    // Enough ink to show that text was drawn at all.
    QVERIFY(inside > 1000);

    // Measuring without a painter gives the same page end.
    QCOMPARE(box.FormatRange(&image, nullptr, text, page, 0), next);
    box.FormatRangeDone();
}

void TestRichTextBox::pageCuttingEdgeCases()
{
    RichTextBox box;
    QImage image(200, 200, QImage::Format_RGB32);
    const QRect page(0, 0, 3000, 3000);
    QCOMPARE(box.FormatRange(&image, nullptr, page, page, 0), 0); // empty: one page

    box.SetText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    // A text rectangle lower than a line still moves on by one line a page.
    const QRect flat(0, 0, 3000, 1);
    // "a", "b" and "c" each take 3 positions with their CR LF, so one line a page moves from 0 to
    // 3 and from 3 to 6.
    QCOMPARE(box.FormatRange(&image, nullptr, flat, page, 0), 3);
    QCOMPARE(box.FormatRange(&image, nullptr, flat, page, 3), 6);
    // The last character bounds the range.
    QCOMPARE(box.FormatRange(&image, nullptr, page, page, 0, 6), 6);
    QCOMPARE(box.FormatRange(&image, nullptr, page, page, 0), box.TextLength());
    // A change of the text is seen even without FormatRangeDone().
    box.SetText(QStringLiteral("a"));
    QCOMPARE(box.FormatRange(&image, nullptr, flat, page, 0), 1);
    box.FormatRangeDone();
}

// A long table goes over as many pages as its rows need, cut between lines as text is:
// the lines of its cells are measured where the table puts them.
void TestRichTextBox::pageCuttingThroughATable()
{
    RichTextBox box;
    QByteArray rtf = "{\\rtf1 Title\\par";
    // Each row holds two cells: "a" with the row number, and "b".
    for (int r = 0; r < 120; ++r)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl a" + QByteArray::number(r) + "\\cell b\\cell\\row";
    rtf += "\\pard End\\par}";
    box.SetTextRTF(rtf);
    QImage image(200, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // At 15 twips per pixel, 6000 by 3000 twips are 400 by 200 pixels.
    const QRect page(0, 0, 6000, 3000); // about 200 pixels high
    QList<int> starts{0};
    while (starts.last() < box.TextLength() && starts.size() < 1000)
        starts.append(box.FormatRange(&image, nullptr, page, page, starts.last()));
    box.FormatRangeDone();
    // 122 lines of about 15 pixels: around ten pages, every one moving on.
    QVERIFY2(starts.size() > 6 && starts.size() < 30, qPrintable(QString::number(starts.size())));
    for (int i = 1; i < starts.size(); ++i)
        QVERIFY(starts[i] > starts[i - 1]);
}

// ---- Clipboard and pictures -----------------------------------------------------------

void TestRichTextBox::pasteListThatLeavesItsParagraph_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pn") << u"list-left-pn.rtf"_qs;
    QTest::newRow("ls") << u"list-left-ls.rtf"_qs;
}

void TestRichTextBox::pasteListThatLeavesItsParagraph()
{
    // Its first paragraph leaves the list it started in, so Qt deletes that list while
    // the paste goes on; the second paragraph starts a list of its own.
    QFETCH(QString, file);
    const QByteArray rtf = readAll(QStringLiteral(PT_TEST_DATA "/rtf/") + file);
    QVERIFY(!rtf.isEmpty());
    RichTextBox box;
    // The second paste lands after the first, giving A, B, A, B.
    box.SetSelRTF(rtf);
    box.SetSelRTF(rtf);
    QCOMPARE(box.Text(), u"A\r\nB\r\nA\r\nB\r\n"_qs);
    int listed = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        listed += b.textList() ? 1 : 0;
    // Two paragraphs in all end up in a list, and the first is not one of them.
    QCOMPARE(listed, 2);
    box.Select(0, 1);
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));
}

// A table reads cell by cell, tab-separated, row by row; every position of that text
// maps to the document and back, and search, selection and line queries agree with it
// inside the table and after it.
void TestRichTextBox::tableTextAndPositions()
{
    RichTextBox box;
    box.resize(600, 400);
    box.SetTextRTF(readAll(QStringLiteral(PT_TEST_DATA "/rtf/table-borders-merged.rtf")));
    const QString text = box.Text();
    // Cells are joined by a tab and rows end with CR LF.
    QCOMPARE(text, u"Před tabulkou\r\nSloučená buňka\tTřetí\r\nSvisle\tPrvní odstavec\r\n"
                   "Druhý odstavec\tC\r\nD\tE\r\nZa tabulkou"_qs);
    QCOMPARE(box.TextLength(), text.size());
    for (int pos = 0; pos <= text.size(); ++pos) {
        const bool afterCr = pos > 0 && text.at(pos - 1) == u'\r';
        QCOMPARE(box.fromDocPos(box.toDocPos(pos)), afterCr ? pos - 1 : pos);
    }
    // Across cells Qt selects whole cells: only the match's place is compared there.
    QCOMPARE(box.Find(u"C\r\nD\tE"_qs), int(text.indexOf(u"C\r\nD\tE"_qs)));
    for (const QString &needle : {u"Třetí"_qs, u"Druhý"_qs, u"Za tabulkou"_qs}) {
        const int at = box.Find(needle);
        QCOMPARE(at, int(text.indexOf(needle)));
        QCOMPARE(box.SelStart(), at);
        QCOMPARE(box.SelLength(), int(needle.size()));
        QCOMPARE(box.SelText(), needle);
    }
    // The caret after the table stands where the text puts it, at the start of its line.
    const int after = int(text.indexOf(u"tabulkou", 14));
    box.SetSelStart(after);
    QCOMPARE(box.textCursor().block().text(), u"Za tabulkou"_qs);
    // That line starts 3 characters earlier, before "Za ".
    QCOMPARE(box.GetLineIndex(box.GetLineFromChar(after)), after - 3);
}

// A table saved as plain text: a line per row, its cells separated by tabs.
void TestRichTextBox::tablePlainTextSave()
{
    QTemporaryDir dir;
    RichTextBox box;
    box.SetTextRTF(readAll(QStringLiteral(PT_TEST_DATA "/rtf/table-borders-merged.rtf")));
    const QString out = dir.filePath(QStringLiteral("table.txt"));
    QVERIFY(box.SaveFile(out, RichTextBox::TextFile));
    // The file has '\n' breaks where Text() has CR LF.
    QCOMPARE(QString::fromUtf8(readAll(out)),
             u"Před tabulkou\nSloučená buňka\tTřetí\nSvisle\tPrvní odstavec\nDruhý odstavec\tC\n"
             "D\tE\nZa tabulkou"_qs);
}

void TestRichTextBox::rtfInAndOut()
{
    RichTextBox box;
    QSignalSpy changes(&box, &RichTextBox::Change);
    // \fs24 is in half points, so the size reads 12.
    box.SetTextRTF(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain "
                              "\\b bold\\b0\\par second\\par}"));
    // Loading RTF raises a single Change and puts the caret at 0.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box.Text(), QStringLiteral("plain bold\r\nsecond"));
    QCOMPARE(box.SelStart(), 0);
    // "bold" starts at 6.
    box.Select(6, 4);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
    QCOMPARE(box.SelFontSize(), std::optional<double>(12));

    // The selection as RTF goes into another box with its formatting.
    RichTextBox other;
    other.SetText(QStringLiteral("[]"));
    other.SetSelStart(1);
    other.SetSelRTF(box.SelRTF());
    QCOMPARE(other.Text(), QStringLiteral("[bold]"));
    // The pasted "bold" goes between the brackets and the caret ends after it, at 1 + 4 = 5.
    QCOMPARE(other.SelStart(), 5);
    other.Select(1, 4);
    QCOMPARE(other.SelBold(), std::optional<bool>(true));

    // Pasting prefers the clipboard's RTF over its text.
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("text"));
    mime->setData(QStringLiteral("text/rtf"), box.TextRTF());
    QGuiApplication::clipboard()->setMimeData(mime);
    other.SetText(QString());
    other.PasteFromClipboard();
    // Only the start of the pasted text is compared with the box's text.
    QVERIFY2(other.Text().startsWith(box.Text()), qPrintable(other.Text()));
    other.Select(6, 4);
    QCOMPARE(other.SelBold(), std::optional<bool>(true));

    // Saved as RTF and loaded back.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    QVERIFY(box.SaveFile(path, RichTextBox::RtfFile));
    // The saved file begins with the RTF header, and loading it back gives the same text and bold.
    QVERIFY(readAll(path).startsWith("{\\rtf1"));
    RichTextBox loaded;
    QVERIFY(loaded.LoadFile(path));
    QCOMPARE(loaded.Text(), box.Text());
    loaded.Select(6, 4);
    QCOMPARE(loaded.SelBold(), std::optional<bool>(true));
}

void TestRichTextBox::copyOffersTextAndRtf()
{
    RichTextBox box;
    box.SetText(QStringLiteral("hello\r\nworld"));
    // From 3, 5 characters: "lo", CR LF and "w".
    box.Select(3, 5);
    box.copy();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    // The clipboard text has '\n' where the box has CR LF.
    QCOMPARE(mime->text(), QStringLiteral("lo\nw"));
    QVERIFY(mime->hasFormat(QStringLiteral("text/rtf")));
    QVERIFY(mime->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
}

void TestRichTextBox::copyGivesLineBreaksAsLineEnds()
{
    RichTextBox box;
    box.SetText(QStringLiteral("int a;\vint b;\r\nnext"));
    // 20 is one more than the text's 19 characters and is cut at the end.
    box.Select(0, 20);
    box.copy();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), QStringLiteral("int a;\nint b;\nnext"));
    // In the RTF, the \v is written as \line and the paragraph break as \par.
    QVERIFY(mime->data(QStringLiteral("text/rtf")).contains("int a;\\line int b;\\par"));
    // The control's own text keeps the line break as one character.
    QCOMPARE(box.SelText(), QStringLiteral("int a;\vint b;\r\nnext"));
}

void TestRichTextBox::ctrlClickOpensLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QStringList>("opened");

    const QString web = QStringLiteral("https://example.com/a?b=1");
    QTest::newRow("web address") << web << true << QStringList{web};
    QTest::newRow("mail address") << u"mailto:jiri@example.cz"_qs << true
                                  << QStringList{u"mailto:jiri@example.cz"_qs};
    // Without Control, a click in a link only places the caret.
    QTest::newRow("plain click edits") << web << false << QStringList();
    // A document comes from outside: what it names is opened only as a web or mail address.
    QTest::newRow("file") << u"file:///usr/bin/xterm"_qs << true << QStringList();
    QTest::newRow("bare path") << u"/usr/bin/xterm"_qs << true << QStringList();
    QTest::newRow("desktop file") << u"spustit.desktop"_qs << true << QStringList();
    QTest::newRow("script") << u"javascript:alert(1)"_qs << true << QStringList();
}

void TestRichTextBox::ctrlClickOpensLink()
{
    QFETCH(QString, address);
    QFETCH(bool, ctrl);
    // Records what the box asks the shell to open instead of opening it.
    RecordingShell shell;
    PlatformServices::setShell(&shell);
    // Restores the shell when the scope ends, also when a failed check returns early.
    const auto restore = qScopeGuard([] { PlatformServices::setShell(nullptr); });

    RichTextBox box;
    box.resize(400, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QString field = address;
    // Backslashes are doubled because RTF uses them to start control words.
    field.replace(u'\\', u"\\\\"_qs);
    box.SetTextRTF(("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"" + field.toUtf8() +
                    "\"}{\\fldrslt the link}} here}"));
    // Only the field's result shows in the text.
    QCOMPARE(box.Text(), QStringLiteral("see the link here"));
    QTextCursor at(box.document());
    // "the link" covers 4 to 11, so 7 lies inside it and 15, in "here", lies outside.
    at.setPosition(7);
    const QPoint inLink = box.cursorRect(at).center();
    at.setPosition(15);
    const QPoint outside = box.cursorRect(at).center();
    const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;

    // A click outside the link opens nothing, even with Control.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, modifiers, outside);
    QVERIFY(shell.opened.isEmpty());
    QTest::mouseClick(box.viewport(), Qt::LeftButton, modifiers, inLink);
    QTEST(shell.opened, "opened");
    // The click also put the caret into the link, as any click does.
    QCOMPARE(box.SelStart(), 7);
}

void TestRichTextBox::pasteChoosesFormat()
{
    RichTextBox box;
    box.SetText(QStringLiteral("[]"));
    box.SetSelStart(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    QSignalSpy changes(&box, &RichTextBox::Change);
    box.PasteFromClipboard();
    // The LF became CR LF, and the caret ends after "one\r\ntwo", at 1 + 8 = 9.
    QCOMPARE(box.Text(), QStringLiteral("[one\r\ntwo]"));
    QCOMPARE(box.SelStart(), 9);
    QCOMPARE(changes.count(), 1);

    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("plain"));
    mime->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\b bold}}"));
    QGuiApplication::clipboard()->setMimeData(mime);
    // 1 to 9 selects the pasted "one\r\ntwo".
    box.Select(1, 8);
    // PastePlainText takes the clipboard's text even when RTF is offered, so nothing comes in
    // bold.
    box.PastePlainText();
    QCOMPARE(box.Text(), QStringLiteral("[plain]"));
    box.Select(1, 5);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
}

void TestRichTextBox::insertPicture()
{
    RichTextBox box;
    box.SetText(QStringLiteral("ab"));
    box.Select(1, 0);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(box.InsertPicture(image));
    // The picture stands as U+FFFC, and the caret goes after it, at 2.
    QCOMPARE(box.Text(), QStringLiteral("a") + QChar(0xfffc) + QStringLiteral("b"));
    QCOMPARE(box.SelStart(), 2);

    QTextCursor c(box.document());
    c.setPosition(2);
    // A cursor's char format is that of the character before it, here the picture.
    const QTextImageFormat f = c.charFormat().toImageFormat();
    QVERIFY(f.isValid());
    QCOMPARE(f.stringProperty(RtfModel::PictKind), QStringLiteral("pngblip"));
    QCOMPARE(f.intProperty(RtfModel::PictWidth), 30);
    QCOMPARE(f.intProperty(RtfModel::PictHeight), 20);
    // The goal size in twips is the pixel size times 15: 30 * 15 = 450 and 20 * 15 = 300.
    QCOMPARE(f.intProperty(RtfModel::PictGoalWidth), 450);
    QCOMPARE(f.intProperty(RtfModel::PictGoalHeight), 300);
    // The picture is kept as PNG bytes inside the format itself.
    const QImage stored = QImage::fromData(f.property(RtfModel::PictData).toByteArray(), "PNG");
    QCOMPARE(stored.size(), QSize(30, 20));
    QCOMPARE(QColor(stored.pixel(5, 5)), QColor(Qt::red));
    // It is also registered as a document resource under the format's name.
    QVERIFY(!box.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).isNull());

    // A picture on the clipboard is pasted as a picture.
    QGuiApplication::clipboard()->setImage(image);
    // The pasted picture replaces the selected "a".
    box.Select(0, 1);
    box.PasteFromClipboard();
    QCOMPARE(box.Text(), QString(QChar(0xfffc)) + QChar(0xfffc) + QStringLiteral("b"));

    // A missing picture file fails and fills errorString.
    QVERIFY(!box.InsertPictureFile(QStringLiteral("/nonexistent.png")));
    QVERIFY(!box.errorString().isEmpty());
}

void TestRichTextBox::hiddenSelectionIsNotDrawn()
{
    RichTextBox box;
    // With no caret drawn, blinking cannot make two grabs differ.
    box.setCursorWidth(0);
    box.resize(300, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetText(QStringLiteral("Hello selection world"));
    box.Select(10, 0);
    const QImage plain = box.viewport()->grab().toImage();
    box.Select(0, 15);
    const QImage shown = box.viewport()->grab().toImage();
    QVERIFY(shown != plain);
    box.HideSelection(true);
    // Hidden, the selection draws as if nothing were selected, while SelLength still reports it.
    QCOMPARE(box.viewport()->grab().toImage(), plain);
    QCOMPARE(box.SelLength(), 15);
    box.HideSelection(false);
    QCOMPARE(box.viewport()->grab().toImage(), shown);
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
