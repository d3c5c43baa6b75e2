// The converter run as a separate program, the way scripts and the benchmarks use it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray RtfHeader = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029";

struct Run
{
    int exitCode = -1;
    QByteArray stdErr;
};

Run runConvert(const QStringList &args,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PT_BUILD_DIR "/tools/ptconvert"), args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.stdErr = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.stdErr = process.readAllStandardError();
    return run;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace

class TestPtConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpusFile_data();
    void corpusFile();
    void textContent_data();
    void textContent();
    void plainTextInputIsWrittenAsUtf8();
    void rtfChosenByExtensionInAnyCase();
    void runsWithoutDisplay();
    void html();
    void failure_data();
    void failure();

private:
    QTemporaryDir m_dir;
};

void TestPtConvert::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(PT_BUILD_DIR "/tools/ptconvert")).isExecutable(),
             "ptconvert is not built");
    QVERIFY(m_dir.isValid());
    QVERIFY2(QDir(QStringLiteral(PT_CORPUS)).entryList(QDir::Files).size() > 10,
             "the corpus is missing");
    // Save failures come from a path whose parent is a file.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

// Every file of the corpus, the malformed and hostile ones and the non-RTF notes included.
void TestPtConvert::corpusFile_data()
{
    QTest::addColumn<QString>("input");
    const QDir corpus(QStringLiteral(PT_CORPUS));
    QDirIterator it(corpus.path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &file : std::as_const(files))
        QTest::newRow(qPrintable(corpus.relativeFilePath(file))) << file;
}

// Each converts to RTF in our dialect and to UTF-8 text, and its RTF loads back to the
// same text: what was read survives being written and read again.
void TestPtConvert::corpusFile()
{
    QFETCH(QString, input);
    const QString base = m_dir.filePath(QFileInfo(input).completeBaseName());
    const QString rtf = base + QStringLiteral(".rtf");
    const QString txt = base + QStringLiteral(".txt");
    const QString txtAgain = base + QStringLiteral(".again.txt");

    Run run = runConvert({input, rtf});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    QVERIFY2(readAll(rtf).startsWith(RtfHeader), readAll(rtf).left(80).constData());

    run = runConvert({input, txt});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    const QByteArray text = readAll(txt);
    QVERIFY(isUtf8(text));

    run = runConvert({rtf, txtAgain});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    // A plain-text input keeps its own line ending; RTF output reloads with the platform's.
    const auto lines = [](const QByteArray &bytes) {
        return QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    QCOMPARE(lines(readAll(txtAgain)), lines(text));
}

void TestPtConvert::textContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // ansicpg1252 header, fcharset238 font: the text is Czech.
    QTest::newRow("wordpad-czech") << "tika-testRTFWordPadCzechCharacters.rtf"
                                   << QStringLiteral("Článek týdne\nČást svitku s textem");
    // Beyond the BMP, written as four UTF-8 bytes.
    QTest::newRow("surrogate-pair")
        << "rtfjs-pile-of-poo.rtf" << QStringLiteral("Iñtërnâtiônàlizætiøn☃\U0001F4A9");
    // A parameter ended by a letter: the letters are text.
    QTest::newRow("word-ended-by-letter")
        << "rtfjs-colors.rtf" << QStringLiteral("Normal Line 1\nNormal Line 2");
}

void TestPtConvert::textContent()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString out = m_dir.filePath(QStringLiteral("content-") + file + QStringLiteral(".txt"));
    const Run run = runConvert({QStringLiteral(PT_CORPUS "/") + file, out});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    // Written with the platform's line ending.
    const QString text =
        QString::fromUtf8(readAll(out)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QVERIFY2(text.contains(expected), qPrintable(text.left(200)));
}

// A Windows-1250 text file keeps its CR LF lines but is written as UTF-8.
void TestPtConvert::plainTextInputIsWrittenAsUtf8()
{
    const QString input = QStringLiteral(PT_TEST_DATA "/ptconvert/cp1250.txt");
    const QString out = m_dir.filePath(QStringLiteral("cp1250-out.txt"));
    const Run run = runConvert({input, out});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    QCOMPARE(QString::fromUtf8(readAll(out)),
             QStringLiteral("Příliš žluťoučký kůň\r\núpěl ďábelské ódy.\r\n"));

    const QString rtf = m_dir.filePath(QStringLiteral("cp1250-out.rtf"));
    QCOMPARE(runConvert({input, rtf}).exitCode, 0);
    const QByteArray written = readAll(rtf);
    QVERIFY(written.startsWith(RtfHeader));
    QVERIFY2(written.contains("P\\'f8\\'edli\\'9a"), written.constData());
}

