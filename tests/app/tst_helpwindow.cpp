/*
 * Tests the help window frmHelp and the text helpers behind it. HelpText::headings and
 * HelpText::find work on a plain QTextDocument, so they are checked on small HTML snippets built
 * by htmlDocument. The window tests load the help file from the source tree, drive the contents
 * tree, the search box and the links, and observe shell openings through ScopedScriptedServices. A
 * last test checks the help text against the command table and the frame's toolbars, so a menu
 * item or button the help does not name fails there.
 */
#include "../document/DocFixture.h"
#include "ScriptedServices.h"
#include "app/HelpAbout.h"
#include "app/HelpText.h"
#include "app/frmHelp.h"
#include "host/CommandTable.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The help file kept with the sources; it is loaded from here directly except where ShowHelp must
// find it beside the executable.
const QString shippedHelp = QStringLiteral(PT_SOURCE_DIR "/help/Vorna.html");

QTextDocument *htmlDocument(const QString &html)
{
    // Returns an owned document; each caller wraps it in a unique_ptr.
    auto *doc = new QTextDocument;
    doc->setHtml(html);
    return doc;
}

QString withoutAccessKey(const char *caption)
{
    // Captions carry an & before their access key, which the help text does not contain.
    return QString::fromUtf8(caption).remove(u'&');
}

} // namespace

