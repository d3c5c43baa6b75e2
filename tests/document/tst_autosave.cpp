/*
 * Tests the recovery copies of modified documents. The copies are written under per-run "run-*"
 * folders of a root directory, as .rtf files with a .json file beside each. Autosave writes a copy
 * when a document changes and removes it on save, on close without saving, and on a normal stop.
 * RecoveryStore offers the copies of runs whose lock is no longer held, and hands them to only one
 * store. A recovered window reopens as modified, keeping its original path and encoding.
 */
#include "DocFixture.h"
#include "app/frmRecovery.h"
#include "document/Autosave.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Copies of modified documents for recovery: when they are written and removed, which
// runs' copies are offered, and what a recovered window holds.
class tst_Autosave : public QObject
{
    Q_OBJECT

    static QStringList copiesIn(const QString &root)
    {
        // Lists every copy as "run-folder/file.rtf", so both the count and the run folder of a
        // copy can be read from it.
        QStringList out;
        const QDir dir(root);
        for (const QString &run : dir.entryList({"run-*"}, QDir::Dirs))
            for (const QString &f : QDir(dir.filePath(run)).entryList({"*.rtf"}, QDir::Files))
                out << run + u'/' + f;
        return out;
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void copyFollowsTheDocument()
    {
        DocFixture fx;
        QTemporaryDir root;
        Autosave::start(root.path());
        // Short timing keeps the test quick, and QTRY_COMPARE polls until the copy appears.
        Autosave::instance()->setTiming(20, 1);
        frmDoc *doc = FileCommands::NewDocument();
        QVERIFY(copiesIn(root.path()).isEmpty());
        DocFixture::type(doc, "unsaved");
        QTRY_COMPARE(copiesIn(root.path()).size(), 1);

        // Saved: the copy goes; changed again: it comes back.
        fx.services.dialogs.chooseFile(QDir(root.path()).filePath("saved.rtf"));
        QVERIFY(FileCommands::SaveDocumentAs());
        QVERIFY(copiesIn(root.path()).isEmpty());
        DocFixture::type(doc, " more");
        QTRY_COMPARE(copiesIn(root.path()).size(), 1);

        // Closed without saving: gone.
        fx.services.prompts.answers.enqueue(Prompts::No);
        FileCommands::CloseDocument();
        DocFixture::settle();
        QVERIFY(copiesIn(root.path()).isEmpty());

        // A normal end leaves no folder of this run.
        Autosave::stop();
        QVERIFY(QDir(root.path()).entryList({"run-*"}, QDir::Dirs).isEmpty());
    }

    void noCopiesWhenTurnedOff()
    {
        DocFixture fx;
        QTemporaryDir root;
        // The setting is written before start(), and with AutoSave at 0 no copy appears even after
        // a wait.
        Settings::file().write("Editor", "AutoSave", "0");
        Autosave::start(root.path());
        DocFixture::type(FileCommands::NewDocument(), "text");
        QTest::qWait(100);
        QVERIFY(copiesIn(root.path()).isEmpty());
        Autosave::stop();
    }

    // Only the copies of runs that hold no lock are offered, and to one program only.
    void leftOverCopiesOfDeadRunsOnly()
    {
        ScopedSettingsFolder settings;
        QTemporaryDir root;
        RecoveryStore live(root.path());
        RecoveredCopy info;
        info.caption = "Dokument 3";
        info.format.encoding = PlainText::Encoding::Windows1250;
        info.time = QDateTime::currentDateTime();
        QVERIFY(live.save("doc1", "{\\rtf1 x}", info));

        RecoveryStore other(root.path());
        // This store's run is alive and still holds its lock, so nothing of it counts as left
        // over.
        QVERIFY(other.takeLeftOver().isEmpty()); // the live run keeps its copies

        // A run that was killed left its folder without a held lock.
        const QString dead = root.filePath("run-1-1");
        QVERIFY(QDir().mkpath(dead));
        // Takes the run folder of the live store's only copy and prefixes it with the root path to
        // get its full directory.
        const QDir liveDir(copiesIn(root.path()).first().section(u'/', 0, 0).prepend(root.path() + u'/'));
        QVERIFY(QFile::copy(liveDir.filePath("doc1.rtf"), dead + "/doc1.rtf"));
        QVERIFY(QFile::copy(liveDir.filePath("doc1.json"), dead + "/doc1.json"));
        // The dead run's copies are taken over with their caption and encoding; the path is empty
        // because none was saved in the info.
        const QList<RecoveredCopy> copies = other.takeLeftOver();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].caption, QStringLiteral("Dokument 3"));
        QVERIFY(copies[0].path.isEmpty());
        QCOMPARE(copies[0].format.encoding, PlainText::Encoding::Windows1250);

        RecoveryStore third(root.path());
        QVERIFY(third.takeLeftOver().isEmpty()); // taken by the other program
        other.discardLeftOver();
        // Discarding deletes the whole folder of the dead run.
        QVERIFY(!QFileInfo::exists(dead));
        live.close();
    }

    void recoveredWindowIsModifiedWithItsFileAndFormatting()
    {
        DocFixture fx;
        QTemporaryDir dir;
        const QString rtf = dir.filePath("copy.rtf");
        QFile f(rtf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0\\par}");
        f.close();
        RecoveredCopy copy;
        copy.rtfFile = rtf;
        copy.path = dir.filePath("original.txt");
        copy.format.encoding = PlainText::Encoding::Utf16LE;
        frmDoc *doc = FileCommands::RecoverDocument(copy);
        QVERIFY(doc);
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("plain bold"));
        // Offsets 6 to 9 hold "bold", which carries the \b formatting from the copy.
        doc->rtbText()->Select(6, 4);
        QCOMPARE(doc->rtbText()->SelBold(), std::optional<bool>(true));
        QCOMPARE(doc->caption(), copy.path);
        QVERIFY(doc->isModified());
        // Panel 4 is the modified marker, which a recovered window shows at once. Undo stays off,
        // because loading the copy is not an edit.
        QVERIFY(fx.sb()->panelEnabled(4));
        QVERIFY(!doc->menuItem("mEundo")->isEnabled());
        // Save writes to the original file in its encoding.
        QVERIFY(FileCommands::SaveDocument());
        QFile saved(copy.path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Saving writes to copy.path in UTF-16LE, and the file begins with that encoding's byte
        // order mark.
        QVERIFY(saved.readAll().startsWith("\xff\xfe"));
    }

    void discardAsksFirst()
    {
        DocFixture fx;
        RecoveredCopy copy;
        copy.caption = "Dokument 1";
        frmRecovery dialog({copy});
        fx.services.prompts.answers.enqueue(Prompts::No);
        dialog.findChild<QPushButton *>("cmdDiscard")->click();
        // Answering No to the confirmation leaves the choice at Later; only Yes turns it into
        // Discard.
        QCOMPARE(dialog.choice(), frmRecovery::Later);
        fx.services.prompts.answers.enqueue(Prompts::Yes);
        dialog.findChild<QPushButton *>("cmdDiscard")->click();
        QCOMPARE(dialog.choice(), frmRecovery::Discard);
    }
};

QTEST_MAIN(tst_Autosave)
#include "tst_autosave.moc"
