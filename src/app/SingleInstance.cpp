/*
 * Decides at start-up whether this process is the only running copy for a settings file. start()
 * takes a lock file named after the socket, then tries handOver(), which connects to an existing
 * server and sends the file list as one serialised QStringList. If nothing accepts the connection,
 * it removes any leftover socket and listens. Each incoming connection goes through accept(),
 * which reads the list inside a stream transaction, replies with one byte and emits filesReceived.
 */
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Sender and receiver must share this version, or a list written by one start may not read back in
// the other.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
// The running program's answer once it holds the files.
constexpr char Taken = 'K';

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::serverName(const QString &settingsFile)
{
    // Separators are made '/' and "." and ".." are resolved first, so two spellings of the same
    // path give the same name; only the first 12 hex digits of the SHA-1 are kept.
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(QDir::fromNativeSeparators(settingsFile)).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString name = QStringLiteral("pelvano-text-") + QString::fromLatin1(key);
#ifdef Q_OS_UNIX
    // The runtime folder is the user's own (mode 0700): no other user reaches the socket.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
#endif
    // Without a runtime folder the name lives in a namespace other users share, so the user name
    // (USERNAME, else USER) is appended to keep users apart.
    return name + u'-' + qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
}

QStringList SingleInstance::filesFromArguments(const QStringList &args,
                                               const QString &workingFolder)
{
    QStringList files;
    const QDir cwd(workingFolder);
    for (const QString &arg : args) {
        if (arg.isEmpty())
            continue;
        QString path = arg;
        if (arg.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            path = QUrl(arg).toLocalFile();
        if (path.isEmpty())
            continue;
        // Relative paths resolve against the folder the command line was given in, not this
        // process's own: "../b.txt" given in /home/a/docs becomes /home/a/b.txt.
        files << QDir::toNativeSeparators(QDir::cleanPath(cwd.absoluteFilePath(path)));
    }
    return files;
}

SingleInstance::Start SingleInstance::handOver(const QString &name, const QStringList &files,
                                               int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // A socket left by a program that did not end normally refuses at once.
    if (!socket.waitForConnected(1000))
        return First;
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    // The list is written with its count ahead of it, which lets the receiver's transaction tell
    // when all of it has come.
    out << files;
    socket.write(block);
    // The running program may be busy starting up (its splash holds it for two seconds).
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return NoAnswer;
    // Only the first byte is read; any other value, or none within the timeout, counts as
    // NoAnswer.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return NoAnswer;
    char answer = 0;
    socket.getChar(&answer);
    return answer == Taken ? HandedOver : NoAnswer;
}

SingleInstance::Start SingleInstance::start(const QString &name, const QStringList &files,
                                            int timeoutMs)
{
    // Two starts at the same moment: the lock lets one of them listen first.
    const QString lockName = name + QStringLiteral(".lock");
    QLockFile lock(QDir::isAbsolutePath(name) ? lockName : QDir::temp().filePath(lockName));
    lock.setStaleLockTime(0);
    // The QLockFile unlocks when it is destroyed at return, so the lock spans both the hand-over
    // attempt and the listen.
    lock.tryLock(timeoutMs);
    const Start handed = handOver(name, files, timeoutMs);
    if (handed != First)
        return handed;
    // A socket left behind by a program that ended abnormally would make listen() fail; removing
    // it first lets this start take the name.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(name);
    return First;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // Each socket deletes itself once the other side disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.setVersion(StreamVersion);
            // A list split over several readyRead signals is read only when complete; a failed
            // commit rolls the read back, so the next signal starts again from the list's
            // beginning.
            in.startTransaction();
            QStringList files;
            in >> files;
            if (!in.commitTransaction())
                return; // the rest is still on its way
            // The answer is flushed before the signal is emitted, so the waiting start gets it
            // even when a slot connected to filesReceived takes long.
            socket->putChar(Taken);
            socket->flush();
            socket->disconnectFromServer();
            emit filesReceived(files);
        });
    }
}
