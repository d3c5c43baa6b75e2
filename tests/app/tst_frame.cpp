/*
 * Drives the main frame frmMDI through its startup, its settings file and its layout. Each test
 * gets a fresh ScopedSettingsFolder from init(), so the ini file starts absent. writeIni seeds the
 * file, and readIni and sectionLines read back what the frame stored. A frame is built either
 * through frmSplash::startUp(), which also decides on the splash, or through loadFrame(), which
 * calls Load() directly. Stored settings reach the file only when the frame is closed, so tests
 * change a live frame, close it and then inspect the [Application] and [Main] sections.
 */
#include "TestSupport.h"
#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "app/frmSplash.h"
#include "host/MainState.h"
#include "platform/Twips.h"
#include "widgets/FileLists.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QtTest>
#include <memory>

class tst_Frame : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedSettingsFolder> settings;

    void writeIni(const QByteArray &text)
    {
        QFile f(settings->iniPath());
        // QVERIFY returns from this void helper on failure, so nothing is written when the file
        // cannot be opened; Truncate replaces any earlier content.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray readIni()
    {
        QFile f(settings->iniPath());
        // A missing or unopenable file reads as an empty array, which is what the nothing-written
        // checks compare against.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The key=value lines of one section, in file order.
    QStringList sectionLines(const QString &section)
    {
        QStringList out;
        // Tracks whether the last header seen is the wanted section; lines before any header count
        // as outside it.
        bool in = false;
        for (const QString &line : QString::fromUtf8(readIni()).split(u'\n')) {
            // A header line switches the flag on or off. Only key=value lines under the matching
            // header are kept, so blank lines and other sections drop out.
            if (line.startsWith(u'['))
                in = line == u'[' + section + u']';
            else if (in && line.contains(u'='))
                out << line;
        }
        return out;
    }
    std::unique_ptr<frmMDI> loadFrame()
    {
        auto frame = std::make_unique<frmMDI>();
        // Load() runs without the splash and without show(), so the frame stays hidden until a
        // test shows it.
        frame->Load();
        return frame;
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // Fixed at 15 twips per pixel so every Twips::toPixels expectation is exact, e.g. 2595
        // twips become 173 pixels.
        Twips::setTwipsPerPixelForTesting(15);
    }
    void init()
    {
        settings = std::make_unique<ScopedSettingsFolder>();
        // Restored for every test because introSkipsSplash lowers it to 100 ms.
        frmSplash::showMilliseconds = 2000;
    }
    void cleanup() { settings.reset(); }

    void firstRunShowsSplashAndEverything()
    {
        // Timed from before startUp because the splash must hold the start for at least
        // showMilliseconds.
        QElapsedTimer t;
        t.start();
        std::unique_ptr<frmMDI> frame(frmSplash::startUp());
        QVERIFY(frmSplash::lastShown);
        QVERIFY(frmSplash::lastShownMs >= 2000);
        QVERIFY(t.elapsed() >= 2000);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Pelvano Text"));
        for (auto part :
             {frmMDI::MainToolbar, frmMDI::FormatToolbar, frmMDI::FilePanel, frmMDI::StatusBarPart})
            QVERIFY(frame->partVisible(part));
        // 2595 twips is the panel width used when nothing is stored; at 15 twips per pixel the
        // toolbar is 173 pixels wide.
        QCOMPARE(frame->filePanelWidth(), 2595);
        QCOMPARE(frame->tbarFile()->width(), Twips::toPixels(2595));
        QCOMPARE(frame->File1()->pattern(), QStringLiteral("*.*"));
        // With no stored FileDirPath the directory list starts at the file-system root; comparing
        // QDir objects ignores separator style.
        QCOMPARE(QDir(frame->Dir1()->path()), QDir(QDir::rootPath()));
        QCOMPARE(Main().MarginLeft, 1.0);
        QCOMPARE(Main().SearchDirection, 1);
        QVERIFY(!Main().PrintRequested);
        QVERIFY(readIni().isEmpty()); // nothing is written by the start
    }

    void introSkipsSplash_data()
    {
        QTest::addColumn<QByteArray>("intro");
        QTest::addColumn<bool>("shown");
        // Any nonzero Intro skips the splash, while a value that does not parse counts as 0 and so
        // shows it.
        QTest::newRow("1") << QByteArray("1") << false;
        QTest::newRow("7") << QByteArray("7") << false;
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("malformed reads as 0") << QByteArray("abc") << true;
    }

    void introSkipsSplash()
    {
        QFETCH(QByteArray, intro);
        QFETCH(bool, shown);
        // Shortened so each row waits only 100 ms when the splash does show.
        frmSplash::showMilliseconds = 100;
        writeIni("[Main]\nIntro=" + intro + "\n");
        std::unique_ptr<frmMDI> frame(frmSplash::startUp());
        QCOMPARE(frmSplash::lastShown, shown);
        QVERIFY(frame->isVisible());
    }

    void storedLayoutIsApplied()
    {
        QTemporaryDir folder;
        // Booleans come in several spellings (False, 0, True, false) so that each form is read.
        // WindowState=1 means minimised, as the first check requires.
        writeIni(QStringLiteral("[Application]\nWindowState=1\nToolsMain=False\nToolsFormat=0\n"
                                "ToolsFile=True\nStatusBar=false\nToolsFile_Width=3000\n"
                                "FileDirPath=%1\nFilePattern=*.rtf;*.txt\n")
                     .arg(folder.path())
                     .toUtf8());
        auto frame = loadFrame();
        QVERIFY(frame->windowState() & Qt::WindowMinimized);
        QVERIFY(!frame->partVisible(frmMDI::MainToolbar));
        QVERIFY(!frame->partVisible(frmMDI::FormatToolbar));
        QVERIFY(frame->partVisible(frmMDI::FilePanel));
        QVERIFY(!frame->partVisible(frmMDI::StatusBarPart));
        QCOMPARE(frame->filePanelWidth(), 3000);
        QCOMPARE(QDir(frame->Dir1()->path()), QDir(folder.path()));
        // After loading, the file list follows the directory list's path.
        QCOMPARE(frame->File1()->path(), frame->Dir1()->path());
        QCOMPARE(frame->File1()->pattern(), QStringLiteral("*.rtf;*.txt"));
    }

    void badStoredValuesFallBack()
    {
        // An unrecognised boolean and a non-numeric width keep their defaults, and a folder that
        // does not exist leaves the directory list at the root.
        writeIni("[Application]\nToolsMain=maybe\nToolsFile_Width=wide\n"
                 "FileDirPath=/no/such/folder/anywhere\n");
        auto frame = loadFrame();
        QVERIFY(frame->partVisible(frmMDI::MainToolbar));
        QCOMPARE(frame->filePanelWidth(), 2595);
        QCOMPARE(QDir(frame->Dir1()->path()), QDir(QDir::rootPath()));
    }

    void closeWritesApplicationKeysInOrder()
    {
        QTemporaryDir folder;
        // Seeds a second section to prove that closing rewrites [Application] without touching
        // [Main].
        writeIni("[Main]\nIntro=1\n");
        auto frame = loadFrame();
        frame->show();
        frame->setPartVisible(frmMDI::FormatToolbar, false);
        frame->setFilePanelWidth(2715);
        frame->Dir1()->setPath(folder.path());
        frame->File1()->setPattern(QStringLiteral("*.rtf"));
        QVERIFY(frame->close());
        // Keys come out in this fixed order. Booleans are spelled True/False, the normal window
        // state is 0, the width is in twips and the folder is an absolute native path.
        QCOMPARE(sectionLines(QStringLiteral("Application")),
                 QStringList(
                     {"WindowState=0", "ToolsMain=True", "ToolsFormat=False", "ToolsFile=True",
                      "StatusBar=True", "ToolsFile_Width=2715",
                      "FileDirPath=" + QDir::toNativeSeparators(QDir(folder.path()).absolutePath()),
                      "FilePattern=*.rtf"}));
        QCOMPARE(sectionLines(QStringLiteral("Main")), QStringList({"Intro=1"}));
    }

    void maximisedStateIsStored()
    {
        auto frame = loadFrame();
        // A maximised frame is stored as WindowState=2, next to 0 for normal and 1 for minimised.
        frame->showMaximized();
        QVERIFY(frame->close());
        QVERIFY(
            sectionLines(QStringLiteral("Application")).contains(QStringLiteral("WindowState=2")));
    }

    void konecWritesNothing()
    {
        // Seeded so the file exists and its bytes can be compared unchanged after the exit action.
        writeIni("[Application]\nToolsMain=True\n");
        const QByteArray before = readIni();
        auto frame = loadFrame();
        frame->show();
        frame->setPartVisible(frmMDI::MainToolbar, false);
        // Looked up by object name. Triggering it hides the frame but leaves the file byte for
        // byte as it was, even though a toolbar was just hidden.
        auto *konec = frame->findChild<QAction *>(QStringLiteral("mFexit"));
        QVERIFY(konec);
        QCOMPARE(konec->text(), QStringLiteral("&Konec"));
        QCOMPARE(konec->shortcut(), QKeySequence(Qt::Key_F4));
        konec->trigger();
        QVERIFY(!frame->isVisible());
        QCOMPARE(readIni(), before);
    }

    void toggleHidesPartAndCloseStoresIt_data()
    {
        // The part travels as an int and is cast back to frmMDI::Part, so the data column needs no
        // metatype for the enum.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("line");
        QTest::newRow("main toolbar") << int(frmMDI::MainToolbar) << "ToolsMain=False";
        QTest::newRow("format toolbar") << int(frmMDI::FormatToolbar) << "ToolsFormat=False";
        QTest::newRow("file panel") << int(frmMDI::FilePanel) << "ToolsFile=False";
        QTest::newRow("status bar") << int(frmMDI::StatusBarPart) << "StatusBar=False";
    }

    void toggleHidesPartAndCloseStoresIt()
    {
        QFETCH(int, part);
        QFETCH(QString, line);
        auto frame = loadFrame();
        frame->show();
        frame->togglePart(frmMDI::Part(part));
        QVERIFY(!frame->partVisible(frmMDI::Part(part)));
        QVERIFY(readIni().isEmpty()); // reaches the file only through the close
        // Closing stores the part as False in [Application], and a new frame loaded from the same
        // folder reads it back.
        QVERIFY(frame->close());
        QVERIFY(sectionLines(QStringLiteral("Application")).contains(line));
        // The next start shows the part hidden.
        auto next = loadFrame();
        QVERIFY(!next->partVisible(frmMDI::Part(part)));
    }

    void filePanelLayout()
    {
        auto frame = loadFrame();
        frame->show();
        // A 6000-twip panel gives round expectations: the directory list starts 400 twips down and
        // is 6000/2 − 400 = 2600 twips high, and the file list starts 440 twips below it.
        frame->tbarFile()->setFixedHeight(Twips::toPixels(6000));
        frame->layoutFilePanel();
        // The width is 2595 − 120 = 2475 twips; left and top offsets are 4 pixels.
        QCOMPARE(frame->Drive1()->geometry(),
                 QRect(4, 4, Twips::toPixels(2595 - 120), Twips::toPixels(315)));
        QCOMPARE(frame->Dir1()->geometry(),
                 QRect(4, Twips::toPixels(400), Twips::toPixels(2475), Twips::toPixels(2600)));
        // The file list's top is two separately converted pixel values added together, not one
        // conversion of 3040 twips.
        QCOMPARE(frame->File1()->geometry(), QRect(4, Twips::toPixels(2600) + Twips::toPixels(440),
                                                   Twips::toPixels(2475), Twips::toPixels(3040)));
    }

    void veryLowFrameSkipsDirStepButPlacesFileList()
    {
        auto frame = loadFrame();
        frame->show();
        frame->tbarFile()->setFixedHeight(Twips::toPixels(6000));
        frame->layoutFilePanel();
        // A first layout at full height gives the directory list a geometry to compare against.
        const QRect dirBefore = frame->Dir1()->geometry();
        frame->tbarFile()->setFixedHeight(Twips::toPixels(600)); // H/2 - 400 < 0
        frame->layoutFilePanel();
        // With a 600-twip panel, 600/2 − 400 = −100, so the directory list keeps its old geometry.
        // The file list is still placed below that old height and gets 340 twips of height.
        QCOMPARE(frame->Dir1()->geometry(), dirBefore);
        QCOMPARE(frame->File1()->y(), dirBefore.height() + Twips::toPixels(440));
        QCOMPARE(frame->File1()->height(), Twips::toPixels(340));
    }

    // Every screen family once, as users know it (without the foundry Qt adds when two
    // make one family), alphabetically, and the names documents use that the system
    // stands in for, under their own names.
    void fontBoxListsFamiliesOnceAndSubstitutedNames()
    {
        // The program's start adds its own substitutions, which Qt keeps in lower case.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        auto frame = loadFrame();
        QComboBox *box = frame->cboFFont();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QStringList sorted = items;
        sorted.sort(Qt::CaseInsensitive);
        // The list must already be in case-insensitive alphabetical order.
        QCOMPARE(items, sorted);
        // Qt's own substitutions of the program ("arial") do not come twice either.
        QStringList once;
        for (const QString &item : std::as_const(items))
            once << item.toLower();
        // removeDuplicates returns how many entries it dropped, so 0 means no two items differ
        // only in letter case.
        QCOMPARE(once.removeDuplicates(), 0);
        for (const QString &item : std::as_const(items))
            QVERIFY2(!item.endsWith(u']'), qPrintable(item));
        // Real screen families and the substituted document names added above must all appear.
        for (const char *name : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Arial",
                                 "Times New Roman", "Courier New"})
            QVERIFY2(items.contains(QLatin1String(name)), name);
    }

    // With no document the box shows the font new documents get.
    void fontBoxShowsTheDefaultFontWithoutDocument_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first start") << QByteArray() << u"Arial"_qs;
        QTest::newRow("font chosen in the options")
            << QByteArray("[Editor]\nFontName=Courier New\n") << u"Courier New"_qs;
        QTest::newRow("a font the system lacks")
            << QByteArray("[Editor]\nFontName=Pelvano Missing\n") << u"Pelvano Missing"_qs;
    }
    void fontBoxShowsTheDefaultFontWithoutDocument()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, shown);
        // The first-start row writes nothing, so no ini file exists at all and the built-in
        // default applies.
        if (!ini.isEmpty())
            writeIni(ini);
        auto frame = loadFrame();
        QCOMPARE(frame->cboFFont()->currentText(), shown);
    }

    void noDocumentState()
    {
        auto frame = loadFrame();
        QStringList enabled;
        for (QAction *a : frame->tbarMain()->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled << a->objectName();
        // Without a document only these four actions are enabled, listed by object name in toolbar
        // order. The count of 22 includes separator actions, which the loop skipped.
        QCOMPARE(enabled, QStringList({"new", "open", "help", "exit"}));
        QCOMPARE(frame->tbarMain()->actions().size(), 22);
        // The format toolbar is disabled as a whole, and each of its actions individually.
        QVERIFY(!frame->tbarFormat()->isEnabled());
        for (QAction *a : frame->tbarFormat()->actions())
            QVERIFY(!a->isEnabled());
    }

    void frameMenuBar()
    {
        auto frame = loadFrame();
        const QList<std::pair<const char *, QString>> items = {{"mFnew", "&Nový"},
                                                               {"mFopen", "&Otevřít..."},
                                                               {"mFexit", "&Konec"},
                                                               {"mHvorna", "Pelvano &Text..."},
                                                               {"mHabout", "&O Pelvano Textu..."}};
        // Each caption is compared including its & access-key marker.
        for (const auto &[name, caption] : items) {
            auto *a = frame->findChild<QAction *>(QLatin1String(name));
            QVERIFY2(a, name);
            QCOMPARE(a->text(), caption);
        }
        QCOMPARE(frame->findChild<QAction *>("mFnew")->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(frame->findChild<QAction *>("mFopen")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(frame->findChild<QAction *>("mHvorna")->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void statusBarPanels()
    {
        auto frame = loadFrame();
        StatusBar *sb = frame->sbBar();
        // The designed height, taller where the panels' texts need it.
        QVERIFY(sb->height() >= Twips::toPixels(285));
        QVERIFY(sb->panel(2)->contentsRect().height() >= sb->panel(2)->fontMetrics().height());
        // Panels are addressed by index (1 to 5 here) and also by key, with filesize at index 5;
        // panel 4 starts disabled.
        QCOMPARE(sb->panelText(2), QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0"));
        QCOMPARE(sb->panelText(3), QStringLiteral("0 řádků"));
        QCOMPARE(sb->panelText(4), QStringLiteral(" Upraveno"));
        QVERIFY(!sb->panelEnabled(4));
        QCOMPARE(sb->panelText(5), QStringLiteral(" 0 bajtů"));
        QCOMPARE(sb->indexOf(QStringLiteral("filesize")), 5);
        QCOMPARE(sb->panel(QStringLiteral("time"))->toolTip(),
                 QStringLiteral("Aktuální čas - klikni na mě"));
        // Designed widths are 1100 and 3000 twips; 3000 twips is 200 pixels.
        QCOMPARE(sb->panel(1)->width(), Twips::toPixels(1100));
        QCOMPARE(sb->panel(2)->width(), Twips::toPixels(3000));

        // Long figures widen their panels instead of being cut off, and the designed
        // widths come back with short ones.
        frame->resize(1200, 700);
        const QString caret = QStringLiteral(" Řádek: 1234567 / Znak: 8901 / Výběr: 2345678 ");
        const QString size = QStringLiteral(" 1 234 567 890 bajtů");
        sb->setPanelText(2, caret);
        sb->setPanelText(5, size);
        // QTRY_ keeps processing events until the condition holds or times out, so a width applied
        // after setPanelText returns still counts.
        QTRY_VERIFY(sb->panel(2)->contentsRect().width() >=
                    sb->panel(2)->fontMetrics().horizontalAdvance(caret));
        QTRY_VERIFY(sb->panel(5)->contentsRect().width() >=
                    sb->panel(5)->fontMetrics().horizontalAdvance(size));
        sb->setPanelText(2, QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 0 "));
        sb->setPanelText(5, QStringLiteral(" 0 bajtů"));
        // Short texts bring both panels back to exactly their designed widths: 3000 twips (200 px)
        // and 1440 twips (96 px).
        QTRY_COMPARE(sb->panel(2)->width(), Twips::toPixels(3000));
        QTRY_COMPARE(sb->panel(5)->width(), Twips::toPixels(1440));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_Frame)
#include "tst_frame.moc"
