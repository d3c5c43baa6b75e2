/*
 * Checks the print preview window frmPrintView, with the pixel size fixed at 15 twips so that
 * picture sizes can be predicted. The view has five zoom pictures, Pic1 to Pic5, for the scales
 * 150 down to 25, and only one of them is visible at a time. PicX holds the current page as drawn
 * by PageLayout, and CopyToZoomPicture stretches it into a zoom picture. The tests trigger toolbar
 * actions by name, use the page and scale boxes and the scroll bars, and compare pages with ones
 * drawn by a separate PageLayout. The last tests open the preview modally through PrintCommands.
 */
#include "PrintFixture.h"
#include "platform/Twips.h"
#include "print/PageLayout.h"
#include "print/PrintCommands.h"
#include "print/frmPrintView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace PrintTest;

class tst_PrintView : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Reads back the image that a zoom picture shows, as a QImage, for size and pixel checks.
    static QImage shown(const frmPrintView &view, int index)
    {
        return view.zoomPicture(index)->pixmap().toImage();
    }
    // Object names of the zoom pictures that are not hidden. The tests expect exactly one name.
    static QStringList visiblePictures(const frmPrintView &view)
    {
        QStringList out;
        for (int i = 1; i <= 5; ++i)
            if (!view.zoomPicture(i)->isHidden())
                out << view.zoomPicture(i)->objectName();
        return out;
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // Fixed so that Twips::toPixels gives the same sizes on any screen; cleanupTestCase sets
        // it back to 0.
        Twips::setTwipsPerPixelForTesting(15);
        QVERIFY(tmp.isValid());
        // Printer output is sent to a PDF in tmp before any preview reads the printer's page
        // rectangle.
        printToPdf(tmp.filePath(QStringLiteral("unused.pdf")));
    }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void onePageDocumentOpensAtScale25()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("Jedna stránka"));
        // Set beforehand, so the check shows that opening the preview clears the flag.
        Main().PrintRequested = true;
        frmPrintView view(fx.frame.get(), doc->rtbText());
        QVERIFY(!Main().PrintRequested);
        QCOMPARE(view.windowTitle(), QStringLiteral("Náhled tisku..."));
        QCOMPARE(view.TotalPages, 1);
        QCOMPARE(view.lblTotalPages->text(), QStringLiteral("1"));
        QCOMPARE(view.cboPageNo->count(), 1);
        QCOMPARE(view.cboPageNo->currentText(), QStringLiteral("1"));
        QVERIFY(!view.button(QStringLiteral("previous"))->isEnabled());
        QVERIFY(!view.button(QStringLiteral("next"))->isEnabled());
        QVERIFY(view.button(QStringLiteral("zoomin"))->isEnabled());
        QVERIFY(!view.button(QStringLiteral("zoomout"))->isEnabled());
        QCOMPARE(view.cboScale->currentText(), QStringLiteral("25"));
        // ZoomLevel 5 is the last scale, 25. At that end zoom out is off and zoom in is on.
        QCOMPARE(view.ZoomLevel, 5);
        QCOMPARE(visiblePictures(view), QStringList{QStringLiteral("Pic5")});
        QStringList scales;
        for (int i = 0; i < view.cboScale->count(); ++i)
            scales << view.cboScale->itemText(i);
        QCOMPARE(scales, (QStringList{"150", "100", "75", "50", "25"}));
        // The text is drawn: the page at 100 % has ink.
        const QImage page = shown(view, 2);
        QVERIFY(!page.isNull());
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        QVERIFY(ink > 20);
    }

    void pictureSizesFollowTheScales()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        frmPrintView view(fx.frame.get(), doc->rtbText());
        const QRect page = PageLayout::printerPageRect(PlatformServices::printer());
        // The page rectangle is in twips. At 15 twips per pixel, a width of 8400 twips, for
        // example, gives 560 pixels.
        const QSize full(Twips::toPixels(page.width()), Twips::toPixels(page.height()));
        QCOMPARE(view.PicX.size(), full);
        QCOMPARE(view.zoomPicture(2)->size(), full);
        // Size factors relative to the full page for Pic1 to Pic5, with 1.5 pixels allowed for
        // rounding.
        const double factors[] = {1.224745, 1, 0.75, 0.5, 0.25};
        for (int i = 1; i <= 5; ++i) {
            const QSize s = view.zoomPicture(i)->size();
            QVERIFY2(qAbs(s.width() - full.width() * factors[i - 1]) <= 1.5 &&
                         qAbs(s.height() - full.height() * factors[i - 1]) <= 1.5,
                     qPrintable(QStringLiteral("Pic%1").arg(i)));
            // Each picture holds the page stretched to its inside.
            QCOMPARE(shown(view, i).size(), view.zoomPicture(i)->contentsRect().size());
        }
    }

    void zoomButtonsWalkTheScales()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        frmPrintView view(fx.frame.get(), doc->rtbText());
        // Starting at 25, zoom in steps through 50, 75, 100 and 150, and the fifth trigger stays
        // at 150 because zoom in is off at level 1.
        const QStringList expected{"50", "75", "100", "150", "150"};
        for (const QString &scale : expected) {
            view.button(QStringLiteral("zoomin"))->trigger();
            QCOMPARE(view.cboScale->currentText(), scale);
        }
        QCOMPARE(view.ZoomLevel, 1);
        QVERIFY(!view.button(QStringLiteral("zoomin"))->isEnabled());
        QVERIFY(view.button(QStringLiteral("zoomout"))->isEnabled());
        QCOMPARE(visiblePictures(view), QStringList{QStringLiteral("Pic1")});
        view.button(QStringLiteral("zoomout"))->trigger();
        QCOMPARE(view.cboScale->currentText(), QStringLiteral("100"));
        QVERIFY(view.button(QStringLiteral("zoomin"))->isEnabled());
        QVERIFY(view.button(QStringLiteral("zoomout"))->isEnabled());
        // From 100, direct ZoomOut calls go to 75, 50 and 25; the fourth call stays at level 5.
        for (int i = 0; i < 4; ++i)
            view.ZoomOut();
        QCOMPARE(view.ZoomLevel, 5);
        QVERIFY(!view.button(QStringLiteral("zoomout"))->isEnabled());
    }

    void scrollBarsFollowThePicture()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        frmPrintView view(fx.frame.get(), doc->rtbText());
        // At 25 % an A5 page fits the viewport.
        QVERIFY(view.HScroll1->isHidden());
        QVERIFY(view.VScroll1->isHidden());

        view.cboScale->setCurrentIndex(0); // 150
        QLabel *pic = view.zoomPicture(1);
        const QSize zone = view.PicZ->size();
        QVERIFY(pic->height() > zone.height());
        QVERIFY(!view.VScroll1->isHidden());
        // The vertical range is the amount the picture overflows the zone plus 17, and both steps
        // are 20 pixels.
        QCOMPARE(view.VScroll1->maximum(), pic->height() - zone.height() + 17);
        QCOMPARE(view.VScroll1->singleStep(), 20);
        QCOMPARE(view.VScroll1->pageStep(), 20);
        // The horizontal bar is shown only when the picture is wider than the zone.
        QCOMPARE(view.HScroll1->isHidden(), pic->width() <= zone.width());

        view.VScroll1->setValue(60);
        // Scrolling moves the picture up by the bar's value.
        QCOMPARE(pic->y(), -60);
        // A scale change puts both bars back to 0.
        view.cboScale->setCurrentIndex(1);
        // The bars must be zeroed on a scale change so the new picture starts at its top-left
        // corner.
        QCOMPARE(view.VScroll1->value(), 0);
        QCOMPARE(view.HScroll1->value(), 0);
        QCOMPARE(view.zoomPicture(2)->pos(), QPoint(0, 0));
    }

    void pagingThroughADocument()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(120));
        frmPrintView view(fx.frame.get(), doc->rtbText());
        // A separate layout counts the pages in the same way as the view, so the two totals can be
        // compared.
        PageLayout layout(doc->rtbText());
        layout.setPrinterTarget(PlatformServices::printer());
        const int pages = layout.countPages();
        QVERIFY(pages >= 3);
        QCOMPARE(view.TotalPages, pages);
        QCOMPARE(view.lblTotalPages->text(), QString::number(pages));
        QCOMPARE(view.cboPageNo->count(), pages);
        QVERIFY(!view.button(QStringLiteral("previous"))->isEnabled());
        QVERIFY(view.button(QStringLiteral("next"))->isEnabled());

        const QImage first = shown(view, 2);
        view.PreviousPage(); // nothing before page 1
        QCOMPARE(view.cboPageNo->currentText(), QStringLiteral("1"));
        view.button(QStringLiteral("next"))->trigger();
        QCOMPARE(view.cboPageNo->currentText(), QStringLiteral("2"));
        QVERIFY(view.button(QStringLiteral("previous"))->isEnabled());
        // The second page's image differs from the first, and paging keeps the current scale, so
        // Pic5 stays the only visible picture.
        QVERIFY(shown(view, 2) != first);
        QCOMPARE(visiblePictures(view), QStringList{QStringLiteral("Pic5")});

        // The last page: "next" is off and does nothing.
        view.cboPageNo->setCurrentIndex(pages - 1);
        QVERIFY(!view.button(QStringLiteral("next"))->isEnabled());
        view.NextPage();
        QCOMPARE(view.cboPageNo->currentText(), QString::number(pages));
        // The last page drawn directly onto a screen surface of PicX's size must equal PicX pixel
        // for pixel.
        QImage expected = PageLayout::screenSurface(view.PicX.size());
        layout.drawPage(expected, pages);
        QCOMPARE(view.PicX, expected);
        view.button(QStringLiteral("previous"))->trigger();
        QCOMPARE(view.cboPageNo->currentText(), QString::number(pages - 1));
    }

    // The preview cuts the pages where the printer does and shows them as printed.
    void previewShowsThePrintersPages()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        mixedParagraphs(*box);
        const QString pdf = tmp.filePath(QStringLiteral("pages.pdf"));
        printToPdf(pdf);
        PageLayout printing(box);
        // The yield hook is replaced with a function that does nothing before printing.
        printing.setYield([] {});
        const int printed = printing.print(PlatformServices::printer(), 1, 0);
        QVERIFY(printed >= 5);
        QCOMPARE(pdfPageCount(pdf), printed);

        frmPrintView view(fx.frame.get(), box);
        QCOMPARE(view.TotalPages, printed);
        // printedStarts records where each printed page began, and the preview's PageStarts must
        // match them one by one.
        QCOMPARE(view.PageStarts, printing.printedStarts);

        // A page shown is the printer's page, drawn at the screen's resolution.
        view.cboPageNo->setCurrentIndex(2);
        PageLayout single(box);
        single.setYield([] {});
        QImage expected = PageLayout::screenSurface(view.PicX.size());
        single.setPrinterTarget(PlatformServices::printer());
        // drawPage returns the page it drew. That page's start must equal the third printed start,
        // so the preview breaks pages where the printer does.
        QCOMPARE(single.drawPage(expected, 3), 3);
        QCOMPARE(single.pageStarts.last(), printing.printedStarts.at(2));
        QCOMPARE(view.PicX, expected);
    }

    void failedStretchIsReported()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        frmPrintView view(fx.frame.get(), doc->rtbText());
        QVERIFY(fx.services.prompts.calls.isEmpty());
        // The copy succeeds at the normal size. A 0×0 picture makes it fail and show the size
        // error prompt.
        QVERIFY(view.CopyToZoomPicture(3));
        view.zoomPicture(3)->resize(0, 0);
        QVERIFY(!view.CopyToZoomPicture(3));
        QCOMPARE(fx.services.prompts.lastText(),
                 QStringLiteral("Nastala chyba ve velikosti obrázku. Nelze pokračovat."));
        // Without a text box the preview still opens with one empty page.
        frmPrintView blank(fx.frame.get(), nullptr);
        QCOMPARE(blank.TotalPages, 1);
    }

    void printFromThePreview()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(20));
        const QString pdf = tmp.filePath(QStringLiteral("preview.pdf"));
        printToPdf(pdf);

        // "close" prints nothing.
        whenModal([](QWidget *w) {
            auto *view = qobject_cast<frmPrintView *>(w);
            QVERIFY(view);
            view->button(QStringLiteral("close"))->trigger();
        });
        PrintCommands::ShowPrintPreview();
        QVERIFY(fx.services.dialogs.shown.isEmpty());
        QVERIFY(!Main().PrintRequested);

        // "print" closes the preview and opens the print dialog.
        whenModal([](QWidget *w) {
            auto *view = qobject_cast<frmPrintView *>(w);
            QVERIFY(view);
            view->button(QStringLiteral("print"))->trigger();
        });
        fx.services.dialogs.accept();
        PrintCommands::ShowPrintPreview();
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(fx.services.dialogs.shown.first().kind, CommonDialog::PrinterDialog);
        QCOMPARE(pdfPageCount(pdf), 1);
        // After printing, neither the preview nor any other modal window is left open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void previewZeroesMarginsForIndents()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(QStringLiteral("odsazení"));
        doc->rtbText()->SetSelIndent(720);
        // The preview is closed as soon as it appears. Opening it has already zeroed the left
        // margin for the indent, and the right margin stays 1.0 because there is no right indent.
        whenModal([](QWidget *w) { w->close(); });
        PrintCommands::ShowPrintPreview();
        QCOMPARE(Main().MarginLeft, 0.0);
        QCOMPARE(Main().MarginRight, 1.0);
    }
};

QTEST_MAIN(tst_PrintView)
#include "tst_printview.moc"
