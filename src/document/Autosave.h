#pragma once

#include "platform/richtext/PlainText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QTimer;
class frmDoc;

// A copy of a document left by a run of the program that did not end normally.
struct RecoveredCopy
{
    QString rtfFile;  // the copy's content, as RTF
    QString caption;  // the window's caption when the copy was made
    QString path;     // the document's file, empty when it had none
    PlainText::Format format;
    QDateTime time;
};

// The recovery folder: each run of the program keeps the copies of its modified
// documents in a folder of its own, locked while the run lives. A run that ends normally
// removes its folder; the folders of runs that did not are offered at the next start.
// Two programs running at once never take each other's copies: a folder is only taken
// when its lock can be had.
class RecoveryStore
{
public:
    explicit RecoveryStore(const QString &root);
    ~RecoveryStore();

    // This run's folder, made and locked on first use.
    bool open();
    // Writes a document's copy atomically.
    bool save(const QString &id, const QByteArray &rtf, const RecoveredCopy &info);
    void remove(const QString &id);
    // The normal end: this run's folder goes.
    void close();

    // The copies of runs that did not end normally; their folders stay locked by this
    // run until they are discarded.
    QList<RecoveredCopy> takeLeftOver();
    void discardLeftOver();

    // The folder under the user's data location.
    static QString defaultRoot();

private:
    QString m_root;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QList<std::shared_ptr<QLockFile>> m_taken;
    QStringList m_takenFolders;
};

// Writes a copy of every modified document window after its text has been idle a few
// seconds, at most every `[Editor] AutoSave` seconds (0: never), off the typing path.
// The copy goes when the document is saved or closed without saving, and the whole
// folder when the program ends normally.
class Autosave : public QObject
{
    Q_OBJECT

public:
    // The autosave of this run (nullptr until started).
    static Autosave *instance();
    static void start(const QString &root = RecoveryStore::defaultRoot());
    // The normal end of the run.
    static void stop();

    RecoveryStore &store() { return m_store; }
    // For tests: the idle time and the least time between two copies, in milliseconds.
    void setTiming(int idleMs, int intervalMs);

    void watch(frmDoc *doc);
    void discard(frmDoc *doc);
    // Writes the document's copy now (what the idle timer does).
    bool saveNow(frmDoc *doc);

private:
    explicit Autosave(const QString &root);
    void changed(frmDoc *doc);
    QString idOf(frmDoc *doc) const;

    struct Watched
    {
        QString id;
        QTimer *timer = nullptr;
        QDateTime lastCopy;
    };
    RecoveryStore m_store;
    QHash<frmDoc *, Watched> m_docs;
    int m_idleMs = 3000;
    int m_intervalMs = 60000;
    int m_next = 0;
};
