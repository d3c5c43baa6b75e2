/*
 * Tests the edit commands (copy, cut, paste, paste special, delete, select all, the document
 * jumps, and date and time) driven through EditCommands, menu items, frame buttons and keys,
 * together with the editor's own key handling in rtbText_KeyDown. Each test opens a fresh document
 * in a DocFixture, types text, sets the caret or selection, then checks the text, the selection,
 * the clipboard or the undo and redo stacks. Paste tests first prepare the shared system
 * clipboard; setRichClipboard offers a plain and a bold RTF form of the same word, so whether
 * pasted text is bold shows which form was used.
 */
#include "../document/DocFixture.h"
#include "editing/EditCommands.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QtTest>

// The clipboard and edit commands on the active document, and the keys the editor
// handles itself.
class tst_EditCommands : public QObject
{
    Q_OBJECT

    static void setRichClipboard()
    {
        // QClipboard::setMimeData takes ownership of this object.
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("Hello"));
        // Only the RTF form is bold, so a paste that reads as bold used the RTF and one that reads
        // as plain used the text.
        mime->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi \\b Hello\\b0}");
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    static void checkSelection(RichTextBox *box, int start, int length)
    {
        QCOMPARE(box->SelStart(), start);
        QCOMPARE(box->SelLength(), length);
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void copyOffersPlainTextAndRtf()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("one two"));
        // Characters 4 to 6 are "two", which is then made bold.
        doc->rtbText()->Select(4, 3);
        doc->rtbText()->SetSelBold(true);
        EditCommands::CopySelection();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        // The plain form holds only the selected text, and the RTF form must carry the bold code;
        // copying leaves the document unchanged.
        QCOMPARE(mime->text(), QStringLiteral("two"));
        const QByteArray rtf = mime->data(QStringLiteral("text/rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\b"));
        QVERIFY(rtf.contains("two"));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("one two"));
        // The next caret report enables both paste commands.
        doc->rtbText()->SetSelStart(0);
        QVERIFY(doc->menuItem(QStringLiteral("mEpaste"))->isEnabled());
        QVERIFY(doc->menuItem(QStringLiteral("mEpastespecial"))->isEnabled());
    }

    void cutCopiesThenRemovesAsOneChange()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("cut this out"));
        // Characters 4 to 8 are "this " including its trailing space, which is why the result has
        // a single space.
        doc->rtbText()->Select(4, 5);
        // Undo stack size before the cut; the cut must add exactly one entry, so one Undo restores
        // both the text and the selection.
        const int snapshots = int(doc->history().undoStack().size());
        fx.frame->mainButton(QStringLiteral("cut"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("cut out"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("this "));
        QCOMPARE(doc->history().undoStack().size(), snapshots + 1);
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("cut this out"));
    }

    void ctrlVPastesPlainTextOnly()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        setRichClipboard();
        // A report first, so Paste is enabled from the new clipboard before the key is sent.
        doc->rtbText_SelChange();
        QTest::keyClick(doc->rtbText(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("Hello"));
        doc->rtbText()->Select(0, 5);
        // Not bold although the clipboard offered RTF: Ctrl+V took the plain form.
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(false));
        // One key press, one paste.
        QCOMPARE(doc->history().undoStack().size(), 2);
    }

    void pasteCommandIgnoresFormatting()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("[]"));
        // The caret at 1 puts the paste between the brackets.
        doc->rtbText()->SetSelStart(1);
        setRichClipboard();
        fx.frame->mainButton(QStringLiteral("paste"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("[Hello]"));
        doc->rtbText()->Select(1, 5);
        // Not bold: the Paste button also took the plain form.
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(false));
    }

    void pasteSpecialKeepsTheFormatting()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("[]"));
        doc->rtbText()->SetSelStart(1);
        setRichClipboard();
        doc->menuItem(QStringLiteral("mEpastespecial"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("[Hello]"));
        doc->rtbText()->Select(1, 5);
        // The pasted word keeps the RTF's bold while the bracket before it stays plain, so the
        // formatting does not spread.
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(true));
        doc->rtbText()->Select(0, 1);
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(false));
    }

    void selectionKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // Modifiers are stored as int and cast back to Qt::KeyboardModifiers when sent.
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        const QString sentences = QStringLiteral("One. Two words here? Three!");
        // In "One. Two words here? Three!" the marks sit at 3, 19 and 26; from caret 8 the
        // selection runs from 4, just after the previous mark, to 18, just before the next one:
        // length 15.
        QTest::newRow("Ctrl+K: second sentence without its mark")
            << sentences << 8 << int(Qt::Key_K) << ctrl << 4 << 15;
        // From 24 the sentence starts at 20, after "?" at 19, and ends at 25, before "!": length
        // 6.
        QTest::newRow("Ctrl+K: last sentence")
            << sentences << 24 << int(Qt::Key_K) << ctrl << 20 << 6;
        // With no earlier mark, the sentence starts at the start of the text.
        QTest::newRow("Ctrl+K: first sentence from the start")
            << sentences << 1 << int(Qt::Key_K) << ctrl << 0 << 3;
        const QString lines = QStringLiteral("alpha beta\r\ngamma delta");
        // Line break at 10 and 11: from 8 the word runs from 6 to 16, "beta\r\ngamma", because
        // only the spaces at 5 and 17 bound it.
        QTest::newRow("Ctrl+T: a word across the line break")
            << lines << 8 << int(Qt::Key_T) << ctrl << 6 << 11;
        // The comma ends the word, so only "red" (0, 3) is selected.
        QTest::newRow("Ctrl+T: a word before a comma")
            << QStringLiteral("red, green") << 1 << int(Qt::Key_T) << ctrl << 0 << 3;
        // From 6 the caret moves to 19, onto the "?", and nothing is selected.
        QTest::newRow("Ctrl+Shift+S: to the sentence's mark")
            << sentences << 6 << int(Qt::Key_S) << ctrlShift << 19 << 0;
        QTest::newRow("Ctrl+Shift+S: at a mark the caret stays")
            << sentences << 3 << int(Qt::Key_S) << ctrlShift << 3 << 0;
        // Without a mark the caret moves to the end, position 7.
        QTest::newRow("Ctrl+Shift+S: no mark, to the end")
            << QStringLiteral("no mark") << 0 << int(Qt::Key_S) << ctrlShift << 7 << 0;
        // From 1 the caret moves to 5, the space after "alpha".
        QTest::newRow("Ctrl+Shift+W: to the end of the word")
            << lines << 1 << int(Qt::Key_W) << ctrlShift << 5 << 0;
        // From 7 inside "beta" the caret passes the line break and stops at 17, after "gamma",
        // matching Ctrl+T's word bounds.
        QTest::newRow("Ctrl+Shift+W: over the line break")
            << lines << 7 << int(Qt::Key_W) << ctrlShift << 17 << 0;
    }
    void selectionKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, start);
        QFETCH(int, length);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        doc->rtbText()->SetSelStart(caret);
        QTest::keyClick(doc->rtbText(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Selection keys only move the caret or selection; they never change the text.
        QCOMPARE(doc->rtbText()->Text(), text);
        checkSelection(doc->rtbText(), start, length);
    }

    void tabInsertsATabCharacter()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("a selected b"));
        // Characters 2 to 9 are "selected"; Tab replaces them with one tab, leaves the caret at 3
        // and keeps focus in the box.
        doc->rtbText()->Select(2, 8);
        QTest::keyClick(doc->rtbText(), Qt::Key_Tab);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("a \t b"));
        checkSelection(doc->rtbText(), 3, 0);
        QVERIFY(doc->rtbText()->hasFocus());
        // With Shift or Ctrl the key goes to the control unchanged.
        for (int shift : {1, 2}) {
            // The code is passed by reference; an unchanged value means the handler let the key
            // through to the control.
            int code = 9;
            doc->rtbText_KeyDown(code, shift);
            QCOMPARE(code, 9);
        }
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("a \t b"));
    }

    void programKeysAreCancelled_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("cancelled");
        // Each listed letter with Ctrl alone (shift 2) must be cancelled, meaning the handler sets
        // the code to 0.
        for (char c : QByteArray("ADEKLRVYZ"))
            QTest::addRow("Ctrl+%c", c) << int(c) << 2 << true;
        // Other Ctrl letters, Ctrl+Shift (3), Alt (4) and an unmodified letter keep their code.
        QTest::newRow("Ctrl+B passes") << int('B') << 2 << false;
        QTest::newRow("Ctrl+T passes") << int('T') << 2 << false;
        QTest::newRow("Ctrl+Shift+Z passes") << int('Z') << 3 << false;
        QTest::newRow("Alt+A passes") << int('A') << 4 << false;
        QTest::newRow("letter passes") << int('A') << 0 << false;
    }
    void programKeysAreCancelled()
    {
        QFETCH(int, code);
        QFETCH(int, shift);
        QFETCH(bool, cancelled);
        DocFixture fx;
        fx.services.dialogs.cancel();
        frmDoc *doc = FileCommands::NewDocument();
        int key = code;
        // Zero after the call means the handler cancelled the key.
        doc->rtbText_KeyDown(key, shift);
        QCOMPARE(key, cancelled ? 0 : code);
    }

    void ctrlKeysRunTheirCommandsWhenAvailable()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // Nothing to undo, nothing to select: the keys do nothing, the control neither.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // An untouched document holds one undo entry, so size 1 means Ctrl+Z and Ctrl+A added
        // nothing, and the empty text shows the control did not act on them either.
        QCOMPARE(doc->history().undoStack().size(), 1);
        QCOMPARE(box->Text(), QString());

        QTest::keyClicks(box, QStringLiteral("ab"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        // Two typed characters and three Ctrl+Z presses: the redo stack ends at 2, one step per
        // character, so the third press found nothing to undo.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->Text(), QString());
        QCOMPARE(doc->history().redoStack().size(), 2);
        // Ctrl+Y redoes one step, bringing back "a".
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->Text(), QStringLiteral("a"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A now has text to select, and all of it is selected: (0, 1).
        checkSelection(box, 0, 1);
        // Ctrl+K keeps the text (Qt alone would delete to the end of the line).
        box->SetSelStart(0);
        QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(box->Text(), QStringLiteral("a"));
    }

    void ctrlVWithAnEmptyClipboardDoesNothing()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("keep"));
        // The whole text is selected, so a paste that acted on an empty clipboard would visibly
        // replace it.
        doc->rtbText()->Select(0, 4);
        QGuiApplication::clipboard()->clear();
        // The report after clearing updates Paste's state before the key is sent.
        doc->rtbText_SelChange();
        QTest::keyClick(doc->rtbText(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("keep"));
    }

    void deleteKey_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        // Deleting the selection "bcd" leaves "ae"; without a selection the key removes the next
        // character, "b", leaving "acde". Either way the caret ends at 1.
        QTest::newRow("with a selection") << 1 << 3 << "ae";
        QTest::newRow("without a selection") << 1 << 0 << "acde";
    }
    void deleteKey()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abcde"));
        doc->rtbText()->Select(start, length);
        // The Delete menu item follows the selection, while the Delete key also works without one.
        QCOMPARE(doc->menuItem(QStringLiteral("mEdelete"))->isEnabled(), length > 0);
        QTest::keyClick(doc->rtbText(), Qt::Key_Delete);
        QCOMPARE(doc->rtbText()->Text(), after);
        checkSelection(doc->rtbText(), 1, 0);
    }

    void deleteCommandRemovesTheSelection()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abcde"));
        doc->rtbText()->Select(1, 2);
        doc->menuItem(QStringLiteral("mEdelete"))->trigger();
        // Characters 1 and 2, "bc", are removed.
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("ade"));
    }

    void selectAllAndDocumentJumps()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // The line break takes two positions, so the text is 8 long: Select All gives (0, 8) and
        // Document End puts the caret at 8.
        DocFixture::type(doc, QStringLiteral("one\r\ntwo"));
        doc->rtbText()->SetSelStart(4);
        doc->menuItem(QStringLiteral("mEselectall"))->trigger();
        checkSelection(doc->rtbText(), 0, 8);
        doc->menuItem(QStringLiteral("mSdocstart"))->trigger();
        checkSelection(doc->rtbText(), 0, 0);
        doc->menuItem(QStringLiteral("mSdocend"))->trigger();
        checkSelection(doc->rtbText(), 8, 0);
    }

    void dateAndTimeAtTheCaret()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("[]"));
        // Character 1 is "]", which the inserted date and time replace, so the text ends with the
        // time and no closing bracket.
        doc->rtbText()->Select(1, 1);
        doc->menuItem(QStringLiteral("mEdatetime"))->trigger();
        const QString text = doc->rtbText()->Text();
        // Czech: the short date, a space, the time with seconds.
        const QRegularExpression form(QStringLiteral(
            "^\\[(\\d{1,2}\\.\\s?\\d{1,2}\\.\\s?\\d{2,4}) (\\d{1,2}:\\d{2}:\\d{2})$"));
        // The text must be the bracket, then day, month and year separated by dots with optional
        // spaces, one space, then hours, minutes and seconds.
        const QRegularExpressionMatch m = form.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        // The caret ends after the inserted text, which is the end of the document.
        QCOMPARE(doc->rtbText()->SelStart(), int(text.size()));
    }

    void commandsWithoutADocumentDoNothing()
    {
        DocFixture fx;
        // With no document every EditCommands entry must return without acting; the unchanged
        // clipboard text shows that neither cut nor copy wrote to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("stays"));
        EditCommands::CutSelection();
        EditCommands::CopySelection();
        EditCommands::PasteText();
        EditCommands::PasteSpecial();
        EditCommands::DeleteSelection();
        EditCommands::SelectAll();
        EditCommands::InsertDateTime();
        EditCommands::DocumentStart();
        EditCommands::DocumentEnd();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("stays"));
    }
};

// Creates the application object and runs every private slot, each data row as a separate case.
QTEST_MAIN(tst_EditCommands)
#include "tst_editcommands.moc"