class tst_HelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initTestEnvironment(); }

    void contentsComeFromTheHeadings()
    {
        // Only h2 and h3 headings count: the h1 title and the h4 are dropped, and surrounding
        // spaces are trimmed.
        std::unique_ptr<QTextDocument> doc(htmlDocument(
            "<h1>Titul</h1><p>úvod</p><h2> Nabídky </h2><h3>Soubor</h3><p>x</p><h3>Úprava</h3>"
            "<h4>drobnost</h4><h2>Zkratky</h2><p>y</p>"));
        const QList<HelpText::Heading> h = HelpText::headings(*doc);
        QStringList titles;
        QList<int> levels;
        for (const HelpText::Heading &x : h) {
            titles << x.title;
            levels << x.level;
            // Each heading's position lies in the block holding its title.
            QCOMPARE(doc->findBlock(x.position).text().simplified(), x.title);
        }
        QCOMPARE(titles, (QStringList{"Nabídky", "Soubor", "Úprava", "Zkratky"}));
        QCOMPARE(levels, (QList<int>{2, 3, 3, 2}));
    }

    void findGoesOnAndWraps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found"); // -1: not found
        // "Uložit jako. uložit vše. ULOŽIT"
        QTest::newRow("first") << "uložit" << 0 << 0;
        QTest::newRow("next after the first") << "uložit" << 6 << 13;
        QTest::newRow("letter case does not matter") << "ULOŽIT" << 14 << 25;
        QTest::newRow("past the last wraps to the start") << "uložit" << 31 << 0;
        // Matching ignores accents both ways: 'ulozit vse' finds 'uložit vše', and 'ULOŽÍT' finds
        // 'ULOŽIT'.
        QTest::newRow("without accents") << "ulozit vse" << 0 << 13;
        QTest::newRow("accents where the text has none") << "ULOŽÍT" << 14 << 25;
        QTest::newRow("missing") << "tisk" << 0 << -1;
        // A search text of only spaces finds nothing rather than matching the first space.
        QTest::newRow("blank") << "  " << 0 << -1;
    }
    void findGoesOnAndWraps()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, found);
        std::unique_ptr<QTextDocument> doc(htmlDocument("<p>Uložit jako. uložit vše. ULOŽIT</p>"));
        const QTextCursor c = HelpText::find(*doc, text, from);
        // A null cursor means no match; otherwise the selection is exactly as long as the search
        // text.
        QCOMPARE(c.isNull() ? -1 : c.selectionStart(), found);
        if (!c.isNull())
            QCOMPARE(c.selectedText().size(), text.size());
    }

    // The window: contents listed as a tree, a pick scrolls there, the search box selects
    // each occurrence in turn and says when there is none.
    void windowShowsContentsAndSearches()
    {
        frmHelp help;
        QVERIFY(help.load(shippedHelp));
        help.resize(800, 500);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QCOMPARE(help.windowTitle(), QStringLiteral("Nápověda - Pelvano Text"));

        QTreeWidget *tree = help.tvContents();
        // The help file gives at least eight top-level headings; one of them holds seven
        // subheadings, the first of which is checked by name.
        QVERIFY(tree->topLevelItemCount() >= 8);
        QTreeWidgetItem *menus = tree->findItems(QStringLiteral("Nabídky"), Qt::MatchExactly)[0];
        QCOMPARE(menus->childCount(), 7);
        QCOMPARE(menus->child(0)->text(0), QStringLiteral("Soubor"));

        QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
        QCOMPARE(help.txtHelp()->verticalScrollBar()->value(), 0);
        // The signal is emitted directly to simulate a pick; the view then scrolls and puts the
        // cursor on that heading's block.
        emit tree->itemClicked(last, 0);
        QVERIFY(help.txtHelp()->verticalScrollBar()->value() > 0);
        QCOMPARE(help.txtHelp()->textCursor().block().text().simplified(), last->text(0));

        help.txtSearch()->setText(QStringLiteral("vorna.ini"));
        // The lowercase search finds the capitalised name. Return in the search box then selects
        // another occurrence and leaves the message label empty.
        QVERIFY(help.findNext());
        const int first = help.txtHelp()->textCursor().selectionStart();
        QCOMPARE(help.txtHelp()->textCursor().selectedText(), QStringLiteral("Vorna.ini"));
        QTest::keyClick(help.txtSearch(), Qt::Key_Return);
        QVERIFY(help.txtHelp()->textCursor().selectionStart() != first);
        QCOMPARE(help.txtHelp()->textCursor().selectedText(), QStringLiteral("Vorna.ini"));
        QVERIFY(help.lblSearch()->text().isEmpty());

        help.txtSearch()->setText(QStringLiteral("slovo, které tu není"));
        // A failed search returns false and sets the not-found message.
        QVERIFY(!help.findNext());
        QCOMPARE(help.lblSearch()->text(), QStringLiteral("Text nebyl nalezen."));
    }

    // A link to a part of the help scrolls there; a web address goes to the desktop.
    void linksStayInsideOrGoToTheDesktop()
    {
        ScopedScriptedServices services;
        frmHelp help;
        QVERIFY(help.load(shippedHelp));
        help.resize(800, 500);
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QUrl source = help.txtHelp()->source();
        // A fragment link stays in the same document and scrolls to the anchor, opening nothing
        // through the shell.
        help.followLink(QUrl(QStringLiteral("#nastaveni")));
        QCOMPARE(help.txtHelp()->source().adjusted(QUrl::RemoveFragment), source);
        QVERIFY(help.txtHelp()->verticalScrollBar()->value() > 0);
        QVERIFY(services.shell.opened.isEmpty());
        // An external address goes to the shell once and leaves the shown document unchanged.
        help.followLink(QUrl(QStringLiteral("https://example.org/pelvano")));
        QCOMPARE(services.shell.opened, QStringList{"https://example.org/pelvano"});
        QCOMPARE(help.txtHelp()->source().adjusted(QUrl::RemoveFragment), source);
    }

    // F1 opens one help window; a second F1 brings the same one back.
    void oneWindowForEveryCall()
    {
        // ShowHelp reads the file beside the executable, so this test copies it there and removes
        // it at the end.
        const QString beside =
            QCoreApplication::applicationDirPath() + QStringLiteral("/Vorna.html");
        QFile::remove(beside);
        QVERIFY(QFile::copy(shippedHelp, beside));
        DocFixture fx;
        FileCommands::NewDocument();
        // F1 in the document's text box reaches the same help command.
        QTest::keyClick(fx.active()->rtbText(), Qt::Key_F1);
        frmHelp *help = frmHelp::instance();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        help->showMinimized();
        HelpAbout::ShowHelp();
        QCOMPARE(frmHelp::instance(), help);
        // A second call reuses the instance and restores it from minimised; the frame has exactly
        // one help child and no prompt appeared.
        QVERIFY(!(help->windowState() & Qt::WindowMinimized));
        QCOMPARE(fx.frame->findChildren<frmHelp *>().size(), 1);
        QVERIFY(fx.services.prompts.calls.isEmpty());
        QFile::remove(beside);
        delete help;
    }

    // The help describes the program as it is: every menu item and every toolbar button
    // is named in it.
    void helpNamesEveryMenuItemAndButton()
    {
        QFile f(shippedHelp);
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::unique_ptr<QTextDocument> doc(htmlDocument(QString::fromUtf8(f.readAll())));
        const QString text = doc->toPlainText();
        QStringList missing;
        // Every menu caption, each item caption and each non-empty shortcut must appear in the
        // help's plain text; items without a caption are skipped.
        for (const CommandTable::Menu &m : CommandTable::documentMenus()) {
            if (!text.contains(withoutAccessKey(m.caption)))
                missing << withoutAccessKey(m.caption);
            for (const CommandTable::Item &it : CommandTable::allItems(m)) {
                if (!it.caption)
                    continue;
                if (!text.contains(withoutAccessKey(it.caption)))
                    missing << withoutAccessKey(it.caption);
                if (*it.shortcut && !text.contains(QString::fromLatin1(it.shortcut)))
                    missing << QString::fromLatin1(it.shortcut);
            }
        }
        DocFixture fx;
        for (const QToolBar *bar : {fx.frame->tbarMain(), fx.frame->tbarFormat()})
            for (const QAction *a : bar->actions()) {
                // The button's name, without its shortcut.
                const QString name = a->toolTip().section(QStringLiteral(" ("), 0, 0);
                // Separators and actions without a tooltip are not checked.
                if (!a->isSeparator() && !name.isEmpty() && !text.contains(name))
                    missing << name;
            }
        // Terms the help must mention beyond the commands themselves.
        for (const char *s : {"Naposledy otevřené", "Vorna.ini", "[Recent]", "RTF", "TXT"})
            if (!text.contains(QString::fromUtf8(s)))
                missing << QString::fromUtf8(s);
        // All missing names are collected first and reported together, joined by ' | '.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
