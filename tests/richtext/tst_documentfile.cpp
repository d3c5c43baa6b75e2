/*
 * Checks DocumentFile, which reads RTF or plain text into a QTextDocument and writes a document
 * back as RTF or plain text. plainTextFormat keeps the encoding and line ending of the last plain
 * text read. Helpers run reads and writes through in-memory QBuffers, and other tests use files in
 * temporary folders. textOf flattens a document so paragraphs and line breaks can be compared as
 * "|" and "/". The tests cover RTF detection, byte-exact round trips of plain text, how line
 * breaks are saved, and failures, which must leave documents and files as they were and set
 * errorString, while a success clears it.
 */
#include "platform/richtext/DocumentFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using PlainText::Encoding;
using PlainText::LineEnding;

Q_DECLARE_METATYPE(PlainText::Encoding)
Q_DECLARE_METATYPE(PlainText::LineEnding)

namespace {

// The document's text with paragraphs joined by "|", line breaks as "/".
QString textOf(const QTextDocument &doc)
{
    // toRawText keeps U+2029 and U+2028 as they are, whereas toPlainText would turn both into "\n"
    // and lose the difference.
    QString s = doc.toRawText();
    s.replace(QChar::ParagraphSeparator, u'|');
    s.replace(QChar::LineSeparator, u'/');
    return s;
}

bool readBytes(DocumentFile &file, QByteArray bytes, QTextDocument *doc)
{
    // The bytes are taken by value, so the buffer reads its own copy.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return file.read(&buffer, doc);
}

QByteArray written(DocumentFile &file, const QTextDocument &doc, DocumentFile::Kind kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // On failure this returns a marker holding the error text instead of bytes, so a QCOMPARE
    // against the expected bytes shows why the write failed.
    if (!file.write(&buffer, &doc, kind))
        return "<failed: " + file.errorString().toUtf8() + ">";
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Returns "<missing>" when the file cannot be opened, so a check fails visibly instead of
    // matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY ends only this helper on failure; the calling test records the failure and carries
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestDocumentFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void rtfReadForgetsTextFormat();
    void textWritesBackAsRead_data();
    void textWritesBackAsRead();
    void unusualCharactersWriteBackAsRead_data();
    void unusualCharactersWriteBackAsRead();
    void textLeavesPicturesOut();
    void lineBreaksSaveAsLineEnds_data();
    void lineBreaksSaveAsLineEnds();
    void rtfRoundTripThroughFile();
    void failures();
    void saveFailureSaysWhy_data();
    void saveFailureSaysWhy();
    void deviceFailureSaysWhy();
};

void TestDocumentFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("lineEnding");

    // The line ending of a default Format, which is expected after reading RTF or text that has no
    // line end.
    const LineEnding platform = PlainText::Format{}.lineEnding;
    // In RTF, \par ends a paragraph and \line makes a line break within it.
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi a\\par b\\line c}") << u"a|b/c"_qs
                         << Encoding::Utf8 << platform;
    // RTF is recognised after leading whitespace control characters and after a UTF-8 byte-order
    // mark. When "{\rtf1" comes later, the whole input is plain text.
    QTest::newRow("rtf after form feed and vertical tab")
        << QByteArray("\f\v\r\n{\\rtf1 x}") << u"x"_qs << Encoding::Utf8 << platform;
    QTest::newRow("rtf after a byte-order mark")
        << QByteArray("\xef\xbb\xbf{\\rtf1 x}") << u"x"_qs << Encoding::Utf8 << platform;
    QTest::newRow("text that mentions rtf later")
        << QByteArray("text {\\rtf1 x}") << u"text {\\rtf1 x}"_qs << Encoding::Utf8 << platform;
    // The test expects these bytes, which are not valid UTF-8, to be read as Windows-1250, with CR
    // LF as the line ending.
    QTest::newRow("windows-1250 with CR LF")
        << QByteArray("P\xf8\xedli\x9a\r\n\x9elu\x9d"
                      "ou\xe8k\xfd")
        << u"Příliš|žluťoučký"_qs << Encoding::Windows1250 << LineEnding::CrLf;
    // The length of 8 is given explicitly because the literal contains zero bytes, where a plain
    // char-array construction would stop.
    QTest::newRow("utf-16 with CR") << QByteArray("\xff\xfe"
                                                  "a\0\r\0b\0",
                                                  8)
                                    << u"a|b"_qs << Encoding::Utf16LE << LineEnding::Cr;
    // In plain text a vertical tab becomes a line break and LF ends a paragraph.
    QTest::newRow("vertical tab in text is a line break")
        << QByteArray("a\vb\nc") << u"a/b|c"_qs << Encoding::Utf8 << LineEnding::Lf;
}

void TestDocumentFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextDocument doc;
    // This content must be replaced by the read, and the read must leave nothing to undo.
    doc.setPlainText(QStringLiteral("earlier content"));
    DocumentFile file;
    QVERIFY2(readBytes(file, bytes, &doc), qPrintable(file.errorString()));
    QVERIFY(file.errorString().isEmpty());
    QCOMPARE(textOf(doc), text);
    QTEST(file.plainTextFormat().encoding, "encoding");
    QTEST(file.plainTextFormat().lineEnding, "lineEnding");
    QVERIFY(!doc.isUndoAvailable());
}

// A text file read earlier leaves no trace in how an RTF document saves as text.
void TestDocumentFile::rtfReadForgetsTextFormat()
{
    QTextDocument doc;
    DocumentFile file;
    QVERIFY(readBytes(file, "P\xf8\xedli\x9a\r\n", &doc));
    QCOMPARE(file.plainTextFormat().encoding, Encoding::Windows1250);
    // The RTF read resets plainTextFormat to the defaults. Saving as text then writes "ř\nx" in
    // the default encoding and line ending, not the earlier Windows-1250 and CR LF.
    QVERIFY(readBytes(file, "{\\rtf1\\ansi\\ansicpg1250 \\'f8\\par x}", &doc));
    const PlainText::Format fresh;
    QCOMPARE(file.plainTextFormat().encoding, fresh.encoding);
    QCOMPARE(file.plainTextFormat().lineEnding, fresh.lineEnding);
    QCOMPARE(written(file, doc, DocumentFile::Text), PlainText::encode(u"ř\nx"_qs, fresh));
}

void TestDocumentFile::textWritesBackAsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A final LF leaves an empty last paragraph, "c|". A byte-order mark is written back. A
    // doubled CR LF gives an empty paragraph.
    QTest::newRow("utf-8, LF, line break, last line ended")
        << QByteArray("a\vb\nc\n") << u"a/b|c|"_qs;
    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xef\xbb\xbf\xc5\x99\r\n") << u"ř|"_qs;
    QTest::newRow("windows-1250, CR LF, empty lines")
        << QByteArray("\x9a\r\n\r\n\x9a") << u"š||š"_qs;
    // The length is explicit again because of the zero bytes in the UTF-16 data.
    QTest::newRow("utf-16 big-endian, CR") << QByteArray("\xfe\xff\0a\0\r\0b", 8) << u"a|b"_qs;
}

// What was read as plain text is written as the same bytes.
void TestDocumentFile::textWritesBackAsRead()
{
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    DocumentFile file;
    QVERIFY(readBytes(file, bytes, &doc));
    QTEST(textOf(doc), "text");
    QCOMPARE(written(file, doc, DocumentFile::Text), bytes);
}

