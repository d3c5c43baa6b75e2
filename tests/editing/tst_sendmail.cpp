/*
 * Tests the send command, which passes the active document's plain text to the mail program as a
 * mailto URL. A DocFixture supplies fake services: its shell records every URL it is asked to open
 * and can refuse to open them, and its prompts record every message shown. Each test creates a
 * document, fills it, runs the command by name or calls EditCommands::SendAsEmail directly, and
 * then checks the recorded URL and prompts. The URL is compared exactly and is also parsed back
 * strictly, the way a mail program would read it, to prove the body survives the round trip.
 */
#include "../document/DocFixture.h"
#include "app/Commands.h"
#include "editing/EditCommands.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

class tst_SendMail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestEnvironment(); }

    // The body is percent-encoded, so every character of the text stays text.
    void mailUrl_data()
    {
        // The text put into the document; the exact URL the shell must receive; and the body once
        // it is decoded.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("body"); // what the mail program reads as the body
        // Even an empty text produces both keys, with empty values, and every row expects an empty
        // subject.
        QTest::newRow("empty") << QString() << QStringLiteral("mailto:?subject=&body=")
                               << QString();
        QTest::newRow("two lines") << QStringLiteral("Ahoj\r\nsvěte")
                                   << QStringLiteral("mailto:?subject=&body=Ahoj%0D%0Asv%C4%9Bte")
                                   << QStringLiteral("Ahoj\r\nsvěte");
        QTest::newRow("ampersand adds no recipient")
            << QStringLiteral("Tom & Jerry&cc=x@y.cz")
            << QStringLiteral("mailto:?subject=&body=Tom%20%26%20Jerry%26cc%3Dx%40y.cz")
            << QStringLiteral("Tom & Jerry&cc=x@y.cz");
        // Each "%" becomes %25, so "%41" reaches the mail program as those same three characters
        // and is not decoded a second time.
        QTest::newRow("per cent stays")
            << QStringLiteral("100% a %41")
            << QStringLiteral("mailto:?subject=&body=100%25%20a%20%2541")
            << QStringLiteral("100% a %41");
        // A bare "?" or "#" would start a new query or a fragment; the fragment check in mailUrl
        // catches a leak.
        QTest::newRow("question and number sign")
            << QStringLiteral("Kdy? #1") << QStringLiteral("mailto:?subject=&body=Kdy%3F%20%231")
            << QStringLiteral("Kdy? #1");
        // Each letter is sent as its UTF-8 bytes. For example, "Ž" becomes %C5%BD and "ň" becomes
        // %C5%88.
        QTest::newRow("czech letters as UTF-8")
            << QStringLiteral("Žluťoučký kůň")
            << QStringLiteral("mailto:?subject=&body=%C5%BDlu%C5%A5ou%C4%8Dk%C3%BD%20k%C5%AF%C5%88")
            << QStringLiteral("Žluťoučký kůň");
        // € and ✓ take three bytes each and Ω takes two, as the expected URL shows.
        QTest::newRow("beyond the code page") << QStringLiteral("€ Ω ✓")
                                              << QStringLiteral("mailto:?subject=&body="
                                                                "%E2%82%AC%20%CE%A9%20%E2%9C%93")
                                              << QStringLiteral("€ Ω ✓");
        // The empty paragraph keeps both CRLF pairs, so the break between the two paragraphs
        // stays.
        QTest::newRow("three paragraphs") << QStringLiteral("a\r\n\r\nb")
                                          << QStringLiteral("mailto:?subject=&body=a%0D%0A%0D%0Ab")
                                          << QStringLiteral("a\r\n\r\nb");
    }
    void mailUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(QString, body);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(text);
        doc->setMarker(QString());
        // The box returns the text unchanged, so the row's body serves both as the box text and as
        // the decoded query value.
        QCOMPARE(doc->rtbText()->Text(), body);
        Commands::run(QStringLiteral("send"), doc);
        // The single URL must match the expected one character for character, which fixes details
        // such as spaces as %20.
        QCOMPARE(fx.services.shell.opened, QStringList{url});
        // Read back as a mail program does: a subject and a body, nothing else.
        const QUrl parsed(fx.services.shell.opened.last(), QUrl::StrictMode);
        // In StrictMode, QUrl reports the URL invalid if its encoding is malformed.
        QVERIFY(parsed.isValid());
        QCOMPARE(parsed.scheme(), QStringLiteral("mailto"));
        QVERIFY(parsed.path().isEmpty());
        QVERIFY(parsed.fragment().isNull());
        const QUrlQuery query(parsed);
        // Anything the text smuggled in as a key of its own would raise this count above two.
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("subject"), QString());
        // FullyDecoded undoes every %XX, so equality with the body proves the text made the round
        // trip intact.
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), body);
        // The mail program took it: no message.
        QVERIFY(fx.services.prompts.calls.isEmpty());
        // The document is left as it was.
        QCOMPARE(doc->rtbText()->Text(), body);
        // Sending must not mark the document as changed.
        QVERIFY(!doc->isModified());
    }

    // Formatting does not travel; the plain text does.
    void formattedTextSendsPlainText()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // A bold run, then a paragraph break. The expected URL carries the letters without the
        // bold, and the paragraph break becomes %0D%0A.
        doc->rtbText()->SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b tu\\b0 cne\\par "
                                   "dal\\'9a\\'ed}");
        // Called without a document, so it works on the active one, which is the window just
        // created.
        EditCommands::SendAsEmail();
        QCOMPARE(fx.services.shell.opened,
                 QStringList{"mailto:?subject=&body=tucne%0D%0Adal%C5%A1%C3%AD"});
    }

    // Without a mail program the user is told, once, and the document stays as it was.
    void missingMailProgramIsReported()
    {
        DocFixture fx;
        // The shell refuses. The test still expects one recorded URL, so the attempt is counted
        // before it fails.
        fx.services.shell.canOpen = false;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("Ahoj"));
        doc->setMarker(QString());
        Commands::run(QStringLiteral("send"), doc);
        QCOMPARE(fx.services.shell.opened.size(), 1);
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Není nastaven žádný poštovní program. Dokument nebyl odeslán."));
        // OkOnly: the message is a plain notice with no choice to make.
        QCOMPARE(fx.services.prompts.calls[0].flags, int(Prompts::OkOnly));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("Ahoj"));
        QVERIFY(!doc->isModified());
    }

    // With no document window open, the command returns without asking the shell for anything.
    void noDocumentSendsNothing()
    {
        DocFixture fx;
        EditCommands::SendAsEmail();
        QVERIFY(fx.services.shell.opened.isEmpty());
    }
};

QTEST_MAIN(tst_SendMail)
#include "tst_sendmail.moc"
