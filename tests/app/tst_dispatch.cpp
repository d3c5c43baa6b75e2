/*
 * Checks that menu items, toolbar buttons and key presses each reach exactly one command key of
 * Commands. intercept installs an interceptor that records every key it gets into seen and returns
 * true, and cleanup removes it after each test function. The other tests look at menu captions and
 * shortcuts, exit and the settings it writes, and Tools check marks shared through the frame. They
 * also cover tiling, cascading, new-window placement inside the MDI viewport, and the numbered
 * document entries of the Window menu.
 */
#include "../document/DocFixture.h"
#include "app/Commands.h"
#include "host/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QtTest>
#include <algorithm>

class tst_Dispatch : public QObject
{
    Q_OBJECT

    QStringList seen;

    // Called after the fixture and documents exist, so seen holds only keys from the action under
    // test.
    void intercept()
    {
        seen.clear();
        Commands::setInterceptor([this](const QString &key) {
            seen << key;
            return true;
        });
    }

private slots:
    void initTestCase() { initTestEnvironment(); }
    // An empty function removes the interceptor, so later tests run commands for real.
    void cleanup() { Commands::setInterceptor({}); }

    // Rows come from every captioned, non-submenu item of the document menus, from the main
    // toolbar's keys and from the format toolbar. For toolbar rows the name and the expected
    // command are the same key.
    void everyEntryReachesItsCommand_data()
    {
        QTest::addColumn<QString>("source"); // "menu" or "toolbar"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        for (const auto &menu : CommandTable::documentMenus())
            for (const auto &item : CommandTable::allItems(menu))
                if (item.caption && !item.submenu)
                    QTest::newRow(item.name) << "menu" << QString::fromLatin1(item.name)
                                             << QString::fromLatin1(item.command);
        const QStringList keys = {
            "new",     "open",        "save", "saveas", "print", "printview", "find", "findnext",
            "replace", "replacenext", "cut",  "copy",   "paste", "undo",      "redo", "help"};
        for (const QString &k : keys)
            QTest::newRow(qPrintable("toolbar " + k)) << "toolbar" << k << k;
        for (const char *k : {"bold", "italic", "underline", "left", "center", "right", "bullets",
                              "fontcolor", "image"})
            QTest::newRow(qPrintable(QStringLiteral("format ") + QLatin1String(k)))
                << "format" << QString::fromLatin1(k) << QString::fromLatin1(k);
    }

