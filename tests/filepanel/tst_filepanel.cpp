/*
 * Drives the file panel of the main frame through a DocFixture, using temporary folders and
 * scripted prompts. Each test sets f to its fixture's frame before using the helpers and picks a
 * folder in the folder list, which the file list follows. It then sends keys or clicks to the
 * lists: double click, Enter or the keypad separator opens the selected file; keypad plus makes a
 * file or folder; Delete removes one; Alt with an arrow changes the panel width. Prompt answers
 * are queued in fx.services.prompts beforehand, and the recorded calls, the folder on disk and the
 * lists are checked afterwards.
 */
#include "../document/DocFixture.h"
#include "filepanel/FilePanel.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "widgets/FileLists.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Expected prompt texts, compared character for character with what the panel shows, CR LF break
// included.
const QString NewFilePrompt =
    QStringLiteral("Vstup pro přidání souboru. Musíte zadat jméno a příponu souboru, jméno "
                   "souboru musí být jedinečné.\r\nPříklad:  soubor1.rtf");
const QString FileExists = QStringLiteral("Nový soubor nebyl přidán. Pravděpodobně již existuje!");
const QString FolderExists =
    QStringLiteral("Nová složka nebyla přidána. Pravděpodobně již existuje!");

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// content written here.
QByteArray readAll(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes a rewrite replace the earlier content; on a failed open the QVERIFY fails the
// test and returns from this helper only.
void writeAll(const QString &p, const QByteArray &b)
{
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Trims each item's text so the checks compare bare names.
QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text().trimmed();
    return names;
}

} // namespace

class tst_FilePanel : public QObject
{
    Q_OBJECT

    frmMDI *f = nullptr;

    // Shows dir in the folder list (the file list follows) and selects name in the file list.
    void showFolder(const QString &dir, const QString &name = QString())
    {
        // setPath has to succeed, and the file list's path must then equal the cleaned folder
        // path, which shows that it followed the folder list.
        QVERIFY(f->Dir1()->setPath(dir));
        QCOMPARE(f->File1()->path(), QDir::cleanPath(dir));
        if (name.isEmpty())
            return;
        // Exactly one item must match, so a name listed twice or not at all fails before anything
        // is selected.
        const auto found = f->File1()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        f->File1()->setCurrentItem(found.first());
    }

    // The file list's ways of opening the selected file.
    void openSelected(const QString &how)
    {
        FileListBox *list = f->File1();
        if (how == QLatin1String("dblclick")) {
            // The current item's rectangle gives the point, so an item must be selected first; a
            // single click comes before the double click, as with a real double click.
            const QRect r = list->visualItemRect(list->currentItem());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // Any other value of how sends the keypad separator, which Qt reports as Key_Comma
            // with the keypad modifier.
            QTest::keyClick(list, Qt::Key_Comma, Qt::KeypadModifier);
        }
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        // At 15 twips per pixel the panel widths in twips map to whole pixels, for example 2595
        // twips to 173 pixels; cleanupTestCase sets 0 after the last test.
        Twips::setTwipsPerPixelForTesting(15);
    }
    void cleanupTestCase() { Twips::setTwipsPerPixelForTesting(0); }

