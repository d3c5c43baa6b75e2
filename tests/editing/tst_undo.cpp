/*
 * Qt Test suite for the undo and redo history of a document window. Each test builds a DocFixture,
 * opens a new or loaded document and drives its rich text box with simulated keys, box setters,
 * named commands or the clipboard. It then checks the text, the caret, the sizes of the history's
 * undo and redo stacks and the enabled state of the undo and redo menu items and toolbar buttons.
 * The static helpers at the top are shared by all tests. rebuiltFromHistory replays the stored
 * differences so they can be compared with the history's own snapshot text. The random test keeps
 * a parallel model of whole texts to check the same arithmetic.
 */
#include "../document/DocFixture.h"
#include "app/Commands.h"
#include "editing/UndoText.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>
#include <functional>

// Undo and redo of a document window: snapshots after every change, the length
// arithmetic between neighbouring snapshots, and the commands' enabled states.
class tst_Undo : public QObject
{
    Q_OBJECT

    static bool enabled(frmDoc *doc, const char *item)
    {
        // Looks the menu item up by its name in the document's own menus.
        return doc->menuItem(QLatin1String(item))->isEnabled();
    }
    static bool buttonEnabled(DocFixture &fx, const char *key)
    {
        // The toolbar buttons belong to the fixture's main frame, not to the document.
        return fx.frame->mainButton(QLatin1String(key))->isEnabled();
    }
    // The newest snapshot's text, built from the base by every stored difference.
    static QString rebuiltFromHistory(const frmDoc *doc)
    {
        // Replay starts from an empty string, matching the base entry that a new document's stack
        // holds with TextLen 0.
        QString text;
        for (const UndoElement &e : doc->history().undoStack())
            text = UndoText::apply({e.DiffPos, e.DiffRemoved, e.DiffInserted}, text);
        return text;
    }
    static void checkCaret(frmDoc *doc, int start, int length)
    {
        // On failure QCOMPARE returns only from this helper; the calling test goes on running but
        // is still reported as failed.
        QCOMPARE(doc->rtbText()->SelStart(), start);
        QCOMPARE(doc->rtbText()->SelLength(), length);
    }

private slots:
    // Runs once before every test in this class.
    void initTestCase() { initTestEnvironment(); }

