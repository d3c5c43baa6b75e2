#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

// Files to open that come from outside the program (its command line, a later start of
// it). They wait until the start-up is over (the splash, the recovery question) and while
// a dialog holds the program; then each is opened in turn, in the order they came.
class OpenQueue : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<void(const QString &path)>;
    using Busy = std::function<bool()>;

    OpenQueue(Opener open, Busy busy, QObject *parent = nullptr);

    void add(const QStringList &paths);
    // The start-up is over: what came meanwhile opens now.
    void setReady();
    QStringList pending() const { return m_pending; }

private:
    void openPending();

    Opener m_open;
    Busy m_busy;
    QStringList m_pending;
    QTimer m_retry;
    bool m_ready = false;
    bool m_opening = false;
};
