/*
 * Drives the Replace dialog and the Replace next command through SearchFixture, then checks the
 * document text, the selection, the reported messages and the search state kept in Main(). Each
 * test first seeds Main() fields and the selection. It then installs an OnOpen<frmReplace> handler
 * that acts on the dialog once it is shown, and runs a menu command by its name. The handler's ran
 * and stayedOpen flags are checked after the command returns. Replace next ("mSreplacenext") works
 * from the stored FindText and ReplaceText, so several tests chain it after the dialog or after
 * "mSfindnext".
 */
#include "SearchFixture.h"
#include "search/SearchCommands.h"
#include "search/frmReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

// Replace: the dialog, Replace next (F8), Replace all.
class tst_Replace : public QObject
{
    Q_OBJECT

    static QString noMore(const QString &text)
    {
        // Expected text of the report after Replace next finds no further occurrence, with the
        // search text in quotes; it is compared whole with fx.messages(), so wording and quotes
        // must match exactly.
        return QStringLiteral("Nelze dále nahrazovat \"") + text + QLatin1Char('"');
    }
    static QString noMoreAll(const QString &text)
    {
        // Expected report once Replace all has run out of occurrences; every replaceAll row
        // expects exactly this one message, including the row where nothing was replaced.
        return QStringLiteral("Nelze již dále nahrazovat vše \"") + text + QLatin1Char('"');
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    // Each row gives the starting text, a selection (start, length), the find and reply texts and
    // the case rule; expected is the whole text after Replace all, which covers the entire text
    // whatever the caret or selection, e.g. a caret at 7, after both "abc", still yields "x x".
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("occurrence at the very start") << "abc abc" << 0 << 0 << "abc"
                                                      << "x" << false << "x x";
        QTest::newRow("first occurrence selected") << "abc abc" << 0 << 3 << "abc"
                                                   << "x" << false << "x x";
        QTest::newRow("caret after all of them, direction ignored") << "abc abc" << 7 << 0 << "abc"
                                                                    << "x" << false << "x x";
        // Search resumes after the inserted "ba", so the "a" it brings in is not found again:
        // "xaa" becomes "x" + "ba" + "ba".
        QTest::newRow("replacement holds the text") << "xaa" << 0 << 0 << "a"
                                                    << "ba" << false << "xbaba";
        QTest::newRow("nothing to replace") << "okno" << 0 << 0 << "dveře"
                                            << "x" << false << "okno";
        QTest::newRow("selection chosen by hand") << "jedna dva tři" << 6 << 3 << "tři"
                                                  << "x" << false << "jedna x x";
        QTest::newRow("ignore case with czech letters")
            << QStringLiteral("Žába ŽÁBA žába") << 0 << 0 << QStringLiteral("žába") << "x" << false
            << "x x x";
        QTest::newRow("match case")
            << QStringLiteral("Žába žába") << 0 << 0 << QStringLiteral("žába") << "x" << true
            << QStringLiteral("Žába x");
        // An empty reply deletes each match; the dashes keep the occurrences apart, so "a-a-a"
        // loses all three and leaves "--".
        QTest::newRow("empty replacement") << "a-a-a" << 0 << 0 << "a"
                                           << "" << false << "--";
        // The "\r\n" paragraph breaks do not stop the search, so all three "b" are replaced.
        QTest::newRow("over paragraphs") << "ab\r\nab\r\nab" << 0 << 0 << "b"
                                         << "cd" << false << "acd\r\nacd\r\nacd";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, find);
        QFETCH(QString, reply);
        QFETCH(bool, matchCase);
        QFETCH(QString, expected);
        SearchFixture fx(text);
        // Direction 0 searches upward (f8Upward finds backwards with it), so these rows also show
        // Replace all ignores the direction.
        Main().SearchDirection = 0;
        fx.rtb->Select(selStart, selLength);
        Main().FindText = find; // fills the box when nothing is selected
        // Counts RichTextBox::Change emissions so the end of the test can require at least one per
        // replacement.
        QSignalSpy changes(fx.rtb, &RichTextBox::Change);
        OnOpen<frmReplace> dialog([&](frmReplace *f) {
            f->txtFind->setText(find);
            f->txtReply->setText(reply);
            if (matchCase)
                QTest::mouseClick(f->chbCase, Qt::LeftButton);
            // Set inside the handler just before Replace all; it is compared afterwards to show
            // Replace all leaves SearchPos untouched.
            Main().SearchPos = 77;
            SearchFixture::press(f->cbReAll);
            QVERIFY(!f->cbReAll->isChecked());
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        // Replace all keeps the dialog open, unlike Replace, which closes it in the next test.
        QVERIFY(dialog.stayedOpen);
        QCOMPARE(fx.rtb->Text(), expected);
        QCOMPARE(fx.messages(), QStringList{noMoreAll(find)});
        QCOMPARE(Main().FindText, find);
        QCOMPARE(Main().ReplaceText, reply);
        QCOMPARE(Main().SearchPos, 77);
        QVERIFY(Main().NewSearch);
        // Each replacement is a change of the document.
        QCOMPARE(fx.doc->isModified(), text != expected);
        // At least, not equal: the count of matches in the original text under the row's case
        // rule, e.g. 2 for "a" in "xaa"; a replacement may emit more than one Change.
        QVERIFY(changes.count() >=
                int(text.count(find, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)));
    }

    // The dialog's Replace button only selects the first occurrence and closes the dialog; each F8
    // then replaces the selection and selects the next occurrence.
    void replaceThenF8UntilTheLast()
    {
        SearchFixture fx(QStringLiteral("okno a okno a okno"));
        OnOpen<frmReplace> dialog([](frmReplace *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Nahrazování..."));
            // Both action buttons stay disabled while the find box is empty and become enabled as
            // soon as text is typed into it.
            QVERIFY(!f->cbReplace->isEnabled());
            QVERIFY(!f->cbReAll->isEnabled());
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            QVERIFY(f->cbReplace->isEnabled());
            QVERIFY(f->cbReAll->isEnabled());
            QTest::keyClicks(f->txtReply, QStringLiteral("dvere"));
            SearchFixture::press(f->cbReplace);
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        QVERIFY(!frmReplace::loaded());
        // The button only selects the occurrence.
        QCOMPARE(fx.rtb->Text(), QStringLiteral("okno a okno a okno"));
        QCOMPARE(fx.rtb->SelStart(), 0);
        QCOMPARE(fx.rtb->SelLength(), 4);

        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("dvere a okno a okno"));
        // 8 is the length of "dvere a ", so the selection moved to the occurrence following the
        // one just replaced.
        QCOMPARE(fx.rtb->SelStart(), 8);
        QCOMPARE(fx.rtb->SelLength(), 4);
        fx.command("mSreplacenext");
        // After the second replacement the text is "dvere a dvere a okno", so the last occurrence
        // starts at 8 + 5 + 3 = 16.
        QCOMPARE(fx.rtb->SelStart(), 16);
        QVERIFY(fx.messages().isEmpty());
        // The last press still replaces before it reports.
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("dvere a dvere a dvere"));
        QCOMPARE(fx.messages(), QStringList{noMore("okno")});
    }

    // Enter runs Replace (from either box), and the access keys run their buttons.
    void keyboardRunsTheButtons_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selLength");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers alt(Qt::AltModifier);
        // Rows name the widget to focus, the key with its modifiers, the expected text and
        // selection length; "okno a okno" with length 4 means only a selection was made, "dvere a
        // dvere" means Replace all ran, and Alt+Z leaves the text and no selection.
        QTest::newRow("Enter in the find box")
            << "txtFind" << int(Qt::Key_Return) << none << "okno a okno" << 4;
        QTest::newRow("keypad Enter in the reply box")
            << "txtReply" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << "okno a okno" << 4;
        QTest::newRow("Enter on Replace all")
            << "cbReAll" << int(Qt::Key_Return) << none << "dvere a dvere" << 0;
        QTest::newRow("Alt+R") << "txtReply" << int(Qt::Key_R) << alt << "okno a okno" << 4;
        QTest::newRow("Alt+V") << "txtReply" << int(Qt::Key_V) << alt << "dvere a dvere" << 0;
        QTest::newRow("Alt+Z") << "txtReply" << int(Qt::Key_Z) << alt << "okno a okno" << 0;
    }

