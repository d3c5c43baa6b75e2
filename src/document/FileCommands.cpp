/*
 * Implements the file commands over a registry of live frmDoc windows kept in creation order.
 * NewDocument makes a window, registers it, adds it to the host's QMdiArea and hands it to the
 * Autosave instance. Loads go through loadInto, and saves through write followed by markSaved,
 * which also drops the autosave copy. A document's file path is held as its caption, and hasFile
 * tells whether the caption is a path. documentClosed and documentDestroyed take windows out of
 * the registry and reset the status panels.
 */
#include "document/FileCommands.h"

#include "document/Autosave.h"
#include "document/WindowPlacement.h"
#include "document/frmDoc.h"
#include "host/Host.h"
#include "host/MainState.h"
#include "host/Maker.h"
#include "platform/CommonDialog.h"
#include "platform/Hourglass.h"
#include "platform/LocaleText.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/RecentFiles.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/richtext/RichTextBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace FileCommands {

namespace {

// Null when no host exists; most commands test for that first.
Host *frame()
{
    return Host::instance();
}

// The live document windows in creation order; a window leaves it as it is destroyed.
QList<frmDoc *> &registry()
{
    // A function-local static, created on first use and shared by every command.
    static QList<frmDoc *> docs;
    return docs;
}

// The size is in bytes, as read from disk after the load or write.
void showFileSize(const QString &path)
{
    documentCounter().FileSizeText = QString::number(QFileInfo(path).size());
    frame()->setPanelText(Panel::FileSize, PanelText::fileSize(documentCounter().FileSizeText));
}

// Runs after each successful load or save: clears the marker, records the disk state, deletes the
// recovery copy and disables the modified panel.
void markSaved(frmDoc *doc)
{
    doc->setMarker(QString());
    doc->rememberDiskState();
    if (Autosave *autosave = Autosave::instance())
        autosave->discard(doc);
    frame()->setPanelEnabled(Panel::Modified, false);
}

// Writes the active document to path in the format its name asks for.
bool write(frmDoc *doc, const QString &path)
{
    RichTextBox *rtb = doc->rtbText();
    // "a.rtf" and "A.RTF" are written as RTF; "a.txt" and a name with no extension are written as
    // plain text.
    const int type = isRtfName(path) ? RichTextBox::RtfFile : RichTextBox::TextFile;
    if (!rtb->SaveFile(path, type)) {
        PlatformServices::prompts().MsgBox(rtb->errorString(), Prompts::OkOnly);
        return false;
    }
    return true;
}

} // namespace

bool isRtfName(const QString &path)
{
    // Only the last three characters are compared, so "notesrtf" also counts as RTF.
    return path.right(3).toUpper() == QLatin1String("RTF");
}

frmDoc *activeDocument()
{
    if (!frame())
        return nullptr;
    // Falls back to the current subwindow when none is active.
    QMdiSubWindow *sub = frame()->mdiArea()->activeSubWindow();
    if (!sub)
        sub = frame()->mdiArea()->currentSubWindow();
    // Only registered windows match, so a subwindow that is not a document gives nullptr.
    for (frmDoc *doc : registry())
        if (sub && doc->subWindow() == sub)
            return doc;
    return nullptr;
}

QList<frmDoc *> documents()
{
    return registry();
}

void activate(frmDoc *doc)
{
    // Does nothing for nullptr or a window without a subwindow.
    if (!doc || !doc->subWindow())
        return;
    frame()->mdiArea()->setActiveSubWindow(doc->subWindow());
    doc->rtbText()->setFocus();
    // Offscreen or hidden, the area may not report the activation: run it ourselves.
    if (activeDocument() != doc)
        doc->Activate();
}