    void openFromList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("before"); // "none", "empty" or "text"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("windows");
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 Ahoj \\b sv\\'ecte\\b0}";
        // 1233 'x' plus a 'y' makes 1234 bytes, so the expected size text is "1234".
        const QByteArray longText = QByteArray(1233, 'x') + "y";
        // before picks the window present when the file opens. "empty" means the file goes into
        // that unmodified window and one window remains, "text" means a second window opens beside
        // the modified one, and "none" means the open creates the only window.
        QTest::newRow("rtf into empty window")
            << "dblclick"
            << "a.rtf" << rtf << "empty" << QStringLiteral("Ahoj světe") << 1;
        QTest::newRow("txt, no type given")
            << "dblclick"
            << "b.txt" << QByteArray("plain\r\n") << "empty" << QStringLiteral("plain\r\n") << 1;
        // A .txt name holding RTF still gives the RTF's plain text, so the content and not the
        // extension decides how the file is read.
        QTest::newRow("rtf content under txt name")
            << "dblclick"
            << "c.txt" << rtf << "empty" << QStringLiteral("Ahoj světe") << 1;
        QTest::newRow("window with text: new one")
            << "dblclick"
            << "a.rtf" << rtf << "text" << QStringLiteral("Ahoj světe") << 2;
        QTest::newRow("no window: new one")
            << "dblclick"
            << "a.rtf" << rtf << "none" << QStringLiteral("Ahoj světe") << 1;
        QTest::newRow("enter") << "enter"
                               << "big.txt" << longText << "text" << QString::fromLatin1(longText)
                               << 2;
        QTest::newRow("keypad separator")
            << "separator"
            << "big.txt" << longText << "empty" << QString::fromLatin1(longText) << 1;
    }

    void openFromList()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(int, windows);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        writeAll(dir.filePath(name), content);
        // other.txt gives the list a second entry, so the opened file is the selected one rather
        // than the only one.
        writeAll(dir.filePath("other.txt"), "other");
        showFolder(dir.path(), name);
        frmDoc *first = nullptr;
        if (before != QLatin1String("none")) {
            // Typing marks the new window modified, while an untouched new window stays
            // unmodified, as the check below confirms.
            first = FileCommands::NewDocument();
            if (before == QLatin1String("text"))
                DocFixture::type(first, QStringLiteral("mine"));
            QVERIFY(first->isModified() == (before == QLatin1String("text")));
        }

        openSelected(how);

        QCOMPARE(FileCommands::documents().size(), windows);
        frmDoc *doc = fx.active();
        QVERIFY(doc);
        // An unmodified empty window is reused and becomes the active document; otherwise the
        // active one is new and the first one keeps "mine".
        if (before == QLatin1String("empty"))
            QCOMPARE(doc, first);
        else
            QVERIFY(doc != first);
        if (first && first != doc)
            QCOMPARE(first->rtbText()->Text(), QStringLiteral("mine"));
        QCOMPARE(doc->rtbText()->Text(), text);
        QCOMPARE(doc->caption(), Paths::join(dir.path(), name));
        QVERIFY(!doc->isModified());
        // After the load panel 4 is off and panel 5 shows the byte count held in
        // Main().FileSizeText; none of the three ways of opening shows a prompt.
        QVERIFY(!fx.sb()->panelEnabled(4));
        QCOMPARE(Main().FileSizeText, QString::number(content.size()));
        QCOMPARE(fx.sb()->panelText(5), PanelText::fileSize(Main().FileSizeText));
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    void openedFileGoneKeepsTextAndSize()
    {
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        writeAll(dir.filePath("first.txt"), "12345");
        writeAll(dir.filePath("gone.txt"), "gone soon");
        showFolder(dir.path(), "first.txt");
        openSelected("dblclick");
        frmDoc *doc = fx.active();
        QCOMPARE(Main().FileSizeText, QStringLiteral("5"));
        // Typing makes this window modified, so the next open cannot reuse it and must create a
        // second window.
        DocFixture::type(doc, QStringLiteral("!"));
        QVERIFY(doc->isModified());
        showFolder(dir.path(), "gone.txt");
        // The file is removed after it has been selected, so the list still offers it while the
        // load fails.
        QVERIFY(QFile::remove(dir.filePath("gone.txt")));

        // The load fails silently; the later steps still run.
        openSelected("enter");
        frmDoc *now = fx.active();
        QCOMPARE(FileCommands::documents().size(), 2);
        QVERIFY(now != doc);
        QCOMPARE(now->rtbText()->Text(), QString());
        QCOMPARE(now->caption(), Paths::join(dir.path(), "gone.txt"));
        QVERIFY(!now->isModified());
        QVERIFY(!fx.sb()->panelEnabled(4));
        // The size text still shows the 5 bytes of first.txt, since the failed load supplies no
        // new size.
        QCOMPARE(Main().FileSizeText, QStringLiteral("5"));
        QCOMPARE(fx.sb()->panelText(5), PanelText::fileSize("5"));
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    void newFile_data()
    {
        QTest::addColumn<QStringList>("files"); // already in the folder ("name/" a folder)
        QTest::addColumn<QString>("answer");    // "<default>": the box's own default
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("created"); // empty: nothing new in the folder

        // "<default>" queues no input, so the box returns its own default, doc.rtf, which is
        // created unless a file of that name already exists.
        QTest::newRow("default name") << QStringList{"x.txt"} << "<default>" << false << "doc.rtf";
        QTest::newRow("default exists") << QStringList{"doc.rtf"} << "<default>" << true << "";
        QTest::newRow("typed name") << QStringList{} << "dopis.txt" << false << "dopis.txt";
        // Names with * or ? are checked as patterns: "*.txt" matches a.txt and gets the exists
        // message, while "b?.rtf" matches nothing and is created under that literal name.
        QTest::newRow("wildcard matches") << QStringList{"a.txt"} << "*.txt" << true << "";
        QTest::newRow("wildcard no match") << QStringList{"a.txt"} << "b?.rtf" << false << "b?.rtf";
        // a1.rtf would match if brackets made a character class; the message comes from a[1].rtf
        // existing under exactly that name.
        QTest::newRow("bracket is no wildcard")
            << QStringList{"a[1].rtf", "a1.rtf"} << "a[1].rtf" << true << "";
        QTest::newRow("folder of that name: silent") << QStringList{"sub/"} << "sub" << false << "";
        // An empty answer creates nothing; the exists message appears only when the folder holds a
        // file.
        QTest::newRow("cancel, folder with files") << QStringList{"a.txt"} << "" << true << "";
        QTest::newRow("cancel, folder without files") << QStringList{"sub/"} << "" << false << "";
    }

    void newFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, answer);
        QFETCH(bool, message);
        QFETCH(QString, created);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        for (const QString &name : files) {
            // Names ending in '/' become folders and the rest files holding "old", so the checks
            // below can tell an untouched file from a new one.
            if (name.endsWith(u'/'))
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            else
                writeAll(dir.filePath(name), "old");
        }
        showFolder(dir.path());
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (answer != QLatin1String("<default>"))
            fx.services.prompts.inputs.enqueue(answer);

        QTest::keyClick(f->File1(), Qt::Key_Plus, Qt::KeypadModifier);

        ScriptedPrompts &p = fx.services.prompts;
        // The name box is always the first call, with flags -1; a second call is the OkOnly
        // message that the file exists.
        QCOMPARE(p.calls.size(), message ? 2 : 1);
        QCOMPARE(p.calls[0].text, NewFilePrompt);
        QCOMPARE(p.calls[0].flags, -1);
        QCOMPARE(p.calls[0].title, QStringLiteral("Nový soubor"));
        if (message) {
            QCOMPARE(p.calls[1].text, FileExists);
            QCOMPARE(p.calls[1].flags, int(Prompts::OkOnly));
        }
        QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // With nothing created, the folder and every old file must be unchanged; otherwise the one
        // new entry holds a single CR LF and shows in the file list at once.
        if (created.isEmpty()) {
            QCOMPARE(after, before);
            for (const QString &name : files)
                if (!name.endsWith(u'/'))
                    QCOMPARE(readAll(dir.filePath(name)), QByteArray("old"));
        } else {
            after.removeOne(created);
            QCOMPARE(after, before);
            QCOMPARE(readAll(dir.filePath(created)), QByteArray("\r\n"));
            QVERIFY(listed(f->File1()).contains(created));
        }
        // The new file is not opened.
        QVERIFY(FileCommands::documents().isEmpty());
    }

    // Files and folders made or removed by another program show in the lists at once.
    void listsFollowOtherPrograms()
    {
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        showFolder(dir.path());
        writeAll(QDir(dir.path()).filePath("outside.txt"), "x");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // QTRY_* retries until the lists catch up, since they update on their own after a change
        // made outside the panel.
        QTRY_COMPARE(f->File1()->findItems("outside.txt", Qt::MatchExactly).size(), 1);
        QTRY_VERIFY(f->Dir1()->count() > 0 &&
                    !f->Dir1()->findItems("sub", Qt::MatchContains).isEmpty());
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("outside.txt")));
        QTRY_COMPARE(f->File1()->findItems("outside.txt", Qt::MatchExactly).size(), 0);
    }

    // A new file whose line cannot be written is not left in the folder empty.
    void newFileThatCannotBeWrittenLeavesNothing()
    {
#ifdef Q_OS_UNIX
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("a.txt")), "old");
        showFolder(dir.path());
        fx.services.prompts.inputs.enqueue(QStringLiteral("novy.txt"));
        // No file of this process may grow past one byte while the panel writes.
        rlimit saved{};
        // The current limit is saved so it can be restored right after the key press.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        // One byte is less than the two bytes of CR LF a new file receives, so that write cannot
        // complete.
        tiny.rlim_cur = 1;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        QTest::keyClick(f->File1(), Qt::Key_Plus, Qt::KeypadModifier);
        // Both the limit and the handler are restored before any check, because a failing QCOMPARE
        // returns at once and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);

        // Hidden entries are listed too, so no temporary or partly written file may remain beside
        // a.txt.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"a.txt"});
        QCOMPARE(listed(f->File1()), QStringList{"a.txt"});
        QCOMPARE(fx.services.prompts.calls.size(), 1); // the name only; no message, as before
