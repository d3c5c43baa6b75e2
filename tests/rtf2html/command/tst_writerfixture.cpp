/*
 * Golden-file test for rtfToHtml. It builds RTF with a RichTextBox that has a centred 14-point
 * heading, a bold word, a red word and two bulleted lines, converts it, and compares the result
 * with a stored HTML file. With PT_WRITE_GOLDEN set, it instead writes both the RTF and the HTML
 * from the current output and skips.
 */
#include "TestSupport.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "platform/richtext/RichTextBox.h"
#include "rtf2html/RtfToHtml.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

// A document written by our own RTF writer converts to the HTML checked by hand once.
class tst_WriterFixture : public QObject
{
    Q_OBJECT

    static QByteArray fixtureRtf()
    {
        RichTextBox box;
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(10);
        box.SetFont(f);
        box.SetText(QStringLiteral("Nadpis\nTučné a červené slovo\nPrvní bod\nDruhý bod"));
        box.Select(0, 6);
        box.SetSelAlignment(RichTextBox::AlignCenter);
        box.SetSelFontSize(14);
        const int line2 = 8;
        box.Select(line2, 5);
        box.SetSelBold(true);
        // Skipping 8 characters past line2, that is "Tučné a " (5 letters, space, "a", space),
        // selects the 7 letters of "červené".
        box.Select(line2 + 8, 7);
        box.SetSelColor(OleColor::rgb(255, 0, 0));
        // The bullet start is found by text search rather than by a fixed offset. The selection
        // then runs to the end and covers both list lines.
        const int bullets = box.Text().indexOf(QStringLiteral("První"));
        box.Select(bullets, box.TextLength() - bullets);
        box.SetSelBullet(true);
        return box.TextRTF();
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        Twips::setTwipsPerPixelForTesting(15);
    }

    void convertsToExpectedHtml()
    {
        const QByteArray rtf = fixtureRtf();
        bool ok = false;
        // ok is checked first, so a failed conversion is reported as such and not as an HTML
        // mismatch.
        const QString html = rtfToHtml(rtf, &ok);
        QVERIFY(ok);
        QFile expected(QStringLiteral(PT_TEST_DATA "/rtf2html/writer-fixture.html"));
        if (qEnvironmentVariableIsSet("PT_WRITE_GOLDEN")) {
            QFile rtfOut(QStringLiteral(PT_TEST_DATA "/rtf2html/writer-fixture.rtf"));
            QVERIFY(rtfOut.open(QIODevice::WriteOnly));
            rtfOut.write(rtf);
            QVERIFY(expected.open(QIODevice::WriteOnly));
            expected.write(html.toUtf8());
            // Skipping after writing keeps a regeneration run from also reporting a comparison
            // against the files it just wrote.
            QSKIP("golden files written");
        }
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // The comparison is exact on the whole decoded file, so even a whitespace change in the
        // converter's output fails it.
        QCOMPARE(html, QString::fromUtf8(expected.readAll()));
    }
};

QTEST_MAIN(tst_WriterFixture)
#include "tst_writerfixture.moc"