frmDoc *NewDocument()
{
    Host *f = frame();
    if (!f)
        return nullptr;
    // The counter only grows, so captions "Dokument N" are never reused after a window closes.
    documentCounter().DocumentCount += 1;
    Hourglass hourglass;
    auto *doc = new frmDoc();
    registry().append(doc);
    QMdiSubWindow *sub = f->mdiArea()->addSubWindow(doc);
    // Closing the subwindow deletes it together with the document.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QStringLiteral("frmDocWindow"));
    sub->setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // The window's system menu would claim Ctrl+W, the document menu's Close.
    if (QMenu *system = sub->systemMenu())
        for (QAction *a : system->actions())
            a->setShortcuts({});
    sub->resize(doc->size());
    doc->setSubWindow(sub);
    if (Autosave *autosave = Autosave::instance())
        autosave->watch(doc);
    doc->Load();
    doc->setCaption(QStringLiteral("Dokument %1").arg(documentCounter().DocumentCount));
    // The state the document asked for is applied to its subwindow, and the document itself goes
    // back to normal.
    const Qt::WindowStates state = doc->windowState();
    doc->setWindowState(Qt::WindowNoState);
    if (state & Qt::WindowMaximized)
        sub->showMaximized();
    else if (state & Qt::WindowMinimized)
        sub->showMinimized();
    else {
        sub->show();
        // Inside the visible part of the area, cascading on from the other windows.
        WindowPlacement::placeNew(f->mdiArea(), sub);
    }
    activate(doc);
    // A new window starts unmodified.
    doc->setMarker(QString());
    f->setPanelEnabled(Panel::Modified, false);
    f->setPanelText(Panel::FileSize, PanelText::noFileSize());
    doc->rtbText()->setFocus();
    return doc;
}

