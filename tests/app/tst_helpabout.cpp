/*
 * Tests the help entry point and the about box. ShowHelp either prompts with the expected path of
 * the help file beside the executable or, when the file is there, opens it in the single frmHelp
 * window. Both routes are observed through ScopedScriptedServices, which records prompts and shell
 * openings. The about box tests check each child's twip geometry, fonts, colours and link cursors,
 * and that clicks on links and the close button reach the shell or close the window. Slots run in
 * declaration order, so the help file is absent at the first test and removed again after the one
 * that copies it.
 */
#include "../document/DocFixture.h"
#include "app/Commands.h"
#include "app/HelpAbout.h"
#include "app/frmAbout.h"
#include "app/frmHelp.h"
#include "host/Maker.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "widgets/SpringButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

class tst_HelpAbout : public QObject
{
    Q_OBJECT

    static QString helpPath()
    {
        // ShowHelp looks for the file beside the test executable; native separators match the path
        // quoted in the prompt.
        return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/Vorna.html"));
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        Twips::setTwipsPerPixelForTesting(15);
        // Removed up front so a file left from an earlier run cannot turn the missing-file test
        // into the found-file one.
        QFile::remove(helpPath());
    }
    void cleanupTestCase() { QFile::remove(helpPath()); }

    void missingHelpFileNamesItsPath()
    {
        QVERIFY(!QFile::exists(helpPath()));
        ScopedScriptedServices services;
        HelpAbout::ShowHelp();
        QCOMPARE(services.prompts.calls.size(), 1);
        // Exactly one OK-only message quoting the full path, and no shell opening.
        QCOMPARE(services.prompts.calls.last().flags, int(Prompts::OkOnly));
        QCOMPARE(services.prompts.lastText(),
                 QStringLiteral("Bohužel nápověda je na jiném místě nebo není nainstalována!\r\n"
                                "[ ") +
                     helpPath() + QStringLiteral(" ]\r\nProsím doinstalujte si tento soubor."));
        QVERIFY(services.shell.opened.isEmpty());
    }

