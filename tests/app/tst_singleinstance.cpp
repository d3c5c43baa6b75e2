// One running program per settings file: a later start hands its files over; the files
// wait for the end of the start-up and for open dialogs.
#include "TestSupport.h"
#include "app/OpenQueue.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

// A later start runs in its own process; here, in a thread of its own, while this one
// runs the event loop of the running program.
SingleInstance::Start startElsewhere(const QString &name, const QStringList &files,
                                     int timeoutMs = 5000)
{
    SingleInstance::Start result = SingleInstance::NoAnswer;
    bool done = false;
    std::thread later([&] {
        result = SingleInstance::handOver(name, files, timeoutMs);
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < timeoutMs + 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    return result;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString socketName(const QString &settings) const
    {
        return SingleInstance::serverName(tmp.filePath(settings));
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void filesFromArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("relative") << QStringList{"a.rtf", "sub/b.txt"}
                                  << QStringList{"/work/dir/a.rtf", "/work/dir/sub/b.txt"};
        QTest::newRow("absolute and up")
            << QStringList{"/x/y.rtf", "../z.rtf"} << QStringList{"/x/y.rtf", "/work/z.rtf"};
        QTest::newRow("file address")
            << QStringList{"file:///x/m%C3%A1j%20list.rtf"} << QStringList{"/x/máj list.rtf"};
        QTest::newRow("empty argument") << QStringList{""} << QStringList{};
    }

    void filesFromArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, files);
        for (QString &f : files)
            f = QDir::toNativeSeparators(f);
        QCOMPARE(SingleInstance::filesFromArguments(args, QStringLiteral("/work/dir")), files);
    }

    // One socket per settings file, in the user's own runtime folder.
    void serverName()
    {
        QCOMPARE(socketName("a/Vorna.ini"), socketName("a/./Vorna.ini"));
        QVERIFY(socketName("a/Vorna.ini") != socketName("b/Vorna.ini"));
#ifdef Q_OS_UNIX
        QCOMPARE(QFileInfo(socketName("a/Vorna.ini")).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
#endif
    }

    // The first start listens; a later one hands over its files, which the first
    // receives as they were given, and is told they were taken.
    void laterStartHandsOver()
    {
        const QString name = socketName("handover/Vorna.ini");
        SingleInstance first;
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        QCOMPARE(first.start(name, {}), SingleInstance::First);
        const QStringList files{QStringLiteral("/x/á.rtf"), QStringLiteral("/y/b c.txt")};
        QCOMPARE(startElsewhere(name, files), SingleInstance::HandedOver);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), files);
        // A start without files only asks to be shown.
        QCOMPARE(startElsewhere(name, {}), SingleInstance::HandedOver);
        QTRY_COMPARE(received.size(), 2);
        QVERIFY(received.at(1).at(0).toStringList().isEmpty());
    }

    // A socket left by a program that did not end normally does not stop the next one.
    void staleSocketIsReplaced()
    {
        const QString name = socketName("stale/Vorna.ini");
        {
            QFile leftOver(name);
            QVERIFY(leftOver.open(QIODevice::WriteOnly));
        }
        SingleInstance first;
        QCOMPARE(first.start(name, {QStringLiteral("/a.rtf")}), SingleInstance::First);
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        QCOMPARE(startElsewhere(name, {QStringLiteral("/b.rtf")}), SingleInstance::HandedOver);
        QTRY_COMPARE(received.size(), 1);
    }

    // Something listens but never takes the files: the later start does not take over.
    void silentServerIsNoAnswer()
    {
        const QString name = socketName("silent/Vorna.ini");
        QLocalServer::removeServer(name);
        QLocalServer silent;
        QVERIFY(silent.listen(name));
        QCOMPARE(startElsewhere(name, {QStringLiteral("/a.rtf")}, 300), SingleInstance::NoAnswer);
    }

    // Files wait for the end of the start-up, open in the order they came, wait while a
    // dialog holds the program, and those that come while one opens join the list.
    void openQueue()
    {
        QStringList opened;
        bool busy = false;
        OpenQueue *queueRef = nullptr;
        OpenQueue queue(
            [&](const QString &p) {
                opened << p;
                // A file's message runs an event loop, in which another start's files come.
                if (p == QLatin1String("a")) {
                    queueRef->add({QStringLiteral("c")});
                    QCoreApplication::processEvents();
                }
            },
            [&] { return busy; });
        queueRef = &queue;
        queue.add({QStringLiteral("a"), QStringLiteral("b")});
        QCoreApplication::processEvents();
        QVERIFY(opened.isEmpty());
        queue.setReady();
        QTRY_COMPARE(opened, QStringList({"a", "b", "c"}));
        busy = true;
        queue.add({QStringLiteral("d")});
        QTest::qWait(400);
        QCOMPARE(opened.size(), 3);
        busy = false;
        QTRY_COMPARE(opened, QStringList({"a", "b", "c", "d"}));
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
