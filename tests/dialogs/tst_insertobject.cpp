/*
 * Tests inserting embedded objects into a document's rich text box, either through the dialog or
 * by calling frmInsertObject::insert with a Request built by fromFile or newKind. An insert puts
 * one object character into the text; objects finds such characters, and EmbeddedFile::packageOf
 * reads their packages back. Menu tests queue a zero timer in runMenuItem, so the modal dialog is
 * answered once it shows. The fixture's fake shell, prompts and dialogs record what would have
 * been opened, asked or shown. m_dir is made once with the test object and holds every file the
 * tests write.
 */
#include "TestFiles.h"
#include "../document/DocFixture.h"
#include "dialogs/InsertDialogs.h"
#include "dialogs/frmInsertObject.h"
#include "platform/richtext/EmbeddedFile.h"
#include "platform/richtext/ObjectEditor.h"
#include "platform/richtext/OlePackage.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfObject.h"
#include "widgets/SpringButton.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // The bytes are written only if the file opens, and the path is returned either way, so a
    // failed write shows up in later checks instead.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// The object characters of a box, by their formats.
QList<QTextImageFormat> objects(const RichTextBox *box)
{
    QList<QTextImageFormat> out;
    const QTextDocument *doc = box->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Only formats that RtfObject::isObject accepts are counted; plain pictures are
            // skipped.
            if (RtfObject::isObject(f))
                out << f.toImageFormat();
        }
    }
    return out;
}

// A from-file request. asIcon decides whether the object shows the file's icon and name instead of
// its picture.
frmInsertObject::Request fromFile(const QString &path, bool asIcon)
{
    frmInsertObject::Request r;
    r.fromFile = true;
    r.fileName = path;
    r.asIcon = asIcon;
    return r;
}

// A create-new request for the given row of EmbeddedFile::newKinds, sized 50 x 40 unless told
// otherwise. Row 0 makes a picture and row 1 a note, as the file names checked later show.
frmInsertObject::Request newKind(int row, QSize size = QSize(50, 40))
{
    frmInsertObject::Request r;
    r.kind = EmbeddedFile::newKinds(QString()).at(row);
    r.pictureSize = size;
    return r;
}

// Runs the menu item with the dialog answered by `answer` once it shows.
void runMenuItem(frmDoc *doc, const std::function<void(frmInsertObject *)> &answer)
{
    // The zero timer runs once events are processed during the menu item's work. answer is called
    // only if a frmInsertObject is the active modal widget; otherwise nothing answers.
    QTimer::singleShot(0, [answer] {
        if (auto *dlg = qobject_cast<frmInsertObject *>(QApplication::activeModalWidget()))
            answer(dlg);
    });
    doc->menuItem(QStringLiteral("mOole"))->trigger();
}

} // namespace

class tst_InsertObject : public QObject
{
    Q_OBJECT

private slots:
    // m_dir lives as long as the test object, so all tests share it and files with the same name
    // are overwritten.
    void init() { QVERIFY(m_dir.isValid()); }

