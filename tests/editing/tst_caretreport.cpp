/*
 * Tests that each caret report, whether raised by a key press, by Select or SetSelStart or by an
 * explicit rtbText_SelChange, updates the document's status bar panels, edit menu and main
 * buttons, format toolbar toggles and boxes, and ruler markers. Most tests open a document through
 * FileCommands::NewDocument inside a DocFixture, type text, place the caret or selection, then
 * read panel 2 (caret), panel 3 (line count), menu items and frame buttons. oneReportPerKey
 * instead pairs a CountingHost with a directly loaded frmDoc so it can count how many caret
 * reports one key produces. The system clipboard is shared, so clipboard tests set it before
 * checking.
 */
#include "../document/DocFixture.h"
#include "TestHost.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QtTest>

// The caret report: status bar panels, edit commands, the format toolbar and its boxes
// follow the caret and the selection.
class tst_CaretReport : public QObject
{
    Q_OBJECT

    static bool enabled(frmDoc *doc, const char *item)
    {
        // Looks up an edit menu entry by its object name, such as "mEcut", and returns its current
        // enabled state.
        return doc->menuItem(QLatin1String(item))->isEnabled();
    }
    static QString caretText(int line, int column, int selection)
    {
        return QStringLiteral(" Řádek: %1 / Znak: %2 / Výběr: %3 ")
            .arg(line)
            .arg(column)
            .arg(selection);
    }

    // A host that counts the caret reports reaching the status bar.
    struct CountingHost : TestHost
    {
        // Set back to zero right before the action under test, so only the reports that action
        // raises are counted.
        int caretReports = 0;
        QMdiArea area;
        // mdiArea is const yet must hand out a mutable pointer to the owned area, hence the
        // const_cast; the area lives exactly as long as the host.
        QMdiArea *mdiArea() const override { return const_cast<QMdiArea *>(&area); }
        void setPanelText(Panel panel, const QString &text) override
        {
            // Only the caret panel is counted; every text is still forwarded, so host.texts keeps
            // the latest text of all panels, including Lines.
            if (panel == Panel::Caret)
                ++caretReports;
            TestHost::setPanelText(panel, text);
        }
    };

private slots:
    void initTestCase() { initTestEnvironment(); }

    // A key that edits and moves the caret raises both the change and the caret move;
    // they share one report, which shows the figures after the key.
    void oneReportPerKey_data()
    {
        // Key and modifiers are stored as int and cast back to Qt::Key and Qt::KeyboardModifiers
        // when sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        // A non-empty text column sends keyClicks with that text instead of the key; the key value
        // of this row is then only compared against Key_Delete.
        QTest::newRow("letter") << int(Qt::Key_X) << 0 << QStringLiteral("x");
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << QString();
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << QString();
        // Delete removes the character after the caret, so line, column and selection stay the
        // same; this is the only row where the caret text may equal the text before the key.
        QTest::newRow("delete, the caret stays") << int(Qt::Key_Delete) << 0 << QString();
        // The right arrow moves the caret without editing, so the single report comes from the
        // move alone.
        QTest::newRow("arrow, no change") << int(Qt::Key_Right) << 0 << QString();
        // Shift+Left extends a selection one character back from position 16, so the selection
        // figure changes.
        QTest::newRow("shift+arrow") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << QString();
    }
    void oneReportPerKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        // Declared before the document, so it is destroyed after it.
        CountingHost host;
        frmDoc doc;
        // Load is called directly because this document is not made through
        // FileCommands::NewDocument.
        doc.Load();
        RichTextBox *box = doc.rtbText();
        box->SetText(QStringLiteral("první řádek\r\ndruhý řádek\r\ntřetí"));
        box->SetSelStart(16);
        // Taken after the caret is placed, so this is the report for position 16 with no
        // selection.
        const QString before = host.texts.value(Panel::Caret);
        // Reset after setup so the reports raised by SetText and SetSelStart are not counted.
        host.caretReports = 0;
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::keyClicks(box, text);
        // An edit raises both a change and a caret move, yet exactly one report must reach the
        // caret panel.
        QCOMPARE(host.caretReports, 1);
        // Both panels must match figures computed from the box after the key.
        QCOMPARE(host.texts.value(Panel::Caret), CaretReport::caretText(box));
        QCOMPARE(host.texts.value(Panel::Lines), CaretReport::linesText(box));
        if (key != Qt::Key_Delete)
            QVERIFY(host.texts.value(Panel::Caret) != before);
        // The next key is reported again, also at the same place.
        host.caretReports = 0;
        // Backspace returns the caret to where "y" was typed, yet the count must reach 2, one for
        // each key.
        QTest::keyClicks(box, QStringLiteral("y"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(host.caretReports, 2);
        QCOMPARE(host.texts.value(Panel::Caret), CaretReport::caretText(box));
    }

    void emptyDocument()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Forces a report so the panels and commands reflect the empty text.
        doc->rtbText_SelChange();
        QCOMPARE(fx.sb()->panelText(2), caretText(1, 1, 0));
        QCOMPARE(fx.sb()->panelText(3), QStringLiteral(" 1 řádků"));
        // With no text there is nothing to cut, copy, delete or select, so even Select All is
        // disabled.
        for (const char *item : {"mEcut", "mEcopy", "mEdelete", "mEselectall"})
            QVERIFY2(!enabled(doc, item), item);
        QVERIFY(!fx.frame->mainButton("cut")->isEnabled());
        QVERIFY(!fx.frame->mainButton("copy")->isEnabled());
    }

