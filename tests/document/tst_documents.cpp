/*
 * Tests the document windows and their file commands: new, open, save, save as, save all, close,
 * close all, the frame close and Konec (exit). The tests also check the status bar panels, the
 * toolbars and the settings these commands touch. Most tests run against the scripted prompts and
 * dialogs of DocFixture, queueing answers before the command that asks. A few swap in the real Qt
 * file dialogs and cancel them from a polling timer. Those tests must first clear any pending quit
 * request with clearEndedRun, or the modal dialog would return at once.
 */
#include "DocFixture.h"
#include "platform/LocaleText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// The program's own file dialogs, shown for real: what the next one showed, and
// then it is cancelled.
struct FileDialogSeen
{
    bool seen = false;
    QString title;
    QString folder;
};
void cancelNextFileDialog(FileDialogSeen &out)
{
    // The timer polls every 10 ms, because the dialog only appears once the command has entered
    // its modal loop. After recording the dialog once, the timer stops, deletes itself and rejects
    // the dialog, which cancels the command. `out` is captured by reference, so it must outlive
    // the dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &out] {
        auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!fd)
            return;
        out = {true, fd->windowTitle(), fd->directory().absolutePath()};
        timer->stop();
        timer->deleteLater();
        fd->reject();
    });
    timer->start();
}

