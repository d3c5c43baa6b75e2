/*
 * Keeps recovery copies of modified document windows on disk and finds the copies that earlier
 * runs left behind. Autosave watches each frmDoc passed to watch, restarting that document's
 * single-shot timer on every text change. When the timer fires, it either waits out the rest of
 * the least interval since the last copy or calls saveNow, which hands the RTF and a JSON
 * description to RecoveryStore. RecoveryStore owns one locked folder per run, made lazily by open
 * and removed by close. takeLeftOver locks and reads other runs' folders whose lock can be had,
 * and discardLeftOver deletes them.
 */
#include "document/Autosave.h"

#include "document/frmDoc.h"
#include "platform/Settings.h"
#include "platform/richtext/RichTextBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The lock file's name inside every run folder; takeLeftOver tries the same name to tell a living
// run from a dead one.
const QString LockName = QStringLiteral("run.lock");

// The enums are stored as ints and the time as ISO text; takeLeftOver reads these same keys back
// and clamps the ints.
QJsonObject toJson(const RecoveredCopy &c)
{
    return {{"caption", c.caption},
            {"path", c.path},
            {"encoding", int(c.format.encoding)},
            {"lineEnding", int(c.format.lineEnding)},
            {"time", c.time.toString(Qt::ISODate)}};
}

// QSaveFile writes to a temporary file and replaces path only on commit, so an interrupted write
// leaves the previous copy in place. A short write also counts as failure.
bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Set by start, cleared by stop, returned by instance.
Autosave *theAutosave = nullptr;

} // namespace

// ---- The recovery folder ------------------------------------------------------------

RecoveryStore::RecoveryStore(const QString &root) : m_root(root) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

// Returns at once while the lock is held. The folder name joins the process id and the current
// milliseconds, so a run that gets an earlier run's process id still gets a folder of its own.
bool RecoveryStore::open()
{
    if (m_lock)
        return true;
    const QString folder =
        QStringLiteral("%1/run-%2-%3")
            .arg(m_root)
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
    if (!QDir().mkpath(folder))
        return false;
    auto lock = std::make_unique<QLockFile>(folder + u'/' + LockName);
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait. On failure m_folder stays empty, so remove and close do nothing
    // and the next save tries open again.
    if (!lock->tryLock(0))
        return false;
    m_folder = folder;
    m_lock = std::move(lock);
    return true;
}

// Both files take the id as their base name, which is how takeLeftOver pairs a description with
// its content.
bool RecoveryStore::save(const QString &id, const QByteArray &rtf, const RecoveredCopy &info)
{
    if (!open())
        return false;
    // The content first: a description never points to a missing copy.
    return writeAtomically(m_folder + u'/' + id + QStringLiteral(".rtf"), rtf) &&
           writeAtomically(m_folder + u'/' + id + QStringLiteral(".json"),
                           QJsonDocument(toJson(info)).toJson());
}

void RecoveryStore::remove(const QString &id)
{
    if (m_folder.isEmpty())
        return;
    // The description goes before the content, so an interruption leaves at most an .rtf without a
    // .json, which takeLeftOver never looks at.
    QFile::remove(m_folder + u'/' + id + QStringLiteral(".json"));
    QFile::remove(m_folder + u'/' + id + QStringLiteral(".rtf"));
}

void RecoveryStore::close()
{
    if (!m_lock)
        return;
    // Unlocking removes the lock file; removeRecursively then takes the folder and any copies
    // still in it.
    m_lock->unlock();
    m_lock.reset();
    QDir(m_folder).removeRecursively();
    m_folder.clear();
}

QList<RecoveredCopy> RecoveryStore::takeLeftOver()
{
    QList<RecoveredCopy> copies;
    const QDir root(m_root);
    for (const QString &name : root.entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
        const QString folder = root.filePath(name);
        // This run's own folder, and folders already taken by an earlier call, are skipped.
        if (folder == m_folder || m_takenFolders.contains(folder))
            continue;
        // A run that lives holds its lock; one that was killed left a stale lock.
        auto lock = std::make_shared<QLockFile>(folder + u'/' + LockName);
        if (!lock->tryLock(0))
            continue;
        // The lock is kept held so that no other process can take the same folder until
        // discardLeftOver.
        m_taken << lock;
        m_takenFolders << folder;
        const QDir dir(folder);
        for (const QString &json : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile f(dir.filePath(json));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // Invalid JSON gives an empty object, so such a copy comes back with an empty caption
            // and path.
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            RecoveredCopy c;
            // chopped(5) drops ".json": "doc3.json" pairs with "doc3.rtf".
            c.rtfFile = dir.filePath(json.chopped(5) + QStringLiteral(".rtf"));
            if (!QFile::exists(c.rtfFile))
                continue;
            c.caption = o.value(QStringLiteral("caption")).toString();
            c.path = o.value(QStringLiteral("path")).toString();
            // A stored 7 becomes 4; a missing key reads as 0.
            c.format.encoding = PlainText::Encoding(
                qBound(0, o.value(QStringLiteral("encoding")).toInt(), 4));
            c.format.lineEnding = PlainText::LineEnding(
                qBound(0, o.value(QStringLiteral("lineEnding")).toInt(), 2));
            c.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
            copies << c;
        }
    }
    // Oldest copy first.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveredCopy &a, const RecoveredCopy &b) { return a.time < b.time; });
    return copies;
}

