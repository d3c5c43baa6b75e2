/*
 * Tests IniFile against files written and read byte for byte: lookups, edits that keep the rest of
 * a file, the escaping that lets any value read back, and when an IniFile reuses its last read
 * instead of going to the file again. init runs before every test function and every data row, so
 * each starts with no Vorna.ini in one shared temporary folder. writeRaw and readRaw bypass
 * IniFile, so the expected bytes are checked directly.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root reads every file whatever its permissions. While one of these lives, the process
// gives up that right, so that an unreadable file is unreadable to it too.
class PermissionsCount
{
public:
    PermissionsCount()
    {
        // Only root, and only when the current capabilities can be read, has anything to give up;
        // otherwise m_lowered stays false and the destructor restores nothing.
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Only the effective set is cleared, and only in the first data word, where both
        // capabilities fall since their numbers are below 32. The permitted set is left alone, so
        // the destructor's capset can raise them again.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsCount()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // Not copyable, so exactly one object restores the saved set.
    PermissionsCount(const PermissionsCount &) = delete;
    PermissionsCount &operator=(const PermissionsCount &) = delete;

private:
    // Version 3 of the header goes with two data words, hence the arrays of two; pid 0 means the
    // calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

} // namespace

class tst_IniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

    // A failed open records a test failure but returns only from this helper; the caller goes on.
    void writeRaw(const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing or unopenable file reads as an empty array, just like an empty file.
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

    // Every row reads with the default "dflt", so "dflt" in the expected column means nothing was
    // found. Section and key names match in any case, a key counts only inside its own section,
    // spaces around key and value and a trailing carriage return are dropped, and everything after
    // the first '=' is the value.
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
        // Bytes that are not valid UTF-8 are read as Windows-1250 instead.
        QTest::newRow("windows-1250") << QByteArray("[Editor]\nFontName=P\xed\x9amo\n") << "Editor"
                                      << "FontName" << QStringLiteral("Píšmo");
        // A '%' that starts no escape stays as written; this row also expects the lower-case '%0a'
        // to stay, whereas writes produce upper-case escapes such as '%0A'.
        QTest::newRow("percent signs that escape nothing")
            << QByteArray("[A]\nP=100% a%zz %0a %2\n") << "A"
            << "P"
            << "100% a%zz %0a %2";
        QTest::newRow("backslashes") << QByteArray("[A]\nP=C:\\new\\rodina\\\n") << "A"
                                     << "P" << QStringLiteral("C:\\new\\rodina\\");
        // A value longer than 255 characters is cut to its first 255.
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

    // Reading a missing file gives the default and does not create the file.
    void missingFileGivesDefault()
    {
        QCOMPARE(IniFile(path).read("Main", "Intro", "0"), QStringLiteral("0"));
        QVERIFY(!QFile::exists(path));
    }

    // The first write creates the file holding just the section line and the key line, each ended
    // by a bare line feed.
    void writeCreatesFile()
    {
        IniFile ini(path);
        ini.write("Main", "Intro", "1");
        QCOMPARE(ini.read("Main", "Intro", "0"), QStringLiteral("1"));
        QCOMPARE(readRaw(), QByteArray("[Main]\nIntro=1\n"));
    }

    // Trace of the four writes: TOOLSMAIN is found in [Application] despite its case and its line
    // is rewritten with the name as passed; FilePattern is new, so it goes after the section's
    // last non-blank line, 'junk line', keeping the blank line before [Editor]; FontName lands
    // after Ruler; [New] does not exist, so it is added at the end after a blank line. Comments
    // and lines without '=' are kept.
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

    // Lines written into a file that uses CR LF get CR LF too.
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
        // The failed write leaves nothing cached behind: the read still gives the default.
        QCOMPARE(bad.read("Main", "Intro", "0"), QStringLiteral("0"));
        QCOMPARE(readRaw(), QByteArray("x"));
    }

    // Each '%' is stored as '%25', so '%0A%25' becomes '%250A%2525' and reads back as the same six
    // characters. Line feed and carriage return become '%0A' and '%0D', so a value can never start
    // a new line such as a section header. A value with white space at either end, or with quotes
    // of either kind at both ends, is wrapped in double quotes; 'dir\n' ends in '%0A' once escaped
    // and needs none.
    void valuesReadBackUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored"); // the line after "K="
        // Ordinary values are stored as they are.
        QTest::newRow("folder") << "/home/eva/Dokumenty" << QByteArray("/home/eva/Dokumenty");
        QTest::newRow("windows folder") << "C:\\new\\rodina" << QByteArray("C:\\new\\rodina");
        QTest::newRow("pattern") << "*.rtf;*.txt" << QByteArray("*.rtf;*.txt");
        QTest::newRow("inner spaces and quotes")
            << "Times \"New\" Roman" << QByteArray("Times \"New\" Roman");
        QTest::newRow("czech") << QStringLiteral("Písmo žluté")
                               << QByteArray("P\xc3\xadsmo \xc5\xbelut\xc3\xa9");
        QTest::newRow("empty") << "" << QByteArray("");
        // Values that would not read back are escaped.
        QTest::newRow("line feed") << "a\nb" << QByteArray("a%0Ab");
        QTest::newRow("carriage return and line feed") << "a\r\nb" << QByteArray("a%0D%0Ab");
        QTest::newRow("folder holding a section")
            << "/tmp/x\n[Application]\nToolsMain=False"
            << QByteArray("/tmp/x%0A[Application]%0AToolsMain=False");
        QTest::newRow("the escape character") << "100%" << QByteArray("100%25");
        QTest::newRow("an escape written out") << "%0A%25" << QByteArray("%250A%2525");
        QTest::newRow("spaces at the ends") << " dir " << QByteArray("\" dir \"");
        QTest::newRow("a tab at the end") << "dir\t" << QByteArray("\"dir\t\"");
        QTest::newRow("its own quotes") << "\"q\"" << QByteArray("\"\"q\"\"");
        QTest::newRow("its own single quotes") << "'q'" << QByteArray("\"'q'\"");
        QTest::newRow("a line feed at the end") << "dir\n" << QByteArray("dir%0A");
    }

    // The write goes into an existing section after its one key; a fresh IniFile then reads the
    // value back, and the neighbouring key must be unchanged.
    void valuesReadBackUnchanged()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        writeRaw("[Application]\nToolsMain=True\n");
        IniFile(path).write("Application", "FileDirPath", value);
        QCOMPARE(readRaw(), "[Application]\nToolsMain=True\nFileDirPath=" + stored + "\n");
        const IniFile ini(path);
        QCOMPARE(ini.read("Application", "FileDirPath", "dflt"), value);
        QCOMPARE(ini.read("Application", "ToolsMain", "dflt"), QStringLiteral("True"));
    }

    // A file IniFile cannot read must not be replaced by one holding only the newly written key.
    void unreadableFileIsNotWrittenOver()
    {
        const QByteArray before = "[Main]\nIntro=1\n[Application]\nToolsMain=False\n";
        writeRaw(before);
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        {
            PermissionsCount lowered;
            QFile probe(path);
            // Skipping returns from the function; leaving the block restores the capabilities.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this process reads files whatever their permissions");
            const IniFile ini(path);
            QCOMPARE(ini.read("Main", "Intro", "0"), QStringLiteral("0"));
            // A write that trusted the failed read would leave only [Editor] in the file; the
            // comparison after the block rules that out.
            ini.write("Editor", "Ruler", "1");
        }
        // Reading is allowed again only after the block, once the capabilities are back, so that
        // readRaw can open the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readRaw(), before);
    }

    // An IniFile keeps the text of its last read and reuses it while the file's size and
    // modification time are unchanged.
    void oneReadServesManyKeys()
    {
        writeRaw("[Main]\nIntro=1\nA=x\n");
        const IniFile ini(path);
        QCOMPARE(ini.read("Main", "Intro", "0"), QStringLiteral("1"));
        // The same size and time: a reader that went to the file again would see "2".
        const QDateTime time = QFileInfo(path).lastModified();
        writeRaw("[Main]\nIntro=2\nA=y\n");
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(time, QFileDevice::FileModificationTime));
        touched.close();
        // Both reads, the int one included, come from the text cached by the first read.
        QCOMPARE(ini.read("Main", "A", "0"), QStringLiteral("x"));
        QCOMPARE(ini.readInt("Main", "Intro", 0), 1);

        // A file that changes its size is read again.
        writeRaw("[Main]\nIntro=33\n");
        // 16 bytes against 19 before: after the new read, A is gone and gives its default.
        QCOMPARE(ini.readInt("Main", "Intro", 0), 33);
        QCOMPARE(ini.read("Main", "A", "gone"), QStringLiteral("gone"));

        // A write reads the file afresh, keeping what another writer added, and its own
        // reads see its write.
        IniFile other(path);
        other.write("Main", "B", "from other");
        ini.write("Main", "C", "mine");
        // C goes after B, the last line of [Main], so the write worked from the file as other left
        // it.
        QCOMPARE(readRaw(), QByteArray("[Main]\nIntro=33\nB=from other\nC=mine\n"));
        QCOMPARE(ini.read("Main", "B", "0"), QStringLiteral("from other"));
        QCOMPARE(ini.read("Main", "C", "0"), QStringLiteral("mine"));
    }

    // Values are written through IniFile itself, then read as bool and as int with 9 as the int
    // default. Words match in any case; any whole number counts as a bool, non-zero being true;
    // anything else, the empty value included, gives the default, so 'True' reads as int 9, not
    // -1.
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
