/*
 * Runs PrintCommands::PrintDocument end to end. Each test opens a document in a DocFixture, points
 * printing at a fresh PDF with nextPdf, and queues an answer for the scripted printer dialog. It
 * then checks the PDF file, the dialogs and prompts that were recorded, and the margins in the
 * main state. Each PrintDocument call that reaches the printer dialog uses one queued answer, so
 * the answer is queued before the call.
 */
#include "PrintFixture.h"
#include "print/PrintCommands.h"

#include <QtTest>

using namespace PrintTest;

class tst_PrintCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Counter for the PDF names out1.pdf, out2.pdf and so on. Each print gets its own file, so a
    // file left by an earlier print cannot satisfy a later check.
    int n = 0;
    QString nextPdf()
    {
        const QString pdf = tmp.filePath(QStringLiteral("out%1.pdf").arg(++n));
        printToPdf(pdf);
        return pdf;
    }
    // Builds a dialog answer that fills in the page range and accepts. The first test treats
    // pages(0, 0) as all pages.
    static ScriptedDialogs::Answer pages(int from, int to)
    {
        return [from, to](CommonDialog &d) {
            d.FromPage = from;
            d.ToPage = to;
            return true;
        };
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        QVERIFY(tmp.isValid());
    }

    void printAsksForPrinterAndPrintsAllPages()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(120));
        const QString pdf = nextPdf();
        fx.services.dialogs.answers.enqueue(pages(0, 0)); // all pages
        PrintCommands::PrintDocument();

        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        const ScriptedDialogs::Shown &shown = fx.services.dialogs.shown.first();
        QCOMPARE(shown.kind, CommonDialog::PrinterDialog);
        // The exact flag value and cancelError are fixed here, so any change in how the printer
        // dialog is set up fails this test.
        QCOMPARE(shown.flags, 258);
        QVERIFY(shown.cancelError);
        QCOMPARE(fx.frame->cDialog().DialogTitle, QStringLiteral("Tisk"));
        // 120 numbered paragraphs must fill at least three pages. The text checks run only when
        // pdfText returns a non-null string.
        QVERIFY(pdfPageCount(pdf) >= 3);
        QVERIFY(fx.services.prompts.calls.isEmpty());
        const QString text = pdfText(pdf);
        if (!text.isNull()) {
            QVERIFY(text.contains(QStringLiteral("Odstavec 001")));
            QVERIFY(text.contains(QStringLiteral("Odstavec 120")));
        }
    }

    void pageRangeFromTheDialog()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(400));
        QString pdf = nextPdf();
        // Pages 3 to 4 give exactly two PDF pages, and neither of them holds the first paragraph.
        fx.services.dialogs.answers.enqueue(pages(3, 4));
        PrintCommands::PrintDocument();
        QCOMPARE(pdfPageCount(pdf), 2);
        const QString text = pdfText(pdf);
        if (!text.isNull())
            QVERIFY(!text.contains(QStringLiteral("Odstavec 001")));

        // A first page beyond the end prints nothing.
        pdf = nextPdf();
        // When the first page is past the last one, nothing is printed and the PDF file is never
        // created.
        fx.services.dialogs.answers.enqueue(pages(99, 0));
        PrintCommands::PrintDocument();
        QVERIFY(!QFile::exists(pdf));
    }

    void cancelAndEmptyDocumentPrintNothing()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QString pdf = nextPdf();
        fx.services.dialogs.accept();
        PrintCommands::PrintDocument(); // empty: one page with nothing on it
        QVERIFY(!QFile::exists(pdf));

        doc->rtbText()->SetText(numberedParagraphs(10));
        // A cancelled dialog prints nothing and shows no prompt. Both calls still showed the
        // printer dialog, which makes two in all.
        fx.services.dialogs.cancel();
        PrintCommands::PrintDocument();
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(fx.services.prompts.calls.isEmpty());
        QCOMPARE(fx.services.dialogs.shown.size(), 2);
    }

    void minimisedWindowIsRefusedAfterTheDialog()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(10));
        // The minimised window is checked only after the dialog. A cancel ends quietly, and an
        // accept leads to the refusal prompt and no file.
        doc->subWindow()->showMinimized();
        const QString pdf = nextPdf();
        fx.services.dialogs.cancel();
        PrintCommands::PrintDocument();
        QVERIFY(fx.services.prompts.calls.isEmpty()); // cancelled: no message

        fx.services.dialogs.accept();
        PrintCommands::PrintDocument();
        QCOMPARE(fx.services.prompts.lastText(),
                 QStringLiteral("Nemůžete pokračovat při minimalizovaném okně"));
        QVERIFY(!QFile::exists(pdf));
    }

    void printMovesTheWindowToTheCorner()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("text"));
        doc->subWindow()->showNormal();
        doc->subWindow()->move(40, 30);
        const QSize size = doc->subWindow()->size();
        nextPdf();
        fx.services.dialogs.accept();
        PrintCommands::PrintDocument();
        // Printing moves the document's subwindow to the top-left corner and keeps its size.
        QCOMPARE(doc->subWindow()->pos(), QPoint(0, 0));
        QCOMPARE(doc->subWindow()->size(), size);
    }

    // A nonzero left indent zeroes MarginLeft and a nonzero right indent zeroes MarginRight; the
    // top margin is never touched. The dialog is cancelled, so the margins change even when
    // nothing is printed.
    void indentsZeroTheMargins_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addRow("none") << 0 << 0;
        QTest::addRow("left") << 720 << 0;
        QTest::addRow("right") << 0 << 360;
        QTest::addRow("both") << 720 << 360;
    }
    void indentsZeroTheMargins()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("odsazený odstavec"));
        doc->rtbText()->SetSelIndent(left);
        doc->rtbText()->SetSelRightIndent(right);
        fx.services.dialogs.cancel();
        PrintCommands::PrintDocument();
        QCOMPARE(Main().MarginLeft, left > 0 ? 0.0 : 1.0);
        QCOMPARE(Main().MarginRight, right > 0 ? 0.0 : 1.0);
        QCOMPARE(Main().MarginTop, 1.0);
        // The zero stays for the next print of an unindented text.
        doc->rtbText()->SetSelIndent(0);
        doc->rtbText()->SetSelRightIndent(0);
        // The indents are now removed, but a margin that was zeroed stays zero.
        fx.services.dialogs.cancel();
        PrintCommands::PrintDocument();
        QCOMPARE(Main().MarginLeft, left > 0 ? 0.0 : 1.0);
    }

    void noDocumentDoesNothing()
    {
        // With no document open, neither PrintDocument nor DocPrintProc shows any prompt.
        DocFixture fx;
        nextPdf();
        fx.services.dialogs.accept();
        PrintCommands::PrintDocument();
        PrintCommands::DocPrintProc();
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }
};

QTEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"
