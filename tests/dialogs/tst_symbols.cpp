/*
 * Tests the symbol chart dialog built over the active document. The chart lays out one 25-pixel
 * checkable button per character code 33 to 255, 21 to a row, with a hidden template button at
 * code 0. Characters are collected by double clicks and by clicks on the large view, then inserted
 * over the document's selection by the insert button. Each test builds a DocFixture first and then
 * creates a document, so the chart always has an active document to read its font from and to
 * write into.
 */
#include "../document/DocFixture.h"
#include "dialogs/frmSymbols.h"
#include "platform/Twips.h"
#include "widgets/SpringButton.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The symbol chart: its grid of characters, collecting characters with the mouse and
// putting them into the active document.
class tst_Symbols : public QObject
{
    Q_OBJECT

    static constexpr qint32 Yellow = 0x00FFFF;
    static constexpr qint32 White = 0xFFFFFF;

    // Fails the test if no button exists for `code`, and otherwise double-clicks it with the left
    // button.
    static void doubleClick(frmSymbols &dlg, int code)
    {
        QPushButton *b = dlg.optZnak(code);
        QVERIFY(b);
        QTest::mouseDClick(b, Qt::LeftButton);
    }
    // Reads the colour the button keeps in its "oleColor" property, which the focus test compares
    // against the Yellow and White constants.
    static qint32 back(QWidget *w) { return w->property("oleColor").toInt(); }
    // A shown chart over a new document holding `text`, all of it selected.
    static frmDoc *documentWith(const QString &text)
    {
        // The new document becomes the active one, so a chart created afterwards works on it.
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        // Selecting the whole text lets the insert tests check that the collected characters
        // replace all of it.
        doc->rtbText()->Select(0, doc->rtbText()->TextLength());
        return doc;
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // Fixes the twips-per-pixel factor at 15, so the pixel geometry the grid gets from twips
        // is the same on every screen.
        Twips::setTwipsPerPixelForTesting(15);
    }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void gridCells_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        // A cell sits at index code - 33, in row index / 21 and column index % 21; for example, 65
        // gives index 32, which is row 1, column 11.
        QTest::newRow("first") << 33 << 0 << 0 << "!";
        // The caption of code 38 is doubled because a single & in a QPushButton caption marks a
        // mnemonic and is not shown.
        QTest::newRow("ampersand doubled") << 38 << 0 << 5 << "&&";
        QTest::newRow("end of first row") << 53 << 0 << 20 << "5";
        QTest::newRow("second row") << 54 << 1 << 0 << "6";
        QTest::newRow("A") << 65 << 1 << 11 << "A";
        // Codes from 0x80 up show the characters given in the captions here, not the Latin-1 ones;
        // for example, 0x80 shows the euro sign.
        QTest::newRow("euro 0x80") << 0x80 << 4 << 11 << QStringLiteral("\u20AC");
        QTest::newRow("S caron 0x8A") << 0x8A << 5 << 0 << QStringLiteral("Š");
        QTest::newRow("s caron 0x9A") << 0x9A << 5 << 16 << QStringLiteral("š");
        QTest::newRow("c caron 0xE8") << 0xE8 << 9 << 10 << QStringLiteral("č");
        QTest::newRow("last row start") << 243 << 10 << 0 << QStringLiteral("ó");
        // Code 255 is index 222, which is row 10, column 12, so the last row is only partly
        // filled.
        QTest::newRow("last") << 255 << 10 << 12 << QStringLiteral("˙");
    }

    void gridCells()
    {
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, caption);
        DocFixture fx;
        FileCommands::NewDocument();
        frmSymbols dlg(fx.frame.get());
        QPushButton *b = dlg.optZnak(code);
        QVERIFY(b);
        // Every cell is a child of Picture1, and its position is computed from the cell's row and
        // column in steps of 25 pixels.
        QCOMPARE(b->parentWidget(), dlg.Picture1);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->geometry(), QRect(25 * column, 25 * row, 25, 25));
        QVERIFY(!b->isHidden());
        QVERIFY(b->isCheckable());
    }

    void gridHoldsCodes33To255Only()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmSymbols dlg(fx.frame.get());
        int loaded = 0;
        // Codes 1 to 255 give 223 buttons: 255 - 33 + 1, with 32 and below and 256 having none.
        for (int i = 1; i <= 255; ++i)
            loaded += dlg.optZnak(i) ? 1 : 0;
        QCOMPARE(loaded, 223);
        QVERIFY(!dlg.optZnak(32));
        QVERIFY(!dlg.optZnak(256));
        // The template stays under the first cell with the same caption.
        QPushButton *tmpl = dlg.optZnak(0);
        QVERIFY(tmpl);
        QCOMPARE(tmpl->text(), QStringLiteral("!"));
        QCOMPARE(tmpl->geometry(), dlg.optZnak(33)->geometry());
        // Eleven rows: nothing below the last one, whose last cell is 255.
        int bottom = 0;
        // QRect::bottom() is top + height - 1, so eleven rows of 25 pixels end at 274.
        for (QPushButton *b : dlg.Picture1->findChildren<QPushButton *>())
            bottom = std::max(bottom, b->geometry().bottom());
        QCOMPARE(bottom, 11 * 25 - 1);
        // 224 is the 223 cells plus the template at code 0, because the template shares the object
        // name.
        QCOMPARE(dlg.findChildren<QPushButton *>(QStringLiteral("optZnak")).size(), 224);
        // The window as designed.
        QCOMPARE(dlg.objectName(), QStringLiteral("frmSymbols"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Symboly..."));
        QCOMPARE(dlg.size(), QSize(563, 391));
        QCOMPARE(dlg.cbInsert->text(), QStringLiteral("&Vložit"));
        QCOMPARE(dlg.cbCancel->text(), QStringLiteral("&Zrušit"));
        QCOMPARE(dlg.lblView->toolTip(), QStringLiteral("Click for select characters"));
        QCOMPARE(dlg.collected(), QString());
    }

    // The chart shows the document's default font, whatever the font at the caret.
    void chartUsesTheDocumentsDefaultFont()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // The font is set on the whole editor before typing, so it becomes the document's default
        // font, while the later Courier New applies only to the selected "abc".
        QFont symbolFont(QStringLiteral("Wingdings"));
        symbolFont.setPointSizeF(10);
        doc->rtbText()->SetFont(symbolFont);
        DocFixture::type(doc, QStringLiteral("abc"));
        doc->rtbText()->Select(0, 3);
        doc->rtbText()->SetSelFontName(QStringLiteral("Courier New"));
        frmSymbols dlg(fx.frame.get());
        QCOMPARE(dlg.lblFontName->text(), QStringLiteral("Wingdings"));
        QCOMPARE(dlg.lblInsert->font().family(), QStringLiteral("Wingdings"));
        QCOMPARE(dlg.lblView->font().family(), QStringLiteral("Wingdings"));
        // The large view uses 36 points and each grid button, including the template, uses 12
        // points, all in the default family.
        QCOMPARE(dlg.lblView->font().pointSizeF(), 36.0);
        for (int code : {0, 33, 100, 255}) {
            QCOMPARE(dlg.optZnak(code)->font().family(), QStringLiteral("Wingdings"));
            QCOMPARE(dlg.optZnak(code)->font().pointSizeF(), 12.0);
        }
    }

    void collectedCharactersReplaceTheSelection_data()
    {
        // Each code is double-clicked in turn; a 0 clicks the large view instead, which collects
        // the character the view shows at that moment.
        QTest::addColumn<QList<int>>("codes"); // double clicks; 0: a click on the large view
        QTest::addColumn<QString>("inserted");
        // The view shows the last button pressed, B, so the view click adds a second B and the
        // result is "ABB".
        QTest::newRow("A, B, view") << QList<int>{65, 66, 0} << "ABB";
        QTest::newRow("ampersand") << QList<int>{38} << "&";
        // The view click repeats the last character, so two ampersands are collected, one from the
        // double click and one from the view.
        QTest::newRow("ampersand from view") << QList<int>{38, 0} << "&&";
        QTest::newRow("code page 1250") << QList<int>{0xE8, 0x9E, 0x80} << QStringLiteral("čž€");
        QTest::newRow("nothing") << QList<int>{} << "";
    }

    void collectedCharactersReplaceTheSelection()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QString, inserted);
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("old"));
        frmSymbols dlg(fx.frame.get());
        dlg.show();
        // The dialog must be the active window for the simulated mouse events to reach its widgets
        // as real clicks do.
        QApplication::setActiveWindow(&dlg);
        for (int code : codes) {
            if (code == 0) {
                QTest::mouseClick(dlg.lblView, Qt::LeftButton);
            } else {
                doubleClick(dlg, code);
                // The button pressed shows its character in the large view.
                QCOMPARE(dlg.lblView->text(), QString(frmSymbols::character(code)));
            }
        }
        QCOMPARE(dlg.collected(), inserted);
        QCOMPARE(dlg.lblInsert->text(), inserted);
        QTest::mouseClick(dlg.cbInsert, Qt::LeftButton);
        // Insert hides the chart and leaves the caret after the inserted text with nothing
        // selected.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(doc->rtbText()->Text(), inserted);
        QCOMPARE(doc->rtbText()->SelStart(), inserted.size());
        QCOMPARE(doc->rtbText()->SelLength(), 0);
        QVERIFY(!dlg.cbInsert->isChecked());
    }

    void insertedTextTakesTheFormatAtTheCaret()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("ab"));
        doc->rtbText()->Select(0, 2);
        doc->rtbText()->SetSelBold(true);
        doc->rtbText()->SetSelFontName(QStringLiteral("Courier New"));
        // Moves the caret to offset 1, inside the bold Courier New text and with no selection, so
        // the insert takes the formatting found at the caret.
        doc->rtbText()->SetSelStart(1);
        frmSymbols dlg(fx.frame.get());
        // Calls the handlers directly without showing the dialog; code 0xE1 shows the character á.
        dlg.optZnak_DblClick(0xE1);
        dlg.cbInsert_Click();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("aáb"));
        doc->rtbText()->Select(1, 1);
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(true));
        QCOMPARE(doc->rtbText()->SelFontName(),
                 std::optional<QString>(QStringLiteral("Courier New")));
    }

    void cancelAndCloseBoxLeaveTheDocument_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Zrušit") << false;
        QTest::newRow("close box") << true;
    }

    void cancelAndCloseBoxLeaveTheDocument()
    {
        QFETCH(bool, closeBox);
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("keep"));
        frmSymbols dlg(fx.frame.get());
        dlg.show();
        doubleClick(dlg, 65);
        // Covers both ways out: the window's close and the Zrušit button. In both, the collected A
        // is dropped and the selection of all four characters stays.
        if (closeBox)
            dlg.close();
        else
            QTest::mouseClick(dlg.cbCancel, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("keep"));
        QCOMPARE(doc->rtbText()->SelLength(), 4);
    }

    // The button with the focus is yellow and shows in the large view; arrow keys move
    // the focus and the pressed button through the grid.
    void focusColoursAndArrowKeys()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmSymbols dlg(fx.frame.get());
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QPushButton *a = dlg.optZnak(65);
        QPushButton *b = dlg.optZnak(66);
        // Before the button has the focus it holds this starting value, which is neither Yellow
        // nor White.
        QCOMPARE(back(a), qint32(0x80000005));
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(a->hasFocus());
        QVERIFY(a->isChecked());
        QCOMPARE(back(a), Yellow);
        QCOMPARE(dlg.lblView->text(), QStringLiteral("A"));
        // The right arrow moves the focus and the checked state to code 66, and the button left
        // behind turns white.
        QTest::keyClick(a, Qt::Key_Right);
        QVERIFY(b->hasFocus());
        QVERIFY(b->isChecked());
        QVERIFY(!a->isChecked());
        QCOMPARE(back(a), White);
        QCOMPARE(back(b), Yellow);
        QCOMPARE(dlg.lblView->text(), QStringLiteral("B"));
        // Focus alone collects nothing; a click on the view does.
        QCOMPARE(dlg.collected(), QString());
        QTest::mouseClick(dlg.lblView, Qt::LeftButton);
        QCOMPARE(dlg.collected(), QStringLiteral("B"));
    }

    void menuItemOpensTheChartModally()
    {
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("x"));
        QString seenTitle;
        // trigger() blocks in the chart's modal loop, so this zero-delay timer fires inside that
        // loop. There it drives the dialog and records its title; if no chart is the active modal
        // widget, it does nothing and the title comparison fails.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<frmSymbols *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seenTitle = dlg->windowTitle();
            // 0x9A collects š, which then replaces the selected "x".
            dlg->optZnak_DblClick(0x9A);
            dlg->cbInsert_Click();
        });
        doc->menuItem(QStringLiteral("mOsymbol"))->trigger();
        QCOMPARE(seenTitle, QStringLiteral("Symboly..."));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("š"));
    }
};

QTEST_MAIN(tst_Symbols)
#include "tst_symbols.moc"
