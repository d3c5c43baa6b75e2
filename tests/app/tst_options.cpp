/*
 * Tests the options dialog frmOptions: its layout in twips, the values it opens with, page
 * switching, the live preview, what "Použít", the reset button and "Zrušit" write to the settings
 * file, colour picking through scripted common dialogs, and the command that opens it modally.
 * Each test builds a DocFixture, creates a document with FileCommands::NewDocument and constructs
 * the dialog over the fixture's frame, so the dialog reads the frame's format toolbar and the
 * active document. Results are checked through the settings file via ini(), or on the frame's file
 * panel and on new documents. initTestCase fixes the twips scale first, so every pixel expectation
 * is exact.
 */
#include "../document/DocFixture.h"
#include "app/Commands.h"
#include "app/frmOptions.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "widgets/FileLists.h"
#include "widgets/SpringButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_Options : public QObject
{
    Q_OBJECT

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // An unreadable file gives an empty array; resetThenCancelWritesNothing checks its
        // snapshot is not empty, so the comparison is meaningful.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // If the open fails, QVERIFY records the failure and returns from this helper, so nothing
        // is written.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QString ini(const QString &section, const QString &key)
    {
        return Settings::file().read(section, key, QStringLiteral("<none>"));
    }
    // Clicks a push button of the dialog as the user does and checks it springs back.
    static void press(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isChecked());
        QVERIFY(!button->isDown());
    }
    // Colours live in an integer "oleColor" property on the widgets. A widget without it reads as
    // 0.
    static qint32 oleColor(const QWidget *w) { return w->property("oleColor").toInt(); }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // At 15 twips per pixel the designed numbers divide exactly: 240 twips become 16 pixels,
        // and 1455 become 97.
        Twips::setTwipsPerPixelForTesting(15);
    }

    void designedLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("twips");
        // Each row is named after the widget's objectName and gives its rectangle in twips,
        // relative to the named parent.
        auto row = [](const char *name, const char *parent, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << QRect(l, t, w, h);
        };
        row("obOpt0", "frmOptions", 240, 240, 1455, 375);
        row("obOpt1", "frmOptions", 1800, 240, 1455, 375);
        row("fDoc", "frmOptions", 240, 720, 5535, 3015);
        row("Label4", "fDoc", 360, 400, 1095, 255);
        row("cboDfname", "fDoc", 1560, 360, 1935, 315);
        row("Label5", "fDoc", 360, 885, 1200, 255); // widened to fit its text
        row("cboDfsize", "fDoc", 1560, 840, 975, 315);
        row("Label6", "fDoc", 360, 1400, 1095, 255);
        row("cmdDfcolor", "fDoc", 1560, 1320, 855, 375);
        row("Label7", "fDoc", 360, 1880, 1215, 255);
        row("cmdDdocbg", "fDoc", 1560, 1800, 855, 375);
        row("chbRuler", "fDoc", 360, 2400, 2535, 255);
        row("Frame2", "fDoc", 3120, 960, 2175, 1815);
        row("picDview", "Frame2", 120, 240, 1935, 1455);
        // The preview label fills its picture box exactly: same origin, same 1935 by 1455 twips.
        row("lblDview", "picDview", 0, 0, 1935, 1455);
        // Both pages share one rectangle on the dialog; only one of them is visible at a time.
        row("fOther", "frmOptions", 240, 720, 5535, 3015);
        row("Label2", "fOther", 360, 405, 2415, 405); // taller for two whole lines
        row("cboSuffix", "fOther", 3240, 360, 1215, 315);
        row("chbIntro", "fOther", 360, 960, 3375, 255);
        row("cOld", "fOther", 840, 2280, 3615, 375);
        row("cOK", "frmOptions", 1920, 3960, 1695, 495);
        row("cbCancel", "frmOptions", 3960, 3960, 1575, 495);
    }
    void designedLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, twips);
        DocFixture fx;
        FileCommands::NewDocument();
        frmOptions dlg(fx.frame.get());
        // findChild searches the whole tree. The parent check below confirms the widget is nested
        // where the design puts it.
        auto *w = dlg.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        // Each component is converted on its own, so width and height get their own rounding, not
        // just the right and bottom edges.
        QCOMPARE(w->geometry(),
                 QRect(Twips::toPixels(twips.left()), Twips::toPixels(twips.top()),
                       Twips::toPixels(twips.width()), Twips::toPixels(twips.height())));
    }

    void openingLook()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmOptions dlg(fx.frame.get());
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" Možnosti..."));
        // 6030 by 4755 twips divided by 15 gives 402 by 317 pixels.
        QCOMPARE(dlg.size(), QSize(6030 / 15, 4755 / 15));
        // The dialog shows an inverted scheme: the highlight colour as background and the window
        // background colour as text.
        QCOMPARE(dlg.palette().color(QPalette::Window), OleColor::toColor(OleColor::Highlight));
        QCOMPARE(dlg.palette().color(QPalette::WindowText),
                 OleColor::toColor(OleColor::WindowBackground));
        QVERIFY(
            !(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(dlg.obOpt[0]->text(), QStringLiteral("&Dokument"));
        QCOMPARE(dlg.obOpt[1]->text(), QStringLiteral("&Jiné"));
        QCOMPARE(dlg.obOpt[0]->toolTip(), QStringLiteral("Dokument"));
        QCOMPARE(dlg.obOpt[1]->toolTip(), QStringLiteral("Jiné"));
        QVERIFY(dlg.obOpt[0]->isChecked());
        QVERIFY(!dlg.fDoc->isHidden());
        QVERIFY(dlg.fOther->isHidden());
        QVERIFY(dlg.fDoc->title().isEmpty());
        QCOMPARE(dlg.Frame2->title(), QStringLiteral("Náhled"));
        // The text colour row is not offered.
        QVERIFY(dlg.cmdDfcolor->isHidden());
        QVERIFY(dlg.Label6->isHidden());
        // Labels are matched against the set of texts, not one by one. The hidden Label6 must
        // still carry its text.
        const QStringList texts = {
            "Název písma:", "Velikost písma:", "Barva písma:", "Barva pozadí:",
            "Výběr přípony pro soubory v souborovém panelu:"};
        for (const char *n : {"Label4", "Label5", "Label6", "Label7", "Label2"}) {
            auto *l = dlg.findChild<QLabel *>(QLatin1String(n));
            QVERIFY2(l && texts.contains(l->text()), n);
        }
        QCOMPARE(dlg.chbRuler->text(), QStringLiteral("Zobrazovat pravítko"));
        QCOMPARE(dlg.chbIntro->text(), QStringLiteral("Přeskočit zaváděcí okno"));
        QCOMPARE(dlg.cOld->text(), QStringLiteral("Vše jako po instalaci programu"));
        QCOMPARE(dlg.cOK->text(), QStringLiteral("&Použít"));
        QCOMPARE(dlg.cbCancel->text(), QStringLiteral("&Zrušit"));
        QCOMPARE(dlg.lblDview->text(), QStringLiteral("Text"));
        // The suffix box opens on "*.*" out of four entries; the size box has 16 entries ending at
        // 72.
        QCOMPARE(dlg.cboSuffix->currentText(), QStringLiteral("*.*"));
        QCOMPARE(dlg.cboSuffix->count(), 4);
        QCOMPARE(dlg.cboSuffix->itemText(0), QStringLiteral("*.rtf;*.txt"));
        QCOMPARE(dlg.cboDfsize->count(), 16);
        QCOMPARE(dlg.cboDfsize->itemText(15), QStringLiteral("72"));
        QVERIFY(dlg.cboDfname->isEditable() && dlg.cboDfsize->isEditable() &&
                dlg.cboSuffix->isEditable());
        // Font names are sorted.
        QStringList names;
        for (int i = 0; i < dlg.cboDfname->count(); ++i)
            names << dlg.cboDfname->itemText(i);
        QStringList sorted = names;
        // Compared case-insensitively. The non-empty check keeps an empty list from passing
        // trivially.
        sorted.sort(Qt::CaseInsensitive);
        QVERIFY(!names.isEmpty());
        QCOMPARE(names, sorted);
    }

    // The dialog takes the format toolbar's font, size and colour and the active
    // document's background, but not what the settings file holds.
    void openingReadsToolbarAndDocumentNotSettings()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Toolbar and document are given distinct values, while the settings file gets values
        // opposite to the dialog's defaults. The checks then show which source each control reads.
        doc->rtbText()->SetBackColor(OleColor::rgb(1, 2, 3));
        Settings::file().write("Editor", "Ruler", "0");
        Settings::file().write("Main", "Intro", "1");
        Settings::file().write("Application", "FilePattern", "*.rtf");
        QComboBox *font = fx.frame->cboFFont();
        // More than one font is needed so the last entry differs from the first.
        QVERIFY(font->count() > 1);
        font->setCurrentIndex(font->count() - 1);
        fx.frame->cboFSize()->setCurrentText("14");
        fx.frame->picFColor()->setProperty("oleColor", OleColor::rgb(200, 0, 0));

        frmOptions dlg(fx.frame.get());
        QCOMPARE(dlg.cboDfname->currentText(), font->currentText());
        QCOMPARE(dlg.cboDfsize->currentText(), QStringLiteral("14"));
        QCOMPARE(oleColor(dlg.cmdDfcolor), OleColor::rgb(200, 0, 0));
        QCOMPARE(oleColor(dlg.lblDview), OleColor::rgb(200, 0, 0));
        QCOMPARE(dlg.lblDview->palette().color(QPalette::WindowText), QColor(200, 0, 0));
        QCOMPARE(oleColor(dlg.cmdDdocbg), OleColor::rgb(1, 2, 3));
        QCOMPARE(oleColor(dlg.picDview), OleColor::rgb(1, 2, 3));
        QCOMPARE(dlg.picDview->palette().color(QPalette::Window), QColor(1, 2, 3));
        QCOMPARE(dlg.cmdDdocbg->palette().color(QPalette::Button), QColor(1, 2, 3));
        // The file says Ruler 0, Intro 1 and pattern *.rtf, yet the controls show the defaults.
        QVERIFY(dlg.chbRuler->isChecked());
        QVERIFY(!dlg.chbIntro->isChecked());
        QCOMPARE(dlg.cboSuffix->currentText(), QStringLiteral("*.*"));
        // The preview starts in Arial 8.25, not in the toolbar's font or its size 14.
        QCOMPARE(dlg.lblDview->font().family(), QStringLiteral("Arial"));
        QCOMPARE(dlg.lblDview->font().pointSizeF(), 8.25);
    }

    void pageButtonsSwitchPages()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmOptions dlg(fx.frame.get());
        dlg.show();
        QTest::mouseClick(dlg.obOpt[1], Qt::LeftButton);
        QVERIFY(dlg.fDoc->isHidden());
        QVERIFY(!dlg.fOther->isHidden());
        QVERIFY(dlg.obOpt[1]->isChecked() && !dlg.obOpt[0]->isChecked());
        // Pressing the chosen page again keeps it.
        QTest::mouseClick(dlg.obOpt[1], Qt::LeftButton);
        QVERIFY(!dlg.fOther->isHidden());
        QTest::mouseClick(dlg.obOpt[0], Qt::LeftButton);
        QVERIFY(!dlg.fDoc->isHidden());
        QVERIFY(dlg.fOther->isHidden());
    }

    // Choosing an item changes the preview; typing into the box does not.
    void previewFollowsChosenItemsOnly()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmOptions dlg(fx.frame.get());
        dlg.show();
        const int i12 = dlg.cboDfsize->findText("12");
        dlg.cboDfsize->setCurrentIndex(i12);
        // setCurrentIndex alone does not emit activated, so the test emits it as a user's choice
        // would.
        emit dlg.cboDfsize->activated(i12);
        QCOMPARE(dlg.lblDview->font().pointSizeF(), 12.0);
        const int last = dlg.cboDfname->count() - 1;
        dlg.cboDfname->setCurrentIndex(last);
        emit dlg.cboDfname->activated(last);
        QCOMPARE(dlg.lblDview->font().family(), dlg.cboDfname->itemText(last));

        // Typing replaces the edit text, which emits no activated signal, so the preview keeps 12
        // and the last font.
        dlg.cboDfsize->lineEdit()->selectAll();
        QTest::keyClicks(dlg.cboDfsize->lineEdit(), "20");
        QCOMPARE(dlg.cboDfsize->currentText(), QStringLiteral("20"));
        dlg.cboDfname->lineEdit()->selectAll();
        QTest::keyClicks(dlg.cboDfname->lineEdit(), "Courier New");
        QCOMPARE(dlg.lblDview->font().pointSizeF(), 12.0);
        QCOMPARE(dlg.lblDview->font().family(), dlg.cboDfname->itemText(last));
    }

    // Untouched, "Použít" writes the designed values, whatever was stored before.
    void applyUntouchedWritesDesignedValues()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        Settings::file().write("Editor", "Ruler", "0");
        Settings::file().write("Main", "Intro", "1");
        Settings::file().write("Application", "FilePattern", "*.rtf");
        // The file panel's pattern and the stored pattern both start at *.rtf, so the write of *.*
        // is visible on both.
        fx.frame->File1()->setPattern("*.rtf");
        fx.frame->cboFSize()->setCurrentText("10");

        frmOptions dlg(fx.frame.get());
        dlg.show();
        press(dlg.cOK);
        QCOMPARE(ini("Main", "Intro"), QStringLiteral("0"));
        QCOMPARE(ini("Editor", "Ruler"), QStringLiteral("1"));
        QCOMPARE(ini("Application", "FilePattern"), QStringLiteral("*.*"));
        QCOMPARE(fx.frame->File1()->pattern(), QStringLiteral("*.*"));
        // The font name and size come from the format toolbar, here size 10, not from the dialog's
        // earlier state.
        QCOMPARE(ini("Editor", "FontName"), fx.frame->cboFFont()->currentText());
        QCOMPARE(ini("Editor", "FontSize"), QStringLiteral("10"));
        // Colours as signed decimal numbers.
        QCOMPARE(ini("Editor", "FontColor"),
                 QString::number(fx.frame->picFColor()->property("oleColor").toInt()));
        QCOMPARE(ini("Editor", "BGcolor"), QString::number(doc->rtbText()->BackColor()));
        // A new document's default background is written as a negative number, since its top bit
        // is set.
        QCOMPARE(ini("Editor", "BGcolor"), QStringLiteral("-2147483643"));
        // The dialog stays open and can apply again.
        QVERIFY(dlg.isVisible());
        // Setting Intro back to 1 between presses shows the second apply writes again.
        Settings::file().write("Main", "Intro", "1");
        press(dlg.cOK);
        QCOMPARE(ini("Main", "Intro"), QStringLiteral("0"));
    }

    void emptySuffixLeavesPatternAlone()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        Settings::file().write("Application", "FilePattern", "*.rtf");
        fx.frame->File1()->setPattern("*.rtf");
        frmOptions dlg(fx.frame.get());
        dlg.show();
        dlg.chbIntro->setChecked(true);
        // With an empty suffix the stored pattern and the file panel keep *.rtf.
        dlg.cboSuffix->setEditText(QString());
        press(dlg.cOK);
        QCOMPARE(ini("Application", "FilePattern"), QStringLiteral("*.rtf"));
        QCOMPARE(fx.frame->File1()->pattern(), QStringLiteral("*.rtf"));
        // The other keys are still written.
        QCOMPARE(ini("Main", "Intro"), QStringLiteral("1"));
        QCOMPARE(ini("Editor", "Ruler"), QStringLiteral("1"));
    }

    void chosenPatternReachesFilePanel()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        // The folder holds one .rtf and one .txt file, so the panel's listing shows which pattern
        // was applied.
        QTemporaryDir dir;
        writeFile(dir.filePath("a.rtf"), "{\\rtf1 a}");
        writeFile(dir.filePath("b.txt"), "b");
        fx.frame->File1()->setPath(dir.path());
        frmOptions dlg(fx.frame.get());
        dlg.show();
        dlg.cboSuffix->setCurrentIndex(dlg.cboSuffix->findText("*.txt"));
        press(dlg.cOK);
        QCOMPARE(ini("Application", "FilePattern"), QStringLiteral("*.txt"));
        FileListBox *list = fx.frame->File1();
        // After applying *.txt, only b.txt is listed.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("b.txt"));
    }

    void resetThenCancelWritesNothing()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Non-default values in the document, the toolbar and the file, so any write or leftover
        // would show.
        doc->rtbText()->SetBackColor(OleColor::rgb(9, 9, 9));
        fx.frame->picFColor()->setProperty("oleColor", OleColor::rgb(200, 0, 0));
        fx.frame->cboFSize()->setCurrentText("14");
        Settings::file().write("Editor", "FontName", "Times New Roman");
        Settings::file().write("Main", "Intro", "1");
        const QByteArray before = readFile(Settings::filePath());
        QVERIFY(!before.isEmpty());

        frmOptions dlg(fx.frame.get());
        dlg.show();
        dlg.chbIntro->setChecked(true);
        dlg.chbRuler->setChecked(false);
        dlg.cboSuffix->setEditText("*.rtf");
        const int i20 = dlg.cboDfsize->findText("20");
        dlg.cboDfsize->setCurrentIndex(i20);
        emit dlg.cboDfsize->activated(i20);
        // The reset is pressed from the other page. It still resets controls on both pages.
        QTest::mouseClick(dlg.obOpt[1], Qt::LeftButton);
        press(dlg.cOld);
        // The reset changes only the controls; the file is byte for byte unchanged.
        QCOMPARE(readFile(Settings::filePath()), before);
        QCOMPARE(dlg.cboSuffix->currentText(), QStringLiteral("*.*"));
        QVERIFY(!dlg.chbIntro->isChecked());
        QVERIFY(dlg.chbRuler->isChecked());
        QCOMPARE(dlg.cboDfname->currentText(), QStringLiteral("Arial"));
        // The reset gives size 8 and a preview of 8.0 points, whereas the dialog opens with 8.25.
        QCOMPARE(dlg.cboDfsize->currentText(), QStringLiteral("8"));
        QCOMPARE(oleColor(dlg.cmdDfcolor), OleColor::ButtonText);
        QCOMPARE(oleColor(dlg.cmdDdocbg), OleColor::WindowBackground);
        QCOMPARE(oleColor(dlg.picDview), OleColor::WindowBackground);
        QCOMPARE(oleColor(dlg.lblDview), OleColor::ButtonText);
        QCOMPARE(dlg.lblDview->font().family(), QStringLiteral("Arial"));
        QCOMPARE(dlg.lblDview->font().pointSizeF(), 8.0);

        // Cancel hides the dialog and again writes nothing.
        press(dlg.cbCancel);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(readFile(Settings::filePath()), before);
    }

    void cancelledColourDialogChangesNothing()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetBackColor(OleColor::rgb(40, 50, 60));
        frmOptions dlg(fx.frame.get());
        dlg.show();
        // The scripted dialog service answers the next dialog with cancel.
        fx.services.dialogs.cancel();
        QTest::mouseClick(dlg.cmdDdocbg, Qt::LeftButton);
        // The dialog is shown once, as a colour dialog, with cancel reported as an error and the
        // current background preset. Its cancel error number stays on the frame's common dialog.
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        const ScriptedDialogs::Shown &shown = fx.services.dialogs.shown.last();
        QCOMPARE(shown.kind, CommonDialog::ColorDialog);
        QVERIFY(shown.cancelError);
        QCOMPARE(shown.color, OleColor::rgb(40, 50, 60));
        QCOMPARE(fx.frame->cDialog().lastError(), CommonDialog::CancelErrorNumber);
        QCOMPARE(oleColor(dlg.cmdDdocbg), OleColor::rgb(40, 50, 60));
        QCOMPARE(oleColor(dlg.picDview), OleColor::rgb(40, 50, 60));
        // The unchanged background is what gets written.
        press(dlg.cOK);
        QCOMPARE(ini("Editor", "BGcolor"), QString::number(OleColor::rgb(40, 50, 60)));
    }

    void chosenColoursReachPreviewAndButtons()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmOptions dlg(fx.frame.get());
        dlg.show();
        // The scripted service answers the next colour dialog with this colour.
        fx.services.dialogs.chooseColor(OleColor::rgb(0, 128, 255));
        QTest::mouseClick(dlg.cmdDdocbg, Qt::LeftButton);
        QCOMPARE(oleColor(dlg.cmdDdocbg), OleColor::rgb(0, 128, 255));
        QCOMPARE(dlg.picDview->palette().color(QPalette::Window), QColor(0, 128, 255));
        // The hidden text colour button works the same way on the preview's text.
        fx.services.dialogs.chooseColor(OleColor::rgb(255, 0, 0));
        // The text colour button is hidden, so the test calls its click handler directly.
        dlg.cmdDfcolor_Click();
        QCOMPARE(oleColor(dlg.cmdDfcolor), OleColor::rgb(255, 0, 0));
        QCOMPARE(dlg.lblDview->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Choosing the text colour leaves the background preview as it was.
        QCOMPARE(oleColor(dlg.picDview), OleColor::rgb(0, 128, 255));
        press(dlg.cOK);
        QCOMPARE(ini("Editor", "BGcolor"), QString::number(OleColor::rgb(0, 128, 255)));
        QCOMPARE(ini("Editor", "FontColor"), QString::number(OleColor::rgb(255, 0, 0)));
    }

    // New windows take up the applied look; the open ones keep theirs.
    void newDocumentUsesAppliedLook()
    {
        DocFixture fx;
        frmDoc *open = FileCommands::NewDocument();
        const QFont openFont = open->rtbText()->Font();
        const qint32 openBack = open->rtbText()->BackColor();
        QVERIFY(openFont.family() != QStringLiteral("Courier New"));

        frmOptions dlg(fx.frame.get());
        dlg.show();
        // The boxes get edit text without activation, yet the apply below writes it. Apply reads
        // the boxes' text, not the preview.
        dlg.cboDfname->setEditText("Courier New");
        dlg.cboDfsize->setEditText("12");
        dlg.chbRuler->setChecked(false);
        fx.services.dialogs.chooseColor(OleColor::rgb(250, 240, 200));
        QTest::mouseClick(dlg.cmdDdocbg, Qt::LeftButton);
        press(dlg.cOK);
        // Cancel after an apply only closes the dialog; the applied values stay.
        press(dlg.cbCancel);

        // The already open document keeps its font, size, background and visible ruler.
        QCOMPARE(open->rtbText()->Font().family(), openFont.family());
        QCOMPARE(open->rtbText()->Font().pointSizeF(), openFont.pointSizeF());
        QCOMPARE(open->rtbText()->BackColor(), openBack);
        QVERIFY(!open->picRuler()->isHidden());

        // A document created after the apply takes the font, size, background and hidden ruler.
        frmDoc *next = FileCommands::NewDocument();
        QVERIFY(next != open);
        QCOMPARE(next->rtbText()->Font().family(), QStringLiteral("Courier New"));
        QCOMPARE(next->rtbText()->Font().pointSizeF(), 12.0);
        QCOMPARE(next->rtbText()->BackColor(), OleColor::rgb(250, 240, 200));
        QVERIFY(next->picRuler()->isHidden());
    }

    // The document window's command opens the dialog modally over the frame.
    void commandOpensModalDialog()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        bool seen = false;
        // A zero-delay timer fires only once control returns to an event loop, here the modal
        // dialog's own. It checks modality and parent, then cancels to end the dialog.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen = dlg->isModal() && dlg->parentWidget() == fx.frame.get();
            QTest::mouseClick(dlg->cbCancel, Qt::LeftButton);
        });
        // If the dialog was not found or stayed open, this guard closes the modal widget after
        // five seconds, so the run returns instead of hanging.
        QTimer::singleShot(5000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        // Commands::run returns only after the modal dialog has closed, so seen is set by then.
        Commands::run(QStringLiteral("options"), FileCommands::activeDocument());
        QVERIFY(seen);
    }
};

QTEST_MAIN(tst_Options)
#include "tst_options.moc"
