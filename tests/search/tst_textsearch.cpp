/*
 * Tests TextSearch's window-free functions on plain QStrings: upper, which upper-cases without
 * changing the length or any character's position; next, a single Find next step; indexDown and
 * indexUp; and replaceAllPositions, which computes where Replace all puts its replacements in one
 * pass. Two local helpers give the reference: replaceAllLiterally runs the replace loop over the
 * changing text and records each position, and applyAll replays a list of positions on the
 * original text. Case-insensitive search is checked against the same step on the upper-cased text
 * and pattern, from every caret and in both directions.
 */
#include "TestSupport.h"
#include "search/TextSearch.h"

#include <QRandomGenerator>
#include <QtTest>

// The search rules without any window: upper case that keeps positions, one Find next
// step, and where Replace all puts its replacements.
class tst_TextSearch : public QObject
{
    Q_OBJECT

    // Replace all as the loop runs it over a changing text: find from the top, replace,
    // go on after the inserted text (at least one character on).
    static QString replaceAllLiterally(QString text, const QString &pattern, const QString &by,
                                       bool matchCase, QList<int> *places)
    {
        // Records each position in the text as it stands at that moment, i.e. after the earlier
        // replacements, which is why applyAll must replay them in order.
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        qsizetype i = text.indexOf(pattern, 0, cs);
        while (i >= 0) {
            places->append(int(i));
            text.replace(i, pattern.size(), by);
            // Resuming at least one character on keeps an empty replacement from matching the same
            // spot again; "aaa" with "a" deleted: delete at 0 gives "aa", resume at 1 deletes
            // there giving "a", resume at 1 finds nothing, so the result is "a".
            i = text.indexOf(pattern, i + std::max<qsizetype>(by.size(), 1), cs);
        }
        return text;
    }

    // Replays positions in list order, not reversed, because each one is relative to the text
    // after the preceding replacements.
    static QString applyAll(QString text, const QList<int> &places, int patternLength,
                            const QString &by)
    {
        for (const int at : places)
            text.replace(at, patternLength, by);
        return text;
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void upperKeepsEveryCharacterInPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("czech") << QStringLiteral("žluťoučký kůň úpěl ďábelské ódy")
                               << QStringLiteral("ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
        QTest::newRow("ascii and digits")
            << QStringLiteral("okno 42 Okno!") << QStringLiteral("OKNO 42 OKNO!");
        // Upper cases of another length give way to the one-to-one upper case.
        QTest::newRow("sharp s") << QStringLiteral("straße") << QStringLiteral("STRAßE");
        // Upper cases that would change the length keep the original character, so "ŉ" stays one
        // character while the following "a" becomes "A".
        QTest::newRow("n preceded by apostrophe") << QStringLiteral("ŉa") << QStringLiteral("ŉA");
        QTest::newRow("ligature") << QStringLiteral("ﬁx") << QStringLiteral("ﬁX");
        // The supplementary letter is upper-cased as a whole code point and still takes two UTF-16
        // units, so the "x" after it stays at index 2.
        QTest::newRow("surrogate pair")
            << QString::fromUcs4(U"\U00010428x") << QString::fromUcs4(U"\U00010400X");
        // Line breaks and the object replacement character pass through unchanged.
        QTest::newRow("line break and object")
            << QStringLiteral("a\r\nb\uFFFCc") << QStringLiteral("A\r\nB\uFFFCC");
    }
    void upperKeepsEveryCharacterInPlace()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Equality with the expected string also proves the length and every position are
        // preserved.
        QCOMPARE(TextSearch::upper(text), expected);
    }

