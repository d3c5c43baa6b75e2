#include "app/OpenQueue.h"

OpenQueue::OpenQueue(Opener open, Busy busy, QObject *parent)
    : QObject(parent), m_open(std::move(open)), m_busy(std::move(busy))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(250);
    connect(&m_retry, &QTimer::timeout, this, &OpenQueue::openPending);
}

void OpenQueue::add(const QStringList &paths)
{
    m_pending << paths;
    if (m_ready)
        QTimer::singleShot(0, this, &OpenQueue::openPending);
}

void OpenQueue::setReady()
{
    m_ready = true;
    QTimer::singleShot(0, this, &OpenQueue::openPending);
}

void OpenQueue::openPending()
{
    // A file's message runs its own event loop, in which more files may come: they join
    // the list being worked through.
    if (!m_ready || m_opening)
        return;
    m_opening = true;
    while (!m_pending.isEmpty()) {
        if (m_busy && m_busy()) {
            m_retry.start();
            break;
        }
        m_open(m_pending.takeFirst());
    }
    m_opening = false;
}
