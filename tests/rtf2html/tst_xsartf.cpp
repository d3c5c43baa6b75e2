/*
 * Tests XSARTF, which reads a text given to OpenRTF when Start is called and reports it through
 * two callbacks: OnNextToken for single tokens and OnNextSection for whole groups it gathers.
 * EventLog turns both callbacks into strings in arrival order, so each case compares one list. The
 * table-driven case covers how text is split, with section mode on and off. The other cases cover
 * failure reporting through errorString, a listener that throws, Start before any text is opened,
 * groups carried from one reading to the next, and the bound on group nesting.
 */
#include "rtf2html/XSARTF.h"

#include <QTest>
#include <stdexcept>

// Events are written down as "T<kind>:<token>" and "S:<section>", in the order raised.
class EventLog
{
public:
    // Replaces both callbacks of the reader. The lambdas capture this, so the log has to outlive
    // every later Start of that reader.
    explicit EventLog(XSARTF &reader)
    {
        reader.OnNextToken = [this](QStringView token, TokenKind kind) {
            // Kind goes in as its number. In the expected lists 0 is an opening brace, 1 a closing
            // brace, 2 a control word, 3 a hex escape and 4 a text run.
            events << QStringLiteral("T%1:%2").arg(int(kind)).arg(token.toString());
        };
        reader.OnNextSection = [this](const QString &section) {
            events << QStringLiteral("S:") + section;
        };
    }
    QStringList events;
};

class TestXSARTF : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTokensAndSections_data();
    void readsTokensAndSections();
    void escapedClosingBraceFails();
    void listenerErrorEndsReading();
    void startBeforeOpenReadsNothing();
    void openKeepsGroupsOfEarlierReading();
    void groupDepthIsBounded();
};

