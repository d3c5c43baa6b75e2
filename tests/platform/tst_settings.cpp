// Where the settings file and the installed data are looked for, and which dropped data
// names files.
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <unistd.h>

class tst_Settings : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // The program's folder while it holds the file or can be written (a portable copy);
    // else, as once installed, the user's configuration folder.
    void folderChoice_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("programChosen");
        QTest::newRow("writable, no file yet") << "w" << false << false << true;
        QTest::newRow("writable, with the file") << "wf" << true << false << true;
        QTest::newRow("read-only, with the file") << "rf" << true << true << true;
        QTest::newRow("read-only, no file") << "r" << false << true << false;
        QTest::newRow("below a file") << "file/sub" << false << false << false;
        QTest::newRow("missing") << "missing" << false << false << false;
    }

    void folderChoice()
    {
        QFETCH(QString, program);
        QFETCH(bool, hasFile);
        QFETCH(bool, readOnly);
        QFETCH(bool, programChosen);
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("user"));
        const QString folder = dir.filePath(program);
        QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        if (program != QLatin1String("missing") && !program.contains(u'/'))
            QVERIFY(QDir().mkpath(folder));
        if (hasFile)
            QFile(folder + QStringLiteral("/Vorna.ini")).open(QIODevice::WriteOnly);
        if (readOnly) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // The permissions do not stop root (continuous integration runs as root).
            if (!hasFile && geteuid() == 0) {
                QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("root writes into a read-only folder");
            }
        }
        const QString chosen = Settings::chooseFolder(folder, user);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(chosen, programChosen ? folder : user);
    }

    // Without a folder of their own the settings follow the choice; the user's folder
    // is made when it is the one chosen, so that the first write lands.
    void defaultFolder()
    {
        Settings::setFolder(QString());
        QCOMPARE(Settings::folder(), QCoreApplication::applicationDirPath());
        QCOMPARE(Settings::filePath(),
                 QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/Vorna.ini")));
        Settings::setFolder(tmp.path());
        QCOMPARE(Settings::filePath(), QDir::toNativeSeparators(tmp.filePath("Vorna.ini")));
        Settings::setFolder(QString());
    }

    // The installed data folder is found from the executable first, so that a tree
    // installed under another prefix (or the package, under /usr) finds its own.
    void dataFolders()
    {
        const QStringList folders = Paths::dataFolders();
        QVERIFY(!folders.isEmpty());
        QCOMPARE(folders.first(),
                 QDir::toNativeSeparators(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                          "/../share/pelvano-text")));
        QVERIFY(folders.last().endsWith(QDir::toNativeSeparators("share/pelvano-text")));
    }

    void localFiles_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("files");
        const QUrl a = QUrl::fromLocalFile("/tmp/a b.rtf");
        const QUrl b = QUrl::fromLocalFile("/tmp/č.txt");
        const QUrl web(QStringLiteral("https://www.pelvano.example/x.rtf"));
        QTest::newRow("files") << QList<QUrl>{a, b} << QString()
                               << QStringList{QDir::toNativeSeparators("/tmp/a b.rtf"),
                                              QDir::toNativeSeparators("/tmp/č.txt")};
        QTest::newRow("a link") << QList<QUrl>{web} << "x" << QStringList();
        QTest::newRow("a file and a link") << QList<QUrl>{a, web} << QString() << QStringList();
        QTest::newRow("text only") << QList<QUrl>{} << "/tmp/a.rtf" << QStringList();
    }

    void localFiles()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QFETCH(QStringList, files);
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        QCOMPARE(Paths::localFiles(data), files);
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