void TestDocumentFile::unusualCharactersWriteBackAsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("paragraphs");

    // Characters the document itself uses for paragraphs, line breaks, tables and
    // pictures, in each Unicode encoding.
    const struct
    {
        const char *name;
        QString text;
        int paragraphs;
    } texts[] = {
        {"line separator", u"a\u2028b\n"_qs, 2},
        {"vertical tab and line separator", u"a\vb\u2028c\v"_qs, 1},
        {"paragraph separator", u"a\u2029b\u2029"_qs, 1},
        {"object replacement character", u"\uFFFCa\uFFFC\uFFFCb"_qs, 1},
        {"frame marks", u"a\uFDD0b\uFDD1\r\n\uFDD1"_qs, 2},
        {"all of them with CR LF", u"\u2029\u2028\uFFFC\uFDD0\uFDD1\v\r\nx\uFFFD"_qs, 2},
    };
    const struct
    {
        const char *name;
        QStringConverter::Encoding encoding;
        QByteArray bom;
    } encodings[] = {
        {"utf-8", QStringConverter::Utf8, QByteArray()},
        {"utf-8 with mark", QStringConverter::Utf8, QByteArray("\xef\xbb\xbf")},
        {"utf-16le", QStringConverter::Utf16LE, QByteArray("\xff\xfe")},
        {"utf-16be", QStringConverter::Utf16BE, QByteArray("\xfe\xff")},
    };
    for (const auto &e : encodings) {
        for (const auto &t : texts) {
            // A new encoder is made for each row. The byte-order mark is added by hand, because a
            // QStringEncoder with default flags writes none.
            QStringEncoder encoder(e.encoding);
            const QByteArray bytes = e.bom + QByteArray(encoder.encode(t.text));
            QTest::addRow("%s, %s", e.name, t.name) << bytes << t.paragraphs;
        }
    }
    // Windows-1250 has none of them; its vertical tab and undefined bytes stay.
    QTest::newRow("windows-1250, vertical tab and undefined bytes")
        << QByteArray("\x9a\x0b\x81\x83\x88\x90\x98\r\n\x0b") << 2;
}

// A plain-text file opened and saved unchanged keeps its bytes, and the characters the
// document would take for its own structure neither split nor join paragraphs.
void TestDocumentFile::unusualCharactersWriteBackAsRead()
{
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    DocumentFile file;
    QVERIFY(readBytes(file, bytes, &doc));
    QTEST(doc.blockCount(), "paragraphs");
    QCOMPARE(written(file, doc, DocumentFile::Text), bytes);
    // Reading starts a new history: nothing of the load is left to undo.
    QVERIFY(!doc.isUndoAvailable());
}

void TestDocumentFile::textLeavesPicturesOut()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The image is registered as resource "p" and then inserted. A text save leaves it out, giving
    // "ab", and an RTF save embeds it as a PNG picture group.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    c.insertImage(QStringLiteral("p"));
    c.insertText(QStringLiteral("b"));
    DocumentFile file;
    QCOMPARE(written(file, doc, DocumentFile::Text), QByteArray("ab"));
    QVERIFY(written(file, doc, DocumentFile::Rtf).contains("{\\pict\\pngblip"));
}

void TestDocumentFile::lineBreaksSaveAsLineEnds_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("text");

    // PT_TEST_DATA is the test data folder given to the build.
    QFile source(QStringLiteral(PT_TEST_DATA "/rtf/highlighted-source.rtf"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // A code highlighter ends every source line with a line break, not a paragraph.
    QTest::newRow("highlighted source")
        << source.readAll()
        << QByteArray("#include <cstdio>\n\nint main()\n{\n    std::puts(\"Ahoj, sv\xc4\x9bte!\");\n"
                      "    return 0;\n}\n");
    QTest::newRow("line breaks beside paragraph ends")
        << QByteArray("{\\rtf1\\ansi a\\line\\line b\\par c\\line}") << QByteArray("a\n\nb\nc\n");
}

// A line break of a rich text document is a line of its own in the plain-text file.
void TestDocumentFile::lineBreaksSaveAsLineEnds()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    DocumentFile file;
    QVERIFY(readBytes(file, rtf, &doc));
    QByteArray expected;
    QFETCH(QByteArray, text);
    // The expected bytes use the format that the RTF read left behind, so the test holds whatever
    // the default encoding is.
    expected = PlainText::encode(QString::fromUtf8(text), file.plainTextFormat());
    QCOMPARE(written(file, doc, DocumentFile::Text), expected);
}

void TestDocumentFile::rtfRoundTripThroughFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dopis.rtf"));
    QTextDocument doc;
    DocumentFile file;
    QVERIFY(readBytes(file, "{\\rtf1\\ansi\\ansicpg1250 \\b Tu\\'e8n\\'fd\\b0\\par dal\\'9a\\'ed}",
                      &doc));
    // The file save keeps the 1250 code page in the RTF header.
    QVERIFY(file.write(path, &doc, DocumentFile::Rtf));
    const QByteArray saved = readAll(path);
    QVERIFY2(saved.startsWith("{\\rtf1\\ansi\\ansicpg1250"), saved.constData());

    QTextDocument back;
    QVERIFY(file.read(path, &back));
    QCOMPARE(textOf(back), u"Tučný|další"_qs);
    QTextCursor c(&back);
    c.setPosition(1);
    // Position 1 lies inside the bold word, so reading back must keep the bold weight. Writing the
    // document read back must give exactly the saved bytes.
    QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(written(file, back, DocumentFile::Rtf), saved);
}

