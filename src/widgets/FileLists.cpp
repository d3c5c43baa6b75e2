/*
 * Implements the file panel's three lists. KeyedListBox remembers the keys pressed while it had
 * the focus and reports a release as KeyUp only for those. DriveListBox fills a combo box from the
 * mounted volumes, and each item carries its root path as data. DirListBox shows the folder's
 * ancestor chain above its subfolders, stores each row's full path and moves to a row when it is
 * activated. FileListBox lists the folder's files that match a semicolon-separated pattern, and
 * each refresh restores the earlier selection where it still exists.
 */
#include "widgets/FileLists.h"

#include "platform/KeyCodes.h"
#include "widgets/AccessibleName.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStorageInfo>
#include <QStyle>

namespace {

// The platform's generic drive, folder and file pictures.
QIcon standardIcon(QAbstractFileIconProvider::IconType type)
{
    return QFileIconProvider().icon(type);
}

// The small icons of list rows, so a row is as high as its text.
QSize smallIconSize(const QWidget *w)
{
    const int side = w->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, w);
    return QSize(side, side);
}

} // namespace

void KeyedListBox::keyPressEvent(QKeyEvent *event)
{
    m_keysDown.insert(event->key());
    QListWidget::keyPressEvent(event);
}

void KeyedListBox::keyReleaseEvent(QKeyEvent *event)
{
    // An auto-repeat release is skipped before remove runs, so the key stays recorded until its
    // real release; remove is true only for a press recorded here.
    const bool pressedHere = !event->isAutoRepeat() && m_keysDown.remove(event->key());
    const int code = KeyCodes::fromEvent(event);
    if (pressedHere && code != 0) {
        // A KeyUp handler may destroy the list; the guard keeps the base class from running on a
        // deleted object.
        const QPointer<KeyedListBox> alive(this);
        emit KeyUp(code, KeyCodes::shiftState(event->modifiers()));
        if (!alive)
            return; // the handler closed the list
    }
    QListWidget::keyReleaseEvent(event);
}

void KeyedListBox::focusOutEvent(QFocusEvent *event)
{
    // Keys held when a dialog takes the focus are that dialog's from now on.
    m_keysDown.clear();
    QListWidget::focusOutEvent(event);
}

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    AccessibleName::set(this, QStringLiteral("Jednotky"));
    refresh();
}

void DriveListBox::refresh()
{
    const QString current = drive();
    // Signals are off while the list is cleared and refilled, so listeners see no index changes
    // for the intermediate states.
    blockSignals(true);
    clear();
    const QIcon icon = standardIcon(QAbstractFileIconProvider::Drive);
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady())
            addItem(icon, QDir::toNativeSeparators(v.rootPath()), v.rootPath());
    }
    // The filesystem root is always offered, as the first row when no mounted volume reported it.
    if (findData(QDir::rootPath()) < 0)
        insertItem(0, icon, QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
    const int i = findData(current);
    // When the previous drive is gone, or on the first fill, the first row is chosen.
    setCurrentIndex(i >= 0 ? i : 0);
    blockSignals(false);
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

void DriveListBox::setDrive(const QString &path)
{
    const QString root = QStorageInfo(path).rootPath();
    // A path whose volume gives no root falls back to the filesystem root; a root that is not in
    // the list leaves the choice unchanged.
    const int i = findData(root.isEmpty() ? QDir::rootPath() : root);
    if (i >= 0)
        setCurrentIndex(i);
}

DirListBox::DirListBox(QWidget *parent) : KeyedListBox(parent)
{
    setAccessibleName(QStringLiteral("Složky"));
    setIconSize(smallIconSize(this));
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(Qt::UserRole).toString()); });
}

bool DirListBox::setPath(const QString &path)
{
    const QDir dir(path);
    if (path.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    const QString clean = QDir::cleanPath(dir.absolutePath());
    // Compared before assigning, so pathChanged fires only on a real change; refresh runs either
    // way, so setting the same path re-reads the folder.
    const bool changed = clean != m_path;
    m_path = clean;
    refresh();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void DirListBox::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    if (!QDir(m_path).exists()) {
        // The folder was removed: show the nearest parent that is still there.
        QString parent = m_path;
        while (!QDir(parent).exists()) {
            const QString up = QFileInfo(parent).absolutePath();
            // At the root, absolutePath returns the same path, which ends the climb.
            if (up == parent) {
                parent = QDir::rootPath();
                break;
            }
            parent = up;
        }
        if (setPath(parent))
            return;
    }
    // Ancestors from the root down, each indented one step more, then the subfolders.
    QStringList chain;
    // For /home/a/b the chain becomes /, /home, /home/a, /home/a/b; cdUp fails at the root and
    // ends the loop.
    QDir d(m_path);
    chain.prepend(d.absolutePath());
    while (d.cdUp())
        chain.prepend(d.absolutePath());
    const QIcon driveIcon = standardIcon(QAbstractFileIconProvider::Drive);
    const QIcon folderIcon = standardIcon(QAbstractFileIconProvider::Folder);
    int depth = 0;
    for (const QString &p : chain) {
        const QString name =
            QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        // Two spaces per level: in that example / has none, b has six, and the subfolders get
        // eight.
        auto *item = new QListWidgetItem(QString(depth * 2, u' ') + name, this);
        item->setIcon(depth == 0 ? driveIcon : folderIcon);
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QStringList subs =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : subs) {
        auto *item = new QListWidgetItem(QString(depth * 2, u' ') + s, this);
        item->setIcon(folderIcon);
        item->setData(Qt::UserRole, QDir(m_path).filePath(s));
    }
}

FileListBox::FileListBox(QWidget *parent) : KeyedListBox(parent)
{
    setAccessibleName(QStringLiteral("Soubory"));
    setIconSize(smallIconSize(this));
}

void FileListBox::setPath(const QString &path)
{
    m_path = path;
    refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

QString FileListBox::fileName() const
{
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}

void FileListBox::refresh()
{
    const QString selected = fileName();
    clear();
    if (m_path.isEmpty())
        return;
    // "*.rtf; *.txt" becomes *.rtf and *.txt; empty pieces from doubled semicolons are dropped.
    QStringList filters = m_pattern.split(u';', Qt::SkipEmptyParts);
    for (QString &f : filters)
        f = f.trimmed();
    // "*.*" means every file, also those without a dot in the name.
    if (filters.contains(QStringLiteral("*.*")))
        filters = QStringList{QStringLiteral("*")};
    const QStringList files =
        QDir(m_path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QIcon icon = standardIcon(QAbstractFileIconProvider::File);
    for (const QString &name : files)
        new QListWidgetItem(icon, name, this);
    // The earlier selection is looked up by its exact name, so it comes back only if that file is
    // still listed under the current pattern.
    const auto found = findItems(selected, Qt::MatchExactly);
    if (!found.isEmpty())
        setCurrentItem(found.first());
}