void TestXSARTF::readsTokensAndSections_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<bool>("section");
    QTest::addColumn<QStringList>("events");

    // With section mode off, groups come only as sections, innermost first: the font entry comes
    // before the font table, whose section no longer holds the inner group. \rtf1 and \ansi raise
    // nothing, and the outer group's last brace is not reported.
    QTest::newRow("document: header groups as sections, body as tokens")
        << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\b Hi\\b0  there"
                          "\\'e1\\par}")
        << false
        << QStringList{"S:{\\f0\\fnil Arial;}",
                       "S:{\\fonttbl}",
                       "T2:\\pard",
                       "T2:\\b",
                       "T4:Hi",
                       "T2:\\b0",
                       "T4: there",
                       "T3:\\'e1",
                       "T2:\\par"};
    // In section mode each brace and word is a token of its own, but the final '}' raises nothing,
    // as with the single brace further down.
    QTest::newRow("section on: every token, last brace unread")
        << QStringLiteral("{\\f0\\fnil Arial;}") << true
        << QStringList{"T0:{", "T2:\\f0", "T2:\\fnil", "T4:Arial;"};
    // A backslash before '{' is taken as a control word of its own, and the brace starts the next
    // text run instead of a group.
    QTest::newRow("escaped opening brace starts a text run")
        << QStringLiteral("a\\{b") << false << QStringList{"T4:a", "T2:\\", "T4:{b"};
    // The escape takes the two characters after the quote whatever they are, so '}' here is part
    // of it and closes no group.
    QTest::newRow("hex escape takes three characters, delimiter included")
        << QStringLiteral("x\\'a}yz") << true << QStringList{"T4:x", "T3:\\'a}", "T4:yz"};
    QTest::newRow("hex escape cut short at the end")
        << QStringLiteral("x\\'a") << true << QStringList{"T4:x", "T3:\\'a"};
    // The CR ends \par and is dropped. The LF is left over and becomes a text run between the two
    // words.
    QTest::newRow("line feed after a control word is a text run")
        << QStringLiteral("\\par\r\n\\pard") << false
        << QStringList{"T2:\\par", "T4:\n", "T2:\\pard"};
    QTest::newRow("text runs keep line breaks and spaces")
        << QStringLiteral("a\r\n b \\x") << false << QStringList{"T4:a\r\n b ", "T2:\\x"};
    QTest::newRow("empty text") << QString() << false << QStringList{};
    // A single character raises nothing, as with the lone brace below.
    QTest::newRow("one character") << QStringLiteral("x") << false << QStringList{};
    QTest::newRow("one closing brace is never read")
        << QStringLiteral("}") << false << QStringList{};
    // \PAR is lower-cased to \par, and ';' and '~' stay in the word. The space after \fs20 ends it
    // without reaching the following text run.
    QTest::newRow("control words: lower case, trimmed, up to a delimiter")
        << QStringLiteral("\\PAR\\Blue0;\\~abc\\fs20 xy") << true
        << QStringList{"T2:\\par", "T2:\\blue0;", "T2:\\~abc", "T2:\\fs20", "T4:xy"};
    QTest::newRow("control word ends at its line break")
        << QStringLiteral("\\b\r\nxy") << true << QStringList{"T2:\\b", "T4:\nxy"};
    // A backslash right before CRLF is a control word of its own and swallows both line-break
    // characters, whereas after \b above the LF survives as text.
    QTest::newRow("lone backslash takes the line break in")
        << QStringLiteral("a\\\r\nb c") << true << QStringList{"T4:a", "T2:\\", "T4:b c"};
    // CRLF directly after the brace does not stop the group. The section keeps it verbatim, and
    // the trailing y raises nothing.
    QTest::newRow("brace then line break opens a group")
        << QStringLiteral("{\r\n\\b x}y") << false << QStringList{"S:{\r\n\\b x}"};
    // Opening the inner group stops the gathering for the outer one, so the outer section holds
    // only '{\outer a}'. 'c d' between the two closing braces arrives as a text run, and e raises
    // nothing.
    QTest::newRow("nested group ends the gathering of the enclosing one")
        << QStringLiteral("{\\outer a{\\inner b}c d}e") << false
        << QStringList{"S:{\\inner b}", "T4:c d", "S:{\\outer a}"};
    // The gathered section keeps \b\'e1x\i as written, with no space added between them. The empty
    // inner group comes first, as '{}'.
    QTest::newRow("space only between a control word and text")
        << QStringLiteral("{\\b\\'e1x\\i{}}z") << false << QStringList{"S:{}", "S:{\\b\\'e1x\\i}"};
    // In section mode the closing brace of an inner group is a token of kind 1. In this text
    // nothing after \pard raises an event: neither the hex escape, \tab nor x.
    QTest::newRow("bullet written after the list reset is dropped")
        << QStringLiteral("\\par {\\pntext\\f3\\'B7\\tab}\\pard\\'b7\\tab x") << true
        << QStringList{"T2:\\par", "T0:{",     "T2:\\pntext", "T2:\\f3",
                       "T3:\\'B7", "T2:\\tab", "T1:}",        "T2:\\pard"};
}

void TestXSARTF::readsTokensAndSections()
{
    QFETCH(QString, rtf);
    QFETCH(bool, section);
    QFETCH(QStringList, events);

    XSARTF reader;
    EventLog log(reader);
    // Section mode is set before the text is opened and read, and both OpenRTF and Start have to
    // report success in every row.
    reader.setSection(section);
    QVERIFY(reader.OpenRTF(rtf));
    QVERIFY(reader.Start());
    QCOMPARE(log.events, events);
    // A successful reading leaves errorString empty.
    QVERIFY(reader.errorString().isEmpty());
}