    // selStart is the caret; continuing marks a step after a previous find, and expected is the
    // match index or -1; downward a new search starts at the caret and a continuing one a
    // character later, with no wrap at either end.
    void next_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<bool>("continuing");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("expected");
        const int down = TextSearch::Down;
        const int up = TextSearch::Up;
        const QString three = QStringLiteral("okno Okno OKNO");
        QTest::newRow("ignore case finds okno")
            << three << "OKNO" << 0 << false << false << down << 0;
        QTest::newRow("ignore case then Okno")
            << three << "OKNO" << 0 << true << false << down << 5;
        QTest::newRow("ignore case then OKNO")
            << three << "okno" << 5 << true << false << down << 10;
        QTest::newRow("ignore case no more")
            << three << "okno" << 10 << true << false << down << -1;
        QTest::newRow("match case capitals only")
            << three << "OKNO" << 0 << false << true << down << 10;
        QTest::newRow("match case small only")
            << three << "okno" << 0 << true << true << down << -1;
        QTest::newRow("czech ignore case") << QStringLiteral("žena ŽENA") << QStringLiteral("ŽEna")
                                           << 1 << false << false << down << 5;
        QTest::newRow("czech match case") << QStringLiteral("žena Žena") << QStringLiteral("Žena")
                                          << 0 << false << true << down << 5;
        QTest::newRow("czech match case none")
            << QStringLiteral("žena ŽENA") << QStringLiteral("Žena") << 0 << false << true << down
            << -1;
        QTest::newRow("new search starts at the caret")
            << "ab okno"
            << "okno" << 3 << false << false << down << 3;
        // A continuing step moves on one character only, so the overlapping "aa" at 1 is still
        // found.
        QTest::newRow("overlap first") << "aaa"
                                       << "aa" << 0 << false << false << down << 0;
        QTest::newRow("overlap second") << "aaa"
                                        << "aa" << 0 << true << false << down << 1;
        QTest::newRow("overlap end") << "aaa"
                                     << "aa" << 1 << true << false << down << -1;
        QTest::newRow("no wrap down") << "okno abc"
                                      << "okno" << 5 << false << false << down << -1;
        QTest::newRow("longer than text") << "ok"
                                          << "okno" << 0 << false << false << down << -1;
        QTest::newRow("caret past the end") << "okno"
                                            << "okno" << 4 << true << false << down << -1;
        QTest::newRow("up at 0") << "okno"
                                 << "okno" << 0 << false << false << up << -1;
        QTest::newRow("up at 1") << "okno"
                                 << "okno" << 1 << false << false << up << -1;
        // Upward a new search only accepts matches starting at least two characters before the
        // caret: from 5 in "a a a" the latest start allowed is 3, so the "a" at 2 is found, not
        // the one at 4.
        QTest::newRow("up skips the word before the caret")
            << "a a a"
            << "a" << 5 << false << false << up << 2;
        QTest::newRow("up skips one letter directly before")
            << "a a"
            << "a" << 3 << false << false << up << 0;
        // A continuing upward step accepts one character more: caret 2, start 3, latest start 1,
        // so the match at 1 is found.
        QTest::newRow("up continuing one before the match") << "aaa"
                                                            << "a" << 2 << true << false << up << 1;
        QTest::newRow("up no wrap") << "x okno"
                                    << "okno" << 2 << false << false << up << -1;
        QTest::newRow("up from the end") << "okno"
                                         << "okno" << 4 << false << false << up << 0;
        // Any direction other than Down searches upward, as 7 does here.
        QTest::newRow("any other direction is up") << "a a"
                                                   << "a" << 3 << false << false << 7 << 0;
        // Since upper keeps "ß" as one character, "okno" is reported at its original index 7.
        QTest::newRow("position after a longer upper case")
            << QStringLiteral("straße okno") << "OKNO" << 0 << false << false << down << 7;
        const QString longText = QString(40000, QLatin1Char('x')) + QStringLiteral("okno");
        // The text is longer than 40000 characters, so these rows check positions well past 32767
        // in both directions.
        QTest::newRow("beyond 32767 down")
            << longText << "okno" << 35000 << false << false << down << 40000;
        QTest::newRow("beyond 32767 up")
            << longText << "OKNO" << 40004 << false << false << up << 40000;
        const QString across = QString(16382, QLatin1Char('x')) + QStringLiteral("okno") +
                               QString(20000, QLatin1Char('y')) + QString::fromUcs4(U"\U00010428a");
        QTest::newRow("across 16384 down")
            << across << "OKNO" << 0 << false << false << down << 16382;
        QTest::newRow("across 16384 up")
            << across << "okno" << int(across.size()) << false << false << up << 16382;
        // The pattern is the upper case of the text's last letter pair: the supplementary letter
        // (two units) plus "a" ends the text, so the match starts at size - 3.
        QTest::newRow("surrogate pair far on") << across << QString::fromUcs4(U"\U00010400A") << 100
                                               << false << false << down << int(across.size()) - 3;
        // Continuing from 40000 starts at 40001, past the only occurrence, so nothing is found.
        QTest::newRow("beyond 32767 continuing none")
            << longText << "okno" << 40000 << true << false << down << -1;
    }
    void next()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, selStart);
        QFETCH(bool, continuing);
        QFETCH(bool, matchCase);
        QFETCH(int, direction);
        QFETCH(int, expected);
        QCOMPARE(TextSearch::next(text, pattern, selStart, continuing, matchCase, direction),
                 expected);
    }

    // Ignoring case, a Find next step finds exactly what the same step finds in the
    // upper-case text, from every caret and in both directions.
    void ignoringCaseFindsWhatTheUpperCaseFinds_data()
    {
        // Rows include longer upper cases, ligatures, surrogate pairs, lone surrogate halves and
        // "\r\n" inside the pattern.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("czech") << QStringLiteral("Žába žÁBA kůň ŽÁBA ž") << QStringLiteral("žába");
        QTest::newRow("longer upper cases")
            << QStringLiteral("straße STRASSE ﬁx ﬁX ŉa") << QStringLiteral("ßE");
        QTest::newRow("ligature pattern") << QStringLiteral("ﬁx ﬁX FIX") << QStringLiteral("ﬁx");
        QTest::newRow("surrogate pairs")
            << QString::fromUcs4(U"a𐐨x 𐐀X 𐐨") << QString::fromUcs4(U"𐐨x");
        QTest::newRow("pattern of a lone low half")
            << QString::fromUcs4(U"𐐨 ") + QChar(0xDC28) + QStringLiteral("b")
            << QString(QChar(0xDC28));
        QTest::newRow("lone halves in the text")
            << QString(QChar(0xD801)) + QStringLiteral("ab") + QChar(0xDC00) + QStringLiteral("AB")
            << QStringLiteral("ab");
        QTest::newRow("paragraphs") << QStringLiteral("ok\r\nOK\r\nok") << QStringLiteral("K\r\nO");
    }
    void ignoringCaseFindsWhatTheUpperCaseFinds()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        const QString subject = TextSearch::upper(text);
        const QString what = TextSearch::upper(pattern);
        // The caret runs over every position, including one past the last character.
        for (int caret = 0; caret <= text.size(); ++caret) {
            for (const bool continuing : {false, true}) {
                // Mirrors the rule next applies: continuing starts one on; upward the latest
                // accepted start is two before that, and nothing can be found when start is below
                // 2.
                const int start = caret + (continuing ? 1 : 0);
                const int down = TextSearch::indexDown(subject, what, start);
                const int up = start < 2 ? -1 : TextSearch::indexUp(subject, what, start - 2);
                const QByteArray where = QByteArray::number(caret) + (continuing ? " on" : " new");
                QVERIFY2(TextSearch::next(text, pattern, caret, continuing, false,
                                          TextSearch::Down) == down,
                         where + " down");
                QVERIFY2(
                    TextSearch::next(text, pattern, caret, continuing, false, TextSearch::Up) == up,
                    where + " up");
            }
        }
    }

    // Rows mirror the Replace all rows of the dialog tests; expected is the result of replaying
    // the computed positions on the original text.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("occurrence at the start") << "abc abc"
                                                 << "abc"
                                                 << "x" << false << "x x";
        QTest::newRow("replacement holds the pattern") << "xaa"
                                                       << "a"
                                                       << "ba" << false << "xbaba";
        QTest::newRow("empty replacement skips one") << "aaa"
                                                     << "a"
                                                     << "" << false << "a";
        QTest::newRow("nothing") << "okno"
                                 << "dvere"
                                 << "x" << false << "okno";
        QTest::newRow("ignore case") << "Abc aBC"
                                     << "abc"
                                     << "x" << false << "x x";
        QTest::newRow("match case") << "Abc abc"
                                    << "abc"
                                    << "x" << true << "Abc x";
        QTest::newRow("czech ignore case")
            << QStringLiteral("Žába žÁBA") << QStringLiteral("žába") << "x" << false << "x x";
        QTest::newRow("longer replacement") << "a-a-a"
                                            << "a"
                                            << "okno" << false << "okno-okno-okno";
        QTest::newRow("across line breaks") << "ab\r\nab"
                                            << "b"
                                            << "c" << false << "ac\r\nac";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, by);
        QFETCH(bool, matchCase);
        QFETCH(QString, expected);
        // Only the replacement's length is passed, since it alone decides where the search resumes
        // after each replacement.
        const QList<int> places =
            TextSearch::replaceAllPositions(text, pattern, int(by.size()), matchCase);
        QCOMPARE(applyAll(text, places, int(pattern.size()), by), expected);
        QList<int> literal;
        replaceAllLiterally(text, pattern, by, matchCase, &literal);
        // The positions themselves must equal the loop's list, not only the final text.
        QCOMPARE(places, literal);
    }

    // The one pass agrees with the loop over the changing text on many small cases.
    void replaceAllAgreesWithTheLoop()
    {
        // A fixed seed makes every failing round repeatable; a two-letter alphabet in both cases
        // produces many overlaps and case-only matches.
        QRandomGenerator rng(1234);
        const QString alphabet = QStringLiteral("abAB");
        // Returns a random string whose length is uniform between minLength and maxLength
        // inclusive.
        auto word = [&](int maxLength, int minLength) {
            QString s;
            const int n = minLength + int(rng.bounded(maxLength - minLength + 1));
            for (int i = 0; i < n; ++i)
                s += alphabet.at(int(rng.bounded(alphabet.size())));
            return s;
        };
        for (int round = 0; round < 2000; ++round) {
            const QString text = word(12, 0);
            // The pattern is at least one character long; an empty pattern has its own test.
            const QString pattern = word(3, 1);
            const QString by = word(4, 0);
            const bool matchCase = rng.bounded(2) == 1;
            QList<int> literal;
            const QString expected = replaceAllLiterally(text, pattern, by, matchCase, &literal);
            const QList<int> places =
                TextSearch::replaceAllPositions(text, pattern, int(by.size()), matchCase);
            // On failure the message shows text, pattern and replacement of the round, separated
            // by slashes.
            QVERIFY2(places == literal,
                     qPrintable(text + QLatin1Char('/') + pattern + QLatin1Char('/') + by));
            QCOMPARE(applyAll(text, places, int(pattern.size()), by), expected);
        }
    }

    // An empty pattern yields no positions at all.
    void replaceAllOfNothingFindsNothing()
    {
        QVERIFY(
            TextSearch::replaceAllPositions(QStringLiteral("abc"), QString(), 1, false).isEmpty());
    }
};

// No widgets are created, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(tst_TextSearch)
#include "tst_textsearch.moc"