namespace {

// Open's steps after its dialog: the file into the window, its path as the caption, the
// marker and the size panel. A failure is reported.
bool loadInto(frmDoc *doc, const QString &path)
{
    {
        // The busy cursor lasts only for the load; the block ends before history, caption and
        // panels are updated.
        Hourglass hourglass;
        if (!doc->rtbText()->LoadFile(path)) {
            PlatformServices::prompts().MsgBox(doc->rtbText()->errorString(), Prompts::OkOnly);
            return false;
        }
    }
    doc->startHistory();
    // The absolute native path becomes the caption, which SaveDocument later uses as the place to
    // write.
    doc->setCaption(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    markSaved(doc);
    showFileSize(path);
    rememberRecent(doc->caption());
    return true;
}

} // namespace

bool LoadIntoDocument(const QString &path)
{
    frmDoc *doc = activeDocument();
    // Unlike OpenFile, any empty active window is reused here, even one that has a file or is
    // modified.
    if (!doc || !doc->rtbText()->IsEmpty())
        doc = NewDocument();
    if (!doc)
        return false;
    return loadInto(doc, path);
}

bool OpenFile(const QString &path)
{
    // Only a window nobody has used yet is taken; a file that happens to be empty keeps
    // its window.
    frmDoc *doc = activeDocument();
    const bool blank = doc && !doc->hasFile() && !doc->isModified() && doc->rtbText()->IsEmpty();
    if (!blank)
        doc = NewDocument();
    if (!doc)
        return false;
    // On failure only a window made by this call is closed; a reused blank window stays open.
    if (loadInto(doc, path))
        return true;
    // The window made for the file goes with it.
    if (!blank && doc->subWindow())
        doc->subWindow()->close();
    return false;
}

void rememberRecent(const QString &path)
{
    // Separators are normalized both ways and the path made absolute, so the same file is always
    // stored in one form.
    RecentFiles(Settings::file())
        .add(QDir::toNativeSeparators(
            QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
}

bool OpenRecent(const QString &path)
{
    // A directory fails isFile too, and is removed and reported like a missing file.
    if (!QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
        RecentFiles(Settings::file()).remove(path);
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Soubor nebyl nalezen:\r\n[ ") + path +
                QStringLiteral(" ]\r\nByl odebrán ze seznamu naposledy otevřených souborů."),
            Prompts::OkOnly);
        return false;
    }
    return LoadIntoDocument(path);
}

QMenu *addRecentMenu(QMenu *fileMenu, QAction *before)
{
    auto *recent = new QMenu(QStringLiteral("Na&posledy otevřené"), fileMenu);
    recent->setObjectName(QStringLiteral("mFrecent"));
    recent->menuAction()->setObjectName(QStringLiteral("mFrecentItem"));
    fileMenu->insertMenu(before, recent);
    fileMenu->insertSeparator(before)->setObjectName(QStringLiteral("mFsepRecent"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] {
        // Rebuilt on each showing, so files saved from other windows or menus appear at once.
        recent->clear();
        const QStringList files = RecentFiles(Settings::file()).files();
        if (files.isEmpty()) {
            recent->addAction(QStringLiteral("(žádné soubory)"))->setEnabled(false);
            return;
        }
        int n = 0;
        for (const QString &file : files) {
            ++n;
            // The number is the entry's access key; an ampersand of the name stays a letter.
            QString label = file;
            label.replace(u'&', QStringLiteral("&&"));
            // The third entry "C:\A&B.txt" shows as "&3 C:\A&&B.txt".
            QAction *a = recent->addAction(QStringLiteral("&%1 %2").arg(n).arg(label));
            a->setData(file);
            QObject::connect(a, &QAction::triggered, recent, [file] { OpenRecent(file); });
        }
    });
    return recent;
}

void OpenDocument()
{
    Host *f = frame();
    if (!f)
        return;
    frmDoc *doc = activeDocument();
    // The new window is made before the dialog, so LoadIntoDocument then finds an empty active
    // window; a cancelled dialog leaves that window open.
    if (!doc || !doc->rtbText()->IsEmpty())
        NewDocument();
    CommonDialog &cd = f->cDialog();
    cd.DialogTitle = QStringLiteral("Otevřít");
    cd.Flags = CommonDialog::HideReadOnly;
    if (!cd.ShowOpen() || cd.FileName.isEmpty())
        return;
    LoadIntoDocument(cd.FileName);
}

bool SaveDocument()
{
    frmDoc *doc = activeDocument();
    if (!doc)
        return false;
    // A window without a file goes through the dialog.
    if (!doc->hasFile())
        return SaveDocumentAs();
    const QString path = doc->caption();
    if (!write(doc, path))
        return false;
    markSaved(doc);
    showFileSize(path);
    rememberRecent(path);
    return true;
}

namespace {

// Where Save As starts: the document's own folder, else the folder of the file the
// dialog chose last, else the user's home.
QString saveFolder(const frmDoc *doc, const CommonDialog &cd)
{
    // Candidates in order: the document's own file, then the dialog's last choice; empty or
    // relative names and missing folders are skipped.
    for (const QString &file : {doc->hasFile() ? doc->caption() : QString(), cd.FileName}) {
        const QFileInfo fi(QDir::fromNativeSeparators(file));
        if (!file.isEmpty() && fi.isAbsolute() && fi.absoluteDir().exists())
            return fi.absolutePath();
    }
    return QDir::homePath();
}

} // namespace

bool SaveDocumentAs()
{
    Host *f = frame();
    frmDoc *doc = activeDocument();
    if (!f || !doc)
        return false;
    CommonDialog &cd = f->cDialog();
    cd.DialogTitle = QStringLiteral("Uložit jako");
    cd.InitDir = saveFolder(doc, cd);
    cd.Flags = CommonDialog::OverwritePrompt | CommonDialog::HideReadOnly;
    if (!cd.ShowSave() || cd.FileName.isEmpty()) {
        // Clearing FileName after a cancel keeps the next Save As from starting in that file's
        // folder.
        cd.FileName.clear();
        return false;
    }
    const QString path = cd.FileName;
    doc->setCaption(path);
    if (!write(doc, path))
        return false;
    markSaved(doc);
    showFileSize(path);
    rememberRecent(path);
    // A new file shows in the file panel at once.
    f->refreshFileLists();
    return true;
}

void SaveAll()
{
    for (frmDoc *doc : documents()) {
        // SaveDocument works on the active window, so each one is activated first. Failed saves do
        // not stop the loop.
        activate(doc);
        frame()->cDialog().FileName = doc->caption();
        SaveDocument();
    }
}

void CloseDocument()
{
    if (frmDoc *doc = activeDocument())
        doc->subWindow()->close();
}

bool CloseAll()
{
    // Closing removes entries and destroys windows during the loop, so the loop walks a copy,
    // guarded by QPointer, and skips anything already gone.
    const QList<QPointer<frmDoc>> docs(registry().cbegin(), registry().cend());
    for (const QPointer<frmDoc> &doc : docs) {
        if (!doc || !registry().contains(doc.data()))
            continue;
        activate(doc);
        // The first refused close, such as Storno, stops the loop.
        if (!doc->subWindow()->close())
            return false;
    }
    return true;
}

void documentClosed(frmDoc *doc)
{
    if (Autosave *autosave = Autosave::instance())
        autosave->discard(doc);
    registry().removeAll(doc);
}

void ExitFromDocument()
{
    frmDoc *active = activeDocument();
    if (!active)
        return;
    QList<frmDoc *> others = documents();
    others.removeAll(active);
    // If the active window refuses to close, nothing else happens.
    if (!active->subWindow()->close())
        return;
    // Every other modified document is asked too; none is closed or written.
    for (frmDoc *doc : others) {
        if (!doc->isModified())
            continue;
        // Storno on any other document stops the exit.
        if (!askToSave(doc))
            return;
    }
    frame()->EndProgram();
}

void OpenDropped(const QStringList &paths)
{
    Host *f = frame();
    if (!f || paths.isEmpty())
        return;
    // The paths are captured by value and opened from the event loop after the drop handler
    // returns.
    QTimer::singleShot(0, f->window(), [paths] {
        for (const QString &path : paths)
            OpenFile(path);
    });
}

frmDoc *RecoverDocument(const RecoveredCopy &copy)
{
    // The copy is read before a window is made, so an unreadable copy leaves no window.
    QFile file(copy.rtfFile);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray rtf = file.readAll();
    frmDoc *doc = NewDocument();
    if (!doc)
        return nullptr;
    doc->rtbText()->SetTextRTF(rtf);
    doc->rtbText()->setPlainTextFormat(copy.format);
    // Without a path, the window keeps its "Dokument N" caption.
    if (!copy.path.isEmpty())
        doc->setCaption(copy.path);
    doc->rememberDiskState();
    doc->startHistory();
    doc->rtbText()->SetSelStart(0);
    // The marker and panel show the document as modified right after its disk state is recorded.
    doc->setMarker(QStringLiteral("*"));
    frame()->setPanelEnabled(Panel::Modified, true);
    return doc;
}

bool askToSave(frmDoc *doc)
{
    const QString text = QStringLiteral("Chcete uložit poslední změnu v dokumentu?\r\n [ ") +
                         doc->caption() + QStringLiteral(" ] ");
    // Storno (also Escape and the close box) keeps the window open with its changes.
    switch (PlatformServices::prompts().MsgBox(text, Prompts::YesNoCancel)) {
    // Ano falls through to the save; Ne lets the window close unsaved.
    case Prompts::Yes: break;
    case Prompts::No: return true;
    default: return false;
    }
    // SaveDocument saves the active window, so the asked one is activated first.
    if (activeDocument() != doc)
        activate(doc);
    return SaveDocument();
}

void documentDestroyed(frmDoc *doc)
{
    // Harmless when documentClosed has already removed it.
    registry().removeAll(doc);
    Host *f = frame();
    if (!f)
        return;
    f->setNoDocumentState();
    f->setPanelText(Panel::Caret, PanelText::caretReset());
    f->setPanelText(Panel::Lines, PanelText::linesReset());
    f->setPanelEnabled(Panel::Modified, false);
    f->setPanelText(Panel::FileSize, PanelText::noFileSize());
    // The window that stays active is activated after the reset.
    frmDoc *next = activeDocument();
    // When nothing is active, the newest remaining window is taken.
    if (!next && !registry().isEmpty())
        next = registry().last();
    if (next) {
        next->Activate();
        QPointer<frmDoc> guard(next);
        // Activated again from the event loop, after the area has finished removing the destroyed
        // window; the QPointer skips a window that is gone by then.
        QTimer::singleShot(0, f->window(), [guard] {
            if (guard)
                activate(guard);
        });
    } else {
        f->showFrameMenus();
    }
}

void PanelClick(int, const QString &key)
{
    Host *f = frame();
    if (!f)
        return;
    // The logo works without a document; every other key needs one.
    if (key == QLatin1String("logo")) {
        PlatformServices::shell().open(Maker::webAddress());
        return;
    }
    frmDoc *doc = activeDocument();
    if (!doc)
        return;
    if (key == QLatin1String("modified")) {
        // A click saves only while the panel is enabled, that is, while the document shows as
        // modified.
        if (f->panelEnabled(Panel::Modified))
            SaveDocument();
    } else if (key == QLatin1String("filesize")) {
        doc->rtbText()->SetSelText(f->panelText(Panel::FileSize));
    } else if (key == QLatin1String("time")) {
        doc->rtbText()->SetSelText(u' ' + LocaleText::longTime());
    } else if (key == QLatin1String("date")) {
        doc->rtbText()->SetSelText(u' ' + LocaleText::shortDate());
    }
}

} // namespace FileCommands