    void dialogOpensWithCreateNew()
    {
        frmInsertObject dlg;
        QCOMPARE(dlg.windowTitle(), u"Vložit objekt"_qs);
        QVERIFY(dlg.optCreateNew->isChecked());
        QVERIFY(!dlg.optFromFile->isChecked());
        QCOMPARE(dlg.lstKinds->item(0)->text(), u"Obrázek"_qs);
        QCOMPARE(dlg.lstKinds->item(1)->text(), u"Textová poznámka"_qs);
        QCOMPARE(dlg.cbOK->text(), u"OK"_qs);
        QCOMPARE(dlg.cbCancel->text(), u"Storno"_qs);
        QCOMPARE(dlg.chbIcon->text(), u"Zobrazit jako &ikonu"_qs);
        // Shown and made active, since the visibility and Alt-key checks need a live window.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QVERIFY(dlg.txtWidth->isVisible());
        QVERIFY(!dlg.txtFile->isVisible());
        dlg.lstKinds->setCurrentRow(1);
        QVERIFY(!dlg.txtWidth->isVisible()); // a note has no size
        // Alt+Z switches to from-file, hiding the kind list and showing the file box; QTRY polls
        // until the key has taken effect.
        QTest::keyClick(&dlg, Qt::Key_Z, Qt::AltModifier);
        QTRY_VERIFY(dlg.optFromFile->isChecked());
        QVERIFY(dlg.txtFile->isVisible());
        QVERIFY(!dlg.lstKinds->isVisible());
        // The file box is reached by its label's access key.
        QTest::keyClick(&dlg, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(dlg.txtFile->hasFocus());
        // OK without a file keeps the dialog open.
        dlg.cbOK_Click();
        QVERIFY(dlg.isVisible());
        // request() stays empty until an OK succeeds.
        QVERIFY(!dlg.request());
        // Enter in the file box is OK.
        dlg.txtFile->setText(u"/tmp/x.txt"_qs);
        QTest::keyClick(dlg.txtFile, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.request());
        QVERIFY(dlg.request()->fromFile);
        QCOMPARE(dlg.request()->fileName, u"/tmp/x.txt"_qs);
    }

    void stornoAndEscapeInsertNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Storno") << false;
        QTest::newRow("Escape") << true;
    }
    void stornoAndEscapeInsertNothing()
    {
        QFETCH(bool, escape);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        // Cleared so that an empty Tag at the end can only mean nothing set it again.
        doc->setMarker(QString());
        QWidget *owner = nullptr;
        runMenuItem(doc, [&](frmInsertObject *dlg) {
            owner = dlg->parentWidget();
            if (escape)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->cbCancel_Click();
        });
        // The dialog's parent is the document window, and neither key inserts, opens or asks
        // anything.
        QCOMPARE(owner, doc->documentWindow());
        QCOMPARE(doc->rtbText()->TextLength(), 0);
        QCOMPARE(doc->rtbText()->Tag, QString());
        QVERIFY(fx.services.shell.opened.isEmpty());
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    // A file goes in as one character: the picture itself, or the icon and name.
    void insertFromFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("asIcon");
        QTest::addColumn<bool>("showsPicture");
        // showsPicture is true only for a picture not shown as an icon; then the object's format
        // takes the picture's 64 x 48.
        QTest::newRow("text") << u"poznámka.txt"_qs << QByteArray("Dobrý den\n") << false << false;
        QTest::newRow("text as icon")
            << u"poznámka.txt"_qs << QByteArray("Dobrý den\n") << true << false;
        QTest::newRow("picture") << u"obrázek.png"_qs << pngOf(64, 48, Qt::blue) << false << true;
        QTest::newRow("picture as icon") << u"obrázek.png"_qs << pngOf(64, 48, Qt::blue) << true << false;
    }
    void insertFromFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, asIcon);
        QFETCH(bool, showsPicture);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        DocFixture::type(doc, u"ab"_qs);
        box->SetSelStart(1);
        const QString path = writeFile(m_dir, name, contents);
        // insert returns an error only when it fails, so an empty result means the object went in.
        QVERIFY(!frmInsertObject::insert(box, fromFile(path, asIcon)));
        QCOMPARE(box->TextLength(), 3);
        // U+FFFC, the object replacement character, stands for the object between a and b.
        QCOMPARE(box->Text().at(1), QChar(0xFFFC));
        // The caret stays after it: typing on does not replace it.
        QCOMPARE(box->SelStart(), 2);
        QCOMPARE(box->SelLength(), 0);
        const QList<QTextImageFormat> objs = objects(box);
        QCOMPARE(objs.size(), 1);
        // The package carries the file's name as its label and its bytes unchanged.
        const std::optional<OlePackage> package = EmbeddedFile::packageOf(objs.first());
        QVERIFY(package);
        QCOMPARE(package->label, name);
        QCOMPARE(package->contents, contents);
        QCOMPARE(QSize(objs.first().width(), objs.first().height()) == QSize(64, 48), showsPicture);
        // Inserted from a file, it is not opened.
        QVERIFY(fx.services.shell.opened.isEmpty());
        // Tag "*" is the mark a changed document carries in these tests.
        QCOMPARE(box->Tag, u"*"_qs);

        // Saved and opened again: the same object with the same bytes.
        const QString saved = m_dir.filePath(u"doc.rtf"_qs);
        // Reloaded into a fresh box: same text, and one Package object with the same data bytes
        // and the same size.
        QVERIFY(box->SaveFile(saved));
        RichTextBox again;
        QVERIFY(again.LoadFile(saved));
        QCOMPARE(again.Text(), box->Text());
        const QList<QTextImageFormat> back = objects(&again);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().stringProperty(RtfObject::ClassName), u"Package"_qs);
        QCOMPARE(back.first().property(RtfObject::Data).toByteArray(),
                 objs.first().property(RtfObject::Data).toByteArray());
        QCOMPARE(EmbeddedFile::packageOf(back.first())->contents, contents);
        QCOMPARE(QSize(back.first().width(), back.first().height()),
                 QSize(objs.first().width(), objs.first().height()));

        // Undo takes the insertion back, redo puts the same object in again.
        doc->Undo();
        QCOMPARE(box->Text(), u"ab"_qs);
        doc->Redo();
        QCOMPARE(objects(box).size(), 1);
        QCOMPARE(objects(box).first().property(RtfObject::Data),
                 objs.first().property(RtfObject::Data));
        // Cut and paste within the program move it whole.
        box->Select(1, 1);
        box->cut();
        QCOMPARE(box->Text(), u"ab"_qs);
        box->SetSelStart(2);
        box->PasteFromClipboard();
        QCOMPARE(objects(box).size(), 1);
        QCOMPARE(EmbeddedFile::packageOf(objects(box).first())->contents, contents);
    }

    // The dialog's file chooser goes through the common dialog; OK inserts what it chose.
    void browseAndInsertThroughTheMenu()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        const QString path = writeFile(m_dir, u"data.csv"_qs, "a;b\n1;2\n");
        // The fake dialogs service will answer the next file chooser with this path.
        fx.services.dialogs.chooseFile(path);
        runMenuItem(doc, [](frmInsertObject *dlg) {
            dlg->optFromFile->click();
            dlg->cbBrowse_Click();
            dlg->chbIcon->setChecked(true);
            dlg->cbOK_Click();
        });
        // Exactly one open dialog was shown, and the csv went in as an icon object with no
        // message.
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(fx.services.dialogs.shown.first().kind, CommonDialog::OpenDialog);
        QCOMPARE(objects(doc->rtbText()).size(), 1);
        QCOMPARE(EmbeddedFile::packageOf(objects(doc->rtbText()).first())->contents,
                 QByteArray("a;b\n1;2\n"));
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    // A new object opens at once, from a private file; saving that file puts its bytes
    // back into the document, which counts as modified.
    void newObjectOpensAndEditsComeBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<QSize>("shownAfter");
        QTest::newRow("picture") << 0 << pngOf(120, 90, Qt::green) << QSize(120, 90);
        QTest::newRow("note") << 1 << QByteArray("nový text\n") << QSize();
    }
    void newObjectOpensAndEditsComeBack()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, edited);
        QFETCH(QSize, shownAfter);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // Creating a new object opens its file at once through the shell.
        QVERIFY(!frmInsertObject::insert(box, newKind(kind, QSize(50, 40))));
        QCOMPARE(objects(box).size(), 1);
        if (kind == 0)
            QCOMPARE(QSize(objects(box).first().width(), objects(box).first().height()),
                     QSize(50, 40));
        QCOMPARE(fx.services.shell.opened.size(), 1);
        const QString file = fx.services.shell.opened.first();
        const QFileInfo info(file);
        // section(u'/', 0, -2) drops the file's own folder, so the file sits in a subfolder of
        // ObjectEditor::folder.
        QCOMPARE(info.absolutePath().section(u'/', 0, -2), ObjectEditor::folder());
        QCOMPARE(info.fileName(), kind == 0 ? u"Obrázek.png"_qs : u"Poznámka.txt"_qs);
        // Private: the folder is the owner's only, the file is not executable.
        QCOMPARE(QFileInfo(ObjectEditor::folder()).permissions() & 0x0077,
                 QFileDevice::Permissions());
        // The file may not be executable by anyone, nor readable or writable by others.
        QCOMPARE(info.permissions() &
                     (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther |
                      QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // Cleared so that Tag returning to "*" shows the edit came back as a change.
        doc->setMarker(QString());
        // The spy counts every objectUpdated that the box's editor emits.
        ObjectEditor *editor = ObjectEditor::attach(box);
        QSignalSpy updated(editor, &ObjectEditor::objectUpdated);
        {
            // As editors save: a new file renamed over the old one.
            QFile f(file + u".new"_qs);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(edited);
            f.close();
            QFile::remove(file);
            // The old file is removed first so the rename can take its name, and the editor must
            // pick up the new file under the same path.
            QVERIFY(QFile::rename(file + u".new"_qs, file));
        }
        // QTRY polls while processing events, because the update arrives later than the write.
        QTRY_VERIFY(updated.count() >= 1);
        QCOMPARE(objects(box).size(), 1);
        QCOMPARE(EmbeddedFile::packageOf(objects(box).first())->contents, edited);
        QCOMPARE(box->Tag, u"*"_qs);
        // Only the picture row has a valid size: its 120 x 90 picture replaces the 50 x 40 one.
        // The note's size is not checked.
        if (shownAfter.isValid())
            QCOMPARE(QSize(objects(box).first().width(), objects(box).first().height()),
                     shownAfter);
        // A second save in the other program is taken too.
        const QByteArray again = kind == 0 ? pngOf(10, 10, Qt::blue) : QByteArray("třetí\n");
        {
            // Written in place this time, truncating the same file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(again);
        }
        QTRY_COMPARE(EmbeddedFile::packageOf(objects(box).first())->contents, again);
    }

    // The desktop's templates are kinds of new objects: the new file starts as a copy.
    void templateKindStartsFromItsFile()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QTemporaryDir templates;
        // The length, 13, covers the whole literal; the object and the opened copy must match it
        // byte for byte.
        const QByteArray odt("PK\x03\x04 template", 13);
        writeFile(templates, u"Dopis.odt"_qs, odt);
        // Given a templates folder, the dialog adds one kind per template after the two built-in
        // ones, named without the extension.
        frmInsertObject dlg(doc->documentWindow(), templates.path());
        QCOMPARE(dlg.lstKinds->count(), 3);
        QCOMPARE(dlg.lstKinds->item(2)->text(), u"Dopis"_qs);
        dlg.lstKinds->setCurrentRow(2);
        dlg.cbOK_Click();
        QVERIFY(dlg.request());
        QVERIFY(!frmInsertObject::insert(doc->rtbText(), *dlg.request()));
        // The opened file is a copy named like the template, and the object holds the same bytes.
        QCOMPARE(fx.services.shell.opened.size(), 1);
        QCOMPARE(QFileInfo(fx.services.shell.opened.first()).fileName(), u"Dopis.odt"_qs);
        QFile opened(fx.services.shell.opened.first());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), odt);
        QCOMPARE(EmbeddedFile::packageOf(objects(doc->rtbText()).first())->contents, odt);
    }

    // Failures tell the designed message and insert nothing.
    void failuresShowTheMessage_data()
    {
        // how picks the case in the switch below; the rows need not come in order of how.
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("number");
        QTest::newRow("missing file") << 0 << int(EmbeddedFile::FileNotFound);
        QTest::newRow("unreadable file") << 1 << int(EmbeddedFile::CannotRead);
        QTest::newRow("a folder") << 2 << int(EmbeddedFile::FileNotFound);
        // A socket file exists at the path but cannot be read as a file.
        QTest::newRow("a socket, which nobody reads") << 4 << int(EmbeddedFile::CannotRead);
        QTest::newRow("no program for a new object") << 3 << int(EmbeddedFile::NoProgram);
    }
    void failuresShowTheMessage()
    {
        QFETCH(int, how);
        QFETCH(int, number);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->setMarker(QString());
        QString path;
        // Kept alive to the end of the test so the socket file stays in place while the dialog
        // reads the path.
        QLocalServer socket;
        switch (how) {
        case 0: path = m_dir.filePath(u"není.txt"_qs); break;
        case 1:
            // Removing every permission does not stop the superuser from reading, so this row is
            // skipped when running as root.
            if (geteuid() == 0)
                QSKIP("the superuser reads every file");
            path = writeFile(m_dir, u"tajné.txt"_qs, "x");
            QFile::setPermissions(path, QFileDevice::Permissions());
            break;
        case 2: path = m_dir.path(); break;
        // The fake shell refuses to open, so creating a new note fails.
        case 3: fx.services.shell.canOpen = false; break;
        case 4:
            path = m_dir.filePath(u"soket"_qs);
            QVERIFY(socket.listen(path));
            QVERIFY(QFileInfo::exists(path));
            break;
        }
        runMenuItem(doc, [&](frmInsertObject *dlg) {
            if (how == 3) {
                // Row 1 is the note kind.
                dlg->lstKinds->setCurrentRow(1);
            } else {
                dlg->optFromFile->click();
                dlg->txtFile->setText(path);
            }
            dlg->cbOK_Click();
        });
        // One OK-only prompt, whose text is the message for that error number: the number first,
        // then directly the description header.
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(fx.services.prompts.lastText(),
                 EmbeddedFile::message(EmbeddedFile::error(EmbeddedFile::ErrorNumber(number))));
        QVERIFY(fx.services.prompts.lastText().startsWith(
            u"Došlo k chybě číslo: "_qs + QString::number(number) + u"Popis chyby:\r\n"_qs));
        QCOMPARE(fx.services.prompts.calls.first().flags, int(Prompts::OkOnly));
        // Nothing inserted, and Tag untouched.
        QCOMPARE(doc->rtbText()->TextLength(), 0);
        QCOMPARE(doc->rtbText()->Tag, QString());
        if (how == 3) // the file made for it is gone again
            QVERIFY(QDir(ObjectEditor::folder())
                        .entryList(QDir::Files | QDir::NoDotAndDotDot)
                        .isEmpty());
    }

    // Enter on a selected object and a double click on it open it.
    void enterAndDoubleClickOpen()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        DocFixture::type(doc, u"x"_qs);
        // An icon object after x, so the object sits at position 1.
        QVERIFY(!frmInsertObject::insert(box, fromFile(writeFile(m_dir, u"a.txt"_qs, "A"), true)));
        box->Select(1, 1);
        box->setFocus();
        // Enter with the object selected opens its file through the shell instead of typing a line
        // break.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(fx.services.shell.opened.size(), 1);
        QCOMPARE(box->Text(), u"x\uFFFC"_qs); // the key did not replace it
        QFile opened(fx.services.shell.opened.first());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("A"));

        box->SetSelStart(0);
        box->viewport()->repaint();
        const QTextImageFormat f = objects(box).first();
        QTextCursor c(box->document());
        // The cursor rectangle at 1 gives the object's left edge, and half the format's width to
        // the right lands inside it.
        c.setPosition(1);
        const QRect caret = box->cursorRect(c);
        const QPoint inside(caret.left() + int(f.width()) / 2, caret.center().y());
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(fx.services.shell.opened.size(), 2);
        // Opening again reuses the same file path.
        QCOMPARE(fx.services.shell.opened.at(1), fx.services.shell.opened.at(0));
        // Away from the object a double click selects a word as before.
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(caret.left() + int(f.width()) + 40, caret.center().y()));
        QCOMPARE(fx.services.shell.opened.size(), 2);
        QVERIFY(fx.services.prompts.calls.isEmpty());
    }

    // An object from a document is outside input: its name cannot place its file outside
    // the private folder, and a kind that would run something is not opened.
    void hostileObjectsAreContained_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("contents");
        // fileName is the base name expected once the file is contained: directory parts of the
        // label are dropped, and for .bashrc the leading dot too.
        QTest::addColumn<QString>("fileName"); // empty: refused
        QTest::newRow("climbing name")
            << u"../../../.bashrc"_qs << QByteArray("x=1\n") << u"bashrc"_qs;
        QTest::newRow("absolute name")
            << u"/etc/cron.d/job"_qs << QByteArray("text\n") << u"job"_qs;
        QTest::newRow("launcher") << u"hezký.desktop"_qs
                                  << QByteArray("[Desktop Entry]\nType=Application\nExec=xterm\n")
                                  << QString();
        QTest::newRow("script") << u"run.sh"_qs << QByteArray("#!/bin/sh\nrm -rf ~\n") << QString();
        QTest::newRow("program as a picture") << u"cat.png"_qs
                                              << QByteArray("\x7f"
                                                            "ELF\x02\x01",
                                                            6)
                                              << QString();
    }
    void hostileObjectsAreContained()
    {
        QFETCH(QString, label);
        QFETCH(QByteArray, contents);
        QFETCH(QString, fileName);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        // label, tempPath and sourcePath all carry the hostile name, so every name in the package
        // is the same.
        OlePackage p;
        p.label = label;
        p.tempPath = label;
        p.sourcePath = label;
        p.contents = contents;
        // The object reaches the box as RTF, as it would from a loaded document.
        box->SetTextRTF(EmbeddedFile::objectDocument(p, true));
        QCOMPARE(objects(box).size(), 1);
        ObjectEditor *editor = ObjectEditor::attach(box);
        // open returns an error when it refuses to open the first object.
        const std::optional<EmbeddedFile::Error> e = editor->open(0);
        if (fileName.isEmpty()) {
            QVERIFY(e);
            // Refused kinds give WouldRun, and nothing is opened.
            QCOMPARE(e->number, int(EmbeddedFile::WouldRun));
            QVERIFY(fx.services.shell.opened.isEmpty());
            // Through Enter the user sees why.
            box->Select(0, 1);
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(fx.services.prompts.lastText(),
                     EmbeddedFile::message(EmbeddedFile::error(EmbeddedFile::WouldRun)));
            QVERIFY(fx.services.shell.opened.isEmpty());
            return;
        }
        QVERIFY(!e);
        QCOMPARE(fx.services.shell.opened.size(), 1);
        const QFileInfo info(fx.services.shell.opened.first());
        QCOMPARE(info.fileName(), fileName);
        // Accepted names land in a subfolder of the private folder and are not executable.
        QCOMPARE(info.absolutePath().section(u'/', 0, -2), ObjectEditor::folder());
        QVERIFY(!info.isExecutable());
    }

    // Another word processor reads our file with its objects without complaint.
    void anotherWordProcessorReadsTheFile()
    {
        // Skipped when abiword cannot be found on the PATH.
        const QString abiword = QStandardPaths::findExecutable(u"abiword"_qs);
        if (abiword.isEmpty())
            QSKIP("abiword is not installed");
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *box = doc->rtbText();
        DocFixture::type(doc, u"Před "_qs);
        // A picture shown as itself and a text file shown as an icon, placed between three runs of
        // text.
        QVERIFY(!frmInsertObject::insert(
            box, fromFile(writeFile(m_dir, u"o.png"_qs, pngOf(30, 20, Qt::blue)), false)));
        box->SetSelStart(box->TextLength());
        box->SetSelText(u" mezi "_qs);
        QVERIFY(!frmInsertObject::insert(
            box, fromFile(writeFile(m_dir, u"n.txt"_qs, "poznámka"), true)));
        box->SetSelStart(box->TextLength());
        box->SetSelText(u" za"_qs);
        const QString saved = m_dir.filePath(u"objekty.rtf"_qs);
        QVERIFY(box->SaveFile(saved));
        for (const char *to : {"txt", "html"}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // HOME points into m_dir, so anything abiword writes under its home lands in the
            // temporary folder.
            env.insert(u"HOME"_qs, m_dir.path());
            p.setProcessEnvironment(env);
            const QString out = m_dir.filePath(u"out."_qs + QLatin1String(to));
            p.start(abiword, {u"--to="_qs + QLatin1String(to), u"-o"_qs, out, saved});
            // Each conversion gets up to two minutes and must exit with code zero.
            QVERIFY(p.waitForFinished(120000));
            QCOMPARE(p.exitCode(), 0);
            QFile result(out);
            QVERIFY(result.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(result.readAll());
            QVERIFY2(text.contains(u"Před"_qs) && text.contains(u"mezi"_qs) &&
                         text.contains(u"za"_qs),
                     qPrintable(text.left(400)));
            // In the HTML both objects appear as images, so exactly two img tags are expected.
            if (QLatin1String(to) == QLatin1String("html")) // both pictures are shown
                QVERIFY2(text.count(u"<img"_qs) == 2, qPrintable(text.left(2000)));
        }
    }

private:
    QTemporaryDir m_dir;
};

// Builds the application object and runs the private slots in declaration order, each _data slot
// feeding rows to the test of the same name.
QTEST_MAIN(tst_InsertObject)
#include "tst_insertobject.moc"
