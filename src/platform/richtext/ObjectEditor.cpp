/*
 * Lets the embedded Package objects of one RichTextBox be opened in outside programs, and takes
 * their saved files back. open finds the object's package and reuses a file already opened for the
 * same character and data. Otherwise it has launch write the bytes into a fresh numbered subfolder
 * of the private folder and ask the shell to open it, and watch then records the object's place,
 * data and file. The file watcher and a 300 ms single-shot timer drive refresh, which reads each
 * file and lets update rewrite the object's character format, and its picture when it shows one.
 * Double clicks on the viewport and Enter on a selected object both end in openOrTell.
 */
#include "platform/richtext/ObjectEditor.h"

#include "platform/KeyCodes.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/richtext/EmbeddedFile.h"
#include "platform/richtext/OlePackage.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfObject.h"
#include "platform/richtext/RtfPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <atomic>
#include <memory>

namespace {

// Files get read and write for the owner alone; folders add the owner's execute bit so they can be
// entered.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerFolder = OwnerOnly | QFileDevice::ExeOwner;

// The format of the character at docPos, read from a cursor just after it, because a cursor's
// charFormat is that of the character before it. Positions outside the document, and the final
// paragraph separator, give an empty format, which is never an object.
QTextCharFormat formatAt(const QTextDocument *doc, int docPos)
{
    if (docPos < 0 || docPos + 1 >= doc->characterCount())
        return {};
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(docPos + 1);
    return c.charFormat();
}

} // namespace

ObjectEditor::ObjectEditor(RichTextBox *box) : QObject(box), m_box(box)
{
    setObjectName(QStringLiteral("objectEditor"));
    box->viewport()->installEventFilter(this);
    connect(box, &RichTextBox::KeyDown, this, &ObjectEditor::keyDown);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ObjectEditor::refresh);
    // Programs that save by writing a new file and renaming it over the old one change
    // the folder, not the file the watcher knew.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ObjectEditor::refresh);
    // The watcher learns late that a replaced file's old copy is gone, and forgets the
    // name then: a second look after things have settled watches the new copy.
    m_settle.setSingleShot(true);
    // Each refresh not started by this timer restarts it, so one more refresh follows 300 ms after
    // the last burst of file events.
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, &ObjectEditor::refresh);
}

ObjectEditor *ObjectEditor::attach(RichTextBox *box)
{
    // Only a direct child counts, so attach makes at most one editor per box.
    if (auto *editor = box->findChild<ObjectEditor *>(QString(), Qt::FindDirectChildrenOnly))
        return editor;
    return new ObjectEditor(box);
}

QString ObjectEditor::folder()
{
    // Made on the first call and kept for the process. If it cannot be made, the pointer is reset
    // so that a later call tries again, and the empty path tells callers there is no folder.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/pelvano-objects-XXXXXX"));
        if (!dir->isValid()) {
            dir.reset();
            return {};
        }
        QFile::setPermissions(dir->path(), OwnerFolder);
    }
    return dir->path();
}

std::optional<int> ObjectEditor::objectAt(int pos) const
{
    // Returns the document position, not the Text() position it was given.
    const int docPos = m_box->toDocPos(pos);
    if (!RtfObject::isObject(formatAt(m_box->document(), docPos)))
        return std::nullopt;
    return docPos;
}

std::optional<EmbeddedFile::Error> ObjectEditor::open(int pos)
{
    using namespace EmbeddedFile;
    const int docPos = m_box->toDocPos(pos);
    const QTextCharFormat format = formatAt(m_box->document(), docPos);
    const std::optional<OlePackage> package = packageOf(format);
    if (!package)
        return error(NoFile);
    // Compared with the data recorded at watch time, so a file opened for an object that was since
    // replaced at the same place is not reused.
    const QByteArray objectData = format.property(RtfObject::Data).toByteArray();
    // An object already open goes to its program again, from the file it was put in.
    for (const Opened &o : std::as_const(m_open)) {
        // Reopening checks the kept file's last taken bytes rather than the package's, since the
        // file may have been changed in its program.
        if (o.at.position() == docPos && o.objectData == objectData && QFileInfo::exists(o.path)) {
            if (wouldRun(o.path, o.contents))
                return error(WouldRun);
            if (!PlatformServices::shell().open(o.path))
                return error(NoProgram);
            return std::nullopt;
        }
    }
    QString path;
    // On any error nothing is watched, and launch has already removed what it wrote.
    if (const std::optional<Error> e = launch(*package, path))
        return e;
    watch(pos, path, package->contents);
    return std::nullopt;
}

