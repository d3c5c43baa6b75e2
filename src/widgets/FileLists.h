#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QSet>

// The drive, folder and file lists of the file panel, as the frame holds them.

// Drive list: the mounted, ready volumes.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);
    void refresh();
    QString drive() const;              // root path of the chosen volume
    void setDrive(const QString &path); // the volume that holds path
};

// A list of the file panel that reports its released keys.
class KeyedListBox : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    // A released key as a virtual-key number and shift state (no auto-repeat). Only a
    // key whose press the list received counts: the release of a key that closed a
    // dialog (Enter on its default button) is not the list's.
    void KeyUp(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QSet<int> m_keysDown; // keys pressed while the list had the focus
};

// Folder list: the current folder's ancestors and its subfolders.
class DirListBox : public KeyedListBox
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);
    QString path() const { return m_path; }
    // Returns false (and keeps the old path) when the folder cannot be read.
    bool setPath(const QString &path);
    // Reads the folder again; a folder that is gone gives way to its nearest parent.
    void refresh();

signals:
    void pathChanged(const QString &path);

private:
    QString m_path;
};

// File list: the files of a folder that match the pattern ("*.rtf;*.txt").
class FileListBox : public KeyedListBox
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);
    QString path() const { return m_path; }
    void setPath(const QString &path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    QString fileName() const; // the selected file's name
    void refresh();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