    // An existing help file opens in the program's help window, not through the shell.
    void existingHelpFileOpensInHelpWindow()
    {
        // Copied from the source tree beside the executable and removed as soon as ShowHelp
        // returns. The window still shows the loaded text, which the check below finds.
        QVERIFY(QFile::copy(QStringLiteral(PT_SOURCE_DIR "/help/Vorna.html"), helpPath()));
        ScopedScriptedServices services;
        HelpAbout::ShowHelp();
        QFile::remove(helpPath());
        frmHelp *help = frmHelp::instance();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->txtHelp()->toPlainText().contains(QStringLiteral("Naposledy otevřené")));
        QVERIFY(services.shell.opened.isEmpty());
        QVERIFY(services.prompts.calls.isEmpty());
        delete help;
    }

    // F1 and the help menu item reach the same command.
    void helpCommandRoutes()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        // The file was removed above, so the routed command ends in the missing-file prompt, which
        // names the path.
        Commands::run(QStringLiteral("help"));
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QVERIFY(fx.services.prompts.lastText().contains(helpPath()));
    }

    void aboutBoxLook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        // Each row gives a child's rectangle in twips; an empty text means only the geometry is
        // checked.
        auto row = [](const char *name, QRect r, const QString &text) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << text;
        };
        row("Picture1", QRect(480, 480, 1095, 1095), QString());
        row("Label1", QRect(2040, 600, 4575, 615), "Pelvano Text");
        row("Label2", QRect(4200, 1320, 1095, 255), "Verze:");
        row("lblVersion", QRect(5400, 1320, 1095, 255), "1.0.3");
        row("Label3", QRect(600, 1800, 6135, 255), "Textový editor pro vaše RTF a TXT soubory.");
        row("Image1", QRect(480, 2760, 1950, 2565), QString());
        row("Label4", QRect(2880, 2880, 975, 255), "Autor:");
        row("Label8", QRect(4080, 2880, 2055, 255), Maker::author());
        row("Label10", QRect(2880, 3240, 975, 255), "Adresa:");
        row("Label11", QRect(4080, 3240, 1695, 615), Maker::postalAddress());
        row("Label5", QRect(2880, 3960, 975, 255), "Země:");
        row("Label9", QRect(4080, 3960, 1935, 255), Maker::country());
        row("Label6", QRect(2880, 4560, 975, 255), "E-mail:");
        row("Label12", QRect(4080, 4560, 2175, 255), Maker::supportEmail());
        row("Label7", QRect(2880, 4920, 975, 255), "WWW:");
        row("Label13", QRect(4080, 4920, 2655, 255), Maker::webAddress()); // widened
        row("imgHand", QRect(6240, 4320, 480, 480), QString());
        row("Label14", QRect(600, 5640, 6015, 255), QString());
        row("Label15", QRect(480, 6000, 2175, 255), QString());
        row("Image3", QRect(3000, 6000, 1095, 240), QString());
        row("cbClose", QRect(4920, 5760, 1815, 495), "&Zavřít");
    }
    void aboutBoxLook()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        frmAbout about;
        auto *w = about.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), &about);
        // Each component is converted separately, so 480,480,1095,1095 twips become 32,32,73,73
        // pixels at 15 twips per pixel.
        QCOMPARE(w->geometry(),
                 QRect(Twips::toPixels(twips.left()), Twips::toPixels(twips.top()),
                       Twips::toPixels(twips.width()), Twips::toPixels(twips.height())));
        // Only QLabel and QAbstractButton children have their text compared.
        if (!text.isEmpty()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                QCOMPARE(l->text(), text);
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                QCOMPARE(b->text(), text);
        }
    }

    void aboutBoxWindow()
    {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("  O Pelvano Textu..."));
        // 7245 by 6525 twips is 483 by 435 pixels, placed at 3,21 pixels.
        QCOMPARE(about.size(), QSize(Twips::toPixels(7245), Twips::toPixels(6525)));
        QCOMPARE(about.pos(), QPoint(Twips::toPixels(45), Twips::toPixels(315)));
        QVERIFY(about.windowFlags().testFlag(Qt::Tool));
        QVERIFY(about.isModal());
        QCOMPARE(about.palette().color(QPalette::Window), OleColor::toColor(OleColor::Highlight));
        // Shape1 is already held in pixels, so it is compared without conversion.
        QCOMPARE(about.Shape1, QRect(16, 16, 449, 137));
        // The hand image stays hidden; the hand shows up as the link labels' cursor instead.
        QVERIFY(about.findChild<QWidget *>("imgHand")->isHidden());

        auto *title = about.findChild<QLabel *>("Label1");
        QCOMPARE(title->font().family(), QStringLiteral("Arial"));
        QCOMPARE(title->font().pointSizeF(), 26.25);
        QVERIFY(title->font().bold());
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 192, 128));
        QVERIFY(title->alignment() & Qt::AlignHCenter);
        QCOMPARE(about.lblVersion->font().pointSizeF(), 9.75);
        QVERIFY(about.lblVersion->font().bold());
        QVERIFY(about.findChild<QLabel *>("Label2")->alignment() & Qt::AlignRight);
        QVERIFY(about.findChild<QLabel *>("Label6")->alignment() & Qt::AlignRight);
        QVERIFY(about.findChild<QLabel *>("Label8")->font().bold());
    }

    void linksShowTheHand()
    {
        frmAbout about;
        for (QLabel *link : {about.Label12, about.Label13}) {
            QVERIFY(link->font().bold());
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText),
                     OleColor::toColor(OleColor::ButtonFace));
            const QCursor c = link->cursor();
            // A custom bitmap cursor whose hot spot lies 11 pixels right of and 1 pixel below its
            // top-left corner.
            QCOMPARE(c.shape(), Qt::BitmapCursor);
            QCOMPARE(c.hotSpot(), QPoint(11, 1));
            QVERIFY(!c.pixmap().isNull());
        }
    }

    void mailLinkStartsMessageWithVersion()
    {
        ScopedScriptedServices services;
        frmAbout about;
        about.show();
        QCOMPARE(about.lblVersion->text(), QStringLiteral("1.0.3"));
        // Clicking the e-mail label opens one mailto address whose subject ends with the version
        // shown in lblVersion.
        QTest::mouseClick(about.Label12, Qt::LeftButton);
        QCOMPARE(services.shell.opened.size(), 1);
        const QString url = services.shell.opened.last();
        QCOMPARE(url, QStringLiteral("mailto:") + Maker::supportEmail() +
                          QStringLiteral("?subject=Pelvano Text v1.0.3"));
        QVERIFY(url.endsWith(QStringLiteral("v1.0.3")));
        // The web label opens its address unchanged, making two shell openings in all.
        QTest::mouseClick(about.Label13, Qt::LeftButton);
        QCOMPARE(services.shell.opened.last(), Maker::webAddress());
        QCOMPARE(services.shell.opened.size(), 2);
    }

    void closeButtonClosesAndSpringsBack()
    {
        frmAbout about;
        about.show();
        QTest::mouseClick(about.cbClose, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // The close button must not stay checked after the click.
        QVERIFY(!about.cbClose->isChecked());
    }

    // The menu item shows the box modally.
    void aboutCommandShowsModalBox()
    {
        DocFixture fx;
        bool seen = false;
        // Commands::run blocks in the modal box's event loop, so this zero-delay timer fires while
        // the box is open. It records whether the version shows and closes the box with its
        // button.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = box->lblVersion->text() == QStringLiteral("1.0.3");
            QTest::mouseClick(box->cbClose, Qt::LeftButton);
        });
        // Fallback that closes any modal window after five seconds, so a box the first timer did
        // not recognise cannot hang the test.
        QTimer::singleShot(5000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        Commands::run(QStringLiteral("about"));
        QVERIFY(seen);
    }
};

QTEST_MAIN(tst_HelpAbout)
#include "tst_helpabout.moc"
