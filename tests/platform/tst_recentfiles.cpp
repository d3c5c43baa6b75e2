#include "platform/RecentFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_RecentFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

    QByteArray readRaw() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeRaw(const QByteArray &bytes) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("Vorna.ini"));
        QFile::remove(path);
    }

    // Each row adds files in turn; the list is then read by a fresh object, as the next
    // run of the program reads it.
    void addKeepsMostRecentFirstWithoutRepeats_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("newest first") << QStringList{"/d/a.rtf", "/d/b.txt", "/d/c.rtf"}
                                      << QStringList{"/d/c.rtf", "/d/b.txt", "/d/a.rtf"};
        QTest::newRow("again moves up, listed once")
            << QStringList{"/d/a.rtf", "/d/b.txt", "/d/c.rtf", "/d/a.rtf"}
            << QStringList{"/d/a.rtf", "/d/c.rtf", "/d/b.txt"};
        QTest::newRow("same file by another spelling")
            << QStringList{"/d/a.rtf", "/d/b.txt", "/d/./x/../a.rtf"}
            << QStringList{"/d/./x/../a.rtf", "/d/b.txt"};
        QTest::newRow("letter case tells files apart")
            << QStringList{"/d/a.rtf", "/d/A.rtf"} << QStringList{"/d/A.rtf", "/d/a.rtf"};
        QTest::newRow("ten files keep the last eight")
            << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"}
            << QStringList{"/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3"};
        QTest::newRow("a repeat at nine drops nothing")
            << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/1"}
            << QStringList{"/1", "/8", "/7", "/6", "/5", "/4", "/3", "/2"};
        QTest::newRow("spaces and percent signs come back whole")
            << QStringList{"/d/my file .rtf", "/d/100% done.txt"}
            << QStringList{"/d/100% done.txt", "/d/my file .rtf"};
    }
    void addKeepsMostRecentFirstWithoutRepeats()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        for (const QString &f : added)
            RecentFiles(IniFile(path)).add(f);
        QCOMPARE(RecentFiles(IniFile(path)).files(), expected);
    }

    void storedAsFileKeysOfTheRecentSection()
    {
        writeRaw("[Main]\r\nIntro=1\r\n; a comment\r\n");
        const RecentFiles recent{IniFile(path)};
        recent.add(QStringLiteral("/home/u/a.rtf"));
        recent.add(QStringLiteral("/home/u/b.txt"));
        const QByteArray raw = readRaw();
        QVERIFY2(raw.contains("[Recent]"), raw.constData());
        QVERIFY2(raw.contains("File1=/home/u/b.txt"), raw.constData());
        QVERIFY2(raw.contains("File2=/home/u/a.rtf"), raw.constData());
        // The rest of the file stays as it was.
        QVERIFY(raw.contains("Intro=1"));
        QVERIFY(raw.contains("; a comment"));
    }

    void removeClosesTheGap()
    {
        const RecentFiles recent{IniFile(path)};
        for (const char *f : {"/a", "/b", "/c", "/d"})
            recent.add(QString::fromLatin1(f));
        recent.remove(QStringLiteral("/c"));
        QCOMPARE(recent.files(), (QStringList{"/d", "/b", "/a"}));
        // The last key no longer names the file that moved up.
        const IniFile ini(path);
        QCOMPARE(ini.read("Recent", "File4", "none"), QString());
        // Removing a file that is not listed changes nothing.
        const QByteArray before = readRaw();
        recent.remove(QStringLiteral("/zzz"));
        QCOMPARE(readRaw(), before);
        QCOMPARE(RecentFiles(IniFile(path)).files(), (QStringList{"/d", "/b", "/a"}));
    }

    // A hand-edited file: names in any case, gaps, repeats and keys past the eighth.
    void readsWhatTheFileHolds()
    {
        const QByteArray cut(IniFile::MaxValueLength + 20, 'x');
        writeRaw("[recent]\r\nfile1=/a.rtf\r\nFILE2=\r\nFile3=/b.rtf\r\nFile4=/a.rtf\r\n"
                 "File5=/" +
                 cut + "\r\nFile8=/c.txt\r\nFile9=/d.txt\r\n");
        QCOMPARE(RecentFiles(IniFile(path)).files(), (QStringList{"/a.rtf", "/b.rtf", "/c.txt"}));
    }

    // A name longer than the settings file gives back would come back cut, naming another
    // file: it is not kept, and the list stays as it was.
    void overlongNameIsNotKept()
    {
        const RecentFiles recent{IniFile(path)};
        recent.add(QStringLiteral("/short.rtf"));
        const QString longName = QLatin1Char('/') + QString(300, u'n') + QStringLiteral(".rtf");
        recent.add(longName);
        QCOMPARE(recent.files(), QStringList{"/short.rtf"});
    }

    void missingFileGivesAnEmptyList()
    {
        QCOMPARE(RecentFiles(IniFile(dir.filePath("none/Vorna.ini"))).files(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