    void everyEntryReachesItsCommand()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, command);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        intercept();
        // Any source other than "menu" or "toolbar" looks up a format button.
        QAction *a = source == "menu"      ? doc->menuItem(name)
                     : source == "toolbar" ? fx.frame->mainButton(name)
                                           : fx.frame->formatButton(name);
        QVERIFY(a);
        // A disabled QAction ignores trigger, so it is enabled first whatever state the document
        // left it in.
        a->setEnabled(true);
        a->trigger();
        // Exactly one key must arrive, and it must be the expected one.
        QCOMPARE(seen, QStringList{command});
        // The expected command must also be a key Commands knows.
        QVERIFY2(Commands::keys().contains(command), qPrintable(command));
    }

    void menuCaptionsAndShortcuts()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // A document brings seven menus into the frame's menu bar, listed here with their access
        // keys.
        QCOMPARE(doc->menus().size(), 7);
        QStringList titles;
        for (QAction *a : fx.frame->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&Soubor", "Úpr&ava", "&Hledání", "F&ormát", "&Nástroje",
                                      "&Okno", "Nápově&da"}));
        QCOMPARE(doc->menuItem("mFsaveas")->text(), QStringLiteral("Uložit j&ako..."));
        QCOMPARE(doc->menuItem("mFsaveas")->shortcut(), QKeySequence("Ctrl+J"));
        QCOMPARE(doc->menuItem("mTconvert")->shortcut(), QKeySequence("Ctrl+F2"));
        QCOMPARE(doc->menuItem("mEdelete")->shortcut(), QKeySequence(Qt::Key_Delete));
        QVERIFY(doc->menuItem("mFsep3")->isSeparator());
        QVERIFY(doc->menuItem("mTfilep")->isCheckable());
        // With the document gone, the frame's own menus come back.
        FileCommands::CloseDocument();
        DocFixture::settle();
        titles.clear();
        for (QAction *a : fx.frame->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"&Soubor", "Nápově&da"}));
    }

    void shortcutsInBothStates_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("command");
        QTest::newRow("frame Ctrl+N")
            << false << int(Qt::Key_N) << int(Qt::ControlModifier) << "new";
        QTest::newRow("frame Ctrl+O")
            << false << int(Qt::Key_O) << int(Qt::ControlModifier) << "open";
        QTest::newRow("frame F1") << false << int(Qt::Key_F1) << 0 << "help";
        QTest::newRow("document Ctrl+N")
            << true << int(Qt::Key_N) << int(Qt::ControlModifier) << "new";
        QTest::newRow("document Ctrl+O")
            << true << int(Qt::Key_O) << int(Qt::ControlModifier) << "open";
        QTest::newRow("document F4") << true << int(Qt::Key_F4) << 0 << "docexit";
        QTest::newRow("document F3") << true << int(Qt::Key_F3) << 0 << "findnext";
        QTest::newRow("document Ctrl+F2")
            << true << int(Qt::Key_F2) << int(Qt::ControlModifier) << "convert";
        // Qt::Key values for letters equal their ASCII codes, so QChar(char(k)) names a row
        // "document Ctrl+S" and so on.
        const std::pair<Qt::Key, const char *> ctrlKeys[] = {
            {Qt::Key_S, "save"},   {Qt::Key_J, "saveas"},    {Qt::Key_W, "close"},
            {Qt::Key_P, "print"},  {Qt::Key_F, "find"},      {Qt::Key_H, "replace"},
            {Qt::Key_X, "cut"},    {Qt::Key_C, "copy"},      {Qt::Key_B, "bold"},
            {Qt::Key_I, "italic"}, {Qt::Key_U, "underline"}, {Qt::Key_D, "fonttype"},
            {Qt::Key_E, "center"}, {Qt::Key_L, "left"},      {Qt::Key_R, "right"}};
        for (const auto &[k, command] : ctrlKeys)
            QTest::newRow(qPrintable(QStringLiteral("document Ctrl+") + QChar(char(k))))
                << true << int(k) << int(Qt::ControlModifier) << QString::fromLatin1(command);
        QTest::newRow("document F8") << true << int(Qt::Key_F8) << 0 << "replacenext";
        QTest::newRow("document F1") << true << int(Qt::Key_F1) << 0 << "help";
    }

    void shortcutsInBothStates()
    {
        QFETCH(bool, withDocument);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, command);
        DocFixture fx;
        QWidget *target = fx.frame.get();
        if (withDocument) {
            // Some text selected, so that cut and copy are available.
            frmDoc *doc = FileCommands::NewDocument();
            // All three characters are selected, so cut and copy are available.
            doc->rtbText()->SetText(QStringLiteral("abc"));
            doc->rtbText()->Select(0, 3);
            target = doc->rtbText();
        }
        // The frame is made the active window so its shortcuts react to the key.
        QApplication::setActiveWindow(fx.frame.get());
        target->setFocus();
        intercept();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(seen, QStringList{command});
    }

    // Without a document, F4 closes the frame at once. The ToolsMain setting stays unwritten, so
    // the default "none" comes back.
    void frameF4EndsAtOnce()
    {
        DocFixture fx;
        QApplication::setActiveWindow(fx.frame.get());
        QTest::keyClick(fx.frame.get(), Qt::Key_F4);
        QVERIFY(!fx.frame->isVisible());
        QCOMPARE(Settings::file().read("Application", "ToolsMain", "none"), QStringLiteral("none"));
    }

    // Each of the two changed documents is asked about once and answered No. Exiting from the
    // toolbar then writes ToolsMain as "True" and hides the frame.
    void toolbarExitAsksEveryDocumentAndWritesSettings()
    {
        DocFixture fx;
        DocFixture::type(FileCommands::NewDocument(), "a");
        DocFixture::type(FileCommands::NewDocument(), "b");
        fx.services.prompts.answers.enqueue(Prompts::No);
        fx.services.prompts.answers.enqueue(Prompts::No);
        fx.frame->mainButton("exit")->trigger();
        DocFixture::settle();
        QCOMPARE(fx.services.prompts.calls.size(), 2);
        QCOMPARE(Settings::file().read("Application", "ToolsMain", "none"), QStringLiteral("True"));
        QVERIFY(!fx.frame->isVisible());
    }

    // Unchecking the file panel in b hides the frame's panel. When a is activated its menu follows
    // the frame: file panel unchecked, main panel still checked. Closing the frame writes
    // ToolsFile as "False".
    void toolsItemsFollowTheFrame()
    {
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        frmDoc *b = FileCommands::NewDocument();
        QAction *item = b->menuItem("mTfilep");
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!fx.frame->partVisible(frmMDI::FilePanel));
        FileCommands::activate(a);
        a->Activate();
        QVERIFY(!a->menuItem("mTfilep")->isChecked());
        QVERIFY(a->menuItem("mTmainp")->isChecked());
        FileCommands::CloseAll();
        DocFixture::settle();
        QVERIFY(fx.frame->close());
        QCOMPARE(Settings::file().read("Application", "ToolsFile", ""), QStringLiteral("False"));
    }

    // An unknown key is ignored and opens no document.
    void unknownKeyDoesNothing()
    {
        DocFixture fx;
        Commands::run(QStringLiteral("nothing-like-this"));
        QVERIFY(FileCommands::documents().isEmpty());
    }

    // Both windows are restored to normal first so tiling can place them. Vertical tiling puts
    // them side by side with the same top and height. Horizontal tiling stacks them with the same
    // left and width.
    void arrange()
    {
        DocFixture fx;
        fx.frame->resize(900, 700);
        frmDoc *a = FileCommands::NewDocument();
        frmDoc *b = FileCommands::NewDocument();
        a->subWindow()->showNormal();
        b->subWindow()->showNormal();
        Commands::run("tilev");
        const QRect ra = a->subWindow()->geometry();
        const QRect rb = b->subWindow()->geometry();
        QCOMPARE(ra.top(), rb.top());
        QCOMPARE(ra.height(), rb.height());
        QVERIFY(!ra.intersects(rb));
        QVERIFY(ra.left() != rb.left());
        Commands::run("tileh");
        const QRect ha = a->subWindow()->geometry();
        const QRect hb = b->subWindow()->geometry();
        QCOMPARE(ha.left(), hb.left());
        QCOMPARE(ha.width(), hb.width());
        QVERIFY(!ha.intersects(hb));
        // No minimised window: arranging icons changes nothing.
        Commands::run("icons");
        QCOMPARE(a->subWindow()->geometry(), ha);
        QCOMPARE(b->subWindow()->geometry(), hb);
    }

    // Cascading keeps every window a usable size inside the visible area, each one
    // step on from the one behind, the active window on top.
    void cascadeKeepsWindowsUsable_data()
    {
        QTest::addColumn<int>("windows");
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
        QTest::newRow("more than fit in one run") << 40;
    }

    // Each cascaded window must lie inside the viewport, measure at least half of it each way, and
    // sit on the diagonal with equal left and top offsets.
    void cascadeKeepsWindowsUsable()
    {
        QFETCH(int, windows);
        DocFixture fx;
        fx.frame->resize(900, 700);
        QList<frmDoc *> docs;
        for (int i = 0; i < windows; ++i)
            docs << FileCommands::NewDocument();
        FileCommands::activate(docs.last());
        Commands::run("cascade");
        const QRect client = fx.frame->mdiArea()->viewport()->rect();
        QSet<int> lefts;
        for (frmDoc *d : docs) {
            const QRect g = d->subWindow()->geometry();
            QVERIFY2(client.contains(g), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(g.x())
                                                        .arg(g.y())
                                                        .arg(g.width())
                                                        .arg(g.height())));
            QVERIFY(g.width() >= client.width() / 2);
            QVERIFY(g.height() >= client.height() / 2);
            QCOMPARE(g.left() - client.left(), g.top() - client.top());
            lefts << g.left();
        }
        // With up to five windows every left offset differs. With 40 the run starts again, so
        // offsets repeat, yet more than two distinct ones appear.
        if (windows <= 5)
            QCOMPARE(lefts.size(), windows);
        else
            QVERIFY(lefts.size() > 2 && lefts.size() < windows);
        const auto stack = fx.frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        // The window activated before cascading must be last in stacking order, that is on top.
        QCOMPARE(stack.last(), docs.last()->subWindow());
    }

    // A new window opens inside the visible area, one step on from the one before,
    // and starts again at the top left when the next step would leave the area.
    void newWindowsOpenInsideTheArea()
    {
        // Thirty windows are opened in a 900×700 frame. The first sits at the viewport's top left
        // and the second lies right of and below it. At least one later window must be back at the
        // top left.
        DocFixture fx;
        fx.frame->resize(900, 700);
        const QRect client = fx.frame->mdiArea()->viewport()->rect();
        QList<QRect> placed;
        for (int i = 0; i < 30; ++i) {
            const QRect g = FileCommands::NewDocument()->subWindow()->geometry();
            QVERIFY2(
                client.contains(g),
                qPrintable(QStringLiteral("window %1 at %2,%3").arg(i + 1).arg(g.x()).arg(g.y())));
            placed << g;
        }
        QCOMPARE(placed.first().topLeft(), client.topLeft());
        QVERIFY(placed.at(1).left() > placed.at(0).left());
        QVERIFY(placed.at(1).top() > placed.at(0).top());
        const bool startedAgain =
            std::any_of(placed.cbegin() + 1, placed.cend(),
                        [&](const QRect &g) { return g.topLeft() == client.topLeft(); });
        QVERIFY(startedAgain);
    }

    void windowMenuListsDocuments()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *b = FileCommands::NewDocument();
        QMenu *w = b->menu("mWindow");
        // Only actions carrying the windowEntry property are document entries, numbered "&1", "&2"
        // in the order the documents were opened.
        Commands::fillWindowList(w);
        QStringList entries;
        for (QAction *a : w->actions())
            if (a->property("windowEntry").toBool() && !a->isSeparator())
                entries << a->text();
        QCOMPARE(entries, QStringList({"&1 Dokument 1", "&2 Dokument 2"}));
    }
};

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"
