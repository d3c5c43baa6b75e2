/*
 * Qt Test cases that drive character and paragraph formatting through the document's commands, the
 * frame's format toolbar, the Format menu and scripted common dialogs, then check the RichTextBox
 * selection readers and the toolbar's pressed state. Each case builds a DocFixture, opens a
 * document through FileCommands::NewDocument, types text, selects a range and acts. The selection
 * readers return std::optional: an empty value means the selection is mixed. Dialog answers are
 * queued on fx.services.dialogs beforehand, and every dialog shown is recorded in its shown list,
 * which the cases inspect afterwards.
 */
#include "../document/DocFixture.h"

#include "app/Commands.h"
#include "editing/FormatToolbar.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

// Character and paragraph formatting of the selection, the format toolbar's buttons and
// boxes, the colour and font dialogs and the case conversion.
class tst_Formatting : public QObject
{
    Q_OBJECT

    using Command = void (frmDoc::*)();
    using Reader = std::optional<bool> (RichTextBox::*)() const;
    using Writer = void (RichTextBox::*)(bool);

    // Opens a new document and types the text into it, leaving the selection wherever typing
    // leaves it, so every caller selects explicitly before acting.
    static frmDoc *newDocument(const QString &text)
    {
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        return doc;
    }
    // True when the toolbar button for the key is checked; the key has to name an existing format
    // button.
    static bool pressed(DocFixture &fx, const char *key)
    {
        return fx.frame->formatButton(QLatin1String(key))->isChecked();
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // A fixed 15 twips per pixel makes the twip and pixel expectations independent of the
        // screen, e.g. 1500 twips are exactly 100 px.
        Twips::setTwipsPerPixelForTesting(15);
    }
    // Passing 0 ends the testing override set in initTestCase.
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    // The row value indexes the parallel command, reader and key arrays of the test, so their
    // orders must stay bold, italic, underline.
    void togglesTwice_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("bold") << 0;
        QTest::newRow("italic") << 1;
        QTest::newRow("underline") << 2;
    }
    // Turns the style on over "plain", checks that "words" is unaffected, then runs the same
    // command again and expects it off, with the toolbar button following both times.
    void togglesTwice()
    {
        QFETCH(int, which);
        // Member-function pointers of frmDoc, called through doc->* so one body serves all three
        // styles.
        const Command commands[] = {&frmDoc::TBold, &frmDoc::TItalic, &frmDoc::TUnderline};
        const Reader readers[] = {&RichTextBox::SelBold, &RichTextBox::SelItalic,
                                  &RichTextBox::SelUnderline};
        const char *keys[] = {"bold", "italic", "underline"};
        DocFixture fx;
        frmDoc *doc = newDocument("plain words");
        RichTextBox *rtb = doc->rtbText();
        // Offsets 0 to 5 cover "plain"; "words" begins at 6, after the space.
        rtb->Select(0, 5);
        (doc->*commands[which])();
        QCOMPARE((rtb->*readers[which])(), std::optional<bool>(true));
        QVERIFY(pressed(fx, keys[which]));
        // The rest of the text is untouched.
        rtb->Select(6, 5);
        QCOMPARE((rtb->*readers[which])(), std::optional<bool>(false));
        rtb->Select(0, 5);
        (doc->*commands[which])();
        QCOMPARE((rtb->*readers[which])(), std::optional<bool>(false));
        QVERIFY(!pressed(fx, keys[which]));
    }

    // A selection half on, half off reads as Null: the toggle turns it wholly on.
    void toggleOnMixedSelectionTurnsOn_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("bold") << 0;
        QTest::newRow("italic") << 1;
        QTest::newRow("underline") << 2;
    }
    // The style is set on "half" (offsets 0 to 4), then the wider range "half and" (0 to 8) is
    // selected, which reads as mixed before the toolbar button is triggered.
    void toggleOnMixedSelectionTurnsOn()
    {
        QFETCH(int, which);
        const Reader readers[] = {&RichTextBox::SelBold, &RichTextBox::SelItalic,
                                  &RichTextBox::SelUnderline};
        const Writer writers[] = {&RichTextBox::SetSelBold, &RichTextBox::SetSelItalic,
                                  &RichTextBox::SetSelUnderline};
        const char *keys[] = {"bold", "italic", "underline"};
        DocFixture fx;
        frmDoc *doc = newDocument("half and half");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 4);
        (rtb->*writers[which])(true);
        rtb->Select(0, 8);
        // An empty optional is the mixed state the toggle has to resolve to on.
        QVERIFY(!(rtb->*readers[which])().has_value());
        // Started from the toolbar, as a user would.
        fx.frame->formatButton(QLatin1String(keys[which]))->trigger();
        QCOMPARE((rtb->*readers[which])(), std::optional<bool>(true));
        QVERIFY(pressed(fx, keys[which]));
        // The same from the Format menu.
        rtb->Select(2, 3);
        (rtb->*writers[which])(false);
        // Clearing offsets 2 to 5 mixes the range again, so the menu path also starts from a mixed
        // selection.
        rtb->Select(0, 8);
        QVERIFY(!(rtb->*readers[which])().has_value());
        // Menu object names, indexed like the other arrays.
        const char *items[] = {"mObold", "mOitalic", "mOunderline"};
        QAction *item = doc->menuItem(QLatin1String(items[which]));
        // QVERIFY returns from the row first, so a missing item is never dereferenced.
        QVERIFY(item);
        item->trigger();
        QCOMPARE((rtb->*readers[which])(), std::optional<bool>(true));
    }

    void bulletTakesIndentsFromFirstLineMarker_data()
    {
        QTest::addColumn<int>("marker");
        QTest::newRow("marker at 0") << 0;
        QTest::newRow("marker at 567") << 567;
    }
    // With the caret in the first paragraph, its first-line indent is set to the row's marker.
    // TBullets then keeps that indent and sets the hanging indent to marker + 250, so the
    // other-lines marker lands at indent + hanging. For 567 that is 817, and the marker sits at
    // 1384 twips.
    void bulletTakesIndentsFromFirstLineMarker()
    {
        QFETCH(int, marker);
        DocFixture fx;
        // Offset 8 lies inside "second" whether the line break counts as one character or two.
        frmDoc *doc = newDocument("first\r\nsecond");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 0);
        rtb->SetSelIndent(marker);
        // Refreshes the ruler from the caret's paragraph so the first-line marker can be read
        // back.
        doc->rtbText_SelChange();
        QCOMPARE(doc->picRuler()->markerLeft(Ruler::FirstLine), marker);
        doc->TBullets();
        QCOMPARE(rtb->SelBullet(), std::optional<bool>(true));
        QVERIFY(pressed(fx, "bullets"));
        QCOMPARE(rtb->SelIndent(), std::optional<int>(marker));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(marker + 250));
        doc->rtbText_SelChange();
        // The other-lines marker shows indent + hanging, here the indent counted a second time in
        // the hanging value.
        QCOMPARE(doc->picRuler()->markerLeft(Ruler::OtherLines), marker + marker + 250);
        // Only the caret's paragraph.
        rtb->Select(8, 0);
        QCOMPARE(rtb->SelBullet(), std::optional<bool>(false));

        // Off again: the indents stay.
        rtb->Select(0, 0);
        // Running TBullets on a bulleted paragraph removes the bullet; the following checks show
        // it leaves both indents as the bullet set them.
        doc->TBullets();
        QCOMPARE(rtb->SelBullet(), std::optional<bool>(false));
        QVERIFY(!pressed(fx, "bullets"));
        QCOMPARE(rtb->SelIndent(), std::optional<int>(marker));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(marker + 250));
    }

    // A bullet made with the button shows as a bullet of the paragraph's size, inside the
    // window, left of the text, as one read from a file does; the file written stays as
    // it was.
    void bulletButtonDrawsTheBulletInside_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QByteArray>("body");
        // RTF font sizes are in half points, so 8 pt appears as \fs16 and 28 pt as \fs56. Nothing
        // else differs between the rows.
        QTest::newRow("8 pt") << 8.0
                              << QByteArray("\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
                                            "\\pnindent0{\\pntxtb\\'B7}}\\fi-250\\li250\\cf1\\f0\\fs16 "
                                            "Odr\\'e1\\'9eka\\par\r\n");
        QTest::newRow("28 pt") << 28.0
                               << QByteArray("\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
                                             "\\pnindent0{\\pntxtb\\'B7}}\\fi-250\\li250\\cf1\\f0\\fs56 "
                                             "Odr\\'e1\\'9eka\\par\r\n");
    }
    // Sets the font size on an empty document, bullets it and types. It then renders the document
    // into an image, takes the dark pixels left of the first line's text as the bullet, and bounds
    // the bullet's size against a third of the line spacing. Last, it compares the RTF paragraph
    // with the row's body.
    void bulletButtonDrawsTheBulletInside()
    {
        QFETCH(double, points);
        QFETCH(QByteArray, body);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *rtb = doc->rtbText();
        rtb->SetSelFontSize(points); // the size the typing writes in
        doc->TBullets();
        DocFixture::type(doc, QStringLiteral("Odrážka"));
        QCOMPARE(rtb->SelIndent(), std::optional<int>(0));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(250));

        // The document as the window shows it, from the window's left edge.
        QTextDocument *text = rtb->document();
        // The image is as large as the laid-out document, so block and line coordinates map
        // straight to pixels.
        QImage shown(text->size().toSize(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            // The painter lives in its own scope so that it has ended before the image is read.
            QPainter painter(&shown);
            text->drawContents(&painter);
        }
        const QTextLayout *layout = text->firstBlock().layout();
        const QTextLine line = layout->lineAt(0);
        // Top is rounded up and bottom rounded down, so only pixel rows fully inside the first
        // line are scanned.
        const int top = qCeil(layout->position().y() + line.y());
        const int bottom = qFloor(layout->position().y() + line.y() + line.height());
        // The text's left edge is rounded down, and the scan runs over columns strictly before it,
        // so glyphs of the text itself are excluded.
        const int textLeft = qFloor(layout->position().x() + line.naturalTextRect().x());
        // The bullet: the dark pixels left of the first line's text.
        QRect bullet;
        // Uniting 1×1 rectangles yields the bounding box of every pixel with gray below 128 in the
        // band; it stays empty, with zero width, when nothing is drawn there.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < textLeft; ++x)
                if (qGray(shown.pixel(x, y)) < 128)
                    bullet |= QRect(x, y, 1, 1);
        QFont font = rtb->Font();
        font.setPointSizeF(points);
        // Qt draws a bullet a third of the line spacing wide.
        const double size = QFontMetricsF(font, rtb).lineSpacing() / 3;
        // Width and height must reach 70% of the expected size, and width may not exceed 150%.
        // With a 15 px line spacing, for example, the bullet must be 3.5 to 7.5 px wide.
        QVERIFY2(bullet.width() >= size * 0.7,
                 qPrintable(QStringLiteral("bullet %1 px wide, %2 expected, text at %3")
                                .arg(bullet.width())
                                .arg(size)
                                .arg(textLeft)));
        QVERIFY(bullet.height() >= size * 0.7);
        QVERIFY(bullet.width() <= size * 1.5);

        const QByteArray rtf = rtb->TextRTF();
        // Keeps the text from the first \pard up to, but not including, the last closing brace,
        // which drops the RTF header and the document's final brace.
        const qsizetype start = rtf.indexOf("\\pard");
        QCOMPARE(rtf.mid(start, rtf.lastIndexOf('}') - start), body);
    }

    // Only the first of three paragraphs is bulleted, so the whole text reads as mixed. TBullets
    // must then bullet all three paragraphs, each with a 250-twip hanging indent, and not remove
    // the one bullet.
    void bulletOnMixedParagraphsGivesEveryOneABullet()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("one\r\ntwo\r\nthree");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 0);
        rtb->SetSelBullet(true);
        rtb->Select(0, rtb->TextLength());
        QVERIFY(!rtb->SelBullet().has_value());
        doc->TBullets();
        QCOMPARE(rtb->SelBullet(), std::optional<bool>(true));
        QCOMPARE(rtb->SelHangingIndent(), std::optional<int>(250));
    }

    // The expected SelAlignment values are those the rows pair with each button: 0 for left, 1 for
    // right, 2 for centre.
    void alignmentPressesOnlyItsButton_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("alignment");
        QTest::newRow("centre then left") << "center"
                                          << "left" << 0;
        QTest::newRow("left then right") << "left"
                                         << "right" << 1;
        QTest::newRow("right then centre") << "right"
                                           << "center" << 2;
    }
    void alignmentPressesOnlyItsButton()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, alignment);
        DocFixture fx;
        frmDoc *doc = newDocument("a paragraph");
        fx.frame->formatButton(first)->trigger();
        fx.frame->formatButton(second)->trigger();
        QCOMPARE(doc->rtbText()->SelAlignment(), std::optional<int>(alignment));
        // Exactly the second button is checked; the first one pressed has been released.
        for (const char *key : {"left", "center", "right"})
            QCOMPARE(pressed(fx, key), second == QLatin1String(key));
    }

    // The selection length may change with the text: "ß" upper-cases to "SS", so "straße" (6)
    // becomes "STRASSE" (7). The paragraph-break row spans "áp", the break and "ťuk", seven
    // offsets in all, counting the break as two.
    void caseConversionKeepsSelectionAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newLength");
        QTest::newRow("Czech upper")
            << "pes žluťoučký kůň úpěl" << 4 << 13 << true << "pes ŽLUŤOUČKÝ KŮŇ úpěl" << 13;
        QTest::newRow("Czech lower")
            << "ŽLUŤOUČKÝ KŮŇ" << 0 << 13 << false << "žluťoučký kůň" << 13;
        QTest::newRow("over a paragraph break")
            << "čáp\r\nťuk ěš" << 1 << 7 << true << "čÁP\r\nŤUK ěš" << 7;
        QTest::newRow("sharp s grows") << "straße" << 0 << 6 << true << "STRASSE" << 7;
    }
    // Marks the second selected character bold and red, converts the case, then expects the
    // converted text, the same selection start, the row's new length, and the formatting still on
    // the second character and absent from the first.
    void caseConversionKeepsSelectionAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        QFETCH(int, newLength);
        DocFixture fx;
        frmDoc *doc = newDocument(text);
        RichTextBox *rtb = doc->rtbText();
        // One character inside the selection is bold, in red.
        rtb->Select(start + 1, 1);
        rtb->SetSelBold(true);
        rtb->SetSelColor(OleColor::rgb(255, 0, 0));
        rtb->Select(start, length);
        if (upper)
            doc->UpperCase();
        else
            doc->LowerCase();
        QCOMPARE(rtb->Text(), expected);
        QCOMPARE(rtb->SelStart(), start);
        QCOMPARE(rtb->SelLength(), newLength);
        rtb->Select(start + 1, 1);
        QCOMPARE(rtb->SelBold(), std::optional<bool>(true));
        QCOMPARE(rtb->SelColor(), std::optional<qint32>(OleColor::rgb(255, 0, 0)));
        rtb->Select(start, 1);
        QCOMPARE(rtb->SelBold(), std::optional<bool>(false));
    }

    // 40000 ASCII letters plus one accented letter, 40001 characters. Everything is upper-cased
    // and the selection has to keep its full length.
    void caseConversionOfLongSelection()
    {
        DocFixture fx;
        const QString text = QString(40000, QLatin1Char('a')) + QStringLiteral("ů");
        frmDoc *doc = newDocument(text);
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, rtb->TextLength());
        doc->UpperCase();
        QCOMPARE(rtb->Text(), text.toUpper());
        QCOMPARE(rtb->SelLength(), 40001);
    }

    // Picks "14" in the size box and emits activated as a user choice would. The first four
    // characters take the size, focus returns to the text asynchronously (hence QTRY), and the
    // next word keeps its size.
    void sizeAndFontBoxesSetSelectionAndReturnFocus()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("some text");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 4);
        QComboBox *size = fx.frame->cboFSize();
        size->setFocus();
        const int i = size->findText(QStringLiteral("14"));
        QVERIFY(i >= 0);
        size->setCurrentIndex(i);
        emit size->activated(i);
        QCOMPARE(rtb->SelFontSize(), std::optional<double>(14));
        QTRY_VERIFY(rtb->hasFocus());
        rtb->Select(5, 4);
        QVERIFY(rtb->SelFontSize() != std::optional<double>(14));

        // A size typed in the user's number format.
        rtb->Select(0, 4);
        size->setFocus();
        size->setEditText(QStringLiteral("10,5"));
        // activated carries whatever index is current, while the size expected is the typed one,
        // 10.5.
        emit size->activated(size->currentIndex());
        QCOMPARE(rtb->SelFontSize(), std::optional<double>(10.5));
        QTRY_VERIFY(rtb->hasFocus());

        QComboBox *font = fx.frame->cboFFont();
        QVERIFY(font->count() > 1);
        // The last entry of the font box is chosen, which needs at least two entries.
        const int f = font->count() - 1;
        font->setFocus();
        font->setCurrentIndex(f);
        emit font->activated(f);
        QCOMPARE(rtb->SelFontName(), std::optional<QString>(font->itemText(f)));
        QTRY_VERIFY(rtb->hasFocus());
    }

    // The current-colour box starts red and the old-colour box blue.
    void colourBoxes()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("coloured");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 8);
        const qint32 red = OleColor::rgb(255, 0, 0);
        const qint32 blue = OleColor::rgb(0, 0, 255);
        rtb->SetSelColor(red);
        FormatToolbar::setBoxColor(fx.frame->picFColor(), red);
        FormatToolbar::setBoxColor(fx.frame->picOldColor(), blue);

        QTest::mouseClick(fx.frame->picFColor(), Qt::LeftButton);
        // A click on the current-colour box applies colour 0, black, to the selection and to the
        // box, whatever the box showed before.
        QCOMPARE(rtb->SelColor(), std::optional<qint32>(0));
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picFColor()), 0);
        // Shown on screen, too.
        const QImage shown = fx.frame->picFColor()->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
        // Focus comes back to the text after the click; QTRY waits for it.
        QTRY_VERIFY(rtb->hasFocus());

        QTest::mouseClick(fx.frame->picOldColor(), Qt::LeftButton);
        QCOMPARE(rtb->SelColor(), std::optional<qint32>(blue));
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picOldColor()), blue);
        QTRY_VERIFY(rtb->hasFocus());
        // The current-colour box follows at the caret report.
        doc->rtbText_SelChange();
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picFColor()), blue);
    }

    // The colour dialog starts from the old-colour box's colour and is shown with cancelError set.
    // A cancel changes neither the selection nor the box. A confirmed green reaches the selection
    // and both boxes, and is painted in the old-colour box.
    void colourDialog()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("coloured");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 8);
        const qint32 green = OleColor::rgb(0, 128, 0);
        const qint32 blue = OleColor::rgb(0, 0, 255);
        FormatToolbar::setBoxColor(fx.frame->picOldColor(), blue);

        const std::optional<qint32> before = rtb->SelColor();
        // Queues a cancel answer for the next dialog.
        fx.services.dialogs.cancel();
        fx.frame->formatButton(QStringLiteral("fontcolor"))->trigger();
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(fx.services.dialogs.shown.last().kind, CommonDialog::ColorDialog);
        QCOMPARE(fx.services.dialogs.shown.last().color, blue);
        QVERIFY(fx.services.dialogs.shown.last().cancelError);
        QCOMPARE(rtb->SelColor(), before);
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picOldColor()), blue);

        // The second dialog, run through TextFontColor rather than the button, answers green.
        fx.services.dialogs.chooseColor(green);
        doc->TextFontColor();
        QCOMPARE(rtb->SelColor(), std::optional<qint32>(green));
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picFColor()), green);
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picOldColor()), green);
        const QImage shown = fx.frame->picOldColor()->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 128, 0));
    }

    // The answer lambda fills every font property and returns true, i.e. confirmed. Flags and
    // CancelError are cleared beforehand, yet the dialog is recorded with flags 65793 and
    // cancelError set, so FontDialog sets both itself. All values must reach the first six
    // characters, the font and size boxes, the old-colour box and the style buttons, and leave
    // "text" plain.
    void fontDialogAppliesEveryProperty()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("styled text");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 6);
        const qint32 brown = OleColor::rgb(128, 64, 0);
        const QString family = fx.frame->cboFFont()->itemText(fx.frame->cboFFont()->count() - 1);
        CommonDialog &dlg = fx.frame->cDialog();
        dlg.Flags = 0;
        dlg.CancelError = false;
        fx.services.dialogs.answers.enqueue([&](CommonDialog &d) {
            d.FontName = family;
            d.FontSize = 18;
            d.FontBold = true;
            d.FontItalic = true;
            d.FontUnderline = false;
            d.FontStrikethru = true;
            d.Color = brown;
            return true;
        });
        doc->FontDialog();
        QCOMPARE(fx.services.dialogs.shown.last().kind, CommonDialog::FontDialog);
        QCOMPARE(fx.services.dialogs.shown.last().flags, 65793);
        QVERIFY(fx.services.dialogs.shown.last().cancelError);
        QCOMPARE(rtb->SelBold(), std::optional<bool>(true));
        QCOMPARE(rtb->SelItalic(), std::optional<bool>(true));
        QCOMPARE(rtb->SelUnderline(), std::optional<bool>(false));
        QCOMPARE(rtb->SelStrikeThru(), std::optional<bool>(true));
        QCOMPARE(rtb->SelFontName(), std::optional<QString>(family));
        QCOMPARE(rtb->SelFontSize(), std::optional<double>(18));
        QCOMPARE(rtb->SelColor(), std::optional<qint32>(brown));
        QCOMPARE(fx.frame->cboFFont()->currentText(), family);
        QCOMPARE(fx.frame->cboFSize()->currentText(), QStringLiteral("18"));
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picOldColor()), brown);
        QVERIFY(pressed(fx, "bold"));
        QVERIFY(pressed(fx, "italic"));
        QVERIFY(!pressed(fx, "underline"));
        // Only the selection.
        rtb->Select(7, 4);
        QCOMPARE(rtb->SelBold(), std::optional<bool>(false));
    }

    // The answer lambda returns false, i.e. cancelled. Beforehand the size box, colour box and
    // bold button are set to values the text does not have, so the case also proves that nothing
    // is read back into the toolbar: RTF, selection and all toolbar state must stay as they were.
    void cancelledFontDialogChangesNothing()
    {
        DocFixture fx;
        frmDoc *doc = newDocument("styled text");
        RichTextBox *rtb = doc->rtbText();
        rtb->Select(0, 6);
        const QByteArray before = rtb->TextRTF();
        fx.frame->cboFSize()->setCurrentText(QStringLiteral("9"));
        const QString fontText = fx.frame->cboFFont()->currentText();
        FormatToolbar::setBoxColor(fx.frame->picOldColor(), OleColor::rgb(1, 2, 3));
        fx.frame->formatButton(QStringLiteral("bold"))->setChecked(false);
        // The dialog would bring values of its own, had it been confirmed.
        fx.services.dialogs.answers.enqueue([](CommonDialog &d) {
            d.FontBold = true;
            d.FontSize = 30;
            d.Color = OleColor::rgb(200, 0, 0);
            return false;
        });
        // QVERIFY returns first if the menu item is missing, so the trigger never runs on a null
        // pointer.
        QVERIFY(doc->menuItem(QStringLiteral("mOfonttype")));
        doc->menuItem(QStringLiteral("mOfonttype"))->trigger();
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(rtb->TextRTF(), before);
        QCOMPARE(rtb->SelStart(), 0);
        QCOMPARE(rtb->SelLength(), 6);
        QCOMPARE(fx.frame->cboFSize()->currentText(), QStringLiteral("9"));
        QCOMPARE(fx.frame->cboFFont()->currentText(), fontText);
        QCOMPARE(FormatToolbar::boxColor(fx.frame->picOldColor()), OleColor::rgb(1, 2, 3));
        QVERIFY(!pressed(fx, "bold"));
    }

    // With no document window the boxes and the toolbar do nothing, and do not fail.
    void frameControlsWithoutDocument()
    {
        DocFixture fx;
        QVERIFY(!fx.active());
        // Even when the controls are reachable.
        fx.frame->setDocumentState();
        emit fx.frame->cboFSize()->activated(0);
        emit fx.frame->cboFFont()->activated(0);
        QTest::mouseClick(fx.frame->picFColor(), Qt::LeftButton);
        QTest::mouseClick(fx.frame->picOldColor(), Qt::LeftButton);
        const char *keys[] = {"bold",    "italic",    "underline", "left",  "center", "right",
                              "bullets", "fontcolor", "fonttype",  "ucase", "lcase"};
        for (const char *key : keys)
            Commands::run(QLatin1String(key));
        QCOMPARE(fx.services.dialogs.shown.size(), 0);
        QVERIFY(FileCommands::documents().isEmpty());
    }
};

// Builds the test application and runs every private slot above. The moc include follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Formatting)
#include "tst_formatting.moc"