    // Each expected piece is as long as the two texts' length difference and ends just before
    // startSearch counted from one. For example, "abXYc" at 5 gives indices 2 and 3, "XY".
    void changeTakesTheRunBeforeThePosition_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("startSearch");
        QTest::addColumn<QString>("piece");
        QTest::newRow("second longer") << "abc"
                                       << "abXYc" << 5 << "XY";
        // Swapping the texts gives the same piece, so the result does not depend on which argument
        // is longer.
        QTest::newRow("first longer is swapped") << "abXYc"
                                                 << "abc" << 5 << "XY";
        QTest::newRow("equal lengths give nothing") << "abc"
                                                    << "xyz" << 2 << "";
        // Difference 5 ending before position 6 covers the whole of "hello".
        QTest::newRow("run at the start") << ""
                                          << "hello" << 6 << "hello";
        // From position 1 the run would begin before the text; it starts at 0 instead and still
        // yields "hello".
        QTest::newRow("start before the text is clamped") << ""
                                                          << "hello" << 1 << "hello";
        // Difference 2 ending before position 9 lies wholly past the four characters of "abcd", so
        // nothing is returned.
        QTest::newRow("past the end is cut") << "ab"
                                             << "abcd" << 9 << "";
    }
    void changeTakesTheRunBeforeThePosition()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, startSearch);
        QFETCH(QString, piece);
        DocFixture fx;
        // NewDocument gives back the created window, so the test needs no lookup of the active
        // one.
        frmDoc *doc = FileCommands::NewDocument();
        QCOMPARE(doc->Change(a, b, startSearch), piece);
    }

    // Ctrl+Z right after opening a file leaves its text and formatting alone.
    void undoAfterOpeningDoesNothing()
    {
        DocFixture fx;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.rtf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The space after \b0 only ends the control word, so the text reads "bold plain" with one
        // space.
        out.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b bold\\b0  plain\\par}");
        out.close();
        QVERIFY(FileCommands::LoadIntoDocument(file));
        // After loading, the loaded file is the fixture's active document.
        frmDoc *doc = fx.active();
        // The RTF is kept so that formatting, not only text, can be shown to survive the
        // keystroke.
        const QByteArray before = doc->rtbText()->TextRTF();
        QVERIFY(!enabled(doc, "mEundo"));
        // The shortcut goes straight to the box, testing its own key path rather than the menu
        // command.
        QTest::keyClick(doc->rtbText(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("bold plain"));
        QCOMPARE(doc->rtbText()->TextRTF(), before);
        QVERIFY(!doc->isModified());
    }

    // Deleting a formatted run and undoing it gives back the run as it was; redo and
    // undo of an insertion keep the inserted run's formatting too.
    void undoAndRedoKeepFormatting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("selection deleted by a key") << "key";
        QTest::newRow("selection cut") << "cut";
        QTest::newRow("backspace over one character") << "backspace";
    }
    void undoAndRedoKeepFormatting()
    {
        QFETCH(QString, how);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // Text() counts each paragraph break as the two characters "\r\n", so "plain\r\n" spans
        // 0..6.
        DocFixture::type(doc, QStringLiteral("plain\r\nred bold centred\r\nend"));
        // Positions 7 to 22 are exactly "red bold centred", sixteen characters.
        box->Select(7, 16);
        box->SetSelBold(true);
        box->SetSelColor(0x0000FF);
        box->SetSelAlignment(RichTextBox::AlignCenter);
        // Each RTF capture below is taken with the caret at 0, so the three captures are made
        // alike.
        box->SetSelStart(0);
        const QByteArray formatted = box->TextRTF();

        if (how == QLatin1String("backspace")) {
            // Caret 8 stands after the run's first letter; Backspace removes that "r", leaving "ed
            // bold centred".
            box->SetSelStart(8);
            QTest::keyClick(box, Qt::Key_Backspace);
            QCOMPARE(box->Text(), QStringLiteral("plain\r\ned bold centred\r\nend"));
        } else {
            // Removing positions 5 to 22 leaves "plain" followed by the "\r\nend" that came after
            // the run.
            box->Select(5, 18); // the paragraph break before the run, and the run
            if (how == QLatin1String("key"))
                QTest::keyClick(box, Qt::Key_Delete);
            else
                Commands::run(QStringLiteral("cut"));
            QCOMPARE(box->Text(), QStringLiteral("plain\r\nend"));
        }
        doc->Undo();
        box->SetSelStart(0);
        QCOMPARE(box->TextRTF(), formatted);

        // Undo the typing of the whole text, then redo it: the run comes back formatted.
        while (enabled(doc, "mEundo"))
            doc->Undo();
        QVERIFY(box->IsEmpty());
        doc->Redo();
        box->SetSelStart(0);
        QCOMPARE(box->TextRTF(), formatted);
    }

    void newWindowHasNothingToUndo()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // A fresh window holds only the base entry, and with just that entry undo stays disabled.
        QCOMPARE(doc->history().undoStack().size(), 1);
        QCOMPARE(doc->history().undoStack().first().TextLen, 0);
        QVERIFY(doc->history().redoStack().isEmpty());
        QVERIFY(!enabled(doc, "mEundo"));
        QVERIFY(!enabled(doc, "mEredo"));
        QVERIFY(!buttonEnabled(fx, "undo"));
        QVERIFY(!buttonEnabled(fx, "redo"));
        // Both calls must be no-ops: stack sizes, recording, text and the modified flag are
        // checked unchanged below.
        doc->Undo();
        doc->Redo();
        QCOMPARE(doc->rtbText()->Text(), QString());
        // Edits are recorded only while recording() is true, so Undo and Redo must leave it on.
        QVERIFY(doc->history().recording());
        QCOMPARE(doc->history().undoStack().size(), 1);
        QVERIFY(doc->history().redoStack().isEmpty());
        QVERIFY(!doc->isModified());
    }

    void typedLettersComeOffAndBackOneByOne()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // keyClicks sends each letter as its own key event, so the stack grows to the base entry
        // plus three.
        QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abc"));
        QCOMPARE(doc->history().undoStack().size(), 4);
        QVERIFY(enabled(doc, "mEundo"));
        QVERIFY(buttonEnabled(fx, "undo"));

        const QStringList shorter = {"ab", "a", ""};
        for (int i = 0; i < 3; ++i) {
            doc->Undo();
            QCOMPARE(doc->rtbText()->Text(), shorter.at(i));
            // After each undo the caret sits at the end of the shorter text: 2, then 1, then 0.
            checkCaret(doc, 2 - i, 0);
            QVERIFY(doc->history().recording());
        }
        QVERIFY(!enabled(doc, "mEundo"));
        QVERIFY(enabled(doc, "mEredo"));
        QVERIFY(buttonEnabled(fx, "redo"));
        QCOMPARE(doc->history().redoStack().size(), 3);

        const QStringList longer = {"a", "ab", "abc"};
        for (int i = 0; i < 3; ++i) {
            doc->Redo();
            QCOMPARE(doc->rtbText()->Text(), longer.at(i));
            // Each redone single letter leaves the caret just behind it, with no selection.
            checkCaret(doc, i + 1, 0);
        }
        QVERIFY(!enabled(doc, "mEredo"));
        QVERIFY(!buttonEnabled(fx, "redo"));
        QCOMPARE(doc->history().undoStack().size(), 4);
        // Undo's own edits mark the document as modified.
        QVERIFY(doc->isModified());
    }

    void pasteIsUndoneAndRedoneSelected()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QTest::keyClicks(doc->rtbText(), QStringLiteral("<>"));
        // The caret is put between the brackets so the paste lands inside them.
        doc->rtbText()->SetSelStart(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
        // The document's selection handler is run by hand after the caret move made by code,
        // before the paste is recorded.
        doc->rtbText_SelChange();
        QTest::keyClick(doc->rtbText(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("<0123456789>"));
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("<>"));
        checkCaret(doc, 1, 0);
        doc->Redo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("<0123456789>"));
        // A redone insertion of more than one character comes back selected: start 1, length 10.
        checkCaret(doc, 1, 10);
    }

    // The rows show that a restored single character leaves the caret behind it, while a longer
    // restored piece is selected again.
    void removalComesBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretStart");
        QTest::addColumn<int>("caretLength");
        QTest::newRow("five selected characters, selected again")
            << "one two three" << 4 << 5 << int(Qt::Key_Delete) << "one hree" << 4 << 5;
        QTest::newRow("one character, caret behind")
            << "abc" << 1 << 0 << int(Qt::Key_Delete) << "ac" << 2 << 0;
        QTest::newRow("one character by backspace, caret behind")
            << "abc" << 2 << 0 << int(Qt::Key_Backspace) << "ac" << 2 << 0;
        // In Text() the break counts as two characters, yet it comes back like one: caret 4, right
        // after it, with nothing selected.
        QTest::newRow("line break, caret behind")
            << "ab\r\ncd" << 4 << 0 << int(Qt::Key_Backspace) << "abcd" << 4 << 0;
    }
    void removalComesBack()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, key);
        QFETCH(QString, after);
        QFETCH(int, caretStart);
        QFETCH(int, caretLength);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, text);
        doc->rtbText()->Select(selStart, selLength);
        // The key is stored as an int column and is cast back to Qt::Key for the click.
        QTest::keyClick(doc->rtbText(), Qt::Key(key));
        QCOMPARE(doc->rtbText()->Text(), after);
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), text);
        checkCaret(doc, caretStart, caretLength);
    }

    void sameLengthChangeOnlyMovesTheSnapshot()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abc"));
        doc->rtbText()->Select(1, 1);
        // Typing over one selected character keeps the length at 3 and adds a third entry.
        QTest::keyClicks(doc->rtbText(), QStringLiteral("X"));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("aXc"));
        // Neighbouring snapshots of equal length carry no text difference, so undo only moves an
        // entry from the undo stack (3 to 2) to the redo stack.
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("aXc"));
        QCOMPARE(doc->history().redoStack().size(), 1);
        QCOMPARE(doc->history().undoStack().size(), 2);
        doc->Redo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("aXc"));
        // Redo moves the entry back, giving three entries again with the text unchanged.
        QCOMPARE(doc->history().undoStack().size(), 3);
    }

    void typingOverALongerSelectionRestoresTheNetLength()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abcdef"));
        // Positions 2 to 4 are "cde"; typing X over them shortens the text by two.
        doc->rtbText()->Select(2, 3);
        QTest::keyClicks(doc->rtbText(), QStringLiteral("X"));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abXf"));
        // The stack holds the base entry, the typed text and the X.
        QCOMPARE(doc->history().undoStack().size(), 3);
        // Two characters come back, taken from the previous text at the caret.
        doc->Undo();
        // The snapshot's caret is 3, after X; "abcdef" from position 3 gives "de", which is put
        // back after X and selected because it is longer than one character.
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abXdef"));
        checkCaret(doc, 3, 2);
        doc->Redo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abXf"));
        // Redo takes out the two characters at 3 again and leaves the caret there.
        checkCaret(doc, 3, 0);
    }

    void aNewChangeDisablesRedo()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QTest::keyClicks(doc->rtbText(), QStringLiteral("ab"));
        doc->Undo();
        doc->Undo();
        QVERIFY(enabled(doc, "mEredo"));
        QCOMPARE(doc->history().redoStack().size(), 2);
        // Key_Z without a modifier types a letter, and any new recorded change empties the redo
        // stack.
        QTest::keyClick(doc->rtbText(), Qt::Key_Z);
        QVERIFY(doc->history().redoStack().isEmpty());
        QVERIFY(!enabled(doc, "mEredo"));
        QVERIFY(!buttonEnabled(fx, "redo"));
        // With the redo stack empty, Redo changes nothing and the text stays "z".
        doc->Redo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("z"));
    }

    void formattingIsNotUndone()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("bold"));
        doc->rtbText()->Select(0, 4);
        doc->rtbText()->SetSelBold(true);
        // Setting bold records a third entry with the same length as the second.
        QCOMPARE(doc->history().undoStack().size(), 3);
        // That entry has no length difference, so undoing it changes neither text nor formatting,
        // and the run stays bold.
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("bold"));
        doc->rtbText()->Select(0, 4);
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(true));
    }

    void insertionRecordedBeforeItsRunNeitherFailsNorBreaksTheStacks()
    {
        // An edit made away from the caret: the snapshot's caret stands before the run.
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("ab"));
        doc->rtbText()->SetSelStart(0);
        // A separate cursor edits the end of the document without moving the box's caret from 0.
        QTextCursor elsewhere(doc->rtbText()->document());
        elsewhere.movePosition(QTextCursor::End);
        elsewhere.insertText(QStringLiteral("XYZ"));
        // The recorded caret is the box's caret, 0, not the end of the inserted run at 5.
        QCOMPARE(doc->history().undoStack().last().SelStart, 0);
        QCOMPARE(doc->history().undoStack().size(), 3);
        // Undo must still take off exactly "XYZ" and keep recording on, even with the caret
        // standing before the run.
        doc->Undo();
        QVERIFY(doc->history().recording());
        QCOMPARE(doc->history().undoStack().size(), 2);
        QCOMPARE(doc->history().redoStack().size(), 1);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("ab"));
        doc->Redo();
        QVERIFY(doc->history().recording());
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abXYZ"));
        QCOMPARE(doc->history().undoStack().size(), 3);
        QVERIFY(doc->history().redoStack().isEmpty());
        // Two undos remove the run and then the typed "ab", back to the base entry alone.
        doc->Undo();
        doc->Undo();
        QCOMPARE(doc->rtbText()->Text(), QString());
        QCOMPARE(doc->history().undoStack().size(), 1);
    }

    void menuItemsAndToolbarButtonsRunUndoAndRedo()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QTest::keyClicks(doc->rtbText(), QStringLiteral("xy"));
        // Menu items and toolbar buttons are actions triggered here directly, alternating to show
        // that both drive the same history.
        doc->menuItem(QStringLiteral("mEundo"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("x"));
        fx.frame->mainButton(QStringLiteral("undo"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QString());
        doc->menuItem(QStringLiteral("mEredo"))->trigger();
        fx.frame->mainButton(QStringLiteral("redo"))->trigger();
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("xy"));
    }

    // The history follows the text through the document's change notifications; every
    // kind of edit must leave it equal to the box's own Text().
    void historyFollowsEveryKindOfEdit()
    {
        QTemporaryDir dir;
        const QString rtfPath = dir.filePath(QStringLiteral("a.rtf"));
        const QString txtPath = dir.filePath(QStringLiteral("b.txt"));
        // The RTF mixes paragraph and line breaks; the text file mixes "\r\n" and "\n" line ends.
        for (const auto &[path, bytes] :
             {std::pair{rtfPath, QByteArray("{\\rtf1\\ansi one\\par two\\line three\\par}")},
              std::pair{txtPath, QByteArray("first\r\nsecond\nthird")}}) {
            // Each QFile closes when it goes out of scope at the end of the iteration, before the
            // files are loaded below.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // A small filled image gives InsertPicture something to embed.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);

        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // The edits run in this order on one box, and the positions used by later ones depend on
        // the text the earlier ones leave.
        const QList<std::pair<const char *, std::function<void()>>> edits = {
            {"typing", [&] { QTest::keyClicks(box, QStringLiteral("Hello world")); }},
            {"enter", [&] { QTest::keyClick(box, Qt::Key_Return); }},
            {"more typing", [&] { QTest::keyClicks(box, QStringLiteral("next")); }},
            {"backspace over a break",
             [&] {
                 // After "Hello world", Enter and "next", position 13 is just after the break;
                 // Backspace joins the two lines.
                 box->SetSelStart(13);
                 QTest::keyClick(box, Qt::Key_Backspace);
             }},
            {"delete at a paragraph's end",
             [&] {
                 // The break is typed back at the caret, then Delete at 11, the end of "Hello
                 // world", removes it once more.
                 box->SetSelText(QStringLiteral("\r\n"));
                 box->SetSelStart(11);
                 QTest::keyClick(box, Qt::Key_Delete);
             }},
            {"breaks and a line break", [&] { box->SetSelText(QStringLiteral("a\r\nb\vc")); }},
            {"bold over paragraphs",
             [&] {
                 box->Select(2, 12);
                 box->SetSelBold(true);
             }},
            {"bullets on", [&] { box->SetSelBullet(true); }},
            {"bullets off", [&] { box->SetSelBullet(false); }},
            {"alignment", [&] { box->SetSelAlignment(RichTextBox::AlignCenter); }},
            {"indent", [&] { box->SetSelIndent(500); }},
            {"rich paste",
             [&] {
                 box->SetSelStart(3);
                 box->SetSelRTF("{\\rtf1\\ansi \\b x\\b0\\par y\\par}");
             }},
            {"picture", [&] { QVERIFY(box->InsertPicture(picture)); }},
            {"replacing a selection over a picture",
             [&] {
                 box->Select(2, 6);
                 QTest::keyClicks(box, QStringLiteral("Z"));
             }},
            {"undo", [&] { doc->Undo(); }},
            {"undo again", [&] { doc->Undo(); }},
            {"redo", [&] { doc->Redo(); }},
            {"an edit while not recording, then one recorded",
             [&] {
                 // This edit is not recorded, so the next recorded edit must bring the history
                 // back in line with the box.
                 doc->history().setRecording(false);
                 box->SetSelStart(0);
                 box->SetSelText(QStringLiteral("quiet "));
                 doc->history().setRecording(true);
                 box->SetSelStart(box->TextLength());
                 box->SetSelText(QStringLiteral(" loud"));
             }},
            {"select all and delete",
             [&] {
                 // Ctrl+A selects the whole text so that Delete empties the box.
                 QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClick(box, Qt::Key_Delete);
             }},
            {"set text", [&] { box->SetText(QStringLiteral("x\r\ny\nz")); }},
            {"set RTF", [&] { box->SetTextRTF("{\\rtf1\\ansi p\\par q}"); }},
            {"load RTF", [&] { QVERIFY(box->LoadFile(rtfPath)); }},
            {"load text", [&] { QVERIFY(box->LoadFile(txtPath)); }},
            {"undo after loading", [&] { doc->Undo(); }},
        };
        // Every edit is followed by the same four checks, each failure message naming that edit.
        for (const auto &[name, edit] : edits) {
            edit();
            // The history must have a text tracker after every kind of edit before its texts can
            // be read.
            QVERIFY2(doc->history().undoText(), name);
            QVERIFY2(doc->history().undoText()->liveText() == box->Text(), name);
            // Replaying the stored differences must give exactly the text the tracker keeps for
            // the newest snapshot.
            QVERIFY2(rebuiltFromHistory(doc) == doc->history().undoText()->snapshotText(), name);
            // The newest entry's recorded length must match that snapshot's length.
            QVERIFY2(doc->history().undoStack().last().TextLen ==
                         doc->history().undoText()->snapshotText().size(),
                     name);
        }
        // After a recorded change the newest snapshot is the text itself.
        box->SetSelText(QStringLiteral("end"));
        QCOMPARE(rebuiltFromHistory(doc), box->Text());
    }

    // Random edits, undos and redos against a model that keeps every snapshot's whole
    // text: the stored differences must give the same texts and carets.
    // Typing, Enter, Backspace and Delete inside a table cell keep the table, and undoing
    // them gives back the text and the table as they were.
    void editingInsideATableCell()
    {
        DocFixture fx;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("table.rtf"));
        // The test works on a copy in a temporary folder, so the data file itself is never
        // touched.
        QVERIFY(QFile::copy(QStringLiteral(PT_TEST_DATA "/rtf/table-borders-merged.rtf"), file));
        QVERIFY(FileCommands::LoadIntoDocument(file));
        frmDoc *doc = fx.active();
        RichTextBox *box = doc->rtbText();
        // Lists the rows and columns of each table that is a direct child of the root frame;
        // nested frames are not searched.
        const auto shape = [box] {
            QString out;
            for (QTextFrame *frame : box->document()->rootFrame()->childFrames()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    out += QStringLiteral("%1x%2 ").arg(table->rows()).arg(table->columns());
            }
            return out;
        };
        const QString before = box->Text();
        const QString table = shape();
        QCOMPARE(table, QStringLiteral("3x3 "));

        // Adding the word's five characters to where it was found puts the caret right after the
        // word.
        const int end = box->Find(QStringLiteral("Třetí")) + 5;
        box->SetSelStart(end);
        QTest::keyClicks(box, QStringLiteral("XY"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("Z"));
        QString expected = before;
        // Enter inside the cell shows in Text() as "\r\n", between XY and Z.
        expected.insert(end, QStringLiteral("XY\r\nZ"));
        QCOMPARE(box->Text(), expected);
        QTest::keyClick(box, Qt::Key_Delete); // at the cell's end: nothing of the next row goes
        QCOMPARE(box->Text(), expected);
        // The three Backspaces take off Z, then the break as one key, then Y, leaving only the X.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        expected = before;
        expected.insert(end, QStringLiteral("X"));
        QCOMPARE(box->Text(), expected);
        // At a cell's start, Backspace leaves the cell before alone.
        box->SetSelStart(int(expected.indexOf(QStringLiteral("D\tE"))));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->Text(), expected);
        QCOMPARE(shape(), table);
        QCOMPARE(rebuiltFromHistory(doc), box->Text());

        // Undoing everything must give back the loaded text with the table's shape unchanged.
        while (enabled(doc, "mEundo"))
            doc->Undo();
        QCOMPARE(box->Text(), before);
        QCOMPARE(shape(), table);
        while (enabled(doc, "mEredo"))
            doc->Redo();
        QCOMPARE(box->Text(), expected);
        QCOMPARE(shape(), table);
    }

    // A pasted table is recorded with its text as Text() reads it, and undo takes it away.
    void pastedTableIsUndone()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        QTest::keyClicks(box, QStringLiteral("ab"));
        box->SetSelStart(1);
        // The clipboard takes ownership of this object, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"),
                      "{\\rtf1\\par\\trowd\\cellx1000\\cellx2000\\intbl x\\cell y\\cell\\row}");
        mime->setText(QStringLiteral("x\ty"));
        QGuiApplication::clipboard()->setMimeData(mime);
        box->PasteFromClipboard(); // as the paste special command does
        // The pasted row reads as its cells joined by a tab, with a paragraph break before and
        // after it.
        QCOMPARE(box->Text(), QStringLiteral("a\r\nx\ty\r\nb"));
        QCOMPARE(rebuiltFromHistory(doc), box->Text());
        doc->Undo();
        QCOMPARE(box->Text(), QStringLiteral("ab"));
        doc->Redo();
        QCOMPARE(box->Text(), QStringLiteral("a\r\nx\ty\r\nb"));
    }

    void historyMatchesWholeTextSnapshots()
    {
        // One model snapshot: the caret after the change and the whole text at that point.
        struct Snap
        {
            int selStart;
            QString text;
        };
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // The model starts with a single empty entry, like the document's base entry.
        QList<Snap> undo = {{0, QString()}};
        QList<Snap> redo;
        QString model;
        int caret = 0;
        int selection = 0;
        // Clamps the start into the text and the length to what remains after it, mirroring the
        // box's selection.
        auto setSel = [&](int start, int length) {
            caret = std::clamp(start, 0, int(model.size()));
            selection = std::clamp(length, 0, int(model.size()) - caret);
        };
        // Replaces the selection and leaves the caret after the inserted string with nothing
        // selected.
        auto replace = [&](const QString &s) {
            model.replace(caret, selection, s);
            caret += int(s.size());
            selection = 0;
        };
        // A restored piece longer than one character is selected again; a shorter one leaves the
        // caret after it, as the fixed tests above also show.
        auto keep = [&](const QString &piece, int at) {
            if (piece.size() > 1)
                setSel(at, int(piece.size()));
            else
                setSel(at + int(piece.size()), 0);
        };
        // A fixed seed makes every run take the same 400 steps, so a failure can be repeated.
        QRandomGenerator rng(20240611);
        const QString letters = QStringLiteral("abcdefgh ");
        for (int step = 0; step < 400; ++step) {
            // Values 0 to 5 edit, 6 and 7 undo, 8 and 9 redo.
            const int op = rng.bounded(10);
            if (op < 6) {
                const int start = rng.bounded(int(model.size()) + 1);
                // Selects up to four characters, never past the end of the text.
                const int length = rng.bounded(std::min<int>(4, int(model.size()) - start) + 1);
                QString insert;
                for (int i = rng.bounded(5); i > 0; --i)
                    insert += letters.at(rng.bounded(int(letters.size())));
                // Replacing an empty selection with nothing would change nothing, so the step is
                // skipped and no snapshot is expected.
                if (length == 0 && insert.isEmpty())
                    continue;
                box->Select(start, length);
                setSel(start, length);
                box->SetSelText(insert);
                replace(insert);
                redo.clear();
                // A new change empties the redo list and adds the snapshot with the caret after
                // the inserted text.
                undo.append({caret, model});
            } else if (op < 8) {
                // Undo is called even with only the base entry left; the checks below then expect
                // nothing to change.
                doc->Undo();
                if (undo.size() > 1) {
                    const Snap last = undo.takeLast();
                    const Snap &prev = undo.last();
                    // If the previous text is shorter, undo removes the difference ending at the
                    // last caret: "ab" to "abxy" with caret 4 removes positions 2 and 3.
                    if (prev.text.size() < last.text.size()) {
                        const int n = int(last.text.size() - prev.text.size());
                        setSel(std::max(0, last.selStart - n), n);
                        replace(QString());
                    } else {
                        const int d = int(prev.text.size() - last.text.size());
                        const QString piece = prev.text.mid(last.selStart, d);
                        setSel(last.selStart, 0);
                        replace(piece);
                        keep(piece, last.selStart);
                    }
                    redo.append(last);
                }
            } else {
                doc->Redo();
                if (!redo.isEmpty()) {
                    const Snap r = redo.takeLast();
                    // A shorter redo target removes the difference at its recorded caret, for
                    // example two characters at 3 turning "abXdef" back into "abXf".
                    if (r.text.size() < model.size()) {
                        setSel(r.selStart, int(model.size() - r.text.size()));
                        replace(QString());
                    } else {
                        // A longer target inserts its own characters ending at its caret: going
                        // from "ab" to "abxy" with caret 4 inserts "xy" at 2, selected.
                        const int n = int(r.text.size() - model.size());
                        const int at = std::max(0, r.selStart - n);
                        const QString piece = r.text.mid(at, n);
                        setSel(at, 0);
                        replace(piece);
                        keep(piece, at);
                    }
                    undo.append(r);
                }
            }
            // After every step, text, selection, both stack sizes and the newest entry's length
            // must match the model.
            QCOMPARE(box->Text(), model);
            QCOMPARE(box->SelStart(), caret);
            QCOMPARE(box->SelLength(), selection);
            QCOMPARE(doc->history().undoStack().size(), undo.size());
            QCOMPARE(doc->history().redoStack().size(), redo.size());
            QCOMPARE(doc->history().undoStack().last().TextLen, int(undo.last().text.size()));
        }
    }
};

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