std::optional<EmbeddedFile::Error> ObjectEditor::launch(const OlePackage &package, QString &path)
{
    using namespace EmbeddedFile;
    // The check runs on the cleaned name and the bytes before anything is written.
    const QString name = safeFileName(package.fileName());
    if (wouldRun(name, package.contents))
        return error(WouldRun);
    const QString base = folder();
    // Each launch gets its own numbered subfolder, so two objects with the same file name never
    // clash and each file keeps its name for the opening program. The count is never reused within
    // the run.
    static std::atomic<quint64> serial{0};
    const QString sub =
        base.isEmpty() ? QString() : base + QStringLiteral("/") + QString::number(++serial);
    // An empty base means folder() failed, which is reported as CannotWrite as well.
    if (sub.isEmpty() || !QDir().mkdir(sub, OwnerFolder))
        return error(CannotWrite);
    path = sub + QStringLiteral("/") + name;
    QFile file(path);
    // A new file of the owner's only, never executable.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly) ||
        file.write(package.contents) != package.contents.size() || !file.flush()) {
        file.remove();
        QDir().rmdir(sub);
        return error(CannotWrite);
    }
    file.close();
    // If the shell cannot open it, the file and subfolder are removed, so nothing unwatched stays
    // in the folder.
    if (!PlatformServices::shell().open(path)) {
        QFile::remove(path);
        QDir().rmdir(sub);
        return error(NoProgram);
    }
    return std::nullopt;
}

void ObjectEditor::watch(int pos, const QString &path, const QByteArray &contents)
{
    // The cursor sits before the object's character, so inserts and deletions ahead of it shift
    // its position along with the object.
    const int docPos = m_box->toDocPos(pos);
    Opened opened;
    opened.at = QTextCursor(m_box->document());
    opened.at.setPosition(docPos);
    opened.objectData = formatAt(m_box->document(), docPos).property(RtfObject::Data).toByteArray();
    opened.path = path;
    opened.contents = contents;
    m_open.append(opened);
    // The folder is watched too, so a save that renames a new file over this one still triggers
    // refresh.
    m_watcher.addPath(path);
    m_watcher.addPath(QFileInfo(path).absolutePath());
}

bool ObjectEditor::openOrTell(int pos)
{
    if (const std::optional<EmbeddedFile::Error> e = open(pos)) {
        PlatformServices::prompts().MsgBox(EmbeddedFile::message(*e));
        return false;
    }
    return true;
}

void ObjectEditor::refresh()
{
    bool changed = false;
    const QStringList watched = m_watcher.files();
    // A path the watcher dropped, such as a file replaced by renaming, is added back once the new
    // file exists.
    for (Opened &o : m_open) {
        // A file replaced by renaming is watched again under its name.
        if (!watched.contains(o.path) && QFileInfo::exists(o.path))
            m_watcher.addPath(o.path);
        QByteArray contents;
        // When readFile gives a true result, or the bytes are the ones last taken, the object is
        // left as it is.
        if (EmbeddedFile::readFile(o.path, contents) || contents == o.contents)
            continue;
        changed |= update(o, contents);
    }
    // The timer's own refresh does not start it again, so the second look is not repeated
    // endlessly.
    if (sender() != &m_settle)
        m_settle.start();
    // One signal per refresh, however many objects changed.
    if (changed)
        emit objectUpdated();
}