void TestPtConvert::rtfChosenByExtensionInAnyCase()
{
    const QString input = QStringLiteral(PT_CORPUS "/rtfpipe-List.rtf");
    const QString upper = m_dir.filePath(QStringLiteral("LIST.RTF"));
    QCOMPARE(runConvert({input, upper}).exitCode, 0);
    QVERIFY(readAll(upper).startsWith(RtfHeader));

    // Any other name is plain text, even one that merely contains ".rtf".
    const QString other = m_dir.filePath(QStringLiteral("list.rtf.bak"));
    QCOMPARE(runConvert({input, other}).exitCode, 0);
    const QByteArray text = readAll(other);
    QVERIFY2(!text.contains("\\rtf") && text.contains("Bullet 2"), text.constData());
}

// Scripts run it on machines without a display: it picks the offscreen platform itself.
void TestPtConvert::runsWithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString out = m_dir.filePath(QStringLiteral("nodisplay.rtf"));
    const Run run = runConvert({QStringLiteral(PT_CORPUS "/rtfpipe-List.rtf"), out}, env);
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    QVERIFY(readAll(out).startsWith(RtfHeader));
}

// HTML: through the editor's load and RTF, or with --direct from the file's own bytes.
void TestPtConvert::html()
{
    const QString czech = QStringLiteral(PT_CORPUS "/tika-testRTFWordPadCzechCharacters.rtf");
    const QString out = m_dir.filePath(QStringLiteral("czech.html"));
    Run run = runConvert({czech, out});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    const QString html = QString::fromUtf8(readAll(out));
    QVERIFY2(html.startsWith(QStringLiteral("<p align=\"left\">")), qPrintable(html.left(100)));
    QVERIFY(html.contains(QStringLiteral("Článek týdne")));

    // Our own writer's fixture gives, converted directly, the HTML checked by hand.
    const QString fixture = QStringLiteral(PT_TEST_DATA "/rtf2html/writer-fixture.rtf");
    const QString direct = m_dir.filePath(QStringLiteral("fixture.html"));
    run = runConvert({QStringLiteral("--direct"), fixture, direct});
    QVERIFY2(run.exitCode == 0, run.stdErr.constData());
    QCOMPARE(readAll(direct), readAll(QStringLiteral(PT_TEST_DATA "/rtf2html/writer-fixture.html")));
}

void TestPtConvert::failure_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mustNotExist");
    const QString list = QStringLiteral(PT_CORPUS "/rtfpipe-List.rtf");
    const QString missing = m_dir.filePath(QStringLiteral("no-such-file.rtf"));
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));

    const QString missingOut = m_dir.filePath(QStringLiteral("from-missing.rtf"));
    QTest::newRow("missing-input") << QStringList{missing, missingOut} << missingOut;
    const QString missingTxt = m_dir.filePath(QStringLiteral("from-missing.txt"));
    QTest::newRow("missing-input-to-text") << QStringList{missing, missingTxt} << missingTxt;
    const QString underFile = blocker + QStringLiteral("/out.rtf");
    QTest::newRow("parent-is-file-rtf") << QStringList{list, underFile} << underFile;
    const QString underFileTxt = blocker + QStringLiteral("/out.txt");
    QTest::newRow("parent-is-file-text") << QStringList{list, underFileTxt} << underFileTxt;
    QTest::newRow("no-arguments") << QStringList{} << QString();
    QTest::newRow("one-argument") << QStringList{list} << QString();
    // The converter's own failure: a closing brace escaped the old way ends the document.
    const QString badRtf = m_dir.filePath(QStringLiteral("escaped-brace.rtf"));
    QFile bad(badRtf);
    if (bad.open(QIODevice::WriteOnly))
        bad.write("{\\rtf1 a\\}b\\par}x");
    bad.close();
    const QString badHtml = m_dir.filePath(QStringLiteral("escaped-brace.html"));
    QTest::newRow("direct-conversion-fails") << QStringList{"--direct", badRtf, badHtml} << badHtml;
    // A file of opening braces only: a conversion failure, not an empty page.
    const QString deepRtf = m_dir.filePath(QStringLiteral("braces.rtf"));
    QFile deep(deepRtf);
    if (deep.open(QIODevice::WriteOnly))
        deep.write(QByteArray(200000, '{'));
    deep.close();
    const QString deepHtml = m_dir.filePath(QStringLiteral("braces.html"));
    QTest::newRow("direct-groups-too-deep") << QStringList{"--direct", deepRtf, deepHtml} << deepHtml;
    QTest::newRow("direct-needs-html") << QStringList{"--direct", list, missingOut} << missingOut;
}

// A failure is a non-zero exit with exactly one line on stderr, and no output file.
void TestPtConvert::failure()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mustNotExist);
    const Run run = runConvert(args);
    QVERIFY(run.exitCode > 0);
    const QByteArray err = run.stdErr;
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1 && err.trimmed().size() > 0,
             err.constData());
    if (!mustNotExist.isEmpty())
        QVERIFY(!QFileInfo::exists(mustNotExist));
}

QTEST_GUILESS_MAIN(TestPtConvert)
#include "tst_ptconvert.moc"
