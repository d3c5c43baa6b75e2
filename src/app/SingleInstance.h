#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// One running program per user and settings file. A later start hands the files of its
// command line to the running one over a local socket and ends, instead of opening a
// second frame over the same settings file.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);

    // The socket for a settings file: in the user's runtime folder, named after the
    // settings file, so that a portable copy elsewhere runs on its own.
    static QString serverName(const QString &settingsFile);
    // The files a command line names, made absolute against the folder it was given in;
    // "file:" addresses (from a desktop launcher) become their paths.
    static QStringList filesFromArguments(const QStringList &args, const QString &workingFolder);

    enum Start {
        First,      // no program was running: this one listens from now on
        HandedOver, // the running program took the files; this start ends
        NoAnswer,   // a program is there but did not take them
    };
    // Hands the files to a running program, or becomes the running one.
    Start start(const QString &name, const QStringList &files, int timeoutMs = 10000);

    // Hands the files over; a running program answers once it has them.
    static Start handOver(const QString &name, const QStringList &files, int timeoutMs);

signals:
    // Another start's files (possibly none: it asks only to be shown).
    void filesReceived(const QStringList &files);

private:
    void accept();

    QLocalServer m_server;
};
