/*
 * Tests the insert-image dialog against a temporary folder holding generated pictures, a metafile
 * built byte by byte, a file with a picture extension but text contents, and a text file.
 * initTestCase fills the folder once and fixes the twips-per-pixel ratio at 15, so pixel sizes and
 * scroll ranges come out exact. cleanupTestCase undoes the ratio, and cleanup empties the
 * clipboard after every test. Each test builds a DocFixture and a new document, then opens the
 * dialog on the folder through openOnFolder and picks files through choose. It then reads the
 * dialog's widgets, the document's pictures through picturesIn, or the clipboard.
 */
#include "../document/DocFixture.h"
#include "dialogs/frmImage.h"
#include "platform/Twips.h"
#include "widgets/FileLists.h"
#include "widgets/SpringButton.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

// The insert-image dialog: browsing for pictures by type, the preview with its sizes
// and scroll bars, and the insert through the clipboard, which keeps its text.
class tst_InsertImage : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Appends the low 16 bits of v little-endian, low byte first and then high byte; 0x0300 gives
    // the bytes 00 03.
    static void le16(QByteArray &b, int v)
    {
        b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    // Little-endian 32 bits written as two 16-bit halves, low half first, so 40 gives the bytes 28
    // 00 00 00.
    static void le32(QByteArray &b, quint32 v)
    {
        le16(b, int(v & 0xffff));
        le16(b, int(v >> 16));
    }
    // A placeable Windows metafile that draws one bitmap of a single colour.
    static QByteArray metafileWithBitmap(int w, int h, QColor colour)
    {
        // Each bitmap row holds three bytes per pixel, padded up to a multiple of four. For w = 12
        // that is exactly 36; for w = 13 it would be 39, plus 3 is 42, cut down by the mask to 40.
        const int rowBytes = (w * 3 + 3) & ~3;
        // The bitmap header takes 40 bytes: its own size, width and height as 32-bit values, two
        // 16-bit fields, and six 32-bit fields of which only the second, the pixel data's size, is
        // non-zero.
        QByteArray dib;
        le32(dib, 40);
        le32(dib, quint32(w));
        le32(dib, quint32(h));
        le16(dib, 1);
        le16(dib, 24);
        for (int i = 0; i < 6; ++i)
            le32(dib, i == 1 ? quint32(rowBytes * h) : 0);
        // Pixels are written blue, green, red, and each row is padded with zero bytes to rowBytes;
        // the 12 x 8 drawing gets 8 rows of 36 bytes, 288 in all.
        for (int y = 0; y < h; ++y) {
            QByteArray row;
            for (int x = 0; x < w; ++x)
                row.append(char(colour.blue()))
                    .append(char(colour.green()))
                    .append(char(colour.red()));
            row.append(QByteArray(rowBytes - row.size(), '\0'));
            dib.append(row);
        }
        // The file header comes first, with the picture's width and height among its 16-bit
        // fields, followed by the bitmap record and a closing record.
        QByteArray wmf;
        le32(wmf, 0x9AC6CDD7u);
        for (int v : {0, 0, 0, w, h, 96})
            le16(wmf, v);
        le32(wmf, 0);
        le16(wmf, 0);
        for (int v : {1, 9, 0x300})
            le16(wmf, v);
        le32(wmf, 0);
        le16(wmf, 0);
        le32(wmf, 0);
        le16(wmf, 0);
        // The record length counts 16-bit words: 28 bytes for the length, function, operation and
        // nine parameters, plus the bitmap. For 12 x 8 that is (28 + 328) / 2 = 178.
        le32(wmf, quint32((28 + dib.size()) / 2));
        le16(wmf, 0x0F43); // a bitmap stretched onto the page
        le32(wmf, 0x00CC0020);
        for (int v : {0, h, w, 0, 0, h, w, 0, 0})
            le16(wmf, v);
        wmf.append(dib);
        le32(wmf, 3);
        le16(wmf, 0);
        return wmf;
    }
    static QImage filled(int w, int h, QColor colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // QVERIFY inside a helper only returns from the helper, so a failed open ends this call while
    // Qt Test still records the failure.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Names come in File1's own order; the expected lists in the data functions are alphabetical.
    static QStringList listed(const frmImage &dlg)
    {
        QStringList names;
        for (int i = 0; i < dlg.File1->count(); ++i)
            names << dlg.File1->item(i)->text();
        return names;
    }
    // A dialog whose lists show the fixture folder.
    std::unique_ptr<frmImage> openOnFolder(DocFixture &fx)
    {
        // The fixture's frame is the parent. Dir1 is moved to the folder, and the tests then check
        // that File1 follows it.
        auto dlg = std::make_unique<frmImage>(fx.frame.get());
        dlg->Dir1->setPath(folder.path());
        return dlg;
    }
    static void choose(frmImage &dlg, const QString &name)
    {
        // The last entry shows every file, so any name, even notes.txt, can be found. The handler
        // is called after the index change, as everywhere in these tests.
        dlg.cboType->setCurrentIndex(dlg.cboType->count() - 1); // every file
        dlg.cboType_Click();
        const auto items = dlg.File1->findItems(name, Qt::MatchExactly);
        // A name found zero times or more than once fails, and the failure prints the name.
        QVERIFY2(items.size() == 1, qPrintable(name));
        dlg.File1->setCurrentItem(items.first());
    }
    // The pictures of a document, in order: the images their formats name.
    static QList<QImage> picturesIn(RichTextBox *box)
    {
        QList<QImage> out;
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // A format's name is the key of its image among the document's resources. A name
                // with no resource yields a null image, which a later size check catches.
                if (f.isImageFormat())
                    out << box->document()
                               ->resource(QTextDocument::ImageResource,
                                          QUrl(f.toImageFormat().name()))
                               .value<QImage>();
            }
        return out;
    }

private slots:
    void initTestCase()
    {
        // With 15 twips per pixel, the dialog's twip sizes become whole pixel counts that the
        // tests compare exactly.
        initTestEnvironment();
        Twips::setTwipsPerPixelForTesting(15);
        QVERIFY(folder.isValid());
        const QString d = folder.path() + u'/';
        // Nine files in all: seven pictures of known sizes and colours (the GIF and the metafile
        // written as raw bytes), broken.jpg whose 18 bytes of text are no picture, and notes.txt
        // to check what each filter shows.
        QVERIFY(filled(40, 30, Qt::red).save(d + "small.bmp", "BMP"));
        QVERIFY(filled(400, 350, Qt::blue).save(d + "big.jpg", "JPG"));
        QVERIFY(filled(500, 100, Qt::green).save(d + "wide.bmp", "BMP"));
        QVERIFY(filled(16, 16, Qt::yellow).save(d + "icon.ico", "ICO"));
        QVERIFY(filled(10, 10, Qt::cyan).save(d + "photo.png", "PNG"));
        // One black pixel.
        write(d + "dot.gif", QByteArray::fromHex("4749463837610100010080000000000"
                                                 "0ffffff2c00000000010001000002024401003b"));
        write(d + "drawing.wmf", metafileWithBitmap(12, 8, Qt::magenta));
        write(d + "broken.jpg", "this is no picture");
        write(d + "notes.txt", "text");
    }
    // Undoes the fixed ratio once every test has run.
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }
    // Runs after every test and every data row, so text one test put on the clipboard never
    // reaches the next.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    void openingState()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        // Set before the dialog is built, since its hidden rtbClipboard takes the text at opening,
        // with the line break turned into CR LF as checked below.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept\ntext"));
        frmImage dlg(fx.frame.get());
        QCOMPARE(dlg.objectName(), QStringLiteral("frmImage"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" Vložení obrázku..."));
        // The designed size, wider where the size label needs room beside the buttons.
        QCOMPARE(dlg.height(), 442);
        QVERIFY(dlg.width() >= 522);
        QVERIFY(dlg.cbInsert->x() > dlg.lblSize->x());
        // Every picture type the program reads, together first and chosen, each on its
        // own, then every file.
        QCOMPARE(dlg.cboType->currentIndex(), 0);
        QVERIFY(dlg.cboType->currentText().startsWith(QStringLiteral("Všechny obrázky (*.")));
        const QStringList together = dlg.File1->pattern().split(u';');
        for (const char *type : {"*.bmp", "*.gif", "*.ico", "*.jpg", "*.jpeg", "*.png", "*.wmf"})
            QVERIFY2(together.contains(QLatin1String(type)), type);
        QVERIFY(!together.contains(QStringLiteral("*.*")));
        // Every format Qt's image readers support must be in the combined pattern too, so the
        // pattern grows with the installed plugins.
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            QVERIFY2(together.contains(QStringLiteral("*.") + QString::fromLatin1(format)),
                     format.constData());
        QCOMPARE(dlg.cboType->itemText(dlg.cboType->count() - 1),
                 QStringLiteral("Všechny soubory (*.*)"));
        // With no folder set, both lists start in the process's current folder.
        QCOMPARE(dlg.Dir1->path(), QDir::currentPath());
        QCOMPARE(dlg.File1->path(), QDir::currentPath());
        QVERIFY(dlg.VScroll1->isHidden());
        QVERIFY(dlg.HScroll1->isHidden());
        QCOMPARE(dlg.VScroll1->singleStep(), 100);
        QCOMPARE(dlg.HScroll1->pageStep(), 100);
        QCOMPARE(dlg.lblHeight->text(), QStringLiteral("Výška:"));
        QCOMPARE(dlg.lblWidth->text(), QStringLiteral("Šířka: "));
        QCOMPARE(dlg.lblSize->text(), QStringLiteral("Velikost:"));
        // With no picture, the box keeps its designed 41 x 41 size, which is what an insert with
        // nothing chosen puts into the document.
        QCOMPARE(dlg.picImage->size(), QSize(41, 41));
        QVERIFY(dlg.picture().isNull());
        QVERIFY(dlg.rtbClipboard->isHidden());
        QCOMPARE(dlg.rtbClipboard->Text(), QStringLiteral("kept\r\ntext"));
        QCOMPARE(dlg.cbInsert->text(), QStringLiteral("&Vložit"));
        QCOMPARE(dlg.cbCancel->text(), QStringLiteral("&Zrušit"));
    }

    void typeBoxSetsTheFilePattern_data()
    {
        QTest::addColumn<QString>("entry"); // "<pictures>": the first, every picture type
        QTest::addColumn<QStringList>("files");
        QTest::newRow("bmp") << "Bitmaps (*.bmp)" << QStringList{"small.bmp", "wide.bmp"};
        QTest::newRow("gif") << "GIF soubory (*.gif)" << QStringList{"dot.gif"};
        QTest::newRow("ico") << "ICO soubory (*.ico)" << QStringList{"icon.ico"};
        QTest::newRow("jpg") << "JPG soubory (*.jpg;*.jpeg)"
                             << QStringList{"big.jpg", "broken.jpg"};
        QTest::newRow("png") << "PNG soubory (*.png)" << QStringList{"photo.png"};
        QTest::newRow("wmf") << "WMF soubory (*.wmf)" << QStringList{"drawing.wmf"};
        QTest::newRow("pictures") << "<pictures>"
                                  << QStringList{"big.jpg",     "broken.jpg", "dot.gif",
                                                 "drawing.wmf", "icon.ico",   "photo.png",
                                                 "small.bmp",   "wide.bmp"};
        // Only the every-file entry lists notes.txt. broken.jpg appears under JPEG and under all
        // pictures, because only the extension is matched.
        QTest::newRow("all") << QStringLiteral("Všechny soubory (*.*)")
                             << QStringList{"big.jpg",     "broken.jpg", "dot.gif",
                                            "drawing.wmf", "icon.ico",   "notes.txt",
                                            "photo.png",   "small.bmp",  "wide.bmp"};
    }

    void typeBoxSetsTheFilePattern()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, files);
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        QCOMPARE(dlg->File1->path(), QDir(folder.path()).absolutePath());
        // findText needs the exact entry text, and the first entry's text depends on the installed
        // formats, so the placeholder row takes index 0.
        const int index = entry == QLatin1String("<pictures>") ? 0 : dlg->cboType->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        // Chosen from another type first, so that the choice changes the list.
        dlg->cboType->setCurrentIndex(dlg->cboType->count() - 1);
        dlg->cboType_Click();
        dlg->cboType->setCurrentIndex(index);
        dlg->cboType_Click();
        // Compared in order, so the dialog's list must be alphabetical, as the data rows are.
        QCOMPARE(listed(*dlg), files);
    }

    void choosingAFileShowsThePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        // vertical and horizontal say which scroll bars show; a bar appears only for a side longer
        // than the 321-pixel frame.
        QTest::newRow("bitmap") << "small.bmp" << QSize(40, 30) << QColor(Qt::red) << false
                                << false;
        QTest::newRow("gif") << "dot.gif" << QSize(1, 1) << QColor(Qt::black) << false << false;
        QTest::newRow("icon") << "icon.ico" << QSize(16, 16) << QColor(Qt::yellow) << false
                              << false;
        QTest::newRow("metafile") << "drawing.wmf" << QSize(12, 8) << QColor(Qt::magenta) << false
                                  << false;
        QTest::newRow("large jpeg")
            << "big.jpg" << QSize(400, 350) << QColor(Qt::blue) << true << true;
        QTest::newRow("wide") << "wide.bmp" << QSize(500, 100) << QColor(Qt::green) << false
                              << true;
    }

    void choosingAFileShowsThePicture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        choose(*dlg, name);
        QCOMPARE(dlg->picture().size(), size);
        // The box takes the picture's size and sits at the top left of the frame.
        QCOMPARE(dlg->picImage->size(), size);
        QCOMPARE(dlg->picImage->pos(), QPoint(0, 0));
        // JPEG blurs colours a little.
        const QColor shown = dlg->picture().pixelColor(0, 0);
        // A difference under 8 per channel is allowed, which the lossless formats meet exactly.
        QVERIFY2(qAbs(shown.red() - colour.red()) < 8 && qAbs(shown.green() - colour.green()) < 8 &&
                     qAbs(shown.blue() - colour.blue()) < 8,
                 qPrintable(shown.name()));
        QCOMPARE(dlg->thumbnail().size(), size);
        QCOMPARE(dlg->lblHeight->text(), QStringLiteral("Výška: %1").arg(size.height()));
        QCOMPARE(dlg->lblWidth->text(), QStringLiteral("Šířka:   %1").arg(size.width()));
        // The frame is 4815 twips, 321 pixels, wide and high.
        QCOMPARE(dlg->VScroll1->isHidden(), !vertical);
        QCOMPARE(dlg->HScroll1->isHidden(), !horizontal);
        // The range is the overflow plus 8. For big.jpg that is 350 - 321 + 8 = 37 vertically and
        // 400 - 321 + 8 = 87 horizontally; wide.bmp gets only the horizontal bar, 500 - 321 + 8 =
        // 187.
        if (vertical)
            QCOMPARE(dlg->VScroll1->maximum(), size.height() - 321 + 8);
        if (horizontal)
            QCOMPARE(dlg->HScroll1->maximum(), size.width() - 321 + 8);
    }

    void sizeLabelGroupsDigitsAndSetsTheSharedSize()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        choose(*dlg, QStringLiteral("small.bmp"));
        const qint64 bytes = QFileInfo(folder.filePath(QStringLiteral("small.bmp"))).size();
        // From 1001 to 999999 bytes the number has four to six digits, so exactly one no-break
        // space sets off the last three; 3654 would show as 3 654.
        QVERIFY(bytes > 1000 && bytes < 1000000);
        // The plain count, without grouping, is shared through Main().FileSizeText.
        QCOMPARE(Main().FileSizeText, QString::number(bytes));
        const QString digits = QString::number(bytes);
        const QString grouped = digits.left(digits.size() - 3) + QChar(0x00A0) + digits.right(3);
        QCOMPARE(dlg->lblSize->text(), QStringLiteral("Velikost:     ") + grouped + " bajtů");
        // The label is resized to fit its text.
        QCOMPARE(dlg->lblSize->size(), dlg->lblSize->sizeHint());
    }

    // A file that is no picture clears the box but keeps its size and the thumbnail.
    void brokenFileClearsOnlyTheBox()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        choose(*dlg, QStringLiteral("small.bmp"));
        choose(*dlg, QStringLiteral("broken.jpg"));
        QVERIFY(dlg->picture().isNull());
        // The picture is gone, but the box keeps small.bmp's 40 x 30 size, now white, and the
        // height label still reads 30.
        QCOMPARE(dlg->picImage->size(), QSize(40, 30));
        QCOMPARE(dlg->thumbnail().size(), QSize(40, 30));
        QCOMPARE(dlg->image().pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(dlg->lblHeight->text(), QStringLiteral("Výška: 30"));
        // Only the size follows the new file: the 18 bytes of its text, with no group separator
        // below 1000.
        QCOMPARE(Main().FileSizeText, QStringLiteral("18"));
        QCOMPARE(dlg->lblSize->text(), QStringLiteral("Velikost:     18 bajtů"));
    }

    void scrollBarsMoveThePicture()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        choose(*dlg, QStringLiteral("big.jpg"));
        dlg->VScroll1->setValue(20);
        dlg->HScroll1->setValue(60);
        // The picture moves against the bars, so scroll values (60, 20) place it at (-60, -20).
        QCOMPARE(dlg->picImage->pos(), QPoint(-60, -20));
        dlg->HScroll1->setValue(dlg->HScroll1->maximum());
        // The horizontal maximum for 400 pixels is 400 - 321 + 8 = 87, so the far end puts the
        // left edge at -87.
        QCOMPARE(dlg->picImage->x(), -87);
        // A picture that fits comes back to the top left without bars.
        choose(*dlg, QStringLiteral("small.bmp"));
        QCOMPARE(dlg->picImage->pos(), QPoint(0, 0));
        QVERIFY(dlg->VScroll1->isHidden());
        QVERIFY(dlg->HScroll1->isHidden());
    }

    void insertGoesThroughTheClipboardAndKeepsItsText_data()
    {
        QTest::addColumn<QString>("clipboardText"); // "-": nothing on the clipboard
        QTest::addColumn<QString>("file");          // empty: no file chosen
        // The expected size is the chosen file's, or 41 x 41 for the empty box when nothing is
        // chosen.
        QTest::addColumn<QSize>("size");
        QTest::newRow("text kept") << "before\nafter"
                                   << "small.bmp" << QSize(40, 30);
        QTest::newRow("empty clipboard") << "-"
                                         << "drawing.wmf" << QSize(12, 8);
        QTest::newRow("nothing chosen") << "x"
                                        << "" << QSize(41, 41);
    }

    void insertGoesThroughTheClipboardAndKeepsItsText()
    {
        QFETCH(QString, clipboardText);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abc"));
        // Selects the b of abc, which the picture replaces.
        doc->rtbText()->Select(1, 1);
        if (clipboardText == "-")
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboardText);
        auto dlg = openOnFolder(fx);
        // Shown so that the click closes a visible dialog, which isVisible then checks.
        dlg->show();
        if (!file.isEmpty())
            choose(*dlg, file);
        QTest::mouseClick(dlg->cbInsert, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // The picture stands where the selection was.
        QCOMPARE(doc->rtbText()->TextLength(), 3);
        QCOMPARE(doc->rtbText()->Text().at(0), u'a');
        QCOMPARE(doc->rtbText()->Text().at(2), u'c');
        const QList<QImage> pictures = picturesIn(doc->rtbText());
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), size);
        const QColor corner = pictures.first().pixelColor(0, 0);
        // The corner colour tells which picture went in; white means the empty box.
        QCOMPARE(corner, file == "small.bmp"     ? QColor(Qt::red)
                         : file == "drawing.wmf" ? QColor(Qt::magenta)
                                                 : QColor(Qt::white));
        // The caret ends just after the picture, at 2.
        QCOMPARE(doc->rtbText()->SelStart(), 2);
        // Only the plain text comes back.
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        // After the insert the clipboard holds no image, only the text it had before, or none if
        // it was cleared.
        QVERIFY(!mime->hasImage());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 clipboardText == "-" ? QString() : clipboardText);
        // The insert marks the document as modified.
        QVERIFY(doc->isModified());
    }

    void cancelTouchesNothing()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abc"));
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        auto dlg = openOnFolder(fx);
        dlg->show();
        choose(*dlg, QStringLiteral("small.bmp"));
        QTest::mouseClick(dlg->cbCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // Text, pictures and clipboard are all as before; the chosen file is ignored.
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abc"));
        QVERIFY(picturesIn(doc->rtbText()).isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    }

    void filePathKeepsOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // A folder already ending in a separator gets no second one; otherwise the folder's own
        // kind of separator, backslash or slash, joins the name.
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\a.bmp";
        QTest::newRow("drive folder") << "C:\\Obrázky"
                                      << "C:\\Obrázky\\a.bmp";
        QTest::newRow("root") << "/"
                              << "/a.bmp";
        QTest::newRow("folder") << "/home/pavel"
                                << "/home/pavel/a.bmp";
    }

    void filePathKeepsOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(frmImage::pictureFilePath(folder, QStringLiteral("a.bmp")), path);
    }

    void unreadableDriveGoesBackToTheFoldersDrive()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        auto dlg = openOnFolder(fx);
        const QString before = dlg->Dir1->path();
        // A drive entry whose folder does not exist; choosing it must leave Dir1 where it was.
        dlg->Drive1->addItem(QStringLiteral("Q:"), folder.path() + QStringLiteral("/missing/"));
        dlg->Drive1->setCurrentIndex(dlg->Drive1->count() - 1);
        dlg->Drive1_Change();
        QCOMPARE(dlg->Dir1->path(), before);
        // The drive box goes back to the root of the storage holding the folder, and no message is
        // shown.
        QCOMPARE(dlg->Drive1->drive(), QStorageInfo(before).rootPath());
        QCOMPARE(fx.services.prompts.calls.size(), 0);
    }

    void menuItemOpensTheDialogModally()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QString seenTitle;
        // Queued before the trigger, the zero timer runs only once events are processed. The
        // comparison after trigger expects it to have found a modal frmImage and closed it with
        // cancel; if none is modal, seenTitle stays empty and the test fails.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<frmImage *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seenTitle = dlg->windowTitle();
            dlg->cbCancel_Click();
        });
        doc->menuItem(QStringLiteral("mOinsertimage"))->trigger();
        QCOMPARE(seenTitle, QStringLiteral(" Vložení obrázku..."));
    }
};

// Builds the application object and runs the private slots in declaration order, each _data slot
// feeding rows to the test of the same name.
QTEST_MAIN(tst_InsertImage)
#include "tst_insertimage.moc"