// The tests that end the program (QCoreApplication::exit) leave a request to quit
// behind, and every modal run after them would return at once: a run of the
// application's own loop, ended at once, clears it.
void clearEndedRun()
{
    // The exit is queued before exec() starts, so exec() enters the loop, handles the exit and
    // returns at once.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

class tst_Documents : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    QString path(const QString &name) const { return tmp.filePath(name); }
    static QByteArray readAll(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeAll(const QString &p, const QByteArray &b)
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        QVERIFY(tmp.isValid());
    }

    void newDocumentCaptionsNeverRepeat()
    {
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        QCOMPARE(a->caption(), QStringLiteral("Dokument 1"));
        QVERIFY(!a->isModified());
        QVERIFY(!fx.sb()->panelEnabled(4));
        QVERIFY(a->history().recording());
        FileCommands::NewDocument();
        // Closing both windows does not reset the counter, so the next new window is Dokument 3.
        FileCommands::CloseDocument();
        DocFixture::settle();
        FileCommands::CloseDocument();
        DocFixture::settle();
        QVERIFY(FileCommands::documents().isEmpty());
        QCOMPARE(FileCommands::NewDocument()->caption(), QStringLiteral("Dokument 3"));
        QCOMPARE(Main().DocumentCount, 3);
    }

    void openReusesEmptyWindow()
    {
        DocFixture fx;
        writeAll(path("a.txt"), "hello");
        frmDoc *doc = FileCommands::NewDocument();
        fx.services.dialogs.chooseFile(path("a.txt"));
        // The only window is new and empty, so the file loads into it instead of a second window.
        // The size text is the byte count of "hello".
        FileCommands::OpenDocument();
        QCOMPARE(FileCommands::documents().size(), 1);
        QCOMPARE(fx.active(), doc);
        QCOMPARE(doc->caption(), QDir::toNativeSeparators(path("a.txt")));
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral("hello"));
        QVERIFY(!doc->isModified());
        QCOMPARE(Main().FileSizeText, QStringLiteral("5"));
        QCOMPARE(fx.sb()->panelText(5), QStringLiteral(" 5 bajtů"));
        QCOMPARE(Main().DocumentCount, 1);
        // The open dialog hides the read-only box and uses the frame's filter.
        QCOMPARE(fx.services.dialogs.shown.last().flags, 4);
        QCOMPARE(fx.services.dialogs.shown.last().defaultExt, QStringLiteral("rtf"));
    }

    void openOverTextCreatesWindowFirst()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // The typed text makes the window unsuitable for reuse, so a second window (Dokument 2) is
        // made before the dialog, and it stays after the cancel.
        DocFixture::type(doc, "text");
        fx.services.dialogs.cancel();
        FileCommands::OpenDocument();
        QCOMPARE(FileCommands::documents().size(), 2);
        QCOMPARE(fx.active()->caption(), QStringLiteral("Dokument 2"));
        QVERIFY(fx.active()->rtbText()->IsEmpty());
    }

    void openWithoutWindowCreatesOneBeforeTheDialog()
    {
        DocFixture fx;
        qsizetype whileShown = -1;
        // The scripted dialog answer runs while the dialog would be shown, so it can count the
        // windows at that moment.
        fx.services.dialogs.answers.enqueue([&whileShown](CommonDialog &) {
            whileShown = FileCommands::documents().size();
            return false; // cancelled
        });
        FileCommands::OpenDocument();
        // The window exists while the dialog is shown, and stays after the cancel.
        QCOMPARE(whileShown, 1);
        QCOMPARE(FileCommands::documents().size(), 1);
    }

    void openFailureIsReported()
    {
        DocFixture fx;
        fx.services.dialogs.chooseFile(path("missing.rtf"));
        FileCommands::OpenDocument();
        // Exactly one prompt reports the failure, and the existing empty window keeps its caption.
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QVERIFY(!fx.services.prompts.lastText().isEmpty());
        QCOMPARE(fx.active()->caption(), QStringLiteral("Dokument 1"));
    }

    void saveOfNewDocumentGoesToSaveAs()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, "x");
        fx.services.dialogs.cancel();
        QVERIFY(!FileCommands::SaveDocument());
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(fx.services.dialogs.shown[0].kind, CommonDialog::SaveDialog);
        // A new document has no file, so Save shows the save dialog; a cancel leaves the document
        // modified and returns false.
        QCOMPARE(fx.services.dialogs.shown[0].flags, 6);
        QVERIFY(doc->isModified());
    }

    void formatByLastThreeCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rtf");
        QTest::newRow(".txt") << "doc.txt" << false;
        QTest::newRow(".rtf") << "doc.rtf" << true;
        QTest::newRow(".RTF") << "doc.RTF" << true;
        // Only the last three characters decide the format, case-insensitively, so "docxrtf" is
        // saved as RTF and "doc.rtf.txt" as plain text.
        QTest::newRow("xrtf") << "docxrtf" << true;
        QTest::newRow(".rtf.txt") << "doc.rtf.txt" << false;
    }

    void formatByLastThreeCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, rtf);
        DocFixture fx;
        const QString p = path(name);
        writeAll(p, "seed");
        QVERIFY(FileCommands::LoadIntoDocument(p));
        frmDoc *doc = fx.active();
        doc->rtbText()->SetText(QStringLiteral("Žluťoučký"));
        QVERIFY(doc->isModified());
        // Save writes to the loaded file without any dialog. The size text then equals the bytes
        // written.
        QVERIFY(FileCommands::SaveDocument());
        QVERIFY(fx.services.dialogs.shown.isEmpty());
        const QByteArray bytes = readAll(p);
        QCOMPARE(bytes.startsWith("{\\rtf1"), rtf);
        if (!rtf)
            QCOMPARE(QString::fromUtf8(bytes), QStringLiteral("Žluťoučký"));
        QCOMPARE(doc->caption(), QDir::toNativeSeparators(p));
        QVERIFY(!doc->isModified());
        QVERIFY(!fx.sb()->panelEnabled(4));
        QCOMPARE(Main().FileSizeText, QString::number(bytes.size()));
    }

    void saveAsWithoutExtensionWritesRtf()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, "a");
        fx.services.dialogs.chooseFile(path("dopis"));
        QVERIFY(FileCommands::SaveDocumentAs());
        // A name with no extension gets ".rtf" appended, and the file is written as RTF.
        QCOMPARE(doc->caption(), path("dopis.rtf"));
        QVERIFY(readAll(path("dopis.rtf")).startsWith("{\\rtf1"));
    }

    void saveAllProposesCaptions()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        FileCommands::NewDocument();
        fx.services.dialogs.cancel();
        fx.services.dialogs.cancel();
        FileCommands::SaveAll();
        QCOMPARE(fx.services.dialogs.shown.size(), 2);
        // Each new document is offered under its caption as the proposed file name, in window
        // order.
        QCOMPARE(fx.services.dialogs.shown[0].fileName, QStringLiteral("Dokument 1"));
        QCOMPARE(fx.services.dialogs.shown[1].fileName, QStringLiteral("Dokument 2"));
    }

    void saveAllRewritesUnmodifiedFiles()
    {
        DocFixture fx;
        writeAll(path("keep.txt"), "abc");
        QVERIFY(FileCommands::LoadIntoDocument(path("keep.txt")));
        // The file is removed behind the document's back; SaveAll writes it again even though the
        // document is unmodified.
        QFile::remove(path("keep.txt"));
        FileCommands::SaveAll();
        QCOMPARE(readAll(path("keep.txt")), QByteArray("abc"));
        QCOMPARE(fx.services.dialogs.shown.size(), 0);
    }

    void saveQuestionTextAndNo()
    {
        DocFixture fx;
        writeAll(path("q.txt"), "old");
        FileCommands::LoadIntoDocument(path("q.txt"));
        FileCommands::NewDocument();
        FileCommands::NewDocument();
        frmDoc *doc = fx.active();
        DocFixture::type(doc, "new");
        fx.services.prompts.answers.enqueue(Prompts::No);
        FileCommands::CloseDocument();
        DocFixture::settle();
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Chcete uložit poslední změnu v dokumentu?\r\n [ Dokument 3 ] "));
        // Only the low three bits of the flags are compared, which hold the button set.
        QCOMPARE(fx.services.prompts.calls[0].flags & 7, int(Prompts::YesNoCancel));
        QCOMPARE(FileCommands::documents().size(), 2);
        // A file's document answered No: the file stays as it was.
        frmDoc *fileDoc = FileCommands::documents().first();
        FileCommands::activate(fileDoc);
        DocFixture::type(fileDoc, "changed ");
        fx.services.prompts.answers.enqueue(Prompts::No);
        FileCommands::CloseDocument();
        DocFixture::settle();
        // No closes the file's window without writing, so the file keeps "old".
        QCOMPARE(readAll(path("q.txt")), QByteArray("old"));
    }

    void unmodifiedCloseAsksNothing()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        FileCommands::CloseDocument();
        DocFixture::settle();
        QVERIFY(fx.services.prompts.calls.isEmpty());
        QVERIFY(FileCommands::documents().isEmpty());
    }

    // A save whose write fails is reported, keeps the marker and the old file whole.
    void failedSaveIsReportedAndKeepsOldFile()
    {
        DocFixture fx;
        // A name so long that no temporary file can be made beside it.
        const QString p = path(QString(250, u'n') + ".txt");
        writeAll(p, "old content");
        QVERIFY(FileCommands::LoadIntoDocument(p));
        frmDoc *doc = fx.active();
        DocFixture::type(doc, "new ");
        QVERIFY(!FileCommands::SaveDocument());
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QVERIFY(!fx.services.prompts.lastText().isEmpty());
        QVERIFY(doc->isModified());
        QVERIFY(fx.sb()->panelEnabled(4));
        // The old file is still whole, so the save must not write over it directly.
        QCOMPARE(readAll(p), QByteArray("old content"));
    }

    void failedSaveAsUnderAFile()
    {
        DocFixture fx;
        writeAll(path("plainfile"), "x");
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, "a");
        // A path under a regular file cannot be created, so Save As fails, with one prompt.
        fx.services.dialogs.chooseFile(path("plainfile") + "/doc.rtf");
        QVERIFY(!FileCommands::SaveDocumentAs());
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QVERIFY(doc->isModified());
    }

    // Yes whose save does not happen keeps the window, and stops a close-all or a frame close.
    void yesWithoutSaveKeepsWindow()
    {
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        DocFixture::type(a, "a");
        frmDoc *b = FileCommands::NewDocument();
        DocFixture::type(b, "b");
        fx.services.prompts.answers.enqueue(Prompts::Yes);
        fx.services.dialogs.cancel();
        // Yes leads to Save As, and the cancelled dialog stops the close-all at the first window,
        // so only one question is asked.
        QVERIFY(!FileCommands::CloseAll());
        DocFixture::settle();
        QCOMPARE(FileCommands::documents().size(), 2);
        QCOMPARE(fx.services.prompts.calls.size(), 1);

        fx.services.prompts.answers.enqueue(Prompts::Yes);
        fx.services.dialogs.cancel();
        QVERIFY(!fx.frame->close());
        DocFixture::settle();
        QCOMPARE(FileCommands::documents().size(), 2);
        // A frame close that did not go through writes no Application settings.
        QVERIFY(Settings::file().read("Application", "ToolsMain", "none") == "none");
    }

    void frameCloseAsksEveryModifiedDocument()
    {
        DocFixture fx;
        DocFixture::type(FileCommands::NewDocument(), "a");
        DocFixture::type(FileCommands::NewDocument(), "b");
        fx.services.prompts.answers.enqueue(Prompts::No);
        fx.services.prompts.answers.enqueue(Prompts::No);
        QVERIFY(fx.frame->close());
        DocFixture::settle();
        QCOMPARE(fx.services.prompts.calls.size(), 2);
        QVERIFY(FileCommands::documents().isEmpty());
        // The frame close went through after two No answers, and only then is ToolsMain written.
        QCOMPARE(Settings::file().read("Application", "ToolsMain", "none"), QStringLiteral("True"));
    }

    // Storno keeps the window and its changes, and stops the close at that window.
    void stornoStopsTheCloseAndKeepsTheChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("close all") << "closeall";
        QTest::newRow("frame close") << "frame";
        QTest::newRow("Konec") << "konec";
    }
    void stornoStopsTheCloseAndKeepsTheChanges()
    {
        QFETCH(QString, how);
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        DocFixture::type(a, "first text");
        frmDoc *b = FileCommands::NewDocument();
        DocFixture::type(b, "second text");
        fx.services.prompts.answers.enqueue(Prompts::Cancel);
        bool closed = true;
        if (how == "close") {
            // CloseDocument returns nothing that is checked here, so `closed` stays true and the
            // check after settle() allows it for "close".
            FileCommands::CloseDocument();
        } else if (how == "closeall") {
            closed = FileCommands::CloseAll();
        } else if (how == "frame") {
            closed = fx.frame->close();
        } else {
            FileCommands::ExitFromDocument();
            // Konec counts as closed only if the frame got hidden.
            closed = !fx.frame->isVisible();
        }
        DocFixture::settle();
        QVERIFY(!closed || how == "close");
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(FileCommands::documents().size(), 2);
        QVERIFY(fx.frame->isVisible());
        QCOMPARE(a->rtbText()->Text(), QStringLiteral("first text"));
        QCOMPARE(b->rtbText()->Text(), QStringLiteral("second text"));
        QVERIFY(a->isModified() && b->isModified());
        // Settings are written only by a frame close that went through.
        QCOMPARE(Settings::file().read("Application", "ToolsMain", "none"), QStringLiteral("none"));
    }

    // A file changed, replaced or deleted by another program is reported when its window
    // is next activated; the program's own saves are not.
    void fileChangedByAnotherProgram_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("question");
        QTest::newRow("changed, reload")
            << "write" << false << " byl změněn jiným programem. Načíst znovu?";
        QTest::newRow("changed while modified")
            << "write" << true
            << " byl změněn jiným programem.\r\nUložením dokumentu jeho změny přepíšete.";
        QTest::newRow("deleted") << "delete" << false
                                 << " byl smazán nebo přesunut jiným programem.\r\nUložením "
                                    "dokumentu jej vytvoříte znovu.";
    }
    void fileChangedByAnotherProgram()
    {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        QFETCH(QString, question);
        DocFixture fx;
        const QString p = path("outside.txt");
        writeAll(p, "first");
        QVERIFY(FileCommands::LoadIntoDocument(p));
        frmDoc *doc = fx.active();
        if (modified)
            DocFixture::type(doc, "mine ");
        // The program's own save is no change from outside.
        if (modified) {
            QVERIFY(FileCommands::SaveDocument());
            DocFixture::type(doc, "more ");
        }
        // Just after loading or saving, the disk state shows no change.
        QVERIFY(!doc->checkDiskState());
        if (change == "delete") {
            QVERIFY(QFile::remove(p));
        } else {
            writeAll(p, "second, longer");
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Moves the modification time 10 seconds ahead, so the change is seen even when the
            // write falls within the same second as the load.
            f.setFileTime(QDateTime::currentDateTime().addSecs(10),
                          QFileDevice::FileModificationTime);
        }
        // Yes is queued for the question, so in the reload case the file is read again. The window
        // is then brought back to the front to trigger the check.
        fx.services.prompts.answers.enqueue(Prompts::Yes);
        FileCommands::NewDocument();
        FileCommands::activate(doc);
        // The question is waited for with polling, since the check may run after the activation is
        // processed.
        QTRY_COMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.calls[0].text,
                 QStringLiteral("Soubor ") + doc->caption() + question);
        if (change == "write" && !modified) {
            QCOMPARE(doc->rtbText()->Text(), QStringLiteral("second, longer"));
            QVERIFY(!doc->isModified());
            QVERIFY(!doc->menuItem(QStringLiteral("mEundo"))->isEnabled());
        } else {
            // Neither a deleted file nor a modified document is reloaded, whatever the answer.
            QVERIFY(doc->rtbText()->Text() != QStringLiteral("second, longer"));
        }
        // Asked once per change.
        FileCommands::activate(FileCommands::documents().last());
        FileCommands::activate(doc);
        QTest::qWait(20);
        // Switching away and back without a new change asks nothing more.
        QCOMPARE(fx.services.prompts.calls.size(), 1);
    }

    void konecAsksEveryModifiedDocumentActiveFirst()
    {
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        DocFixture::type(a, "a");
        frmDoc *b = FileCommands::NewDocument();
        DocFixture::type(b, "b");
        fx.services.prompts.answers.enqueue(Prompts::No);
        fx.services.prompts.answers.enqueue(Prompts::No);
        FileCommands::ExitFromDocument();
        QCOMPARE(fx.services.prompts.calls.size(), 2);
        // The active window, Dokument 2, is asked first.
        QVERIFY(fx.services.prompts.calls[0].text.contains("Dokument 2"));
        QVERIFY(fx.services.prompts.calls[1].text.contains("Dokument 1"));
        QVERIFY(!fx.frame->isVisible());
        // No Application keys; the closed window's state only.
        QCOMPARE(Settings::file().read("Application", "ToolsMain", "none"), QStringLiteral("none"));
        // Konec writes only the closed window's state, here "0", and no Application keys.
        QCOMPARE(Settings::file().read("Editor", "WindowState", "none"), QStringLiteral("0"));
    }

    void konecStopsWhenASaveDoesNotHappen()
    {
        DocFixture fx;
        frmDoc *a = FileCommands::NewDocument();
        DocFixture::type(a, "a");
        frmDoc *b = FileCommands::NewDocument();
        DocFixture::type(b, "b");
        fx.services.prompts.answers.enqueue(Prompts::No);
        fx.services.prompts.answers.enqueue(Prompts::Yes);
        fx.services.dialogs.cancel();
        FileCommands::ExitFromDocument();
        DocFixture::settle();
        QVERIFY(fx.frame->isVisible());
        // No closes Dokument 2. Yes with a cancelled dialog keeps Dokument 1 and stops the exit,
        // so the frame stays visible.
        QCOMPARE(FileCommands::documents().size(), 1);
    }

    void konecWithOnlyActiveModified()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        frmDoc *b = FileCommands::NewDocument();
        DocFixture::type(b, "b");
        fx.services.prompts.answers.enqueue(Prompts::No);
        FileCommands::ExitFromDocument();
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QVERIFY(!fx.frame->isVisible());
    }

    void closingOneOfTwoResetsPanelsAndKeepsToolbars()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        FileCommands::NewDocument();
        fx.sb()->setPanelText(2, " Řádek: 1 / Znak: 1 / Výběr: 0 ");
        FileCommands::CloseDocument();
        DocFixture::settle();
        QCOMPARE(FileCommands::documents().size(), 1);
        QCOMPARE(fx.active(), FileCommands::documents().first());
        QVERIFY(fx.frame->mainButton("save")->isEnabled());
        QVERIFY(fx.frame->tbarFormat()->isEnabled());
        QVERIFY(fx.frame->formatButton("bold")->isEnabled());
        // After a window is closed, the line, character and selection panel and the line count
        // panel are reset to zeros.
        QCOMPARE(fx.sb()->panelText(2), QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 "));
        QCOMPARE(fx.sb()->panelText(3), QStringLiteral(" 0 řádků"));
        // The last one closed: the no-document state.
        FileCommands::CloseDocument();
        DocFixture::settle();
        // With no window left, Save is disabled, Open stays enabled and the format toolbar is off.
        QVERIFY(!fx.frame->mainButton("save")->isEnabled());
        QVERIFY(fx.frame->mainButton("open")->isEnabled());
        QVERIFY(!fx.frame->tbarFormat()->isEnabled());
    }

    void fileSizeGroupsDigits()
    {
        DocFixture fx;
        writeAll(path("big.txt"), QByteArray(12345, 'a'));
        QVERIFY(FileCommands::LoadIntoDocument(path("big.txt")));
        QCOMPARE(Main().FileSizeText, QStringLiteral("12345"));
        const QString panel = fx.sb()->panelText(5);
        QCOMPARE(panel,
                 QStringLiteral(" 12") + QLocale().groupSeparator() + QStringLiteral("345 bajtů"));
        QVERIFY(QLocale().groupSeparator().at(0).isSpace());
    }

    void activationOfMissingFileShowsNoSize()
    {
        DocFixture fx;
        writeAll(path("gone.txt"), "abcdef");
        QVERIFY(FileCommands::LoadIntoDocument(path("gone.txt")));
        frmDoc *fileDoc = fx.active();
        FileCommands::NewDocument();
        QFile::remove(path("gone.txt"));
        FileCommands::activate(fileDoc);
        // Both activations are needed to refresh the panel. The panel shows 0 for the missing file
        // while FileSizeText keeps the size measured at load, 6.
        fileDoc->Activate();
        QCOMPARE(fx.sb()->panelText(5), QStringLiteral(" 0 bajtů"));
        QCOMPARE(Main().FileSizeText, QStringLiteral("6"));
    }

    // The toolbars show the window in front: a new, empty window offers no cut or
    // copy until something is selected, and with no window left no format button
    // stays pressed.
    void toolbarsFollowTheWindowInFront()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QAction *cut = fx.frame->mainButton(QStringLiteral("cut"));
        QAction *copy = fx.frame->mainButton(QStringLiteral("copy"));
        QVERIFY(cut && copy);
        QVERIFY(!cut->isEnabled());
        QVERIFY(!copy->isEnabled());

        doc->rtbText()->SetTextRTF(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\b tucne\\b0\\par}");
        doc->rtbText()->Select(0, 3);
        QVERIFY(cut->isEnabled());
        QVERIFY(copy->isEnabled());
        QAction *bold = fx.frame->formatButton(QStringLiteral("bold"));
        QAction *center = fx.frame->formatButton(QStringLiteral("center"));
        QVERIFY(bold->isChecked());
        QVERIFY(center->isChecked());

        // A second, empty window: nothing to cut or copy in it.
        FileCommands::NewDocument();
        QVERIFY(!cut->isEnabled());
        QVERIFY(!copy->isEnabled());

        // Clearing every marker lets CloseAll close all windows without questions.
        for (frmDoc *d : FileCommands::documents())
            d->setMarker(QString());
        FileCommands::CloseAll();
        DocFixture::settle();
        QVERIFY(FileCommands::documents().isEmpty());
        for (QAction *a : fx.frame->tbarFormat()->actions()) {
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        }
    }

    // Save As starts in the document's folder, else in the folder of the file chosen
    // last, else in the user's home; never in the program's folder. It is titled as
    // itself even though printing titled the shared dialog before.
    void saveAsStartsWhereTheUserWorks_data()
    {
        QTest::addColumn<bool>("docHasFile");
        QTest::addColumn<bool>("chosenBefore");
        QTest::addColumn<QString>("folder"); // "doc", "chosen" or "home"
        QTest::newRow("new document, first use") << false << false << "home";
        QTest::newRow("new document after a file elsewhere") << false << true << "chosen";
        QTest::newRow("document with a file") << true << true << "doc";
    }

    void saveAsStartsWhereTheUserWorks()
    {
        QFETCH(bool, docHasFile);
        QFETCH(bool, chosenBefore);
        QFETCH(QString, folder);
        // Declared before the fixture, so it is destroyed after the fixture. The real dialog
        // backend replaces the scripted one only for this test, and the scripted one is restored
        // at the end.
        QtDialogBackend realDialogs;
        DocFixture fx;
        PlatformServices::setDialogs(&realDialogs);
        QTemporaryDir docDir;
        QTemporaryDir chosenDir;
        const QString docFile = QDir(docDir.path()).filePath("a.rtf");
        writeAll(docFile, "{\\rtf1 a\\par}");
        if (docHasFile)
            QVERIFY(FileCommands::LoadIntoDocument(docFile));
        else
            FileCommands::NewDocument();
        CommonDialog &cd = fx.frame->cDialog();
        // The shared dialog is left titled Tisk and holding the file name chosen last, if any. The
        // folder and title are then computed from these values.
        cd.DialogTitle = QStringLiteral("Tisk"); // as printing leaves it
        cd.FileName = chosenBefore ? QDir(chosenDir.path()).filePath("b.rtf") : QString();

        clearEndedRun();
        FileDialogSeen seen;
        cancelNextFileDialog(seen);
        QVERIFY(!FileCommands::SaveDocumentAs());
        QVERIFY(seen.seen);
        const QString expected = folder == QLatin1String("doc")      ? docDir.path()
                                 : folder == QLatin1String("chosen") ? chosenDir.path()
                                                                     : QDir::homePath();
        QCOMPARE(seen.folder, QDir(expected).absolutePath());
        // The dialog gets its own title even though the shared object still said Tisk.
        QCOMPARE(seen.title, QStringLiteral("Uložit jako"));
        PlatformServices::setDialogs(&fx.services.dialogs);
    }

    void openDialogIsTitledAfterPrinting()
    {
        QtDialogBackend realDialogs;
        DocFixture fx;
        PlatformServices::setDialogs(&realDialogs);
        fx.frame->cDialog().DialogTitle = QStringLiteral("Tisk");
        clearEndedRun();
        FileDialogSeen seen;
        cancelNextFileDialog(seen);
        FileCommands::OpenDocument();
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Otevřít"));
        PlatformServices::setDialogs(&fx.services.dialogs);
    }

    void panelClicks()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        FileCommands::PanelClick(5, "filesize");
        // An empty new document receives the size panel's text, which marks it modified.
        QCOMPARE(doc->rtbText()->Text(), QStringLiteral(" 0 bajtů"));
        QVERIFY(doc->isModified());
        doc->rtbText()->SetText(QString());
        FileCommands::PanelClick(6, "date");
        QCOMPARE(doc->rtbText()->Text(), u' ' + LocaleText::shortDate());
        QVERIFY(doc->rtbText()->Text().contains(QString::number(QDate::currentDate().year())));
        doc->rtbText()->SetText(QString());
        FileCommands::PanelClick(7, "time");
        QVERIFY(doc->rtbText()->Text().startsWith(u' '));
        // Two colons show that the inserted time has hours, minutes and seconds.
        QCOMPARE(doc->rtbText()->Text().count(u':'), 2); // with seconds
        FileCommands::PanelClick(1, "logo");
        QCOMPARE(fx.services.shell.opened.size(), 1);
        // The greyed panel does nothing; the enabled one saves (Save As here).
        doc->setMarker(QString());
        fx.sb()->setPanelEnabled(4, false);
        FileCommands::PanelClick(4, "modified");
        QCOMPARE(fx.services.dialogs.shown.size(), 0);
        fx.sb()->setPanelEnabled(4, true);
        fx.services.dialogs.cancel();
        FileCommands::PanelClick(4, "modified");
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
    }

    void panelClicksWithoutWindowDoNothing()
    {
        DocFixture fx;
        // With no window, none of these keys creates a window or shows a dialog.
        for (const char *key : {"filesize", "date", "time", "modified"})
            FileCommands::PanelClick(5, QLatin1String(key));
        QVERIFY(FileCommands::documents().isEmpty());
        QVERIFY(fx.services.dialogs.shown.isEmpty());
    }

    void lastClosedMaximisedOpensMaximised()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->subWindow()->showMaximized();
        FileCommands::CloseDocument();
        DocFixture::settle();
        // A maximised last window writes WindowState "2" when closed, and the next new window
        // opens maximised.
        QCOMPARE(Settings::file().read("Editor", "WindowState", ""), QStringLiteral("2"));
        frmDoc *next = FileCommands::NewDocument();
        QVERIFY(next->subWindow()->isMaximized());
    }

    void loadAppliesEditorSettings()
    {
        DocFixture fx;
        Settings::file().write("Editor", "FontName", "Courier New");
        Settings::file().write("Editor", "FontSize", "12");
        Settings::file().write("Editor", "Ruler", "0");
        // Settings are written before the window exists, because they are applied when it loads; a
        // Ruler of 0 hides the ruler.
        Settings::file().write("Editor", "BGcolor", "255");
        frmDoc *doc = FileCommands::NewDocument();
        QCOMPARE(doc->rtbText()->Font().family(), QStringLiteral("Courier New"));
        QCOMPARE(doc->rtbText()->Font().pointSizeF(), 12.0);
        QVERIFY(doc->picRuler()->isHidden());
        QCOMPARE(doc->rtbText()->BackColor(), 255);
    }
};

QTEST_MAIN(tst_Documents)
#include "tst_documents.moc"