#else
        QSKIP("needs a file size limit");
#endif
    }

    void newFileTwiceThenOtherKeys()
    {
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        showFolder(dir.path());
        // With no queued input the default doc.rtf is created. The shifted keypad plus opens the
        // box again, and the default now exists, so the calls are input, input and the exists
        // message: three in all.
        QTest::keyClick(f->File1(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(listed(f->File1()), QStringList{"doc.rtf"});
        QTest::keyClick(f->File1(), Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier);
        QCOMPARE(fx.services.prompts.calls.size(), 3);
        QCOMPARE(fx.services.prompts.lastText(), FileExists);
        // The main keyboard's + and a plain Alt are not the panel's keys.
        QTest::keyClick(f->File1(), Qt::Key_Plus);
        QTest::keyClick(f->File1(), Qt::Key_Plus, Qt::ShiftModifier);
        QTest::keyClick(f->Dir1(), Qt::Key_Plus);
        QCOMPARE(fx.services.prompts.calls.size(), 3);
        // None of these keys changed the panel, whose width is still 2595 twips.
        QCOMPARE(f->filePanelWidth(), 2595);
    }

    void deleteFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("removed");
        QTest::newRow("yes") << int(Prompts::Yes) << Qt::KeyboardModifiers() << true;
        // Shift does not change what Delete does: the same question appears and Yes removes the
        // file.
        QTest::newRow("yes, with shift")
            << int(Prompts::Yes) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("no") << int(Prompts::No) << Qt::KeyboardModifiers() << false;
    }

    void deleteFile()
    {
        QFETCH(int, answer);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, removed);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        writeAll(dir.filePath("a.rtf"), "a");
        writeAll(dir.filePath("b c.rtf"), "b");
        showFolder(dir.path(), "b c.rtf");
        fx.services.prompts.answers.enqueue(answer);

        QTest::keyClick(f->File1(), Qt::Key_Delete, mods);

        QCOMPARE(fx.services.prompts.calls.size(), 1);
        // The question quotes the selected name after a CR LF, with its space kept.
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Opravdu si přejete odstranit tento soubor? \r\n\"b c.rtf\""));
        QCOMPARE(fx.services.prompts.calls[0].flags, int(Prompts::YesNo | Prompts::Question));
        QCOMPARE(QFile::exists(dir.filePath("b c.rtf")), !removed);
        QVERIFY(QFile::exists(dir.filePath("a.rtf")));
        QCOMPARE(listed(f->File1()),
                 removed ? QStringList{"a.rtf"} : QStringList({"a.rtf", "b c.rtf"}));
    }

    // The Enter that closes the panel's question or name box is the box's key: its
    // release, which reaches the list afterwards, opens nothing. Enter pressed in the
    // list still opens the selected file.
    void enterThatClosedABoxOpensNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("listedAfter");
        QTest::newRow("new file, Enter")
            << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << "a.rtf b.rtf n.rtf";
        QTest::newRow("delete file, Enter")
            << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << "b.rtf";
    }

    void enterThatClosedABoxOpensNothing()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, listedAfter);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        writeAll(dir.filePath("a.rtf"), "a");
        writeAll(dir.filePath("b.rtf"), "b");
        showFolder(dir.path(), "a.rtf");
        fx.services.prompts.inputs.enqueue(QStringLiteral("n.rtf"));
        fx.services.prompts.answers.enqueue(Prompts::Yes);

        QTest::keyClick(f->File1(), Qt::Key(key), mods);
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(listed(f->File1()).join(u' '), listedAfter);
        // Selecting the first row gives the releases below a file they could open.
        f->File1()->setCurrentRow(0);
        // The box took the press of Enter; only the release comes to the list.
        QTest::keyRelease(f->File1(), Qt::Key_Return);
        QTest::keyRelease(f->File1(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(FileCommands::documents().isEmpty());

        // A full press and release of Return opens the current file, so Enter typed in the list
        // still works; the caption is compared with native separators turned back.
        QTest::keyClick(f->File1(), Qt::Key_Return);
        QCOMPARE(FileCommands::documents().size(), 1);
        QCOMPARE(QDir::fromNativeSeparators(FileCommands::activeDocument()->caption()),
                 QDir(dir.path()).filePath(f->File1()->fileName()));
    }

    void panelWidth_data()
    {
        QTest::addColumn<bool>("inDirList");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("width");
        const Qt::KeyboardModifiers alt(Qt::AltModifier);
        const Qt::KeyboardModifiers ctrlAlt(Qt::AltModifier | Qt::ControlModifier);
        for (bool dirList : {false, true}) {
            const char *l = dirList ? "Dir1" : "File1";
            QTest::addRow("%s: narrower from 2595", l)
                << dirList << 2595 << int(Qt::Key_Left) << alt << 2475;
            QTest::addRow("%s: narrower from 1035", l)
                << dirList << 1035 << int(Qt::Key_Left) << alt << 915;
            QTest::addRow("%s: not below 915", l)
                << dirList << 915 << int(Qt::Key_Left) << alt << 915;
            QTest::addRow("%s: wider from 6075", l)
                << dirList << 6075 << int(Qt::Key_Right) << alt << 6195;
            QTest::addRow("%s: not beyond 6195", l)
                << dirList << 6195 << int(Qt::Key_Right) << alt << 6195;
            // Ctrl with Alt, or the arrow alone, leaves the width as it is; every row runs once
            // for each list.
            QTest::addRow("%s: Alt only", l)
                << dirList << 2595 << int(Qt::Key_Right) << ctrlAlt << 2595;
            QTest::addRow("%s: arrow alone", l)
                << dirList << 2595 << int(Qt::Key_Left) << Qt::KeyboardModifiers() << 2595;
        }
    }

    void panelWidth()
    {
        QFETCH(bool, inDirList);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, width);
        DocFixture fx;
        f = fx.frame.get();
        f->setFilePanelWidth(start);
        QWidget *list = inDirList ? static_cast<QWidget *>(f->Dir1()) : f->File1();

        QTest::keyClick(list, Qt::Key(key), mods);

        QCOMPARE(f->filePanelWidth(), width);
        // The lists are placed for the new width at once.
        QCOMPARE(f->tbarFile()->width(), Twips::toPixels(width));
        for (QWidget *w : {static_cast<QWidget *>(f->Drive1()), static_cast<QWidget *>(f->Dir1()),
                           static_cast<QWidget *>(f->File1())})
            QCOMPARE(w->width(), Twips::toPixels(width - 120));
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    void minusPlusRepeated()
    {
        DocFixture fx;
        f = fx.frame.get();
        // From 2595, fourteen steps of 120 reach 915, so forty calls press against the floor;
        // forty-four steps reach 6195, so sixty press against the ceiling.
        for (int i = 0; i < 40; ++i)
            f->MinusBarFile();
        QCOMPARE(f->filePanelWidth(), 915);
        for (int i = 0; i < 60; ++i)
            f->PlusBarFile();
        QCOMPARE(f->filePanelWidth(), 6195);
    }

    void newFolder_data()
    {
        QTest::addColumn<QString>("existing"); // "f:name" a file, "d:name" a folder
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("created");
        QTest::newRow("default name") << ""
                                      << "<default>" << false << QStringLiteral("příklady");
        QTest::newRow("file of that name") << "f:dopisy"
                                           << "dopisy" << true << "";
        QTest::newRow("folder exists: silent") << "d:dopisy"
                                               << "dopisy" << false << "";
        // A two-level name creates nothing and shows no message.
        QTest::newRow("two levels: silent") << ""
                                            << "a/b" << false << "";
    }

    void newFolder()
    {
        QFETCH(QString, existing);
        QFETCH(QString, answer);
        QFETCH(bool, message);
        QFETCH(QString, created);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        // The first character of existing picks file or folder, and the name starts at index 2,
        // after the colon.
        if (existing.startsWith(u'f'))
            writeAll(dir.filePath(existing.mid(2)), "x");
        else if (existing.startsWith(u'd'))
            QVERIFY(QDir(dir.path()).mkdir(existing.mid(2)));
        showFolder(dir.path());
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (answer != QLatin1String("<default>"))
            fx.services.prompts.inputs.enqueue(answer);

        QTest::keyClick(f->Dir1(), Qt::Key_Plus, Qt::KeypadModifier);

        ScriptedPrompts &p = fx.services.prompts;
        QCOMPARE(p.calls.size(), message ? 2 : 1);
        QCOMPARE(p.calls[0].text,
                 QStringLiteral("Vstup pro přidání složky. Musíte zadat jméno složky, které "
                                "neesixtuje!"));
        QCOMPARE(p.calls[0].title, QStringLiteral("Nová složka"));
        if (message)
            QCOMPARE(p.calls[1].text, FolderExists);
        QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (!created.isEmpty()) {
            QVERIFY(QFileInfo(dir.filePath(created)).isDir());
            QVERIFY(listed(f->Dir1()).contains(created));
            after.removeOne(created);
        }
        QCOMPARE(after, before);
        // The folder list stays in the folder it showed, even after a folder was created in it.
        QCOMPARE(f->Dir1()->path(), QDir::cleanPath(dir.path()));
    }

    void deleteFolderAsksAboutOpenFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("removed");
        QTest::newRow("yes, empty") << int(Prompts::Yes) << false << true;
        // Yes on a folder that still holds a file leaves the folder in place, with no further
        // prompt.
        QTest::newRow("yes, not empty") << int(Prompts::Yes) << true << false;
        QTest::newRow("no") << int(Prompts::No) << false << false;
    }

    void deleteFolderAsksAboutOpenFolder()
    {
        QFETCH(int, answer);
        QFETCH(bool, withFile);
        QFETCH(bool, removed);
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        const QString open = dir.filePath("open");
        QVERIFY(QDir(dir.path()).mkdir("open"));
        QVERIFY(QDir(dir.path()).mkdir("sibling"));
        if (withFile)
            writeAll(open + "/keep.txt", "k");
        QVERIFY(f->Dir1()->setPath(open));
        // Highlight another entry: the question is still about the open folder.
        const auto parentItem =
            f->Dir1()->findItems(QFileInfo(dir.path()).fileName(), Qt::MatchEndsWith);
        QCOMPARE(parentItem.size(), 1);
        f->Dir1()->setCurrentItem(parentItem.first());
        fx.services.prompts.answers.enqueue(answer);

        QTest::keyClick(f->Dir1(), Qt::Key_Delete);

        QCOMPARE(fx.services.prompts.calls.size(), 1);
        // The question names the open folder as a cleaned path with native separators, not the
        // highlighted entry.
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Opravdu si přejete odstranit tuto složku? \r\n\"") +
                     QDir::toNativeSeparators(QDir::cleanPath(open)) + u'"');
        QCOMPARE(fx.services.prompts.calls[0].flags, int(Prompts::YesNo | Prompts::Question));
        QCOMPARE(QFileInfo(open).isDir(), !removed);
        QVERIFY(QFileInfo(dir.filePath("sibling")).isDir());
        // A removed folder gives way to its parent, and the file list follows.
        const QString shown = QDir::cleanPath(removed ? dir.path() : open);
        QCOMPARE(f->Dir1()->path(), shown);
        QCOMPARE(f->File1()->path(), shown);
    }

    void driveChange()
    {
        DocFixture fx;
        f = fx.frame.get();
        QTemporaryDir dir;
        QTemporaryDir other;
        writeAll(other.filePath("on-other.rtf"), "x");
        showFolder(dir.path());
        DriveListBox *drives = f->Drive1();

        // A drive that is not ready: back to the folder's drive, no message.
        drives->addItem(QStringLiteral("Q:"), dir.filePath("not-mounted"));
        drives->setCurrentIndex(drives->count() - 1);
        // drive() reports the root of the storage holding the shown folder, the drive the
        // selection fell back to.
        QCOMPARE(drives->drive(), QStorageInfo(dir.path()).rootPath());
        QVERIFY(drives->currentIndex() != drives->count() - 1);
        QCOMPARE(f->Dir1()->path(), QDir::cleanPath(dir.path()));

        // A ready one: the folder list moves to it, the file list follows.
        drives->addItem(QStringLiteral("R:"), other.path());
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(drives->currentIndex(), drives->count() - 1);
        QCOMPARE(f->Dir1()->path(), QDir::cleanPath(other.path()));
        QCOMPARE(listed(f->File1()), QStringList{"on-other.rtf"});
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    void fileMatchesWildcards_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("match");
        // fileMatches is given a folder joined with a name or pattern and tells whether a file
        // there matches: ? and * are wildcards, with ? matching even the dot, while a literal dot
        // must match exactly and folders never count.
        QTest::newRow("exact") << "Zpráva.rtf" << true;
        QTest::newRow("star") << "*.rtf" << true;
        QTest::newRow("star dot star") << "*.*" << true;
        QTest::newRow("question") << "Zpr?va.rtf" << true;
        QTest::newRow("no such") << "zprava.rtf" << false;
        QTest::newRow("folder only") << "sub" << false;
        QTest::newRow("star over folders") << "s*" << false;
        // The empty name matches here, where the folder holds a file.
        QTest::newRow("empty name: any file") << "" << true;
        // A pattern inside a folder that does not exist matches nothing.
        QTest::newRow("missing folder") << "none/x" << false;
        QTest::newRow("question over the dot") << "Zpráva?rtf" << true;
        QTest::newRow("dot is no wildcard") << "Zpráva.rt." << false;
    }

    void fileMatchesWildcards()
    {
        QFETCH(QString, name);
        QFETCH(bool, match);
        QTemporaryDir dir;
        writeAll(dir.filePath("Zpráva.rtf"), "x");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QCOMPARE(FilePanel::fileMatches(Paths::join(dir.path(), name)), match);
    }
};

// QTEST_MAIN supplies main for this class, and the moc include compiles the meta-object code for
// the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(tst_FilePanel)
#include "tst_filepanel.moc"