// Every failure is described, and leaves the document and the files as they were.
void TestDocumentFile::failures()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "old content");
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    DocumentFile file;

    // A missing file, a folder and an unopened buffer each fail with a description, and none of
    // them touches the document.
    QVERIFY(!file.read(dir.filePath(QStringLiteral("missing.txt")), &doc));
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!file.read(dir.path(), &doc)); // a folder
    QVERIFY(!file.errorString().isEmpty());
    QBuffer closed;
    QVERIFY(!file.read(&closed, &doc));
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(textOf(doc), u"kept"_qs);

    // A path under a regular file cannot be created, and the blocking file keeps its content.
    QVERIFY(!file.write(blocker + QStringLiteral("/doc.rtf"), &doc, DocumentFile::Rtf));
    QVERIFY(!file.errorString().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("old content"));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // A buffer opened only for reading refuses the write.
    QVERIFY(!file.write(&readOnly, &doc, DocumentFile::Text));
    QVERIFY(!file.errorString().isEmpty());

    // A success clears the description.
    QVERIFY(file.write(blocker, &doc, DocumentFile::Text));
    QVERIFY(file.errorString().isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("kept"));
}

void TestDocumentFile::saveFailureSaysWhy_data()
{
    QTest::addColumn<QString>("where"); // under the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("parent is a file") << "blocker/dopis.txt" << u"cesta nevede do složky"_qs;
    QTest::newRow("no such folder") << "missing/dopis.txt" << u"složka neexistuje"_qs;
    QTest::newRow("folder without write permission")
        << "locked/dopis.txt" << u"k zápisu nemáte oprávnění"_qs;
}

// A save that fails names the file and says why in Czech; what was there stays.
void TestDocumentFile::saveFailureSaysWhy()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("blocker")), "old content");
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    writeFile(locked + QStringLiteral("/dopis.txt"), "old letter");
    // Write permission is taken off the locked folder. The guard restores it on every exit, so the
    // temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    // Skipped when the folder stays writable despite its permissions, since no failure would then
    // happen.
    if (where.startsWith(u"locked") && QFileInfo(locked).isWritable())
        QSKIP("this user may write into any folder");

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("new"));
    DocumentFile file;
    const QString path = dir.filePath(where);
    QVERIFY(!file.write(path, &doc, DocumentFile::Text));
    // The message is "Soubor <path> nelze uložit: <reason>." with the full path.
    QCOMPARE(file.errorString(), u"Soubor %1 nelze uložit: %2."_qs.arg(path, reason));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("blocker"))), QByteArray("old content"));
    QCOMPARE(readAll(locked + QStringLiteral("/dopis.txt")), QByteArray("old letter"));
}

namespace {

// A device whose every write fails with its own message.
class BrokenDevice : public QIODevice
{
public:
    // Opened in the constructor so that writes reach writeData.
    BrokenDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override
    {
        // The error string is set before -1 is returned, so the failure carries this device's
        // message.
        setErrorString(u"Spojení přerušeno"_qs);
        return -1;
    }
};

} // namespace

void TestDocumentFile::deviceFailureSaysWhy()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("new"));
    DocumentFile file;

    // A full device: the buffered bytes fail as they are flushed.
    QFile full(QStringLiteral("/dev/full"));
    // Where /dev/full exists, every write to it fails for lack of space.
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    QVERIFY(!file.write(&full, &doc, DocumentFile::Rtf));
    // Running out of space gets its own Czech reason, and the message includes the device's file
    // name.
    QCOMPARE(file.errorString(), u"Soubor /dev/full nelze uložit: na disku není dost místa."_qs);

    // Another failure keeps the device's own words.
    BrokenDevice broken;
    QVERIFY(!file.write(&broken, &doc, DocumentFile::Text));
    // A device without a file name gets a message with no name in it, ending in the device's own
    // errorString.
    QCOMPARE(file.errorString(), u"Soubor nelze uložit: Spojení přerušeno."_qs);
}

QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
