#include "filepanel/FilePanel.h"

#include "app/MainState.h"
#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "filepanel/FileLists.h"
#include "platform/Hourglass.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>

namespace FilePanel {

namespace {

frmMDI *frame()
{
    return frmMDI::instance();
}

const QString NewFilePrompt =
    QStringLiteral("Vstup pro přidání souboru. Musíte zadat jméno a příponu souboru, jméno "
                   "souboru musí být jedinečné.\r\nPříklad:  soubor1.rtf");
const QString NewFolderPrompt =
    QStringLiteral("Vstup pro přidání složky. Musíte zadat jméno složky, které neesixtuje!");

// The frame's resize handling after the panel's width changed: the frame's layout
// gives the panel its new width at once, then the lists are placed.
void resizeFrame(frmMDI *f)
{
    if (QWidget *central = f->centralWidget())
        if (QLayout *layout = central->layout())
            layout->activate();
    f->layoutFilePanel();
}

// The Alt+arrow keys of the folder and file lists (Alt alone, nothing else held).
void widthKeys(frmMDI *f, int keyCode, int shift)
{
    if (shift != KeyCodes::AltMask)
        return;
    if (keyCode == KeyCodes::Left) {
        f->MinusBarFile();
        resizeFrame(f);
    } else if (keyCode == KeyCodes::Right) {
        f->PlusBarFile();
        resizeFrame(f);
    }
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

void connectTo(frmMDI *f)
{
    QObject::connect(f->Drive1(), &QComboBox::currentIndexChanged, f, &Drive1_Change);
    QObject::connect(f->Dir1(), &DirListBox::pathChanged, f, &Dir1_Change);
    QObject::connect(f->File1(), &QListWidget::itemDoubleClicked, f, &File1_DblClick);
    QObject::connect(f->File1(), &FileListBox::KeyUp, f, &File1_KeyUp);
    QObject::connect(f->Dir1(), &DirListBox::KeyUp, f, &Dir1_KeyUp);
}

void Drive1_Change()
{
    frmMDI *f = frame();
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
    if (frmMDI *f = frame())
        f->File1()->setPath(f->Dir1()->path());
}

void File1_DblClick()
{
    frmMDI *f = frame();
    if (!f)
        return;
    const QString path = Paths::join(f->File1()->path(), f->File1()->fileName());
    frmDoc *doc = FileCommands::activeDocument();
    if (!doc || !doc->rtbText->IsEmpty())
        FileCommands::NewDocument();
    doc = FileCommands::activeDocument();
    if (doc) {
        // Whatever the extension: the control tells RTF from plain text by the content.
        // A file that cannot be read leaves the text as it was.
        {
            Hourglass hourglass;
            doc->rtbText->LoadFile(path);
        }
        doc->setCaption(path);
        doc->setMarker(QString());
    }
    f->sbBar()->setPanelEnabled(4, false);
    // A length that cannot be read keeps the previous size.
    const QFileInfo info(path);
    if (info.isFile())
        Main().FileSizeText = QString::number(info.size());
    f->sbBar()->setPanelText(5, StatusBar::fileSizePanelText(Main().FileSizeText));
}

void File1_KeyUp(int keyCode, int shift)
{
    frmMDI *f = frame();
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
    frmMDI *f = frame();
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
    frmMDI *f = frame();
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
    // One empty line; the new file is listed, not opened.
    QFile file(full);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write("\r\n");
        file.close();
    }
    f->File1()->refresh();
}

void DeleteFile()
{
    frmMDI *f = frame();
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
    frmMDI *f = frame();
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
    frmMDI *f = frame();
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