bool ObjectEditor::update(Opened &o, const QByteArray &contents)
{
    QTextDocument *doc = m_box->document();
    const int docPos = o.at.position();
    const QTextCharFormat old = formatAt(doc, docPos);
    // The object was deleted or replaced meanwhile: its file no longer belongs to it.
    if (!RtfObject::isObject(old) || old.property(RtfObject::Data).toByteArray() != o.objectData)
        return false;
    std::optional<OlePackage> package = EmbeddedFile::packageOf(old);
    if (!package)
        return false;
    // Whether the object shows a picture is decided from the old format and package, before the
    // bytes change.
    const bool picture = EmbeddedFile::showsPicture(old, *package);
    package->contents = contents;

    QTextImageFormat format = old.toImageFormat();
    RtfObject object = RtfObject::fromFormat(format);
    // The object data is rebuilt from the package that now holds the new bytes.
    object.data = package->toObjectData();
    if (picture) {
        const EmbeddedFile::ShownPicture shown =
            EmbeddedFile::shownPicture(package->fileName(), contents);
        const QImage &image = shown.image;
        // A null image leaves the old picture and size in place, while the object data still takes
        // the new bytes.
        if (!image.isNull()) {
            static std::atomic<quint64> counter{0};
            QUrl name;
            // The counter is shared by all editors. A name already used as a resource in this
            // document is skipped, so the new picture never overwrites another one.
            do {
                name = QUrl(QStringLiteral("rtfobject-edit://%1").arg(++counter));
            } while (doc->resource(QTextDocument::ImageResource, name).isValid());
            doc->addResource(QTextDocument::ImageResource, name, image);
            format.setName(name.toString());
            format.setWidth(image.width());
            format.setHeight(image.height());
            format.setProperty(RtfModel::PictKind, shown.kind);
            format.setProperty(RtfModel::PictData, shown.bytes);
            format.setProperty(RtfModel::PictWidth, image.width());
            format.setProperty(RtfModel::PictHeight, image.height());
            // Goal sizes are cleared so the new image's own width and height apply.
            format.clearProperty(RtfModel::PictGoalWidth);
            format.clearProperty(RtfModel::PictGoalHeight);
            object.width = RtfModel::layoutToTwips(image.width());
            object.height = RtfModel::layoutToTwips(image.height());
        }
    }
    object.toFormat(format);
    // Selecting just the object's character and setting its whole format replaces the object in
    // place without changing the text.
    QTextCursor c(doc);
    c.setPosition(docPos);
    c.setPosition(docPos + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(format);
    // The cursor, data and contents are brought up to date so that the next refresh and open
    // recognise the updated object.
    o.at.setPosition(docPos);
    o.objectData = object.data;
    o.contents = contents;
    return true;
}

void ObjectEditor::keyDown(int &keyCode, int shift)
{
    // Only Enter without modifiers, over a one-character selection that is an object, opens it.
    if (keyCode != KeyCodes::Return || shift != 0 || m_box->SelLength() != 1)
        return;
    if (!objectAt(m_box->SelStart()))
        return;
    // The key code is passed by reference; setting it to 0 leaves the box no key to act on.
    keyCode = 0;
    openOrTell(m_box->SelStart());
}

bool ObjectEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Other events and other watched objects go to the base filter unchanged.
    if (event->type() != QEvent::MouseButtonDblClick || watched != m_box->viewport())
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Double clicks of other buttons are let through.
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    const QTextCursor hit = m_box->cursorForPosition(at);
    // The click lands before or after the picture's character, by the half it hits.
    for (const int docPos : {hit.position(), hit.position() - 1}) {
        const QTextCharFormat f = formatAt(m_box->document(), docPos);
        if (!RtfObject::isObject(f))
            continue;
        QTextCursor c(m_box->document());
        c.setPosition(docPos);
        const QRect caret = m_box->cursorRect(c);
        const qreal width = f.toImageFormat().width();
        // The hit counts only inside the picture's box: from the caret's left edge across the
        // image width, and between the caret's top and bottom.
        if (at.x() < caret.left() || at.x() > caret.left() + width || at.y() < caret.top() ||
            at.y() > caret.bottom())
            continue;
        const int pos = m_box->fromDocPos(docPos);
        // The object is selected first, so it stays selected as it does after Enter.
        m_box->Select(pos, 1);
        openOrTell(pos);
        // Returning true keeps the box from handling the double click itself.
        return true;
    }
    // A double click beside every object goes on to the box.
    return false;
}