void RecoveryStore::discardLeftOver()
{
    // m_taken and m_takenFolders are filled together, so index i names the same folder in both.
    for (qsizetype i = 0; i < m_takenFolders.size(); ++i) {
        m_taken[i]->unlock();
        QDir(m_takenFolders[i]).removeRecursively();
    }
    m_taken.clear();
    m_takenFolders.clear();
}

// ---- Autosave -------------------------------------------------------------------------

Autosave::Autosave(const QString &root) : m_store(root)
{
    const int seconds = Settings::file().readInt(QStringLiteral("Editor"),
                                                 QStringLiteral("AutoSave"), 60);
    // Negative settings become 0, which changed treats as off; 90 seconds gives 90000 ms.
    m_intervalMs = qMax(0, seconds) * 1000;
}

Autosave *Autosave::instance()
{
    return theAutosave;
}

void Autosave::start(const QString &root)
{
    // A second start replaces the earlier instance.
    delete theAutosave;
    theAutosave = new Autosave(root);
}

void Autosave::stop()
{
    if (!theAutosave)
        return;
    theAutosave->m_store.close();
    delete theAutosave;
    theAutosave = nullptr;
}

void Autosave::setTiming(int idleMs, int intervalMs)
{
    m_idleMs = idleMs;
    m_intervalMs = intervalMs;
}

QString Autosave::idOf(frmDoc *doc) const
{
    return m_docs.value(doc).id;
}

// Ids run doc1, doc2 and so on within this Autosave. Each document gets its own single-shot timer
// owned by this object.
void Autosave::watch(frmDoc *doc)
{
    Watched w;
    w.id = QStringLiteral("doc%1").arg(++m_next);
    w.timer = new QTimer(this);
    w.timer->setSingleShot(true);
    connect(w.timer, &QTimer::timeout, this, [this, doc] {
        const Watched &watched = m_docs[doc];
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // With no copy yet, since counts as a full interval, so the first idle timeout saves at
        // once. With an interval of 60000 and a copy made 45000 ms ago, the timer is re-armed for
        // 15000.
        const qint64 since = watched.lastCopy.isValid() ? watched.lastCopy.msecsTo(now)
                                                        : qint64(m_intervalMs);
        if (since < m_intervalMs)
            watched.timer->start(int(m_intervalMs - since));
        else
            saveNow(doc);
    });
    m_docs.insert(doc, w);
    connect(doc->rtbText(), &RichTextBox::Change, this, [this, doc] { changed(doc); });
    connect(doc, &QObject::destroyed, this, [this, doc] {
        if (m_docs.contains(doc)) {
            // The timer goes with the entry; the recovery files stay until discard.
            delete m_docs[doc].timer;
            m_docs.remove(doc);
        }
    });
}

void Autosave::changed(frmDoc *doc)
{
    auto it = m_docs.find(doc);
    // An interval of 0 or less means no timer is ever started.
    if (it == m_docs.end() || m_intervalMs <= 0)
        return;
    // Each change restarts the wait for the text to be idle.
    it->timer->start(m_idleMs);
}

bool Autosave::saveNow(frmDoc *doc)
{
    auto it = m_docs.find(doc);
    if (it == m_docs.end() || !doc->isModified())
        return false;
    RecoveredCopy info;
    info.caption = doc->caption();
    // A document with a file keeps its path as its caption.
    info.path = doc->hasFile() ? doc->caption() : QString();
    info.format = doc->rtbText()->plainTextFormat();
    // The local time is kept for display; lastCopy is kept in UTC for the interval arithmetic.
    // lastCopy is set before the write, so a failed write still delays the next attempt.
    info.time = QDateTime::currentDateTime();
    it->lastCopy = QDateTime::currentDateTimeUtc();
    return m_store.save(it->id, doc->rtbText()->TextRTF(), info);
}

void Autosave::discard(frmDoc *doc)
{
    auto it = m_docs.find(doc);
    if (it == m_docs.end())
        return;
    it->timer->stop();
    // Clearing lastCopy lets the next change's copy be written as soon as the text is idle.
    it->lastCopy = QDateTime();
    m_store.remove(it->id);
}
