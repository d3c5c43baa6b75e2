#pragma once

#include "platform/richtext/EmbeddedFile.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTimer>
#include <optional>

class RichTextBox;
struct OlePackage;

// Opens the embedded files of one rich text box with the desktop's programs. An
// object's bytes go to a file of their own in a private folder of this run, which the
// shell opens; while the box lives, saving that file in the other program puts its
// bytes back into the object (the box raises Change, so the document counts as
// modified). A double click on an object, or Enter while one is selected, opens it.
class ObjectEditor : public QObject
{
    Q_OBJECT

public:
    // The box's editor, made on first use and owned by the box.
    static ObjectEditor *attach(RichTextBox *box);

    // Opens the object at a position over the box's Text(); what went wrong, if anything.
    std::optional<EmbeddedFile::Error> open(int pos);
    // Puts a package's file in the private folder and has the shell open it (`path`
    // gets the file); nothing is left behind on failure.
    std::optional<EmbeddedFile::Error> launch(const OlePackage &package, QString &path);
    // Takes the file of the object at a position back into it whenever it changes.
    void watch(int pos, const QString &path, const QByteArray &contents);
    // Opens it, and tells a failure in the message box.
    bool openOrTell(int pos);
    // The object at a position over Text() (nullopt: no object character there).
    std::optional<int> objectAt(int pos) const;

    // The file an object opened last was written to (tests read and change it).
    QString lastFile() const { return m_open.isEmpty() ? QString() : m_open.last().path; }
    // Reads the opened files again and updates the objects whose file changed.
    void refresh();

    // The private folder (mode 0700) the files of this run are written in.
    static QString folder();

signals:
    void objectUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ObjectEditor(RichTextBox *box);
    void keyDown(int &keyCode, int shift);

    struct Opened
    {
        QTextCursor at; // before the object's character; moves with edits around it
        QByteArray objectData;
        QString path;
        QByteArray contents;
    };
    bool update(Opened &opened, const QByteArray &contents);

    RichTextBox *m_box;
    QList<Opened> m_open;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
