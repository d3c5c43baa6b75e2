/*
 * Drives the Find dialog frmFind and the Find next command through the document window's menu
 * actions. It checks the search state they share in Main(): FindText, SearchPos, SearchDirection,
 * MatchCase and NewSearch. Each test builds a SearchFixture with its own text and uses OnOpen to
 * act on the modal dialog from a zero timer once its modal run has started. Afterwards it checks
 * the selection in the rich text box and the messages recorded by the prompt service. Direction 1
 * searches down and 0 up. Running out of matches gives one OK-only not-found message and leaves
 * the selection as it was.
 */
#include "SearchFixture.h"
#include "search/SearchCommands.h"
#include "search/frmFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// Find: the dialog, Find next (F3) and the search state they share.
class tst_Find : public QObject
{
    Q_OBJECT

    static QString notFound(const QString &text)
    {
        // The not-found message, with the search text in quotes.
        return QStringLiteral("Nelze dále najít \"") + text + QLatin1Char('"');
    }

    // Every selection F3 makes until the message, with the caret left at 0.
    static QList<int> findAll(SearchFixture &fx)
    {
        // Presses F3 at most ten times, stopping at the first message, and records the selection
        // start after each press that showed none. The cap ends the loop even if the message never
        // comes.
        QList<int> found;
        for (int i = 0; i < 10 && fx.services.prompts.calls.isEmpty(); ++i) {
            fx.command("mSfindnext");
            if (fx.services.prompts.calls.isEmpty())
                found << fx.rtb->SelStart();
        }
        return found;
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void selectedWordIsFoundAgainThenF3GoesOn()
    {
        SearchFixture fx(QStringLiteral("okno a okno"));
        // The selected word fills the box when the dialog opens.
        fx.rtb->Select(0, 4);
        OnOpen<frmFind> dialog([](frmFind *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Hledání..."));
            QCOMPARE(f->chbCase->text(), QStringLiteral("Rozlišovat písmena?"));
            QCOMPARE(f->txtFind->text(), QStringLiteral("okno"));
            QVERIFY(f->cbFind->isEnabled());
            // Down, index 1, is the direction checked by default.
            QVERIFY(f->optDirection[1]->isChecked());
            // Pressing Find searches from the selection start, so the selected word itself is
            // found again, and the dialog closes.
            SearchFixture::press(f->cbFind);
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        QVERIFY(!frmFind::loaded());
        QCOMPARE(fx.rtb->SelStart(), 0);
        QCOMPARE(fx.rtb->SelLength(), 4);
        // Find stores the text and the start of the match, and a finished search clears NewSearch.
        QCOMPARE(Main().FindText, QStringLiteral("okno"));
        QCOMPARE(Main().SearchPos, 0);
        QVERIFY(!Main().NewSearch);

        // F3 goes on after the match, to the second okno at 7.
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 7);
        QCOMPARE(fx.rtb->SelLength(), 4);
        QVERIFY(fx.messages().isEmpty());

        // No wrap-around: the last one stays selected and the message says so.
        fx.command("mSfindnext");
        QCOMPARE(fx.messages(), QStringList{notFound("okno")});
        QCOMPARE(fx.services.prompts.calls[0].flags, int(Prompts::OkOnly));
        QCOMPARE(fx.rtb->SelStart(), 7);
        QCOMPARE(fx.rtb->SelLength(), 4);
    }

    void emptyBoxDisablesFind()
    {
        SearchFixture fx(QStringLiteral("okno"));
        // Direction 0, up, preselects the first option button.
        Main().SearchDirection = 0;
        OnOpen<frmFind> dialog([](frmFind *f) {
            QVERIFY(f->txtFind->text().isEmpty());
            QVERIFY(!f->cbFind->isEnabled());
            QVERIFY(f->cbCancel->isEnabled());
            QVERIFY(f->optDirection[0]->isChecked());
            // Typing into the box sets NewSearch, so it is cleared first to see the change.
            Main().NewSearch = false;
            QTest::keyClicks(f->txtFind, QStringLiteral("ok"));
            QVERIFY(f->cbFind->isEnabled());
            QVERIFY(Main().NewSearch);
            f->txtFind->clear();
            QVERIFY(!f->cbFind->isEnabled());
            // A disabled button does not search.
            SearchFixture::press(f->cbFind);
        });
        SearchCommands::ShowFindDialog();
        QVERIFY(dialog.ran);
        // The disabled button left the dialog open, and OnOpen closed it with its close box,
        // storing nothing.
        QVERIFY(dialog.stayedOpen);
        QVERIFY(fx.messages().isEmpty());
        QVERIFY(Main().FindText.isEmpty());
    }

    void storedTextFillsTheBoxWithoutSelection()
    {
        SearchFixture fx(QStringLiteral("okno"));
        // With no selection, the stored text fills the box and MatchCase checks the case box.
        Main().FindText = QStringLiteral("dveře");
        Main().MatchCase = true;
        OnOpen<frmFind> dialog([](frmFind *f) {
            QCOMPARE(f->txtFind->text(), QStringLiteral("dveře"));
            QVERIFY(f->cbFind->isEnabled());
            QVERIFY(f->chbCase->isChecked());
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        // Opening with stored text marks a new search even though Find was never pressed.
        QVERIFY(Main().NewSearch);
        QVERIFY(Main().MatchCase);
    }

    void caseRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QList<int>>("found");
        // The three case variants start at 0, 5 and 10.
        const QString okna = QStringLiteral("okno Okno OKNO");
        QTest::newRow("ignore case") << okna << "OKNO" << false << QList<int>{0, 5, 10};
        QTest::newRow("ignore case small") << okna << "okno" << false << QList<int>{0, 5, 10};
        QTest::newRow("match case capitals") << okna << "OKNO" << true << QList<int>{10};
        QTest::newRow("match case small") << okna << "okno" << true << QList<int>{0};
        // Case folding covers Czech letters with diacritics as well.
        const QString zluty = QStringLiteral("žluť Žluť ŽLUŤ");
        QTest::newRow("czech ignore case")
            << zluty << QStringLiteral("ŽLUŤ") << false << QList<int>{0, 5, 10};
        QTest::newRow("czech match case")
            << zluty << QStringLiteral("Žluť") << true << QList<int>{5};
        // Worked through: CRLF counts as two characters, so "čaj\r\n" is 5 long and the matches
        // start at 0, 5 and 10.
        QTest::newRow("czech over lines") << QStringLiteral("čaj\r\nČAJ\r\nčAj")
                                          << QStringLiteral("čaj") << false << QList<int>{0, 5, 10};
    }
    void caseRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(QList<int>, found);
        SearchFixture fx(text);
        OnOpen<frmFind> dialog([&](frmFind *f) {
            f->txtFind->insert(pattern); // typed (key clicks know no Czech letters)
            // The case box starts unchecked, so one click turns matching on, and the click alone
            // already stores MatchCase.
            if (matchCase)
                QTest::mouseClick(f->chbCase, Qt::LeftButton);
            QCOMPARE(Main().MatchCase, matchCase);
            SearchFixture::press(f->cbFind);
        });
        fx.command("mSfind");
        QVERIFY(!dialog.stayedOpen);
        // The dialog's search gives the first match and F3 gives the rest. The message comes once
        // the last match is passed.
        QList<int> all{fx.rtb->SelStart()};
        all += findAll(fx);
        QCOMPARE(all, found);
        QCOMPARE(fx.rtb->SelLength(), pattern.size());
        QCOMPARE(fx.messages(), QStringList{notFound(pattern)});
    }

    void newUpwardSearchNearTheStart_data()
    {
        QTest::addColumn<int>("caret");
        QTest::newRow("at 0") << 0;
        QTest::newRow("at 1") << 1;
    }
    void newUpwardSearchNearTheStart()
    {
        QFETCH(int, caret);
        SearchFixture fx(QStringLiteral("okno okno"));
        fx.rtb->SetSelStart(caret);
        // With the caret at 0 or 1, no okno lies wholly before it, so the upward search finds
        // nothing.
        OnOpen<frmFind> dialog([](frmFind *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            QTest::mouseClick(f->optDirection[0], Qt::LeftButton);
            QCOMPARE(Main().SearchDirection, 0);
            SearchFixture::press(f->cbFind);
            // The button springs back up after the message.
            QVERIFY(!f->cbFind->isChecked());
        });
        fx.command("mSfind");
        // The not-found message leaves the dialog open, and OnOpen then closes it.
        QVERIFY(dialog.stayedOpen);
        QCOMPARE(fx.messages(), QStringList{QStringLiteral("Nelze dále najít \"okno\"")});
        QCOMPARE(fx.rtb->SelStart(), caret);
        QCOMPARE(fx.rtb->SelLength(), 0);
        // A failed search still stores the caret as SearchPos and clears NewSearch, and the caret
        // does not move.
        QCOMPARE(Main().SearchPos, caret);
        QVERIFY(!Main().NewSearch);
    }

    void upwardSkipsTheLetterJustBeforeTheCaret()
    {
        SearchFixture fx(QStringLiteral("a a"));
        Main().FindText = QStringLiteral("a");
        Main().SearchDirection = 0;
        // With NewSearch false, the a at 2 that ends at the caret is passed over and the one at 0
        // is selected.
        fx.rtb->SetSelStart(3); // directly after the second a; the caret moved since
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 0);
        QCOMPARE(fx.rtb->SelLength(), 1);
        QVERIFY(fx.messages().isEmpty());
    }

    void upwardStepsOneBeforeEachMatch()
    {
        SearchFixture fx(QStringLiteral("aaaa"));
        Main().FindText = QStringLiteral("aa");
        Main().SearchDirection = 0;
        // Worked through: with NewSearch true, the first match may end at the caret, so aa at 2 is
        // found. Each next try starts one position before the last match, giving the overlaps at 1
        // and 0, and then one message.
        Main().NewSearch = true;
        fx.rtb->SetSelStart(4);
        QCOMPARE(findAll(fx), (QList<int>{2, 1, 0}));
        QCOMPARE(fx.messages().size(), 1);
    }

    void f3OpensTheDialogOnlyWithoutStoredText()
    {
        SearchFixture fx(QStringLiteral("OKNO okno"));
        // With nothing stored, F3 opens the dialog with an empty box and selects nothing.
        OnOpen<frmFind> first([](frmFind *f) { QVERIFY(f->txtFind->text().isEmpty()); });
        fx.command("mSfindnext");
        QVERIFY(first.ran);
        QCOMPARE(fx.rtb->SelLength(), 0);

        // A stored text searches at once with the stored direction and case setting.
        Main().FindText = QStringLiteral("okno");
        // Match case skips OKNO at 0, so F3 selects okno at 5 without opening the dialog.
        Main().MatchCase = true;
        OnOpen<frmFind> second([](frmFind *) {});
        fx.command("mSfindnext");
        QVERIFY(!second.ran);
        QCOMPARE(fx.rtb->SelStart(), 5);
        QCOMPARE(fx.rtb->SelLength(), 4);
    }

    void noWrapAround_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("caret");
        QTest::newRow("down past the only one") << 1 << 5;
        QTest::newRow("up before the only one") << 0 << 4;
    }
    void noWrapAround()
    {
        QFETCH(int, direction);
        QFETCH(int, caret);
        SearchFixture fx(QStringLiteral("okno dvě"));
        // Upward, the words swap places, so the only okno starts at 4, at the caret. Downward, the
        // caret at 5 is past the okno at 0.
        if (direction == 0)
            fx.rtb->SetText(QStringLiteral("dvě okno"));
        Main().FindText = QStringLiteral("okno");
        Main().SearchDirection = direction;
        fx.rtb->SetSelStart(caret);
        fx.command("mSfindnext");
        QCOMPARE(fx.messages(), QStringList{notFound("okno")});
        // Without wrap-around the caret stays where it was and nothing is selected.
        QCOMPARE(fx.rtb->SelStart(), caret);
        QCOMPARE(fx.rtb->SelLength(), 0);
    }

