/*
 * Tests the "recently opened" submenu of the frame's and each document's file menu: where it sits,
 * which actions add files to the list, what picking an entry does, and how names are shown. The
 * list lives in the settings file, so recent() builds a fresh RecentFiles over Settings::file()
 * for each read and sees what the program itself wrote. recentMenu() fires aboutToShow before the
 * submenu is read, because the entries are built only at that point. Each test starts from a new
 * DocFixture, and files are written into one temporary folder shared by all tests.
 */
#include "DocFixture.h"
#include "filepanel/FilePanel.h"
#include "platform/RecentFiles.h"
#include "widgets/FileLists.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

class tst_RecentMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Truncate lets a later test rewrite a name with new content; if the open fails, the path is
    // still returned and the file is left as it was.
    QString file(const QString &name, const QByteArray &content = "text\n") const
    {
        // Native separators keep the path in the same form as window captions and list entries, so
        // they compare equal.
        const QString p = QDir::toNativeSeparators(tmp.filePath(name));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return p;
    }
    static QStringList recent() { return RecentFiles(Settings::file()).files(); }

    // The "Naposledy otevřené" submenu of a file menu, filled as when it opens.
    static QMenu *recentMenu(QMenu *fileMenu)
    {
        auto *menu = fileMenu->findChild<QMenu *>(QStringLiteral("mFrecent"));
        // findChild returns null when no such submenu exists, so the signal is sent only when one
        // was found.
        if (menu)
            emit menu->aboutToShow();
        return menu;
    }
    static QStringList entries(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isEnabled() ? a->text() : QStringLiteral("[off] ") + a->text());
        return out;
    }
    // Item names of a menu in order; the submenu by its own name.
    static QStringList itemNames(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->menu() ? a->menu()->objectName() : a->objectName());
        return out;
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        QVERIFY(tmp.isValid());
    }

    // Both file menus carry the submenu right before the exit item.
    void submenuStandsBeforeExit()
    {
        DocFixture fx;
        QMenu *frameFile = fx.frame->findChild<QMenu *>(QStringLiteral("mFile"));
        QVERIFY(frameFile);
        QCOMPARE(itemNames(frameFile),
                 (QStringList{"mFnew", "mFopen", "mFsep0", "mFrecent", "mFsepRecent", "mFexit"}));
        QMenu *recent = recentMenu(frameFile);
        QCOMPARE(recent->title(), QStringLiteral("Na&posledy otevřené"));
        // With no files on the list, the submenu holds a single disabled placeholder.
        QCOMPARE(entries(recent), QStringList{"[off] (žádné soubory)"});

        frmDoc *doc = FileCommands::NewDocument();
        const QStringList docItems = itemNames(doc->menu(QStringLiteral("mFile")));
        // The document's file menu has more items than the frame's, so only its last four are
        // compared.
        QCOMPARE(docItems.mid(docItems.size() - 4),
                 (QStringList{"mFsep3", "mFrecent", "mFsepRecent", "mFexit"}));
    }

    // Opening, saving and the file panel put files on the list, the newest first.
    void openedAndSavedFilesAreListed()
    {
        DocFixture fx;
        const QString a = file(QStringLiteral("a.rtf"), "{\\rtf1 a}");
        const QString b = file(QStringLiteral("b.txt"));
        const QString c = file(QStringLiteral("c.txt"));
        fx.services.dialogs.chooseFile(a);
        FileCommands::OpenDocument();
        QCOMPARE(fx.active()->caption(), a);
        QCOMPARE(recent(), QStringList{a});

        QVERIFY(FileCommands::LoadIntoDocument(b));
        const QString saved = QDir::toNativeSeparators(tmp.filePath(QStringLiteral("new.rtf")));
        QFile::remove(saved);
        FileCommands::NewDocument();
        DocFixture::type(fx.active(), QStringLiteral("nový"));
        fx.services.dialogs.chooseFile(saved);
        QVERIFY(FileCommands::SaveDocumentAs());
        // Each open or save puts its file at the front: a, then b, then saved gives {saved, b, a}.
        QCOMPARE(recent(), (QStringList{saved, b, a}));

        // Saving an opened file again moves it up.
        FileCommands::activate(FileCommands::documents().first());
        QVERIFY(FileCommands::SaveDocument());
        QCOMPARE(recent(), (QStringList{a, saved, b}));

        // The file panel opens a file the same way.
        fx.frame->File1()->setPath(tmp.path());
        fx.frame->File1()->setPattern(QStringLiteral("c.txt"));
        fx.frame->File1()->setCurrentRow(0);
        ::FilePanel::File1_DblClick();
        QCOMPARE(fx.active()->caption(), c);
        QCOMPARE(recent().first(), c);

        // A file that cannot be read is not listed.
        fx.services.prompts.defaultAnswer = Prompts::Ok;
        QVERIFY(!FileCommands::LoadIntoDocument(tmp.filePath(QStringLiteral("none.rtf"))));
        // Four entries remain: c, a, saved and b; the unread file was not added.
        QCOMPARE(recent().size(), 4);
    }

    // Picking an entry opens its file by the Open rules: into the empty active window.
    void pickingAnEntryOpensTheFile()
    {
        DocFixture fx;
        const QString a = file(QStringLiteral("pick.rtf"), "{\\rtf1 vybran\\'fd}");
        const QString b = file(QStringLiteral("other.txt"));
        RecentFiles(Settings::file()).add(a);
        // Adding b last puts it first, so the menu reads "&1 b", "&2 a".
        RecentFiles(Settings::file()).add(b);
        frmDoc *empty = FileCommands::NewDocument();
        QMenu *recent = recentMenu(empty->menu(QStringLiteral("mFile")));
        QCOMPARE(entries(recent),
                 (QStringList{QStringLiteral("&1 ") + b, QStringLiteral("&2 ") + a}));
        // Entry 1 is a, the older file.
        recent->actions().at(1)->trigger();
        QCOMPARE(FileCommands::documents().size(), 1);
        QCOMPARE(fx.active(), empty);
        QCOMPARE(empty->caption(), a);
        QCOMPARE(empty->rtbText()->Text(), QStringLiteral("vybraný"));
        QVERIFY(!empty->isModified());
        QVERIFY(fx.services.prompts.calls.isEmpty());
        // Opening a from the menu moves it back in front of b.
        QCOMPARE(this->recent(), (QStringList{a, b}));
    }

    // A file that is gone is taken off the list, with a message naming it; no window opens.
    void missingFileIsRemovedWithAMessage()
    {
        DocFixture fx;
        const QString gone = file(QStringLiteral("gone.rtf"));
        const QString kept = file(QStringLiteral("kept.txt"));
        RecentFiles(Settings::file()).add(kept);
        // gone is added last so it is entry 0, and it is deleted only after it is on the list.
        RecentFiles(Settings::file()).add(gone);
        QFile::remove(gone);

        QMenu *recent = recentMenu(fx.frame->findChild<QMenu *>(QStringLiteral("mFile")));
        recent->actions().at(0)->trigger();
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.calls.last().flags, int(Prompts::OkOnly));
        QCOMPARE(fx.services.prompts.lastText(),
                 QStringLiteral("Soubor nebyl nalezen:\r\n[ ") + gone +
                     QStringLiteral(" ]\r\nByl odebrán ze seznamu naposledy otevřených souborů."));
        QVERIFY(FileCommands::documents().isEmpty());
        QCOMPARE(this->recent(), QStringList{kept});
        // The submenu is shown again so it is rebuilt from the shortened list.
        recentMenu(fx.frame->findChild<QMenu *>(QStringLiteral("mFile")));
        QCOMPARE(entries(recent), QStringList{QStringLiteral("&1 ") + kept});
    }

    // An ampersand in a name is shown, not taken as the access key.
    void ampersandInNameShows()
    {
        DocFixture fx;
        const QString odd = file(QStringLiteral("R&D.txt"));
        RecentFiles(Settings::file()).add(odd);
        QMenu *recent = recentMenu(fx.frame->findChild<QMenu *>(QStringLiteral("mFile")));
        QCOMPARE(recent->actions().at(0)->text(),
                 QStringLiteral("&1 ") + QString(odd).replace(u'&', QStringLiteral("&&")));
        recent->actions().at(0)->trigger();
        QCOMPARE(fx.active()->caption(), odd);
    }
};

QTEST_MAIN(tst_RecentMenu)
#include "tst_recentmenu.moc"
