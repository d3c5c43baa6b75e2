/*
 * Qt tests for ConvertCommand, run on documents opened through FileCommands inside a DocFixture
 * whose services record every prompt in fx.services.prompts. ConvertToHtml works on the open
 * document: its editor text is replaced by HTML, the document is marked modified, the caption is
 * kept and no prompt appears. convertDocument takes raw RTF directly. When the reader fails, it
 * returns false, shows one OkOnly prompt and leaves text and modified flag untouched. When only
 * one section fails, it prompts with XSARTF::failureMessage() and still converts. Every conversion
 * path must leave no frmConvert window and no override cursor behind.
 */
#include "../../document/DocFixture.h"
#include "platform/Twips.h"
#include "rtf2html/XSARTF.h"
#include "rtf2html/command/ConvertCommand.h"

#include <QtTest>

class tst_ConvertCommand : public QObject
{
    Q_OBJECT

    static bool waitWindowGone()
    {
        // Returns false while any top-level widget named frmConvert still exists, so a true result
        // means the wait window was closed after conversion.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmConvert"))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // Pins the twips-per-pixel ratio so sizes derived from twips, such as the wait geometry
        // compared below, do not depend on the test machine's screen.
        Twips::setTwipsPerPixelForTesting(15);
    }

    void convertsAndMarksModified()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Braces and a backslash are RTF special characters; the expected HTML keeps them as plain
        // text. The space after "Ahoj" stays a plain space, while the later spaces become &nbsp;.
        doc->rtbText()->SetText(QStringLiteral("Ahoj {světe} a \\ zpětné lomítko"));
        doc->setCaption(QStringLiteral("/tmp/dopis.rtf"));
        doc->setMarker(QString());
        ConvertCommand::ConvertToHtml();
        const QString text = doc->rtbText()->Text();
        QVERIFY2(text.contains(QStringLiteral("Ahoj {světe}&nbsp;a \\&nbsp;zpětné&nbsp;lomítko")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("<P")) || text.contains(QStringLiteral("<p")));
        QVERIFY(doc->isModified());
        QCOMPARE(doc->caption(), QStringLiteral("/tmp/dopis.rtf"));
        QVERIFY(fx.services.prompts.calls.isEmpty());
        // The exact rectangle holds only with the 15 twips-per-pixel setting made in initTestCase.
        QCOMPARE(ConvertCommand::lastWaitGeometry(), QRect(100, 150, 367, 222));
        QVERIFY(waitWindowGone());
        QVERIFY(!QApplication::overrideCursor());
    }

    void readerFailureLeavesDocument()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("beze změny"));
        doc->setMarker(QString());
        // A closing brace escaped as the old control wrote it ends the document's group early.
        const QByteArray raw = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard a\\} b\\par}\r\n";
        // convertDocument reads the given bytes rather than the editor, so the editor text checked
        // below stays "beze změny" only if the failure aborts before writing.
        QVERIFY(!ConvertCommand::convertDocument(doc, raw));
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Soubor: dlouhý, nestandardní RTF nebo jiná chyba!!!\r\n"
                                "Omlouvám se dokment nelze převést na HTML kód."));
        QCOMPARE(fx.services.prompts.calls[0].flags, int(Prompts::OkOnly));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("beze změny"));
        QVERIFY(!doc->isModified());
        QVERIFY(waitWindowGone());
        QVERIFY(!QApplication::overrideCursor());
    }

    void sectionFailureIsShownAndConversionGoesOn()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // A colour without its number: the colour table is left out, the text converts.
        const QByteArray raw = "{\\rtf1{\\colortbl;\\red\\green0\\blue0;}\\pard x\\par}";
        // A failure confined to one section is reported but does not make the call fail.
        QVERIFY(ConvertCommand::convertDocument(doc, raw));
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.lastText(), XSARTF::failureMessage());
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("<p align=\"left\">x</p>"));
    }

    void withoutDocumentDoesNothing()
    {
        DocFixture fx;
        // With no document open, ConvertToHtml neither prompts nor leaves a wait window.
        ConvertCommand::ConvertToHtml();
        QVERIFY(waitWindowGone());
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }
};

QTEST_MAIN(tst_ConvertCommand)
#include "tst_convertcommand.moc"