void TestXSARTF::escapedClosingBraceFails()
{
    XSARTF reader;
    EventLog log(reader);
    // \} reads as a lone backslash and a closing brace that ends the \rtf1 group, so the later '}'
    // has no group left to close and Start returns false.
    reader.OpenRTF(QStringLiteral("{\\rtf1 a\\}b\\par}x"));
    QVERIFY(!reader.Start());

    // What arrived before the failure stays with the listener.
    QCOMPARE(log.events, (QStringList{"S:{\\rtf1 a\\}", "T4:b", "T2:\\par"}));
    // errorString holds the full message, two lines separated by CRLF, compared here word for
    // word.
    QCOMPARE(reader.errorString(),
             QString::fromUtf8("Soubor: dlouhý, nestandardní RTF nebo jiná chyba!!!\r\n"
                               "Omlouvám se dokment nelze převést na HTML kód."));

    // The next reading that succeeds has no failure to report.
    reader.OpenRTF(QStringLiteral("{\\rtf1 a\\'7db\\par}"));
    // The same text with the brace written as \'7d reads through, and errorString is empty again.
    QVERIFY(reader.Start());
    QVERIFY(reader.errorString().isEmpty());
}

void TestXSARTF::listenerErrorEndsReading()
{
    XSARTF reader;
    int tokens = 0;
    // Throws on the second token of the four control words.
    reader.OnNextToken = [&tokens](QStringView, TokenKind) {
        if (++tokens == 2)
            throw std::runtime_error("listener failed");
    };
    reader.OpenRTF(QStringLiteral("\\a\\b\\c\\d"));
    // Start returns false with the failure message, and no third token is delivered, so the count
    // stays at 2.
    QVERIFY(!reader.Start());
    QCOMPARE(tokens, 2);
    QCOMPARE(reader.errorString(), XSARTF::failureMessage());
}

void TestXSARTF::startBeforeOpenReadsNothing()
{
    XSARTF reader;
    EventLog log(reader);
    // Start with nothing opened returns false, yet it sets no error text and raises no event.
    QVERIFY(!reader.Start());
    QVERIFY(log.events.isEmpty());
    QVERIFY(reader.errorString().isEmpty());
}

void TestXSARTF::openKeepsGroupsOfEarlierReading()
{
    XSARTF reader;
    EventLog log(reader);
    reader.OpenRTF(QStringLiteral("{\\a"));
    // The group left open raises nothing, and the reading still succeeds.
    QVERIFY(reader.Start());
    QVERIFY(log.events.isEmpty());
    // The group left open carries over; opening stops the gathering until the next "{".
    reader.OpenRTF(QStringLiteral("xy{\\b}}z"));
    QVERIFY(reader.Start());
    // xy comes as a token because no group is gathering. The first '}' closes {\b} and the second
    // closes the carried {\a}, while z at the end raises nothing.
    QCOMPARE(log.events, (QStringList{"T4:xy", "S:{\\b}", "S:{\\a}"}));
    QVERIFY(reader.errorString().isEmpty());
}

// Groups nested up to the bound read as always; one more ends the reading with the
// failure, so a file of nothing but opening braces cannot take the memory.
void TestXSARTF::groupDepthIsBounded()
{
    const qsizetype depth = XSARTF::MaxGroupDepth;
    XSARTF reader;
    EventLog log(reader);
    // depth - 1 plain braces plus '{\a x' open exactly MaxGroupDepth groups. If the bound were 3,
    // the text would be '{{{\a x}}}\z ', with the space ending \z.
    reader.OpenRTF(QString(depth - 1, u'{') + QStringLiteral("{\\a x") +
                   QString(depth, u'}') + QStringLiteral("\\z "));
    QVERIFY(reader.Start());
    // One section per group (the innermost with its text, then depth - 1 empty ones) plus the \z
    // token gives depth + 1 events.
    QCOMPARE(log.events.size(), depth + 1);
    QCOMPARE(log.events.first(), QStringLiteral("S:{\\a x}"));
    QCOMPARE(log.events.at(1), QStringLiteral("S:{}"));
    QCOMPARE(log.events.last(), QStringLiteral("T2:\\z"));

    log.events.clear();
    // One brace over the bound fails before any group closes, so no section is raised.
    reader.OpenRTF(QString(depth + 1, u'{') + QStringLiteral("\\a}}"));
    QVERIFY(!reader.Start());
    QVERIFY(log.events.isEmpty());
    QCOMPARE(reader.errorString(), XSARTF::failureMessage());
}

QTEST_GUILESS_MAIN(TestXSARTF)
#include "tst_xsartf.moc"
