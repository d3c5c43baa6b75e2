/*
 * Tests spell checking against a real Hunspell speller, so the whole class is skipped when the
 * Czech dictionary is not installed. init builds a fresh speller for each test and installs it as
 * the platform service; cleanup removes it again. Loading a dictionary is asynchronous, so
 * readiness and checking are polled with a 20-second limit. The helpers build a checked document
 * window, list its visible marks, count red pixels in a widget grab, find menu actions by their
 * text and turn a document position into a point in the view. The tests go from the bare
 * SpellCheck class (misspelled words, the language of a paragraph) to document windows: marks,
 * menus, undo, saving, printing, scrolling and the setting.
 */
#include "../print/PrintFixture.h"
#include "app/Commands.h"
#include "editing/SpellCheck.h"
#include "editing/SpellMarks.h"
#include "platform/IniFile.h"
#include "platform/Speller.h"
#include "print/PrintCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>

// Spell checking: which words of a paragraph are marked, and the marks in a document
// window: drawn over the text but never part of the document, the context menu's
// suggestions, the user's words, the next-error command and the setting.
class tst_Spelling : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A new speller per test, with its personal word list in that test's own temporary folder, so
    // no test sees words added by another.
    std::unique_ptr<HunspellSpeller> m_speller;

    HunspellSpeller &speller() { return *m_speller; }
    // The list is stored in the temporary folder, so it disappears with it. The add and ignore
    // test checks whether this file exists.
    QString personalList() const { return m_dir->filePath(QStringLiteral("slovnik.txt")); }

    // A document window holding `text`, unmodified, its paragraphs in view checked.
    static frmDoc *documentWith(const QString &text)
    {
        FileCommands::NewDocument();
        frmDoc *doc = FileCommands::activeDocument();
        doc->rtbText()->SetText(text);
        // History starts after the text is set, so the loaded text is the base state and not a
        // step that undo could take back.
        doc->startHistory();
        doc->setMarker(QString());
        // Callers check the marks they expect; a slow first check shows there.
        (void)QTest::qWaitFor([doc] { return doc->spelling().checkVisible(); }, 20000);
        return doc;
    }
    static QStringList markedWords(frmDoc *doc)
    {
        QStringList out;
        // Only the marks of paragraphs in view, in the order visibleMarks gives them.
        for (const SpellMarks::Mark &m : doc->spelling().visibleMarks())
            out << m.word;
        return out;
    }
    // Pixels of the marks' red in the text's view.
    static int redPixels(RichTextBox *box)
    {
        const QImage image = box->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A strong red with little green and blue counts as one pixel of a mark; the bool
                // adds 0 or 1.
                n += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return n;
    }
    // Returns nullptr when no item has exactly this text, including its accelerator ampersand.
    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    static QPoint pointOf(RichTextBox *box, int docPos)
    {
        QTextCursor c(box->document());
        c.setPosition(docPos);
        // The centre of the caret rectangle, moved 2 px to the right, falls on the character after
        // docPos rather than on the gap before it.
        return box->cursorRect(c).center() + QPoint(2, 0);
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // A throwaway speller with no personal list, used only to ask whether a dictionary is
        // found. Skipping here skips every test in the class.
        if (!HunspellSpeller(HunspellSpeller::systemFolders(), QString()).available())
            QSKIP("the Czech dictionary (hunspell-cs) is not installed");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_speller =
            std::make_unique<HunspellSpeller>(HunspellSpeller::systemFolders(), personalList());
        PlatformServices::setSpeller(m_speller.get());
        // Only Czech is awaited here; the tests that need English wait for it themselves.
        QTRY_VERIFY_WITH_TIMEOUT(m_speller->ready(Speller::Czech), 20000);
    }
    void cleanup()
    {
        // The service is cleared before the speller is destroyed, so nothing is left holding the
        // old pointer.
        PlatformServices::setSpeller(nullptr);
        m_speller.reset();
        m_dir.reset();
    }

    void misspelledWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("marked");
        const QString cs = Speller::Czech;
        QTest::newRow("diacritics, all correct")
            << "Příliš žluťoučký kůň úpěl ďábelské ódy." << cs << QStringList();
        QTest::newRow("diacritics missing")
            << "Prilis zlutoucky kůň úpěl." << cs << QStringList{"Prilis", "zlutoucky"};
        QTest::newRow("wrong diacritic") << "Kůň běžěl po louce." << cs << QStringList{"běžěl"};
        // A capital letter at the start of a sentence is accepted, even on a letter with a
        // diacritic, as in "Ďábel".
        QTest::newRow("capital at a sentence start")
            << "Pes štěká. Kočka spí. Ďábel se směje." << cs << QStringList();
        QTest::newRow("name written small")
            << "Bydlím v praze u Vltavy." << cs << QStringList{"praze"};
        QTest::newRow("typo after punctuation")
            << "Dobrý den, mám se dobže!" << cs << QStringList{"dobže"};
        QTest::newRow("hyphenated, correct")
            << "Černo-bílý film a česko-slovenský slovník." << cs << QStringList();
        // Only the wrong half of a hyphenated word is marked, not the whole compound.
        QTest::newRow("hyphenated, wrong part is marked")
            << "Černo-bíllý film." << cs << QStringList{"bíllý"};
        // Any word containing a digit, such as "H2O", "3krát" or "2x", is never looked up.
        QTest::newRow("words with digits are skipped")
            << "Vzorec H2O a 3krát 2x." << cs << QStringList();
        // Words written all in capitals are left alone, even a misspelled one such as "ŽLUTOUCKY".
        QTest::newRow("capitals only are skipped")
            << "ČVUT a NATO a ŽLUTOUCKY." << cs << QStringList();
        QTest::newRow("addresses are skipped")
            << "Pište na jan.novk@example.cz nebo https://www.priklad.cz/strnka dnes." << cs
            << QStringList();
        // Quotation marks and brackets are not part of the word, so "(dobže)" is marked as
        // "dobže".
        QTest::newRow("quotes and brackets around a word")
            << "„Kůň“ (dobže) a ‚pes‘." << cs << QStringList{"dobže"};
        QTest::newRow("English paragraph")
            << "This is teh house." << Speller::English << QStringList{"teh"};
        QTest::newRow("empty") << "" << cs << QStringList();
    }
    void misspelledWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QStringList, marked);
        // The English row needs the English dictionary, which init does not wait for.
        QTRY_VERIFY_WITH_TIMEOUT(speller().ready(language), 20000);
        const QList<SpellCheck::Word> found = SpellCheck(speller()).misspelled(text, language);
        QStringList words;
        for (const SpellCheck::Word &w : found) {
            words << w.text;
            // start and length index into the original text. For example, in "Kůň běžěl po louce."
            // the word "běžěl" starts at 4 and is 5 long.
            QCOMPARE(text.mid(w.start, w.length), w.text);
        }
        // The marks come in the order of the text, so the list order is compared too.
        QCOMPARE(words, marked);
    }

    void languageOfParagraph_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("language");
        // -1 leaves the property unset; such a paragraph defaults to Czech.
        QTest::newRow("none") << -1 << Speller::Czech;
        QTest::newRow("Czech 1029") << 1029 << Speller::Czech;
        QTest::newRow("English US 1033") << 1033 << Speller::English;
        QTest::newRow("English UK 2057") << 2057 << Speller::English;
        QTest::newRow("English Australia 3081") << 3081 << Speller::English;
        // Any language number other than the Czech and English ones falls back to Czech.
        QTest::newRow("German 1031 is checked as Czech") << 1031 << Speller::Czech;
    }
    void languageOfParagraph()
    {
        QFETCH(int, number);
        QFETCH(QString, language);
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat f;
        if (number >= 0)
            f.setProperty(Speller::LanguageProperty, number);
        c.insertText(QStringLiteral("slovo"), f);
        // languageOf reads the property from the paragraph's character format, here the format of
        // the inserted text.
        QCOMPARE(SpellCheck::languageOf(doc.firstBlock()), language);
    }

    void eachParagraphIsCheckedInItsLanguage()
    {
        DocFixture fx;
        QTRY_VERIFY_WITH_TIMEOUT(speller().ready(Speller::English), 20000);
        frmDoc *doc = documentWith(QStringLiteral("Mám se dobže.\r\nThis is teh house."));
        // In Czech, "house" is a word (the music).
        QCOMPARE(markedWords(doc), (QStringList{"dobže", "This", "is", "teh"}));
        // Until the format changes, both paragraphs are checked as Czech, so the English words
        // "This", "is" and "teh" are marked.
        QTextCursor c(doc->rtbText()->document()->lastBlock());
        // The cursor spans the last paragraph from its start to its end, and mergeCharFormat adds
        // the language while keeping the other attributes.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat english;
        english.setProperty(Speller::LanguageProperty, 1033);
        c.mergeCharFormat(english);
        // The format is set directly rather than through the menu, so the new check is awaited
        // with QTRY.
        QTRY_COMPARE(markedWords(doc), (QStringList{"dobže", "teh"}));

        // A file gives its text's language with \lang, and saving keeps it.
        RichTextBox *box = doc->rtbText();
        // The English paragraph now comes first, so its mark is listed first.
        box->SetTextRTF(QByteArrayLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\lang1033 This is teh house.\\par"
            "\\lang1029 M\\'e1m se dob\\'9ee.\\par}"));
        QTRY_COMPARE(markedWords(doc), (QStringList{"teh", "dobže"}));
        // The text makes a round trip through the box's own RTF output; getting the same marks
        // back shows that \lang is written when saving.
        box->SetTextRTF(box->TextRTF());
        QTRY_COMPARE(markedWords(doc), (QStringList{"teh", "dobže"}));
    }

    // Picking a language sets it on whole paragraphs, those of the selection or the
    // caret's, checks them again at once, and is one change that undo takes back.
    void pickedLanguageChecksTheParagraphsAgain_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QStringList>("languages");
        const QString cs = Speller::Czech;
        const QString en = Speller::English;
        // "This is teh dobže.", "This is teh house.", "Mám se dobže."
        QTest::newRow("caret, nothing selected")
            << 3 << 0 << QStringList{"teh", "dobže", "This", "is", "teh", "dobže"}
            << QStringList{en, cs, cs};
        // In Text(), "\r\n" counts as two characters, so the second paragraph starts at offset 20.
        // Offset 28 is "teh" there, and only that paragraph becomes English.
        QTest::newRow("a word in the middle of a paragraph")
            << 28 << 3 << QStringList{"This", "is", "teh", "dobže", "teh", "dobže"}
            << QStringList{cs, en, cs};
        // The selection 0 to 20 ends exactly where the second paragraph starts, and that paragraph
        // stays Czech.
        QTest::newRow("a whole paragraph with its break")
            << 0 << 20 << QStringList{"teh", "dobže", "This", "is", "teh", "dobže"}
            << QStringList{en, cs, cs};
        // Offsets 12 to 24 run from "dobže" in the first paragraph to the space after "This" in
        // the second, so both paragraphs become English.
        QTest::newRow("from one paragraph into the next")
            << 12 << 12 << QStringList{"teh", "dobže", "teh", "dobže"} << QStringList{en, en, cs};
    }
    void pickedLanguageChecksTheParagraphsAgain()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QStringList, marked);
        QFETCH(QStringList, languages);
        DocFixture fx;
        QTRY_VERIFY_WITH_TIMEOUT(speller().ready(Speller::English), 20000);
        frmDoc *doc = documentWith(
            QStringLiteral("This is teh dobže.\r\nThis is teh house.\r\nMám se dobže."));
        RichTextBox *box = doc->rtbText();
        // All three paragraphs are Czech: the English words are marked and "house" is accepted.
        const QStringList czech{"This", "is", "teh", "dobže", "This", "is", "teh", "dobže"};
        QCOMPARE(markedWords(doc), czech);
        const QByteArray rtfBefore = box->TextRTF();
        const auto paragraphLanguages = [box] {
            QStringList out;
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
                out << SpellCheck::languageOf(b);
            return out;
        };
        box->Select(selStart, selLength);

        // Triggered through the menu action, which applies the language to the paragraphs of the
        // selection.
        doc->menuItem(QStringLiteral("mTlangen"))->trigger();
        // At once, not after the pause in typing.
        QCOMPARE(markedWords(doc), marked);
        QCOMPARE(paragraphLanguages(), languages);
        // The language change leaves the text and the selection exactly as they were.
        QCOMPARE(box->Text(),
                 QStringLiteral("This is teh dobže.\r\nThis is teh house.\r\nMám se dobže."));
        QCOMPARE(box->SelStart(), selStart);
        QCOMPARE(box->SelLength(), selLength);
        QVERIFY(doc->isModified());
        // The change is a single step: after one Undo, canUndo is false.
        QCOMPARE(int(doc->history().undoStack().size()), 2);
        // The items tell the language of the caret's paragraph (where the selection ends).
        const bool caretInEnglish =
            languages.at(box->textCursor().block().blockNumber()) == Speller::English;
        // The caret sits at the end of the selection. In the whole-paragraph row that is offset
        // 20, in the Czech second paragraph, so Czech is the checked item there.
        QCOMPARE(doc->menuItem(QStringLiteral("mTlangen"))->isChecked(), caretInEnglish);
        QCOMPARE(doc->menuItem(QStringLiteral("mTlangcs"))->isChecked(), !caretInEnglish);
        // Every character of the paragraphs, not only their first.
        QVERIFY(box->TextRTF().contains("\\lang1033"));
        const QByteArray rtfAfter = box->TextRTF();

        doc->Undo();
        QCOMPARE(markedWords(doc), czech);
        QCOMPARE(paragraphLanguages(),
                 (QStringList{Speller::Czech, Speller::Czech, Speller::Czech}));
        // Undo restores the RTF byte for byte, including the language.
        QCOMPARE(box->TextRTF(), rtfBefore);
        QVERIFY(!doc->menuItem(QStringLiteral("mTlangen"))->isChecked());
        QVERIFY(doc->menuItem(QStringLiteral("mTlangcs"))->isChecked());
        QVERIFY(!doc->history().canUndo());

        doc->Redo();
        QCOMPARE(markedWords(doc), marked);
        QCOMPARE(box->TextRTF(), rtfAfter);

        // Czech picked back: the same marks as before English was picked.
        box->Select(0, box->TextLength());
        // With everything selected, Czech goes back onto all three paragraphs.
        Commands::run(QStringLiteral("langcs"), doc);
        QCOMPARE(markedWords(doc), czech);
        QCOMPARE(paragraphLanguages(),
                 (QStringList{Speller::Czech, Speller::Czech, Speller::Czech}));
        // The language the paragraphs already have changes nothing and records nothing.
        const int steps = int(doc->history().undoStack().size());
        // Picking the language a paragraph already has adds no undo step.
        Commands::run(QStringLiteral("langcs"), doc);
        QCOMPARE(int(doc->history().undoStack().size()), steps);
    }

    // Text typed into a paragraph after its language was picked keeps the language, and
    // a saved file read back gives the same marks.
    void pickedLanguageIsTypedOnSavedAndReadBack()
    {
        DocFixture fx;
        QTRY_VERIFY_WITH_TIMEOUT(speller().ready(Speller::English), 20000);
        // The trailing "\r\n" leaves an empty last paragraph to pick a language for.
        frmDoc *doc = documentWith(QStringLiteral("This is teh dobže.\r\nMám se dobže.\r\n"));
        RichTextBox *box = doc->rtbText();
        box->SetSelStart(0);
        Commands::run(QStringLiteral("langen"), doc);
        // At the end of the English paragraph, and in the empty last one picked English.
        box->SetSelStart(18);
        // Offset 18 is the end of "This is teh dobže.", just before its break, so the typed text
        // joins the English paragraph.
        QTest::keyClicks(box, QStringLiteral(" Thsi house"));
        box->SetSelStart(box->TextLength());
        // The empty last paragraph gets English before anything is typed into it, so the typed
        // text takes that language.
        Commands::run(QStringLiteral("langen"), doc);
        QTest::keyClicks(box, QStringLiteral("This wrod"));
        // Checks at once instead of waiting for the pause in typing.
        QVERIFY(doc->spelling().checkVisible());
        // English paragraph: "teh", "dobže" and the typed "Thsi". Czech paragraph: "dobže". Last,
        // English paragraph: "wrod".
        const QStringList marked{"teh", "dobže", "Thsi", "dobže", "wrod"};
        QCOMPARE(markedWords(doc), marked);
        QVERIFY(doc->menuItem(QStringLiteral("mTlangen"))->isChecked());

        const QString path = m_dir->filePath(QStringLiteral("jazyk.rtf"));
        QVERIFY(box->SaveFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\\lang1033"));
        file.close();
        QVERIFY(FileCommands::OpenFile(path));
        frmDoc *reopened = FileCommands::activeDocument();
        // Opening the saved file gives a window of its own, so the marks are computed again from
        // the file.
        QVERIFY(reopened != doc);
        QCOMPARE(reopened->rtbText()->Text(), box->Text());
        QTRY_VERIFY_WITH_TIMEOUT(reopened->spelling().checkVisible(), 20000);
        QCOMPARE(markedWords(reopened), marked);
    }

    // The checked language is the one of the caret's paragraph.
    void languageItemsFollowTheCaret()
    {
        DocFixture fx;
        frmDoc *doc = documentWith(QString());
        RichTextBox *box = doc->rtbText();
        // The first paragraph is Czech and the second English.
        box->SetTextRTF(QByteArrayLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\lang1029 M\\'e1m se dob\\'9ee.\\par"
            "\\lang1033 This is teh house.\\par}"));
        QMenu *tools = doc->menu(QStringLiteral("mTools"));
        QAction *submenu = doc->menuItem(QStringLiteral("mTlang"));
        QAction *czech = doc->menuItem(QStringLiteral("mTlangcs"));
        QAction *english = doc->menuItem(QStringLiteral("mTlangen"));
        QVERIFY(submenu && submenu->menu() && czech && english);
        // Right below the next-error item.
        QCOMPARE(tools->actions().indexOf(submenu),
                 tools->actions().indexOf(doc->menuItem(QStringLiteral("mTnextspell"))) + 1);
        // The submenu sits right after the next-error item in the Tools menu.
        QCOMPARE(submenu->text(), QStringLiteral("&Jazyk textu"));
        QCOMPARE(submenu->menu()->actions(), (QList<QAction *>{czech, english}));
        QCOMPARE(czech->text(), QStringLiteral("Če&ština"));
        QCOMPARE(english->text(), QStringLiteral("&Angličtina"));
        QVERIFY(czech->isCheckable() && english->isCheckable());
        QVERIFY(czech->actionGroup() && czech->actionGroup() == english->actionGroup());
        // In an exclusive group, at most one of the two items is checked at a time.
        QVERIFY(czech->actionGroup()->isExclusive());
        QVERIFY(submenu->isEnabled());

        const int english0 = int(box->Text().indexOf(QStringLiteral("This")));
        // The positions alternate between the languages, so each move must change the check both
        // ways. english0 itself, the very start of the English paragraph, already counts as
        // English.
        for (const int pos : {english0 + 3, 2, english0, int(box->Text().size()) - 1, 0}) {
            box->SetSelStart(pos);
            const bool inEnglish = pos >= english0;
            QVERIFY2(english->isChecked() == inEnglish, qPrintable(QString::number(pos)));
            QVERIFY2(czech->isChecked() != inEnglish, qPrintable(QString::number(pos)));
        }
        // With keys too.
        QTest::keyClick(box, Qt::Key_Down);
        // Moving with the keys updates the items too, not only SetSelStart.
        QVERIFY(english->isChecked());
        QTest::keyClick(box, Qt::Key_Up);
        QVERIFY(czech->isChecked());
    }

    void marksAreDrawnButNeverPartOfTheDocument()
    {
        DocFixture fx;
        const QString text = QStringLiteral("Dobrý den, mám se dobže.\r\nPrilis zlutoucky kůň.");
        frmDoc *doc = documentWith(text);
        RichTextBox *box = doc->rtbText();
        box->SetSelStart(0);
        // Checking starts off and the modified flag is cleared, so the baseline below holds no
        // marks.
        doc->setSpellCheck(false);
        box->document()->setModified(false);
        const QByteArray rtfBefore = box->TextRTF();
        const int snapshots = int(doc->history().undoStack().size());
        // The box's revision, the undo depth and a spy on content changes are noted here, to show
        // afterwards that the marks touched none of them.
        const quint64 revision = box->Revision();
        QSignalSpy changes(box->document(), &QTextDocument::contentsChange);

        doc->setSpellCheck(true);
        QVERIFY(QTest::qWaitFor([doc] { return doc->spelling().checkVisible(); }, 20000));
        QCOMPARE(markedWords(doc), (QStringList{"dobže", "Prilis", "zlutoucky"}));
        // More than 20 red pixels shows that the marks are actually drawn.
        QVERIFY(redPixels(box) > 20);

        QCOMPARE(box->Text(), text);
        QCOMPARE(box->TextRTF(), rtfBefore);
        // Neither the revision nor any contentsChange signal moved, so the marks were painted over
        // the text rather than written into the document.
        QCOMPARE(box->Revision(), revision);
        QCOMPARE(int(doc->history().undoStack().size()), snapshots);
        QVERIFY(!doc->history().canUndo());
        QVERIFY(!doc->isModified());
        QVERIFY(!box->document()->isModified());
        QCOMPARE(changes.count(), 0);

        // Saved: the file is the one saved with the checking off.
        const QString withMarks = m_dir->filePath(QStringLiteral("a.rtf"));
        const QString without = m_dir->filePath(QStringLiteral("b.rtf"));
        QVERIFY(box->SaveFile(withMarks));
        doc->setSpellCheck(false);
        // No red after turning checking off, so all the red came from the marks.
        QCOMPARE(redPixels(box), 0);
        QVERIFY(box->SaveFile(without));
        QFile a(withMarks), b(without);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The two files are identical byte for byte.
        QCOMPARE(a.readAll(), b.readAll());
        QVERIFY(!doc->isModified());
    }

    void marksAreNotPrinted()
    {
        // pdftoppm turns the printed page into an image whose pixels can be counted.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("Mám se dobže, prilis zlutoucky kůň."));
        // Three marks: "dobže", "prilis" and "zlutoucky".
        QCOMPARE(markedWords(doc).size(), 3);
        const QString pdf = m_dir->filePath(QStringLiteral("p.pdf"));
        PrintTest::printToPdf(pdf);
        // The fake dialogs accept the print dialog, so printing goes ahead into the PDF.
        fx.services.dialogs.accept();
        PrintCommands::PrintDocument();
        QVERIFY(QFile::exists(pdf));
        QVERIFY(PrintTest::pdfText(pdf).contains(QStringLiteral("dobže")));
        QProcess p;
        const QString png = m_dir->filePath(QStringLiteral("page"));
        // 100 dpi PNG output. With -singlefile no page number is added to the name, so the image
        // is the given name plus ".png".
        p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), pdf, png});
        QVERIFY(p.waitForFinished(30000));
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int red = 0, dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
                // Dark pixels stand for the printed text, to show that the page is not blank.
                dark += c.lightness() < 100;
            }
        QVERIFY(dark > 50); // the text is there
        QCOMPARE(red, 0);
    }

    void suggestionReplacesTheWordAndUndoRestoresIt()
    {
        DocFixture fx;
        const QString text = QStringLiteral("Mám se dobže, děkuji.");
        frmDoc *doc = documentWith(text);
        RichTextBox *box = doc->rtbText();
        const int at = int(text.indexOf(QStringLiteral("dobže")));
        box->Select(at, 5);
        // The word is made bold and history restarts, so the bold is part of the base state and
        // not an undo step.
        box->SetSelBold(true);
        doc->startHistory();
        doc->setMarker(QString());
        // A new check is awaited in case the format change dropped the earlier result.
        QTRY_VERIFY_WITH_TIMEOUT(doc->spelling().checkVisible(), 20000);

        QMenu *edit = doc->menu(QStringLiteral("mEdit"));
        std::unique_ptr<QMenu> menu(
            doc->spelling().contextMenu(pointOf(box, box->toDocPos(at) + 2), edit));
        QVERIFY(menu);
        QAction *dobre = action(menu.get(), QStringLiteral("dobře"));
        QVERIFY(dobre);
        const QList<QAction *> items = menu->actions();
        // Suggestions, then the two dictionary items, then the Edit menu's own items.
        QVERIFY(items.indexOf(dobre) < items.indexOf(action(menu.get(), "Přidat do slovníku")));
        // The Edit menu's own items come after the dictionary items, and all of them are included,
        // for example the date and time item.
        QVERIFY(items.indexOf(action(menu.get(), "Přidat do slovníku")) <
                items.indexOf(action(menu.get(), "Ignorovat vše")));
        QVERIFY(items.indexOf(action(menu.get(), "Ignorovat vše")) <
                items.indexOf(doc->menuItem(QStringLiteral("mEundo"))));
        QVERIFY(items.contains(doc->menuItem(QStringLiteral("mEdatetime"))));

        dobre->trigger();
        QCOMPARE(box->Text(), QStringLiteral("Mám se dobře, děkuji."));
        QVERIFY(doc->isModified());
        box->Select(at, 5);
        // The replacement keeps the bold of the word it replaces.
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QCOMPARE(int(doc->history().undoStack().size()), 2);

        doc->Undo();
        QCOMPARE(box->Text(), text);
        // Undo puts the old word back and selects it.
        QCOMPARE(box->SelText(), QStringLiteral("dobže")); // put back selected
        box->Select(at, 5);
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        QVERIFY(!doc->history().canUndo());
        // After undo the restored word is marked again.
        QTRY_COMPARE(markedWords(doc), QStringList{"dobže"});

        doc->Redo();
        QCOMPARE(box->Text(), QStringLiteral("Mám se dobře, děkuji."));
        box->Select(at, 5);
        QCOMPARE(box->SelBold(), std::optional<bool>(true));
        doc->Undo();
        QCOMPARE(box->Text(), text);
    }

    void noMenuOfItsOwnOnACorrectWord()
    {
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("Mám se dobže, děkuji."));
        // On a correctly spelled word, contextMenu returns no menu.
        QVERIFY(!doc->spelling().contextMenu(pointOf(doc->rtbText(), 1),
                                             doc->menu(QStringLiteral("mEdit"))));
    }

    void addAndIgnoreClearTheMarksInEveryWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("kept");
        // Adding writes the personal list file; ignoring leaves no file behind.
        QTest::newRow("add to the dictionary") << "Přidat do slovníku" << true;
        QTest::newRow("ignore all") << "Ignorovat vše" << false;
    }
    void addAndIgnoreClearTheMarksInEveryWindow()
    {
        QFETCH(QString, item);
        QFETCH(bool, kept);
        DocFixture fx;
        // The other window is opened first and holds the word in small letters, so clearing must
        // reach other windows and both letter cases.
        frmDoc *other = documentWith(QStringLiteral("Zase žlumprdl."));
        frmDoc *doc = documentWith(QStringLiteral("Žlumprdl a žlumprdl a dobže."));
        QCOMPARE(markedWords(doc), (QStringList{"Žlumprdl", "žlumprdl", "dobže"}));
        // "Žlumprdl a " is 11 characters long, so position 15 falls inside the second occurrence.
        // No Edit menu is passed in.
        std::unique_ptr<QMenu> menu(
            doc->spelling().contextMenu(pointOf(doc->rtbText(), 15), nullptr));
        QVERIFY(menu);
        action(menu.get(), item)->trigger();
        QTRY_COMPARE(markedWords(doc), QStringList{"dobže"});
        QTRY_VERIFY(other->spelling().checkVisible() && markedWords(other).isEmpty());
        QCOMPARE(QFile::exists(personalList()), kept);
        // Neither action changes the document.
        QVERIFY(!doc->isModified());
    }

    void typingIsCheckedAfterAPause()
    {
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("Dobrý den."));
        QVERIFY(markedWords(doc).isEmpty());
        RichTextBox *box = doc->rtbText();
        box->setFocus();
        box->SetSelStart(box->TextLength());
        // The trailing space ends the last word, and QTRY waits through the pause before it is
        // checked.
        QTest::keyClicks(box, QStringLiteral(" Pes je dobze "));
        QTRY_COMPARE(markedWords(doc), QStringList{"dobze"});
        QCOMPARE(box->Text(), QStringLiteral("Dobrý den. Pes je dobze "));
    }

    void nextErrorSelectsTheNextMisspelledWord()
    {
        DocFixture fx;
        const QString text = QStringLiteral("Prvni slovo.\r\nDruhé dobže a\r\ntřetí zlutoucky.");
        frmDoc *doc = documentWith(text);
        RichTextBox *box = doc->rtbText();
        QCOMPARE(doc->menuItem(QStringLiteral("mTnextspell"))->shortcut(),
                 QKeySequence(QStringLiteral("F7")));
        // Starting inside "Prvni", the search finds "dobže" and then "zlutoucky", wraps around to
        // "Prvni", and comes back to "dobže".
        box->SetSelStart(3);
        const QStringList expected{"dobže", "zlutoucky", "Prvni", "dobže"};
        for (const QString &word : expected) {
            Commands::run(QStringLiteral("nextspell"), doc);
            QCOMPARE(box->SelText(), word);
            // The selection start is in Text() offsets, which is why it can be compared with
            // indexOf on the same string.
            QCOMPARE(box->SelStart(), int(text.indexOf(word)));
        }
        QVERIFY(!doc->isModified());
    }

    void nextErrorInALongDocumentScrollsToIt()
    {
        DocFixture fx;
        // 400 correct lines push the single error far below the first view.
        QStringList lines(400, QStringLiteral("Dobrý den, jak se máte."));
        lines << QStringLiteral("Tady je chyba dobže.");
        frmDoc *doc = documentWith(lines.join(QStringLiteral("\r\n")));
        RichTextBox *box = doc->rtbText();
        box->SetSelStart(0);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        Commands::run(QStringLiteral("nextspell"), doc);
        QCOMPARE(box->SelText(), QStringLiteral("dobže"));
        // The view scrolled to the selection, and the mark in the new view is drawn.
        QVERIFY(box->verticalScrollBar()->value() > 0);
        QTRY_COMPARE(markedWords(doc), QStringList{"dobže"});
        QVERIFY(redPixels(box) > 10);
    }

    // The paragraphs in view are found wherever the view's top falls: in a paragraph,
    // in the space after one, in a table row whose first cell reaches lower than the
    // second.
    void marksInViewWhereverTheViewStarts()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *doc = FileCommands::activeDocument();
        RichTextBox *box = doc->rtbText();
        QByteArray rtf = "{\\rtf1\\ansi ";
        for (int i = 0; i < 60; ++i) {
            // \sa600 adds space after each paragraph, so a view top can fall in that gap. After
            // paragraph 30 comes a table row whose first cell has eight paragraphs and whose
            // second cell has one.
            rtf += "\\pard\\sa600 Odstavec " + QByteArray::number(i) + " dobze.\\par ";
            if (i == 30)
                rtf += "\\trowd\\cellx2000\\cellx4000 \\pard\\intbl dobze jedna\\par dva dobze\\par "
                       "ale\\par ano dobze\\par kde\\par tady dobze\\par pak\\par kde dobze\\cell "
                       "\\pard\\intbl pes dobze\\cell \\row ";
        }
        box->SetTextRTF(rtf + "}");
        QTextDocument *document = box->document();
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        // Asking for the last block's rectangle makes the layout lay out the whole document before
        // any rectangle is read.
        layout->blockBoundingRect(document->lastBlock());
        QScrollBar *bar = box->verticalScrollBar();
        // The marks of every paragraph that reaches into the view, the slow way.
        const auto expected = [&] {
            const qreal top = bar->value();
            const qreal bottom = top + box->viewport()->height();
            QList<int> starts;
            for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
                const QRectF r = layout->blockBoundingRect(b);
                // The loop condition also tests whether the block reaches into the view, so
                // paragraphs outside the view add nothing.
                for (qsizetype at = b.text().indexOf(QLatin1String("dobze")); at >= 0 && r.bottom() > top && r.top() <= bottom;
                     at = b.text().indexOf(QLatin1String("dobze"), at + 1))
                    starts << b.position() + int(at);
            }
            std::sort(starts.begin(), starts.end());
            return starts;
        };
        // View tops: a paragraph's middle, the space after it, and down the table row
        // below the short cell but above the end of the tall one.
        QList<int> tops{0};
        for (int i : {5, 17, 44}) {
            const QRectF r = layout->blockBoundingRect(document->findBlockByNumber(i));
            // Two tops per block: its centre, and 3 px below its bottom, inside the space after
            // it.
            tops << int(r.center().y()) << int(r.bottom()) + 3;
        }
        const QTextBlock shortCell = document->find(QStringLiteral("pes dobze")).block();
        // The first cell's paragraphs come before the second cell's in the document, so the block
        // before "pes dobze" is the first cell's last paragraph.
        const QRectF tall = layout->blockBoundingRect(shortCell.previous()); // its last line
        // The tops step by 3 px from just below the short cell to the bottom of the tall cell,
        // where only the first cell still shows.
        for (int y = int(layout->blockBoundingRect(shortCell).bottom()) + 1; y < tall.bottom(); y += 3)
            tops << y;
        for (const int top : std::as_const(tops)) {
            bar->setValue(top);
            // The value must not be clamped by the scroll bar's maximum, or the top tested would
            // not be the one intended.
            QCOMPARE(bar->value(), top);
            QTRY_VERIFY_WITH_TIMEOUT(doc->spelling().visibleChecked(), 20000);
            QList<int> starts;
            for (const SpellMarks::Mark &m : doc->spelling().visibleMarks())
                starts << m.docStart;
            std::sort(starts.begin(), starts.end());
            QCOMPARE(starts, expected());
        }
    }

    void aLongDocumentIsCheckedWhereItIsSeen()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *doc = FileCommands::activeDocument();
        RichTextBox *box = doc->rtbText();
        QStringList lines(40000, QStringLiteral("Dobrý den, mám se dobže."));
        box->SetText(lines.join(QStringLiteral("\r\n")));
        // The check is not done at once after SetText; it runs after the pause.
        QVERIFY(!doc->spelling().visibleChecked());
        // After the pause, the paragraphs in view and no others.
        QTRY_VERIFY_WITH_TIMEOUT(doc->spelling().visibleChecked(), 20000);
        const QList<SpellMarks::Mark> marks = doc->spelling().visibleMarks();
        QVERIFY(marks.size() > 3);
        // One mark per line, and fewer than 200 of them, so only the paragraphs in view were
        // checked.
        QVERIFY(marks.size() < 200);
        // The last paragraph carries no block user data until it has been checked.
        QVERIFY(!box->document()->lastBlock().userData());
        QVERIFY(redPixels(box) > 20);
        // Scrolled to the end, the end is checked.
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(doc->spelling().visibleChecked(), 20000);
        QVERIFY(box->document()->lastBlock().userData());
        QVERIFY(doc->spelling().visibleMarks().size() > 3);
    }

    void settingTurnsCheckingOffAndIsKept()
    {
        DocFixture fx;
        frmDoc *doc = documentWith(QStringLiteral("Mám se dobže."));
        QAction *item = doc->menuItem(QStringLiteral("mTspell"));
        // Checking is on, and can be changed, by default.
        QVERIFY(item->isCheckable() && item->isChecked() && item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("&Kontrola pravopisu"));
        QCOMPARE(markedWords(doc).size(), 1);

        item->trigger(); // off
        QVERIFY(!doc->spelling().isEnabled());
        QVERIFY(markedWords(doc).isEmpty());
        QCOMPARE(redPixels(doc->rtbText()), 0);
        // With checking off, the next-error item and the language submenu are disabled.
        QVERIFY(!doc->menuItem(QStringLiteral("mTnextspell"))->isEnabled());
        QVERIFY(!doc->menuItem(QStringLiteral("mTlang"))->isEnabled());
        // The choice is written to the settings file as "False" under Editor/SpellCheck.
        QCOMPARE(IniFile(Settings::filePath())
                     .read(QStringLiteral("Editor"), QStringLiteral("SpellCheck"), QString()),
                 QStringLiteral("False"));
        // A window opened later starts with the checking off.
        FileCommands::NewDocument();
        frmDoc *later = FileCommands::activeDocument();
        QVERIFY(!later->spelling().isEnabled());
        QVERIFY(!later->menuItem(QStringLiteral("mTspell"))->isChecked());

        // The setting is shared, so turning it on in the later window also turns it on in the
        // first one.
        later->menuItem(QStringLiteral("mTspell"))->trigger(); // on again, everywhere
        QVERIFY(doc->spelling().isEnabled());
        QVERIFY(doc->menuItem(QStringLiteral("mTlang"))->isEnabled());
        QVERIFY(doc->menuItem(QStringLiteral("mTspell"))->isChecked());
        QTRY_COMPARE(markedWords(doc), QStringList{"dobže"});
        QCOMPARE(IniFile(Settings::filePath())
                     .read(QStringLiteral("Editor"), QStringLiteral("SpellCheck"), QString()),
                 QStringLiteral("True"));
    }

    void withoutADictionaryTheCheckingIsOff()
    {
        QTemporaryDir empty;
        // The only folder searched is empty, so no dictionary is found.
        HunspellSpeller none({empty.path()}, personalList());
        PlatformServices::setSpeller(&none);
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *doc = FileCommands::activeDocument();
        doc->rtbText()->SetText(QStringLiteral("Mám se dobže."));
        QVERIFY(!doc->spelling().available());
        QVERIFY(!doc->spelling().isEnabled());
        QAction *item = doc->menuItem(QStringLiteral("mTspell"));
        QVERIFY(!item->isEnabled());
        QVERIFY(!item->isChecked());
        // The item's text states that the Czech dictionary is missing.
        QCOMPARE(item->text(), QStringLiteral("&Kontrola pravopisu (chybí český slovník)"));
        QVERIFY(!doc->menuItem(QStringLiteral("mTnextspell"))->isEnabled());
        QVERIFY(!doc->menuItem(QStringLiteral("mTlang"))->isEnabled());
        // Next-error does nothing: there is no selection and no message.
        Commands::run(QStringLiteral("nextspell"), doc);
        QCOMPARE(doc->rtbText()->SelLength(), 0);
        // checkVisible reports true while there is nothing to check, and no marks appear.
        QVERIFY(doc->spelling().checkVisible());
        QVERIFY(markedWords(doc).isEmpty());
        QVERIFY(fx.services.prompts.calls.isEmpty());
        // The setting is left as the user chose it.
        QVERIFY(!QFile::exists(Settings::filePath()) ||
                IniFile(Settings::filePath())
                    .read(QStringLiteral("Editor"), QStringLiteral("SpellCheck"), QString())
                    .isEmpty());
    }
};

QTEST_MAIN(tst_Spelling)
#include "tst_spelling.moc"
