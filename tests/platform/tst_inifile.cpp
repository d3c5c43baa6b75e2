#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_IniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

    void writeRaw(const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readRaw()
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("Vorna.ini"));
        QFile::remove(path);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray base =
            "[Main]\nIntro=1\n[Application]\nToolsMain=False\nFileDirPath=/home\n";
        QTest::newRow("exact") << base << "Main"
                               << "Intro"
                               << "1";
        QTest::newRow("section case") << base << "MAIN"
                                      << "Intro"
                                      << "1";
        QTest::newRow("key case") << base << "application"
                                  << "toolsmain"
                                  << "False";
        QTest::newRow("missing key") << base << "Main"
                                     << "Nothing"
                                     << "dflt";
        QTest::newRow("missing section") << base << "Editor"
                                         << "Intro"
                                         << "dflt";
        QTest::newRow("key of another section") << base << "Main"
                                                << "ToolsMain"
                                                << "dflt";
        QTest::newRow("spaces around") << QByteArray("[Main]\n  Intro =  7  \n") << "Main"
                                       << "Intro"
                                       << "7";
        QTest::newRow("crlf") << QByteArray("[Main]\r\nIntro=5\r\n") << "Main"
                              << "Intro"
                              << "5";
        QTest::newRow("empty value") << QByteArray("[Main]\nIntro=\n") << "Main"
                                     << "Intro"
                                     << "";
        QTest::newRow("value with equals") << QByteArray("[A]\nP=a=b\n") << "A"
                                           << "P"
                                           << "a=b";
        QTest::newRow("utf8") << QByteArray("[Editor]\nFontName=Písmo žluté\n") << "Editor"
                              << "FontName" << QStringLiteral("Písmo žluté");
        QTest::newRow("windows-1250") << QByteArray("[Editor]\nFontName=P\xed\x9amo\n") << "Editor"
                                      << "FontName" << QStringLiteral("Píšmo");
        QTest::newRow("300 characters cut to 255")
            << ("[A]\nK=" + QByteArray(300, 'x') + "\n") << "A"
            << "K" << QString(255, u'x');
    }

    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeRaw(file);
        QCOMPARE(IniFile(path).read(section, key, QStringLiteral("dflt")), expected);
    }

    void missingFileGivesDefault()
    {
        QCOMPARE(IniFile(path).read("Main", "Intro", "0"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(path));
    }

    void writeCreatesFile()
    {
        IniFile ini(path);
        ini.write("Main", "Intro", "1");
        QCOMPARE(ini.read("Main", "Intro", "0"), QStringLiteral("1"));
        QCOMPARE(readRaw(), QByteArray("[Main]\nIntro=1\n"));
    }

    void writeKeepsOtherLines()
    {
        writeRaw("; comment\n[Main]\nIntro=0\n\n[Application]\n; keep me\nToolsMain=True\nOther=x\n"
                 "junk line\n\n[Editor]\nRuler=1\n");
        IniFile ini(path);
        ini.write("application", "TOOLSMAIN", "False");
        ini.write("Application", "FilePattern", "*.rtf");
        ini.write("Editor", "FontName", "Courier New");
        ini.write("New", "Key", "v");
        QCOMPARE(readRaw(),
                 QByteArray("; comment\n[Main]\nIntro=0\n\n[Application]\n; keep me\n"
                            "TOOLSMAIN=False\nOther=x\njunk line\nFilePattern=*.rtf\n\n"
                            "[Editor]\nRuler=1\nFontName=Courier New\n\n[New]\nKey=v\n"));
    }

    void writeKeepsCrLf()
    {
        writeRaw("[Main]\r\nIntro=0\r\n");
        IniFile(path).write("Main", "Intro", "1");
        QCOMPARE(readRaw(), QByteArray("[Main]\r\nIntro=1\r\n"));
    }

    void writeFailureIsSilent()
    {
        // A folder that is a file: nothing can be written there, and nothing is reported.
        writeRaw("x");
        IniFile bad(path + QStringLiteral("/Vorna.ini"));
        bad.write("Main", "Intro", "1");
        QCOMPARE(bad.read("Main", "Intro", "0"), QStringLiteral("0"));
        QCOMPARE(readRaw(), QByteArray("x"));
    }

    void typed_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("boolDefault");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        QTest::newRow("True") << "True" << false << true << 9;
        QTest::newRow("true lower") << "true" << false << true << 9;
        QTest::newRow("FALSE upper") << "FALSE" << true << false << 9;
        QTest::newRow("1") << "1" << false << true << 1;
        QTest::newRow("0") << "0" << true << false << 0;
        QTest::newRow("-1") << "-1" << false << true << -1;
        QTest::newRow("2595") << "2595" << false << true << 2595;
        QTest::newRow("malformed keeps default true") << "yes" << true << true << 9;
        QTest::newRow("malformed keeps default false") << "abc" << false << false << 9;
        QTest::newRow("empty") << "" << true << true << 9;
    }

    void typed()
    {
        QFETCH(QString, value);
        QFETCH(bool, boolDefault);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        IniFile ini(path);
        ini.write("S", "K", value);
        QCOMPARE(ini.readBool("S", "K", boolDefault), asBool);
        QCOMPARE(ini.readInt("S", "K", 9), asInt);
    }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