    void keyboardRunsTheButtons()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, text);
        QFETCH(int, selLength);
        SearchFixture fx(QStringLiteral("okno a okno"));
        OnOpen<frmReplace> dialog([&](frmReplace *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            QTest::keyClicks(f->txtReply, QStringLiteral("dvere"));
            // Alt shortcuts and default-button Enter are dispatched to the active window, so the
            // dialog is activated before focusing a widget and sending the key.
            QApplication::setActiveWindow(f);
            QWidget *w = f->findChild<QWidget *>(focus);
            QVERIFY(w);
            w->setFocus();
            QTest::keyClick(w, Qt::Key(key), mods);
            // Replace all leaves the dialog open; the others have closed it.
            if (key == Qt::Key_V || focus == QLatin1String("cbReAll"))
                f->close();
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        // ReplaceText holds the typed reply whichever key closed the dialog, including Alt+Z.
        QCOMPARE(Main().ReplaceText, QStringLiteral("dvere"));
        QCOMPARE(fx.rtb->Text(), text);
        QCOMPARE(fx.rtb->SelLength(), selLength);
    }

    // The caret at 3 lies inside the only "okno", so nothing starts at or after it; Replace
    // reports, keeps the dialog open and leaves the caret at 3.
    void replaceButtonReportsWhenNothingFollows()
    {
        SearchFixture fx(QStringLiteral("okno x"));
        fx.rtb->SetSelStart(3);
        OnOpen<frmReplace> dialog([](frmReplace *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            SearchFixture::press(f->cbReplace);
        });
        fx.command("mSreplace");
        QVERIFY(dialog.stayedOpen);
        QCOMPARE(fx.messages(), QStringList{noMore("okno")});
        QCOMPARE(fx.rtb->SelStart(), 3);
    }

    // Opening the dialog copies the stored texts, direction and case into its controls; Replace is
    // enabled because the find box is filled, and NewSearch is set afterwards.
    void loadShowsTheStoredState()
    {
        SearchFixture fx(QStringLiteral("okno"));
        Main().FindText = QStringLiteral("okno");
        Main().ReplaceText = QStringLiteral("dveře");
        Main().SearchDirection = 0;
        Main().MatchCase = true;
        OnOpen<frmReplace> dialog([](frmReplace *f) {
            QCOMPARE(f->txtFind->text(), QStringLiteral("okno"));
            QCOMPARE(f->txtReply->text(), QStringLiteral("dveře"));
            QVERIFY(f->optDirection[0]->isChecked());
            QVERIFY(f->chbCase->isChecked());
            QVERIFY(f->cbReplace->isEnabled());
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        QVERIFY(Main().NewSearch);
    }

    // With no FindText, F8 opens the dialog instead, and the find box is filled from the selection
    // (1, 1), here "a"; the handler presses nothing, so the text is unchanged.
    void f8WithoutFindTextOpensTheDialog()
    {
        SearchFixture fx(QStringLiteral("aaa"));
        fx.rtb->Select(1, 1);
        OnOpen<frmReplace> dialog(
            [](frmReplace *f) { QCOMPARE(f->txtFind->text(), QStringLiteral("a")); });
        fx.command("mSreplacenext");
        QVERIFY(dialog.ran);
        QCOMPARE(fx.rtb->Text(), QStringLiteral("aaa"));
    }

    // With FindText set but nothing selected, F8 neither replaces nor opens the dialog; it only
    // selects the next "okno", found at 2 from the caret at 0, and the document stays unmodified.
    void f8WithoutSelectionOnlySearches()
    {
        SearchFixture fx(QStringLiteral("x okno"));
        Main().FindText = QStringLiteral("okno");
        Main().ReplaceText = QStringLiteral("y");
        OnOpen<frmReplace> dialog([](frmReplace *) {});
        fx.command("mSreplacenext");
        QVERIFY(!dialog.ran);
        QCOMPARE(fx.rtb->Text(), QStringLiteral("x okno"));
        QCOMPARE(fx.rtb->SelStart(), 2);
        QCOMPARE(fx.rtb->SelLength(), 4);
        QVERIFY(!fx.doc->isModified());
    }

    // ReplaceText is left empty here (a fresh fixture keeps it empty, see closeBoxStoresNothing),
    // so F8 deletes: "aaa" becomes "aa" and the search resumes one on, selecting the "a" at 1; the
    // second F8 deletes that one and reports, since the "a" at 0 lies behind the caret.
    void f8WithEmptyReplacementDeletes()
    {
        SearchFixture fx(QStringLiteral("aaa"));
        Main().FindText = QStringLiteral("a");
        Main().NewSearch = true;
        fx.command("mSfindnext"); // the first a, selected by a search
        QCOMPARE(fx.rtb->SelStart(), 0);
        QCOMPARE(fx.rtb->SelLength(), 1);
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("aa"));
        QCOMPARE(fx.rtb->SelStart(), 1);
        QVERIFY(fx.messages().isEmpty());
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("a"));
        QCOMPARE(fx.messages(), QStringList{noMore("a")});
    }

    // With the caret at the end (14), Find next upward selects the last "okno" at 10; each F8
    // replaces the selection and selects the previous one at 5, then 0, whose positions the
    // shorter "X" after them does not shift.
    void f8Upward()
    {
        SearchFixture fx(QStringLiteral("okno okno okno"));
        Main().FindText = QStringLiteral("okno");
        Main().ReplaceText = QStringLiteral("X");
        Main().SearchDirection = 0;
        Main().NewSearch = true;
        fx.rtb->SetSelStart(14);
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 10);
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("okno okno X"));
        QCOMPARE(fx.rtb->SelStart(), 5);
        QCOMPARE(fx.rtb->SelLength(), 4);
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("okno X X"));
        QCOMPARE(fx.rtb->SelStart(), 0);
        fx.command("mSreplacenext");
        QCOMPARE(fx.rtb->Text(), QStringLiteral("X X X"));
        QCOMPARE(fx.messages(), QStringList{noMore("okno")});
    }

    // Cancel, pressed with the middle button, still stores both texts and the case box but
    // replaces nothing; signals are blocked while checking the box, so MatchCase comes only from
    // the box's state when the dialog ends.
    void cancelStoresBothTextsAndCase()
    {
        SearchFixture fx(QStringLiteral("okno"));
        Main().ReplaceText = QStringLiteral("old");
        OnOpen<frmReplace> dialog([](frmReplace *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("ok"));
            f->txtReply->setText(QStringLiteral("new"));
            f->chbCase->blockSignals(true);
            f->chbCase->setChecked(true);
            f->chbCase->blockSignals(false);
            SearchFixture::press(f->cbCancel, Qt::MiddleButton);
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        QCOMPARE(Main().FindText, QStringLiteral("ok"));
        QCOMPARE(Main().ReplaceText, QStringLiteral("new"));
        QVERIFY(Main().MatchCase);
        QCOMPARE(fx.rtb->Text(), QStringLiteral("okno"));
    }

    // Closing the window directly stores neither text, so both stay as empty as the fresh fixture
    // left them.
    void closeBoxStoresNothing()
    {
        SearchFixture fx(QStringLiteral("okno"));
        OnOpen<frmReplace> dialog([](frmReplace *f) {
            f->txtFind->setText(QStringLiteral("ok"));
            f->txtReply->setText(QStringLiteral("new"));
            f->close();
        });
        fx.command("mSreplace");
        QVERIFY(dialog.ran);
        QVERIFY(Main().FindText.isEmpty());
        QVERIFY(Main().ReplaceText.isEmpty());
    }
};

// QTEST_MAIN creates a full QApplication, which the dialog widgets need.
QTEST_MAIN(tst_Replace)
#include "tst_replace.moc"
