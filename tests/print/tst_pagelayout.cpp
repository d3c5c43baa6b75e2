#include "PrintFixture.h"
#include "platform/Twips.h"
#include "print/PageLayout.h"

#include <QtTest>

using namespace PrintTest;

class tst_PageLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        Twips::setTwipsPerPixelForTesting(15);
        QVERIFY(tmp.isValid());
    }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void textRectIsThePageLessTheMargins()
    {
        const QRect page(0, 0, 11906, 16838);
        const QRect text = PageLayout::textRectFor(page, {1, 0.5, 0.35, 2});
        QCOMPARE(text.left(), 1440);
        QCOMPARE(text.top(), 720);
        QCOMPARE(text.left() + text.width(), 11906 - 504);
        QCOMPARE(text.top() + text.height(), 16838 - 2880);
        // A screen surface in twips by the screen's twips per pixel.
        QCOMPARE(PageLayout::surfacePageRect(QSize(600, 800)), QRect(0, 0, 9000, 12000));
        QImage s = PageLayout::screenSurface(QSize(10, 10));
        QCOMPARE(s.logicalDpiX(), 96);
    }

    void printerPageIsThePrintableArea()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
        const QRect page = PageLayout::printerPageRect(printer);
        // A5 is 148 x 210 mm; the printable area is 128 x 170 mm (within a millimetre:
        // the printer keeps its margins in whole points).
        QVERIFY2(qAbs(page.width() - qRound(128 / 25.4 * 1440)) <= 60,
                 qPrintable(QString::number(page.width())));
        QVERIFY(qAbs(page.height() - qRound(170 / 25.4 * 1440)) <= 60);
        // The line width is measured on the physical page.
        const int line = PageLayout::printerLineWidth(printer, {1, 1, 0.5, 1});
        QVERIFY(qAbs(line - (qRound(148 / 25.4 * 1440) - 2160)) <= 60);
    }

    void pageCountAndDrawnPages()
    {
        RichTextBox box;
        PageLayout empty(&box);
        QCOMPARE(empty.countPages(QSize(560, 790)), 1); // an empty text is one page
        QImage surface = PageLayout::screenSurface(QSize(560, 790));
        QCOMPARE(empty.drawPage(surface, 3), 1);

        box.SetText(numberedParagraphs(200));
        PageLayout layout(&box);
        int yields = 0;
        layout.setYield([&] { ++yields; });
        const int pages = layout.countPages(QSize(560, 790));
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        QCOMPARE(yields, pages - 1); // between pages
        QCOMPARE(layout.NextCharPosition, box.TextLength());

        // Page 2 starts where page 1 ended; a page beyond the end shows the last one.
        QCOMPARE(layout.drawPage(surface, 2), 2);
        QCOMPARE(layout.drawPage(surface, pages + 5), pages);
        QCOMPARE(layout.NextCharPosition, box.TextLength());
        // Ink only inside the margins (1 inch = 96 pixels here).
        int ink = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (qGray(surface.pixel(x, y)) < 128) {
                    QVERIFY2(x >= 96 && x < 560 - 96 && y >= 96 && y < 790 - 96,
                             qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
                    ++ink;
                }
        QVERIFY(ink > 100);
    }

    void changedTextStopsTheLoops()
    {
        RichTextBox box;
        box.SetText(numberedParagraphs(200));
        PageLayout layout(&box);
        layout.setYield([&] { box.SetText(QStringLiteral("short")); });
        QCOMPARE(layout.countPages(QSize(560, 790)), 1);

        auto *gone = new RichTextBox;
        gone->SetText(numberedParagraphs(200));
        PageLayout orphan(gone);
        orphan.setYield([&] { delete gone; });
        QCOMPARE(orphan.countPages(QSize(560, 790)), 1);
        QCOMPARE(orphan.print(PlatformServices::printer(), 1, 0), 0);
    }

    void printsRequestedPages_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("all") << 1 << 0;
        QTest::addRow("3 to 4") << 3 << 4;
        QTest::addRow("2 to end") << 2 << 0;
        QTest::addRow("only 1") << 1 << 1;
        QTest::addRow("none before 1") << 0 << 0;
    }
    void printsRequestedPages()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        RichTextBox box;
        box.SetText(numberedParagraphs(400));
        const QString pdf = tmp.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        printToPdf(pdf);
        QPrinter &printer = PlatformServices::printer();

        // Where the pages would start: skipped pages are cut for the screen, printed
        // ones for the printer.
        PageLayout layout(&box);
        layout.setYield([] {});
        const int printed = layout.print(printer, from, to);
        const int first = qMax(from, 1);
        QVERIFY(printed > 0);
        QCOMPARE(pdfPageCount(pdf), printed);
        QCOMPARE(layout.printedStarts.size(), printed);
        if (to > 0)
            QCOMPARE(printed, to - first + 1);
        else
            QCOMPARE(layout.NextCharPosition, box.TextLength());

        // The skipped pages are cut as the printer cuts them.
        const int skipEnd = layout.pageStarts.at(first - 1);
        QCOMPARE(layout.printedStarts.first(), skipEnd);

        const QString text = pdfText(pdf);
        if (text.isNull())
            QSKIP("pdftotext is missing");
        // The page's first line is on it (a text extractor also sees the line before,
        // drawn but clipped away, so only the order is checked).
        const QString firstLine = box.Text().mid(skipEnd, 12);
        const qsizetype firstFormFeed = text.indexOf(QChar(u'\f'));
        QVERIFY2(text.indexOf(firstLine) >= 0 && text.indexOf(firstLine) < firstFormFeed,
                 qPrintable(firstLine + QStringLiteral(" / ") + text.left(40)));
        QCOMPARE(text.contains(QStringLiteral("Odstavec 001")), first == 1);
        QCOMPARE(text.contains(QStringLiteral("Odstavec 400")), to == 0);
        QCOMPARE(text.count(QChar(u'\f')), printed); // one form feed a page
    }

    // A range of pages prints the very pages of the whole document: the skipped pages
    // are cut on the printer's metrics like the printed ones. Paragraphs of mixed sizes
    // and wrapped lines let the screen's rounded line heights drift from the printer's.
    void rangeMatchesTheFullPrint_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("2 to 2") << 2 << 2;
        QTest::addRow("3 to 4") << 3 << 4;
        QTest::addRow("4 to end") << 4 << 0;
        QTest::addRow("last only") << -1 << -1;
    }
    void rangeMatchesTheFullPrint()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        RichTextBox box;
        mixedParagraphs(box);
        QPrinter &printer = PlatformServices::printer();
        printToPdf(tmp.filePath(QStringLiteral("full.pdf")));
        PageLayout full(&box);
        full.setYield([] {});
        const int pages = full.print(printer, 1, 0);
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
        if (from < 0)
            from = to = pages;
        const QList<int> fullStarts = full.printedStarts;

        const QString pdf =
            tmp.filePath(QStringLiteral("range %1.pdf").arg(QTest::currentDataTag()));
        printToPdf(pdf);
        PageLayout range(&box);
        range.setYield([] {});
        const int printed = range.print(printer, from, to);
        const int last = to > 0 ? to : pages;
        QCOMPARE(printed, last - from + 1);
        QCOMPARE(range.printedStarts, fullStarts.mid(from - 1, printed));

        const QString text = pdfText(pdf);
        if (text.isNull())
            QSKIP("pdftotext is missing");
        // Each sheet starts with the line that starts that page of the full print (a
        // text extractor also sees the line before it, drawn but clipped away).
        const QStringList sheets = text.split(QChar(u'\f'));
        const QString all = box.Text();
        for (int p = 0; p < printed; ++p) {
            const QString firstLine =
                all.mid(range.printedStarts.at(p), 12).section(QLatin1Char('\r'), 0, 0);
            QStringList lines = sheets.at(p).split(QLatin1Char('\n'));
            lines.removeAll(QString());
            QVERIFY2(lines.mid(0, 2).join(u' ').contains(firstLine),
                     qPrintable(QStringLiteral("page %1: %2 / %3")
                                    .arg(from + p)
                                    .arg(firstLine, lines.mid(0, 2).join(u'|'))));
        }
    }

    void nothingToPrintOpensNoJob()
    {
        RichTextBox box;
        const QString pdf = tmp.filePath(QStringLiteral("empty.pdf"));
        printToPdf(pdf);
        PageLayout empty(&box);
        QCOMPARE(empty.print(PlatformServices::printer(), 1, 0), 0);
        QVERIFY(!QFile::exists(pdf));

        box.SetText(numberedParagraphs(50));
        PageLayout beyond(&box);
        beyond.setYield([] {});
        QCOMPARE(beyond.print(PlatformServices::printer(), 40, 0), 0);
        QVERIFY(!QFile::exists(pdf));

        // A printer that cannot open its job prints nothing and does not fail.
        QPrinter &printer = PlatformServices::printer();
        printer.setOutputFileName(tmp.filePath(QStringLiteral("no/such/folder/x.pdf")));
        QCOMPARE(beyond.print(printer, 1, 0), 0);
    }

    void marginsLeavingNoRoomStillEnd()
    {
        RichTextBox box;
        box.SetText(numberedParagraphs(30));
        const QString pdf = tmp.filePath(QStringLiteral("narrow.pdf"));
        printToPdf(pdf);
        PageLayout layout(&box, {3, 4, 3, 4});
        layout.setYield([] {});
        QVERIFY(layout.countPages(QSize(560, 790)) >= 30);
        const int printed = layout.print(PlatformServices::printer(), 1, 0);
        QVERIFY(printed >= 30);
        QCOMPARE(pdfPageCount(pdf), printed);
    }
};

QTEST_MAIN(tst_PageLayout)
#include "tst_pagelayout.moc"