    void positionsAndSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("panel2");
        QTest::addColumn<QString>("panel3");
        QTest::newRow("start of the second line")
            << "first\r\nsecond" << 7 << 0 << caretText(2, 1, 0) << " 2 řádků";
        QTest::newRow("end of the text")
            << "first\r\nsecond" << 13 << 0 << caretText(2, 7, 0) << " 2 řádků";
        QTest::newRow("three characters from the selection's start")
            << "abcdef\r\nxy\r\n"
            << 9 << 3 << caretText(2, 2, 3) << " 3 řádků";
        // The anchor ends at 4 and the caret at 1, which reports column 2; the selection length is
        // 3 in either direction.
        QTest::newRow("selection made backwards")
            << "abcdef" << 1 << 3 << caretText(1, 2, 3) << " 1 řádků";
    }
    void positionsAndSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, panel2);
        QFETCH(QString, panel3);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        // The data tag picks how the selection is made; only the backwards row uses a QTextCursor
        // so its anchor sits after the caret.
        if (QByteArray(QTest::currentDataTag()).contains("backwards")) {
            QTextCursor c = doc->rtbText()->textCursor();
            // The first call places the anchor at start + length; the second moves the caret back
            // to start while keeping that anchor.
            c.setPosition(start + length);
            c.setPosition(start, QTextCursor::KeepAnchor);
            doc->rtbText()->setTextCursor(c);
        } else {
            doc->rtbText()->Select(start, length);
        }
        QCOMPARE(fx.sb()->panelText(2), panel2);
        QCOMPARE(fx.sb()->panelText(3), panel3);
        // Cut, copy and delete follow whether anything is selected, while Select All stays enabled
        // whenever there is text.
        const bool selected = length > 0;
        QCOMPARE(enabled(doc, "mEcut"), selected);
        QCOMPARE(enabled(doc, "mEcopy"), selected);
        QCOMPARE(enabled(doc, "mEdelete"), selected);
        QCOMPARE(fx.frame->mainButton("cut")->isEnabled(), selected);
        QVERIFY(enabled(doc, "mEselectall"));
    }

    void wrappedParagraphCountsDisplayedLines()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Two hundred copies of "word " form one paragraph with no line breaks, long enough to
        // wrap into several displayed lines.
        DocFixture::type(doc, QString(QStringLiteral("word ")).repeated(200));
        // Panel 3 counts displayed lines; the expected count is read from GetTotalLines rather
        // than fixed, because the wrap depends on the widget's width.
        const int lines = doc->GetTotalLines(doc->rtbText());
        QVERIFY(lines > 2);
        QCOMPARE(fx.sb()->panelText(3), QStringLiteral(" %1 řádků").arg(lines));
        // The first character of the second displayed line is column 1 of line 2.
        const int second = doc->rtbText()->GetLineIndex(1);
        QVERIFY(second > 0);
        doc->rtbText()->SetSelStart(second);
        QCOMPARE(fx.sb()->panelText(2), caretText(2, 1, 0));
    }

    void toggleButtonsFollowTheSelection()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        DocFixture::type(doc, QStringLiteral("bold plain"));
        // Only the first word, "bold", gets bold and underline; the rest stays plain.
        box->Select(0, 4);
        box->SetSelBold(true);
        box->SetSelUnderline(true);
        // Characters 1 and 2 lie inside the formatted word, so bold and underline read as set and
        // italic as not.
        box->Select(1, 2);
        QVERIFY(fx.frame->formatButton("bold")->isChecked());
        QVERIFY(fx.frame->formatButton("underline")->isChecked());
        QVERIFY(!fx.frame->formatButton("italic")->isChecked());
        // Half bold, half plain: the button is released.
        box->Select(2, 5);
        QVERIFY(!fx.frame->formatButton("bold")->isChecked());
        QVERIFY(!fx.frame->formatButton("underline")->isChecked());

        // Paragraph changes are followed by an explicit rtbText_SelChange so a report runs with
        // the caret unchanged.
        box->SetSelAlignment(RichTextBox::AlignCenter);
        doc->rtbText_SelChange();
        // The alignment buttons act as a group: the paragraph's alignment is checked and the other
        // two are released.
        QVERIFY(fx.frame->formatButton("center")->isChecked());
        QVERIFY(!fx.frame->formatButton("left")->isChecked());
        QVERIFY(!fx.frame->formatButton("right")->isChecked());
        box->SetSelAlignment(RichTextBox::AlignRight);
        doc->rtbText_SelChange();
        QVERIFY(fx.frame->formatButton("right")->isChecked());
        QVERIFY(!fx.frame->formatButton("center")->isChecked());
        box->SetSelBullet(true);
        doc->rtbText_SelChange();
        QVERIFY(fx.frame->formatButton("bullets")->isChecked());
    }

    void justifiedParagraphReleasesEveryAlignment()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Inserts a justified paragraph from RTF; position 2 lies inside it.
        doc->rtbText()->SetSelRTF("{\\rtf1\\ansi\\qj justified\\par}");
        doc->rtbText()->SetSelStart(2);
        doc->rtbText_SelChange();
        // Justified has no button of its own, so none of left, center or right may be checked.
        for (const char *key : {"left", "center", "right"})
            QVERIFY2(!fx.frame->formatButton(key)->isChecked(), key);
    }

    void sizeBoxKeepsItsTextOnMixedSizes()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        QComboBox *size = fx.frame->cboFSize();
        // In "big small half", characters 0 to 2 ("big") become 14 point and 10 to 13 ("half")
        // become 10.5 point.
        DocFixture::type(doc, QStringLiteral("big small half"));
        box->Select(0, 3);
        box->SetSelFontSize(14);
        box->Select(10, 4);
        box->SetSelFontSize(10.5);
        box->Select(0, 2);
        // Characters 0 and 1 are all 14 point; the following selection of all 14 characters mixes
        // sizes, and the box keeps the text from the previous report rather than clearing it.
        QCOMPARE(size->currentText(), QStringLiteral("14"));
        box->Select(0, 14);
        QCOMPARE(size->currentText(), QStringLiteral("14"));
        // The user's number format (Czech: a decimal comma).
        box->Select(11, 2);
        // "half" is 10.5 point, shown with a decimal comma; the mixed selection after it again
        // leaves "10,5".
        QCOMPARE(size->currentText(), QStringLiteral("10,5"));
        box->Select(0, 14);
        QCOMPARE(size->currentText(), QStringLiteral("10,5"));
    }

    void fontBoxAndColourBoxFollowTheSelection()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        QComboBox *fonts = fx.frame->cboFFont();
        QVERIFY(fonts->count() > 1);
        // The last listed family is applied to the first word, so the box must show it when the
        // caret is inside that word.
        const QString family = fonts->itemText(fonts->count() - 1);
        DocFixture::type(doc, QStringLiteral("red black"));
        box->Select(0, 3);
        box->SetSelFontName(family);
        // The colour is given as the integer 0x0000FF; the frame stores that value in its oleColor
        // property and paints itself red, so red sits in the lowest byte.
        box->SetSelColor(0x0000FF);
        box->Select(1, 1);
        QCOMPARE(fonts->currentText(), family);
        QFrame *colour = fx.frame->picFColor();
        QCOMPARE(colour->property("oleColor").toInt(), 0x0000FF);
        QCOMPARE(colour->palette().color(QPalette::Window), QColor(Qt::red));
        // A mixed selection keeps both.
        box->Select(0, 9);
        QCOMPARE(fonts->currentText(), family);
        QCOMPARE(colour->property("oleColor").toInt(), 0x0000FF);
    }

    void clipboardFormatsEnablePasteCommands()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Starts from an empty clipboard because the clipboard is shared with earlier tests.
        clipboard->clear();
        // Paste enablement is read during a caret report, so each clipboard change is followed by
        // rtbText_SelChange.
        doc->rtbText_SelChange();
        QVERIFY(!enabled(doc, "mEpaste"));
        QVERIFY(!enabled(doc, "mEpastespecial"));
        QVERIFY(!fx.frame->mainButton("paste")->isEnabled());

        // Plain text enables Paste but not Paste Special.
        clipboard->setText(QStringLiteral("plain"));
        doc->rtbText_SelChange();
        QVERIFY(enabled(doc, "mEpaste"));
        QVERIFY(!enabled(doc, "mEpastespecial"));
        QVERIFY(fx.frame->mainButton("paste")->isEnabled());

        // QClipboard::setMimeData takes ownership of this object.
        auto *rich = new QMimeData;
        rich->setText(QStringLiteral("rich"));
        // Rich text under "text/rtf" alongside a plain form enables both paste commands.
        rich->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi \\b rich\\b0}");
        clipboard->setMimeData(rich);
        doc->rtbText_SelChange();
        QVERIFY(enabled(doc, "mEpaste"));
        QVERIFY(enabled(doc, "mEpastespecial"));

        // An empty text is no text.
        clipboard->setText(QString());
        doc->rtbText_SelChange();
        QVERIFY(!enabled(doc, "mEpaste"));
        QVERIFY(!enabled(doc, "mEpastespecial"));
    }

    // Inserting a picture puts it on the clipboard, pastes it and puts the text back, and
    // the caret report runs while the picture is there; no caret moves afterwards. The
    // paste commands follow the clipboard all the same.
    void pasteCommandsFollowTheClipboardWithoutACaretMove()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("text"));
        doc->rtbText_SelChange();
        QVERIFY(enabled(doc, "mEpaste"));

        // An image alone on the clipboard disables Paste after a report.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        doc->rtbText_SelChange();
        QVERIFY(!enabled(doc, "mEpaste"));
        // No rtbText_SelChange follows these clipboard changes, so the commands must update from
        // the clipboard's own change notification; QTRY_VERIFY waits for it to be delivered.
        clipboard->clear();
        clipboard->setText(QStringLiteral("text"));
        QTRY_VERIFY(enabled(doc, "mEpaste"));
        QVERIFY(fx.frame->mainButton("paste")->isEnabled());

        // An empty QMimeData offers no format at all, so Paste turns off again.
        clipboard->setMimeData(new QMimeData);
        QTRY_VERIFY(!enabled(doc, "mEpaste"));
        QVERIFY(!fx.frame->mainButton("paste")->isEnabled());
    }

    void whileRecordingIsOffOnlyThePositionIsReported()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abcdef"));
        doc->rtbText()->SetSelStart(1);
        // The caret sits at 1 with nothing selected, so Cut starts disabled.
        QVERIFY(!enabled(doc, "mEcut"));
        // With recording off, selecting three characters still updates the caret panel, but Cut
        // keeps the state from the last full report.
        doc->history().setRecording(false);
        doc->rtbText()->Select(1, 3);
        QCOMPARE(fx.sb()->panelText(2), caretText(1, 2, 3));
        QVERIFY(!enabled(doc, "mEcut"));
        doc->history().setRecording(true);
        // Once recording is back on, an explicit report enables Cut for the selection that is
        // still there.
        doc->rtbText_SelChange();
        QVERIFY(enabled(doc, "mEcut"));
    }

    void rulerMarkersFollowTheParagraph()
    {
        // Markers whose value reads as Null (paragraphs with different indents) stay.
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        Ruler *ruler = doc->picRuler();
        DocFixture::type(doc, QStringLiteral("one\r\ntwo"));
        box->SetSelStart(0);
        // These apply to the first paragraph, "one": the first line sits at 567, the other lines
        // at 567 - 567 = 0.
        box->SetSelIndent(567);
        box->SetSelHangingIndent(-567);
        box->SetSelRightIndent(300);
        doc->rtbText_SelChange();
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 567);
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), 0);
        // The right marker sits 100 in from the scale width plus the right indent: 300 gives
        // scaleWidth - 400, and no indent gives scaleWidth - 100.
        QCOMPARE(ruler->markerLeft(Ruler::RightIndent), ruler->scaleWidth() - 400);
        // The selection covers both paragraphs, and the markers keep the first paragraph's
        // positions.
        box->Select(0, 7);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 567);
        QCOMPARE(ruler->markerLeft(Ruler::OtherLines), 0);
        // Position 6 lies in "two", which has no indents, so the first-line marker goes to 0 and
        // the right marker to scaleWidth - 100.
        box->SetSelStart(6);
        QCOMPARE(ruler->markerLeft(Ruler::FirstLine), 0);
        QCOMPARE(ruler->markerLeft(Ruler::RightIndent), ruler->scaleWidth() - 100);
    }

    void rightClickPopsUpTheEditMenu()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QMenu *edit = doc->menu(QStringLiteral("mEdit"));
        QWidget *viewport = doc->rtbText()->viewport();
        // A left click must not open the edit menu.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!edit->isVisible());
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, 5));
        // QTRY_VERIFY polls until the menu shows; it is then hidden so it does not remain open.
        QTRY_VERIFY(edit->isVisible());
        edit->hide();
    }
};

// Creates the application object and runs every private slot, each data row as a separate case.
QTEST_MAIN(tst_CaretReport)
#include "tst_caretreport.moc"