    void cancelKeepsTheTypedTextForF3()
    {
        SearchFixture fx(QStringLiteral("ABC abc"));
        OnOpen<frmFind> dialog([](frmFind *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("abc"));
            // Checked by code, without its click: Zrušit stores it all the same.
            f->chbCase->blockSignals(true);
            f->chbCase->setChecked(true);
            f->chbCase->blockSignals(false);
            SearchFixture::press(f->cbCancel);
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        QCOMPARE(Main().FindText, QStringLiteral("abc"));
        QVERIFY(Main().MatchCase);
        QCOMPARE(fx.rtb->SelLength(), 0);
        // F3 uses the stored text and case, so ABC at 0 is skipped and abc at 4 is selected.
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 4);
        QCOMPARE(fx.rtb->SelLength(), 3);
    }

    void closeBoxStoresNothing()
    {
        SearchFixture fx(QStringLiteral("abc"));
        Main().FindText = QStringLiteral("old");
        OnOpen<frmFind> dialog([](frmFind *f) {
            f->txtFind->setText(QStringLiteral("new"));
            QTest::mouseClick(f->optDirection[0], Qt::LeftButton);
            // Closing by the close box stores no text.
            f->close();
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        QCOMPARE(Main().FindText, QStringLiteral("old"));
        QCOMPARE(Main().SearchDirection, 0); // stored by its click already
        QVERIFY(fx.messages().isEmpty());
    }

    void overlappingOccurrences()
    {
        SearchFixture fx(QStringLiteral("aaa"));
        OnOpen<frmFind> dialog([](frmFind *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("aa"));
            SearchFixture::press(f->cbFind);
        });
        fx.command("mSfind");
        QCOMPARE(fx.rtb->SelStart(), 0);
        // After aa at 0, F3 finds the overlapping aa at 1, then shows the message.
        QCOMPARE(findAll(fx), QList<int>{1});
        QCOMPARE(fx.messages(), QStringList{notFound("aa")});
    }

    void movingTheCaretStartsANewSearch()
    {
        SearchFixture fx(QStringLiteral("okno okno okno"));
        Main().FindText = QStringLiteral("okno");
        fx.rtb->SetSelStart(2);
        // From caret 2, the okno at 0 has already started, so 5 is found.
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 5);
        // Moved back before the match: the search starts at the caret, not after the match.
        fx.rtb->SetSelStart(3);
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 5);
        // Now the search goes on after the match at 5, to 10.
        fx.command("mSfindnext");
        QCOMPARE(fx.rtb->SelStart(), 10);
    }

    void buttonsActOnTheMousePressOnly()
    {
        SearchFixture fx(QStringLiteral("x okno"));
        OnOpen<frmFind> dialog([&fx](frmFind *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            // The keyboard only toggles the look: no search, no closing.
            f->cbFind->setFocus();
            QTest::keyClick(f->cbFind, Qt::Key_Space);
            QTest::keyClick(f->cbCancel, Qt::Key_Space);
            QCOMPARE(fx.rtb->SelLength(), 0);
            QVERIFY(f->isVisible());
            QVERIFY(!f->cbFind->isChecked());
            // Any mouse button searches.
            SearchFixture::press(f->cbFind, Qt::RightButton);
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        // In "x okno" the match starts at 2.
        QCOMPARE(fx.rtb->SelStart(), 2);
        QCOMPARE(fx.rtb->SelLength(), 4);
    }

    // Enter runs Find (also from the keypad, and from the box or another control),
    // Enter on a focused Cancel cancels, and the access keys run their buttons.
    void keyboardRunsTheButtons_data()
    {
        QTest::addColumn<QString>("focus"); // the control that has the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("found");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Enter in the box") << "txtFind" << int(Qt::Key_Return) << none << true;
        QTest::newRow("keypad Enter")
            << "txtFind" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Enter on the case box") << "chbCase" << int(Qt::Key_Return) << none << true;
        QTest::newRow("Enter on Cancel") << "cbCancel" << int(Qt::Key_Return) << none << false;
        // Alt+N runs Find and Alt+Z runs Cancel, as the found column shows.
        QTest::newRow("Alt+N") << "txtFind" << int(Qt::Key_N)
                               << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("Alt+Z") << "txtFind" << int(Qt::Key_Z)
                               << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }

    void keyboardRunsTheButtons()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, found);
        SearchFixture fx(QStringLiteral("x okno"));
        OnOpen<frmFind> dialog([&](frmFind *f) {
            QTest::keyClicks(f->txtFind, QStringLiteral("okno"));
            // Makes the dialog the active window, so the key press reaches its shortcuts and
            // default button as a user's would.
            QApplication::setActiveWindow(f);
            QWidget *w = f->findChild<QWidget *>(focus);
            QVERIFY(w);
            w->setFocus();
            QTest::keyClick(w, Qt::Key(key), mods);
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(!dialog.stayedOpen);
        // The typed text is stored whichever button ran, Cancel included.
        QCOMPARE(Main().FindText, QStringLiteral("okno"));
        // A successful find selects okno at 2; otherwise the caret stays at 0.
        QCOMPARE(fx.rtb->SelStart(), found ? 2 : 0);
        QCOMPARE(fx.rtb->SelLength(), found ? 4 : 0);
    }

    // With the box empty, Find is disabled and Enter does not search.
    void enterWithEmptyBoxDoesNothing()
    {
        SearchFixture fx(QStringLiteral("x okno"));
        OnOpen<frmFind> dialog([&](frmFind *f) {
            QTest::keyClick(f->txtFind, Qt::Key_Return);
            QVERIFY(f->isVisible());
        });
        fx.command("mSfind");
        QVERIFY(dialog.ran);
        QVERIFY(dialog.stayedOpen);
        QVERIFY(fx.messages().isEmpty());
    }

    void findWithoutDocumentDoesNotFail()
    {
        // Only the frame, with no document open.
        DocFixture fx;
        Main().FindText = QStringLiteral("okno");
        OnOpen<frmFind> dialog([](frmFind *f) {
            QCOMPARE(f->txtFind->text(), QStringLiteral("okno"));
            SearchFixture::press(f->cbFind);
        });
        SearchCommands::ShowFindDialog();
        QVERIFY(dialog.ran);
        // Find with a stored text and no document shows no message.
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }
};

QTEST_MAIN(tst_Find)
#include "tst_find.moc"
