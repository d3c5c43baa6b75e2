/*
 * Exercises UndoHistory and CaretReport on a standalone RichTextBox. Each undo test follows the
 * same protocol: build the history on the box, switch recording on and take a first snapshot with
 * record(). After that, record() is called after every edit, either by hand through recordEdits or
 * from the box's Change signal. Undo and redo leave recording off, so the tests switch it back on
 * after each of them. Format changes go through recordFormats, which wraps the edit in a callback
 * and stores it as one entry. CaretReport is run once without a host and then with a TestHost that
 * collects the panel texts.
 */
#include "TestHost.h"
#include "TestSupport.h"
#include "editing/CaretReport.h"
#include "editing/UndoHistory.h"
#include "platform/Speller.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <functional>

// Registers the list of edit callbacks with Qt's metatype system so QTest can carry it as a data
// column; Edit below names the same function type.
Q_DECLARE_METATYPE(QList<std::function<void(RichTextBox *)>>)

// The undo history and the caret report on a bare rich text box: no frame, no
// document window.
class tst_UndoHistory : public QObject
{
    Q_OBJECT

    using Edit = std::function<void(RichTextBox *)>;

    // Records the state after every edit, as the document's change handler does.
    static QStringList recordEdits(RichTextBox *box, UndoHistory &history, const QList<Edit> &edits)
    {
        // The list starts with the text before any edit and gains one entry per edit, so n edits
        // give n + 1 texts, and entry i is what undo must restore when it is back at snapshot i.
        QStringList texts{box->Text()};
        for (const Edit &edit : edits) {
            edit(box);
            // record() follows each edit at once, so while recording is on the undo stack gains
            // exactly one snapshot per edit.
            history.record();
            texts << box->Text();
        }
        return texts;
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void everyEditIsUndoneAndRedoneInTurn_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Edit>>("edits");
        const auto type = [](const QString &text) {
            return Edit([text](RichTextBox *b) { b->SetSelText(text); });
        };
        const auto select = [](int start, int length, const QString &text) {
            return Edit([=](RichTextBox *b) {
                b->Select(start, length);
                b->SetSelText(text);
            });
        };
        QTest::newRow("typing") << QString() << QList<Edit>{type("a"), type("b"), type("c")};
        // Selecting 6 characters from position 5 takes " world" and deletes it, leaving "hello".
        QTest::newRow("deleting a selection")
            << QStringLiteral("hello world") << QList<Edit>{select(5, 6, QString())};
        QTest::newRow("deleting the last characters one by one")
            << QStringLiteral("one two")
            << QList<Edit>{select(6, 1, QString()), select(5, 1, QString())};
        QTest::newRow("paragraphs inserted and removed")
            << QStringLiteral("ab")
            << QList<Edit>{select(1, 0, QStringLiteral("x\r\ny\r\nz")), select(0, 4, QString())};
        // Position 13 is the end of "first\r\nsecond", counted as 5 + 2 + 6, so "!" lands at the
        // end of the second line; the next edit then inserts before the line holding the caret.
        QTest::newRow("edit before the caret's line")
            << QStringLiteral("first\r\nsecond")
            << QList<Edit>{select(13, 0, QStringLiteral("!")), select(0, 0, QStringLiteral(">> "))};
    }
    void everyEditIsUndoneAndRedoneInTurn()
    {
        QFETCH(QString, start);
        QFETCH(QList<Edit>, edits);
        RichTextBox box;
        box.SetText(start);
        UndoHistory history(&box);
        history.setRecording(true);
        history.record(); // the window's first snapshot
        const QStringList texts = recordEdits(&box, history, edits);
        // The first snapshot plus one per edit: with the three typed edits the undo stack holds
        // four entries.
        QCOMPARE(history.undoStack().size(), edits.size() + 1);
        QVERIFY(history.canUndo());

        // Undo walks the texts backwards, starting at the second-to-last one; with four texts it
        // expects texts 2, 1 and 0 in that order.
        for (qsizetype i = texts.size() - 2; i >= 0; --i) {
            history.undo();
            QVERIFY(!history.recording()); // the caller turns it back on
            history.setRecording(true);
            QCOMPARE(box.Text(), texts.at(i));
        }
        // Once only the first snapshot is left nothing can be undone, and every edit has moved to
        // the redo stack.
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoStack().size(), edits.size());
        // Redo replays forward from text 1 to the last one and ends where the edits left the box.
        for (qsizetype i = 1; i < texts.size(); ++i) {
            history.redo();
            history.setRecording(true);
            QCOMPARE(box.Text(), texts.at(i));
        }
        QVERIFY(!history.canRedo());
    }

    void nothingIsRecordedWhileRecordingIsOff()
    {
        RichTextBox box;
        UndoHistory history(&box);
        // Recording is still off here, so neither this insert nor the record() call stores
        // anything, and undo on the empty stack leaves the text as it is.
        box.SetSelText(QStringLiteral("loaded"));
        history.record();
        QVERIFY(history.undoStack().isEmpty());
        history.undo();
        QCOMPARE(box.Text(), QStringLiteral("loaded"));
    }

    void aNewChangeEmptiesTheRedoStack()
    {
        RichTextBox box;
        UndoHistory history(&box);
        history.setRecording(true);
        history.record();
        recordEdits(&box, history, {[](RichTextBox *b) { b->SetSelText(QStringLiteral("ab")); }});
        history.undo();
        history.setRecording(true);
        QVERIFY(history.canRedo());
        // Recording a new edit after an undo drops the redo entry for "ab", so the box ends with
        // "c" alone.
        recordEdits(&box, history, {[](RichTextBox *b) { b->SetSelText(QStringLiteral("c")); }});
        QVERIFY(!history.canRedo());
        QCOMPARE(box.Text(), QStringLiteral("c"));
    }

    // A change of formats recorded as one: undo puts back exactly the formats it replaced
    // (of the runs and of the paragraphs themselves), redo the ones it gave; the text and
    // the formats outside the change stay as they are.
    void aRecordedFormatChangeIsUndoneAndRedone_data()
    {
        QTest::addColumn<int>("start"); // document positions
        QTest::addColumn<int>("end");
        QTest::addColumn<QTextFormat>("format");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat language;
        language.setProperty(Speller::LanguageProperty, 1033);
        QTextCharFormat size;
        size.setFontPointSize(20);
        // "plain" (its "ai" bold, "n" red), "second" (English), "" and "third".
        QTest::newRow("bold over a mixed run and a paragraph break") << 2 << 9 << QTextFormat(bold);
        QTest::newRow("language over every paragraph, the empty one too")
            << 0 << 19 << QTextFormat(language);
        QTest::newRow("size of the empty paragraph alone") << 13 << 13 << QTextFormat(size);
        QTest::newRow("size of the last paragraph") << 14 << 19 << QTextFormat(size);
    }
    void aRecordedFormatChangeIsUndoneAndRedone()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QTextFormat, format);
        RichTextBox box;
        // The RTF gives four paragraphs with a bold run, a red run and a language switch, so the
        // formats already differ from character to character before any change.
        box.SetTextRTF(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\f0 pl\\b ai\\b0\\cf1 n\\cf0\\par\\lang1033 second\\lang1029\\par\\par third\\par}");
        QCOMPARE(box.Text(), QStringLiteral("plain\r\nsecond\r\n\r\nthird"));
        UndoHistory history(&box);
        // Change fires on the format edit below as well, yet the stack size check after it shows
        // that the whole change ends as one entry.
        connect(&box, &RichTextBox::Change, &box, [&history] { history.record(); });
        history.setRecording(true);
        history.record();
        // Lists each paragraph's block char format followed by one char format per character. An
        // empty paragraph therefore still contributes its block format, and two lists compare
        // position by position.
        const auto formats = [&box] {
            QList<QTextCharFormat> out;
            for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
                out << b.charFormat();
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    for (int i = 0; i < it.fragment().length(); ++i)
                        out << it.fragment().charFormat();
            }
            return out;
        };
        const QList<QTextCharFormat> before = formats();

        // The callback makes the whole change inside one edit block, over the same start and end
        // that recordFormats is given.
        history.recordFormats(start, end, [&] {
            QTextCursor c(box.document());
            c.beginEditBlock();
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.mergeCharFormat(format.toCharFormat());
            c.mergeBlockCharFormat(format.toCharFormat());
            c.endEditBlock();
        });
        const QList<QTextCharFormat> after = formats();
        QVERIFY(after != before);
        QCOMPARE(history.undoStack().size(), 2);

        // The caret is moved before undo, so the check below shows that undoing a format change
        // does not move it.
        box.SetSelStart(1);
        history.undo();
        history.setRecording(true);
        QVERIFY(formats() == before);
        QCOMPARE(box.Text(), QStringLiteral("plain\r\nsecond\r\n\r\nthird"));
        QCOMPARE(box.SelStart(), 1); // the caret stays where it is
        history.redo();
        history.setRecording(true);
        QVERIFY(formats() == after);
        history.undo();
        history.setRecording(true);
        QVERIFY(formats() == before);
        // After redo and a second undo, one undo entry and one redo entry remain, so going back
        // and forth adds no entries.
        QCOMPARE(history.undoStack().size(), 1);
        QCOMPARE(history.redoStack().size(), 1);
    }

    void aFormatChangeThatChangesNothingIsNotRecorded()
    {
        RichTextBox box;
        box.SetText(QStringLiteral("typed"));
        UndoHistory history(&box);
        connect(&box, &RichTextBox::Change, &box, [&history] { history.record(); });
        history.setRecording(true);
        history.record();
        // Position 5 is the end of "typed", so "!" gives "typed!", which Change records as the
        // second entry.
        box.SetSelStart(5);
        box.SetSelText(QStringLiteral("!"));
        QCOMPARE(history.undoStack().size(), 2);
        // The callback changes nothing over the six characters, so no entry is added.
        history.recordFormats(0, 6, [] {});
        QCOMPARE(history.undoStack().size(), 2);
        // The typing before it keeps its own undo.
        QVERIFY(history.undoStack().last().Formats.isEmpty());
        history.undo();
        QCOMPARE(box.Text(), QStringLiteral("typed"));
    }

    void historyOutlivesItsBox()
    {
        auto *box = new RichTextBox;
        UndoHistory history(box);
        history.setRecording(true);
        history.record();
        // undoText() is non-null while the box exists and reports null once the box is deleted.
        QVERIFY(history.undoText());
        delete box; // takes the history's text follower with it
        QVERIFY(!history.undoText());
    }

    void caretReportWithoutAFrame()
    {
        RichTextBox box;
        box.SetText(QStringLiteral("abcdef\r\nxy"));
        QAction cut, copy, selectAll;
        // Without a frame, the report finds its actions through this lookup by name; names it does
        // not know give null.
        const CaretReport report(&box, nullptr, [&](const QString &name) -> QAction * {
            if (name == QLatin1String("mEcut"))
                return &cut;
            if (name == QLatin1String("mEcopy"))
                return &copy;
            if (name == QLatin1String("mEselectall"))
                return &selectAll;
            return nullptr;
        });
        // Position 9 is the final "y" of "abcdef\r\nxy" when the line break counts as two, so one
        // character is selected.
        box.Select(9, 1);
        // Without a host no panel is written, yet the one-character selection enables cut, copy
        // and select all.
        report.run(nullptr, true);
        QVERIFY(cut.isEnabled() && copy.isEnabled() && selectAll.isEnabled());

        TestHost host;
        box.SetSelStart(2);
        report.run(&host, true);
        // The panel counts from one: caret position 2 on the first line shows as character 3 with
        // an empty selection, and the two lines of text give the line count 2.
        QCOMPARE(host.texts.value(Panel::Caret), QStringLiteral(" Řádek: 1 / Znak: 3 / Výběr: 0 "));
        QCOMPARE(host.texts.value(Panel::Lines), QStringLiteral(" 2 řádků"));
        QVERIFY(!cut.isEnabled() && !copy.isEnabled());

        // While undo edits the text only the position is reported.
        cut.setEnabled(true);
        box.Select(0, 3);
        // Passing false is the undo case: the caret panel shows position 0 as character 1 and the
        // selection length 3, and cut keeps the state it was given by hand.
        report.run(&host, false);
        QCOMPARE(host.texts.value(Panel::Caret), QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 3 "));
        QVERIFY(cut.isEnabled());
    }
};

// QTEST_MAIN supplies main for this class, and the moc include compiles the meta-object code for
// the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(tst_UndoHistory)
#include "tst_undohistory.moc"
