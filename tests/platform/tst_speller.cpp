/*
 * Exercises HunspellSpeller against the installed Czech dictionary. Words added to the list file
 * persist into a later object, ignored words last only for the object that ignored them,
 * suggestions are capped, and with no dictionaries every word passes. Most tests poll ready()
 * before checking words, and the whole case is skipped without the Czech dictionary.
 */
#include "TestSupport.h"
#include "platform/Speller.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The dictionaries and the user's own word list.
class tst_Speller : public QObject
{
    Q_OBJECT

    static QStringList system() { return HunspellSpeller::systemFolders(); }
    // QTRY_VERIFY_WITH_TIMEOUT runs the event loop while polling ready() for up to 20000 ms, and
    // fails the test if the language never becomes ready.
    static void waitLoaded(Speller &s, const QString &language)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.ready(language), 20000);
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // The probe has no word list (an empty path); if available() is false, no dictionary was
        // found in the system folders.
        if (!HunspellSpeller(system(), QString()).available())
            QSKIP("the Czech dictionary (hunspell-cs) is not installed");
    }

    void addedWordsLastAcrossRuns()
    {
        QTemporaryDir dir;
        // The list's folder does not exist yet: the first word creates it.
        const QString list = dir.filePath(QStringLiteral("config/slovnik.txt"));
        {
            HunspellSpeller first(system(), list);
            waitLoaded(first, Speller::Czech);
            QVERIFY(!first.isCorrect(QStringLiteral("Pelvánek"), Speller::Czech));
            // The second add of the same word must not emit, so three adds give two signals.
            QSignalSpy changed(&first, &Speller::wordsChanged);
            first.addWord(QStringLiteral("Pelvánek"));
            first.addWord(QStringLiteral("žlumprdl"));
            first.addWord(QStringLiteral("Pelvánek")); // once only
            QCOMPARE(changed.count(), 2);
            QVERIFY(first.isCorrect(QStringLiteral("Pelvánek"), Speller::Czech));
        }
        // The list is read only after the first object goes out of scope: each word once, in the
        // order added, each ending in a newline.
        QFile f(list);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Pelvánek\nžlumprdl\n"));

        // A fresh object has only the list file to learn the added words from.
        HunspellSpeller second(system(), list);
        waitLoaded(second, Speller::Czech);
        QVERIFY(second.isCorrect(QStringLiteral("Pelvánek"), Speller::Czech));
        QVERIFY(second.isCorrect(QStringLiteral("žlumprdl"), Speller::Czech));
        // At the start of a sentence too.
        QVERIFY(second.isCorrect(QStringLiteral("Žlumprdl"), Speller::Czech));
        // The list holds words, not their other forms.
        QVERIFY(!second.isCorrect(QStringLiteral("Pelvánka"), Speller::Czech));
    }

    void listWithoutLastLineEndGetsOne()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("slovnik.txt"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A CRLF line end, an empty line, and a last word padded by spaces with no line end; the
        // words must come back without the line ends and spaces.
        f.write("\xc5\xbelumprdl\r\n\n  bumbrlik  ");
        f.close();
        HunspellSpeller s(system(), list);
        waitLoaded(s, Speller::Czech);
        QVERIFY(s.isCorrect(QStringLiteral("žlumprdl"), Speller::Czech));
        QVERIFY(s.isCorrect(QStringLiteral("bumbrlik"), Speller::Czech));
        // The new word must not join the unterminated last line: the next object knows both words.
        s.addWord(QStringLiteral("fňukal"));
        HunspellSpeller again(system(), list);
        QVERIFY(again.isCorrect(QStringLiteral("bumbrlik"), Speller::Czech));
        QVERIFY(again.isCorrect(QStringLiteral("fňukal"), Speller::Czech));
    }

    void ignoredWordsLastThisRunOnly()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("slovnik.txt"));
        HunspellSpeller s(system(), list);
        waitLoaded(s, Speller::Czech);
        // An ignored word is not written, so the list file is never created and the next object
        // rejects the word.
        s.ignoreWord(QStringLiteral("žlumprdl"));
        QVERIFY(s.isCorrect(QStringLiteral("žlumprdl"), Speller::Czech));
        QVERIFY(!QFile::exists(list));
        HunspellSpeller next(system(), list);
        waitLoaded(next, Speller::Czech);
        QVERIFY(!next.isCorrect(QStringLiteral("žlumprdl"), Speller::Czech));
    }

    void suggestionsAreAtMostSix()
    {
        HunspellSpeller s(system(), QString());
        waitLoaded(s, Speller::Czech);
        const QStringList few = s.suggestions(QStringLiteral("dobže"), Speller::Czech);
        QVERIFY(few.contains(QStringLiteral("dobře")));
        QVERIFY(few.size() <= 6);
        // The third argument lowers the cap below the default six.
        QVERIFY(s.suggestions(QStringLiteral("ka"), Speller::Czech, 2).size() <= 2);
    }

    void withoutDictionariesEverythingIsCorrect()
    {
        QTemporaryDir empty;
        // A folder list holding only an empty folder finds no dictionary, so every word counts as
        // correct and no suggestions come back.
        HunspellSpeller s({empty.path()}, QString());
        QVERIFY(!s.available());
        QVERIFY(!s.hasLanguage(Speller::English));
        QVERIFY(s.isCorrect(QStringLiteral("dobže"), Speller::Czech));
        QVERIFY(s.suggestions(QStringLiteral("dobže"), Speller::Czech).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Speller)
#include "tst_speller.moc"
