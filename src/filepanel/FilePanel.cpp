#include "filepanel/FilePanel.h"

#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "host/Host.h"
#include "host/MainState.h"
#include "platform/Hourglass.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/FileLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalBlocker>
#include <algorithm>

namespace FilePanel {

namespace {

Lists &wired()
{
    static Lists lists;
    return lists;
}

// The wired lists, or nullptr once the frame that owns them is gone.
const Lists *frame()
{
    const Lists &lists = wired();
    return lists.dir && lists.file && lists.drive ? &lists : nullptr;
}

const QString NewFilePrompt =
    QStringLiteral("Vstup pro přidání souboru. Musíte zadat jméno a příponu souboru, jméno "
                   "souboru musí být jedinečné.\r\nPříklad:  soubor1.rtf");
const QString NewFolderPrompt =
    QStringLiteral("Vstup pro přidání složky. Musíte zadat jméno složky, které neesixtuje!");

// The Alt+arrow keys of the folder and file lists (Alt alone, nothing else held).
void widthKeys(const Lists *f, int keyCode, int shift)
{
    if (shift != KeyCodes::AltMask || !f->changeWidth)
        return;
    if (keyCode == KeyCodes::Left)
        f->changeWidth(false);
    else if (keyCode == KeyCodes::Right)
        f->changeWidth(true);
}

QRegularExpression wildcard(const QString &pattern)
{
    QString rx;
    for (const QChar c : pattern) {
        if (c == u'*')
            rx += QStringLiteral(".*");
        else if (c == u'?')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

} // namespace

void connectTo(const Lists &lists)
{
    wired() = lists;
    // Files and folders made or removed by other programs show at once.
    auto *watcher = new QFileSystemWatcher(lists.file);
    const auto watch = [watcher](const QString &path) {
        if (!watcher->directories().isEmpty())
            watcher->removePaths(watcher->directories());
        if (!path.isEmpty())
            watcher->addPath(path);
    };
    watch(lists.dir->path());
    QObject::connect(lists.dir, &DirListBox::pathChanged, watcher,
                     [lists, watch] { watch(lists.dir->path()); });
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, lists.file, [] {
        if (const Lists *f = frame()) {
            f->Dir1()->refresh();
            f->File1()->refresh();
        }
    });
    QObject::connect(lists.drive, &QComboBox::currentIndexChanged, lists.drive, &Drive1_Change);
    QObject::connect(lists.dir, &DirListBox::pathChanged, lists.dir, &Dir1_Change);
    QObject::connect(lists.file, &QListWidget::itemDoubleClicked, lists.file, &File1_DblClick);
    QObject::connect(lists.file, &FileListBox::KeyUp, lists.file, &File1_KeyUp);
    QObject::connect(lists.dir, &DirListBox::KeyUp, lists.dir, &Dir1_KeyUp);
}

void Drive1_Change()
{
    const Lists *f = frame();
    if (!f)
        return;
    if (!f->Dir1()->setPath(f->Drive1()->drive())) {
        // Back to the folder's own drive; that choice is not a change of its own.
        const QSignalBlocker blocker(f->Drive1());
        f->Drive1()->setDrive(f->Dir1()->path());
    }
}

void Dir1_Change()
{
    if (const Lists *f = frame())
        f->File1()->setPath(f->Dir1()->path());
}

void File1_DblClick()
{
    const Lists *f = frame();
    if (!f)
        return;
    const QString path = Paths::join(f->File1()->path(), f->File1()->fileName());
    frmDoc *doc = FileCommands::activeDocument();
    if (!doc || !doc->rtbText()->IsEmpty())
        FileCommands::NewDocument();
    doc = FileCommands::activeDocument();
    if (doc) {
        // Whatever the extension: the control tells RTF from plain text by the content.
        // A file that cannot be read leaves the text as it was.
        {
            Hourglass hourglass;
            if (doc->rtbText()->LoadFile(path)) {
                doc->startHistory();
                FileCommands::rememberRecent(path);
            }
        }
        doc->setCaption(path);
        doc->setMarker(QString());
        doc->rememberDiskState();
    }
    Host *host = Host::instance();
    if (!host)
        return;
    host->setPanelEnabled(Panel::Modified, false);
    // A length that cannot be read keeps the previous size.
    const QFileInfo info(path);
    if (info.isFile())
        documentCounter().FileSizeText = QString::number(info.size());
    host->setPanelText(Panel::FileSize, PanelText::fileSize(documentCounter().FileSizeText));
}

void File1_KeyUp(int keyCode, int shift)
{
    const Lists *f = frame();
    if (!f)
        return;
    widthKeys(f, keyCode, shift);
    switch (keyCode) {
    case KeyCodes::Add: NewFile(); break;
    case KeyCodes::Delete: DeleteFile(); break;
    case KeyCodes::Return:
    case KeyCodes::Separator: File1_DblClick(); break;
    default: break;
    }
}

void Dir1_KeyUp(int keyCode, int shift)
{
    const Lists *f = frame();
    if (!f)
        return;
    widthKeys(f, keyCode, shift);
    switch (keyCode) {
    case KeyCodes::Add: NewFolder(); break;
    case KeyCodes::Delete: DeleteFolder(); break;
    default: break;
    }
}

bool fileMatches(const QString &fullName)
{
    const QString full = QDir::fromNativeSeparators(fullName);
    const int cut = full.lastIndexOf(u'/');
    const QString folder = cut < 0 ? QStringLiteral(".") : full.left(cut + 1);
    QString pattern = full.mid(cut + 1);
    if (!QFileInfo(folder).isDir())
        return false;
    const QDir::Filters kinds = QDir::Files | QDir::Hidden | QDir::System;
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        return !QDir(folder).entryList(kinds).isEmpty();
    // The name itself first: a name may hold characters that only look like wildcards.
    if (QFileInfo(full).isFile())
        return true;
    if (!pattern.contains(u'*') && !pattern.contains(u'?'))
        return false;
    const QRegularExpression rx = wildcard(pattern);
    const QStringList names = QDir(folder).entryList(kinds);
    return std::any_of(names.cbegin(), names.cend(),
                       [&rx](const QString &n) { return rx.match(n).hasMatch(); });
}

void NewFile()
{
    const Lists *f = frame();
    if (!f)
        return;
    const QString answer = PlatformServices::prompts().InputBox(
        NewFilePrompt, QStringLiteral("Nový soubor"), QStringLiteral("doc.rtf"));
    const QString full = Paths::join(f->File1()->path(), answer);
    if (fileMatches(full)) {
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Nový soubor nebyl přidán. Pravděpodobně již existuje!"),
            Prompts::OkOnly);
        return;
    }
    // One empty line; the new file is listed, not opened. It is saved like a document:
    // a write that fails leaves no file behind. The line is flushed before the commit,
    // which would otherwise not see a failure of its last buffered bytes.
    QSaveFile file(full);
    if (file.open(QIODevice::WriteOnly)) {
        if (file.write("\r\n") == 2 && file.flush())
            file.commit();
        else
            file.cancelWriting();
    }
    f->File1()->refresh();
}

void DeleteFile()
{
    const Lists *f = frame();
    if (!f)
        return;
    const QString name = f->File1()->fileName();
    const QString question =
        QStringLiteral("Opravdu si přejete odstranit tento soubor? \r\n\"") + name + u'"';
    if (PlatformServices::prompts().MsgBox(question, Prompts::YesNo | Prompts::Question) !=
        Prompts::Yes)
        return;
    QFile::remove(Paths::join(f->File1()->path(), name));
    f->File1()->refresh();
}

void NewFolder()
{
    const Lists *f = frame();
    if (!f)
        return;
    const QString answer = PlatformServices::prompts().InputBox(
        NewFolderPrompt, QStringLiteral("Nová složka"), QStringLiteral("příklady"));
    const QString full = Paths::join(f->Dir1()->path(), answer);
    if (fileMatches(full)) {
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Nová složka nebyla přidána. Pravděpodobně již existuje!"),
            Prompts::OkOnly);
        return;
    }
    // One level only; an existing folder or a name the file system refuses is no error.
    QDir().mkdir(full);
    f->Dir1()->refresh();
}

void DeleteFolder()
{
    const Lists *f = frame();
    if (!f)
        return;
    // The folder the list has open, not the highlighted entry.
    const QString path = f->Dir1()->path();
    const QString question = QStringLiteral("Opravdu si přejete odstranit tuto složku? \r\n\"") +
                             QDir::toNativeSeparators(path) + u'"';
    if (PlatformServices::prompts().MsgBox(question, Prompts::YesNo | Prompts::Question) !=
        Prompts::Yes)
        return;
    // Only an empty folder goes.
    QDir().rmdir(path);
    f->Dir1()->refresh();
}

} // namespace FilePanel
