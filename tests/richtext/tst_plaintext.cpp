/*
 * Checks PlainText in both directions. encode turns text into bytes for a Format of encoding and
 * line ending. decode reads bytes back, detects both, and reports them through an optional Format
 * pointer. Each *_data slot fills a QTest table whose rows its partner slot reads with QFETCH. The
 * round trips prove that detection recovers what encode wrote and that re-encoding gives the same
 * bytes. The other slots pin down the detection rules, the fallback to Windows-1250, unmappable
 * characters, and that binary input still decodes.
 */
#include "platform/richtext/PlainText.h"

#include <QTest>

using PlainText::Encoding;
using PlainText::Format;
using PlainText::LineEnding;

// Registers the enums with Qt's meta-type system so they can serve as QTest column types and be
// read with QFETCH.
Q_DECLARE_METATYPE(PlainText::Encoding)
Q_DECLARE_METATYPE(PlainText::LineEnding)

class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void decode_data();
    void decode();
    void unmappableCharactersIn1250();
    void binaryFilesLoad_data();
    void binaryFilesLoad();
};

void TestPlainText::roundTrip_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("lineEnding");
    QTest::addColumn<QByteArray>("start");     // the file's first bytes
    QTest::addColumn<QByteArray>("lineBreak"); // the first line break as stored

    // Each encoding is paired with the bytes the encoded sample text must begin with, any byte
    // order mark included.
    const struct
    {
        const char *name;
        Encoding encoding;
        QByteArray start;
    } encodings[] = {
        {"utf-8", Encoding::Utf8, QByteArray("P\xc5\x99")},
        {"utf-8 bom", Encoding::Utf8Bom, QByteArray("\xef\xbb\xbfP\xc5\x99")},
        {"utf-16le", Encoding::Utf16LE, QByteArray("\xff\xfeP\0\x59\x01", 6)},
        {"utf-16be", Encoding::Utf16BE, QByteArray("\xfe\xff\0P\x01\x59", 6)},
        {"windows-1250", Encoding::Windows1250, QByteArray("P\xf8")},
    };
    // Line endings as single-byte characters; the loop below widens them for the UTF-16 encodings.
    const struct
    {
        const char *name;
        LineEnding lineEnding;
        QByteArray stored;
    } endings[] = {
        {"crlf", LineEnding::CrLf, QByteArray("\r\n")},
        {"lf", LineEnding::Lf, QByteArray("\n")},
        {"cr", LineEnding::Cr, QByteArray("\r")},
    };
    for (const auto &e : encodings) {
        for (const auto &l : endings) {
            QByteArray lineBreak;
            // Widens each break character to the encoding's code unit. UTF-16LE puts the zero byte
            // after it and UTF-16BE before it, so CR LF becomes "\r\0\n\0" or "\0\r\0\n". Byte
            // encodings keep it as it is.
            for (const char c : l.stored) {
                if (e.encoding == Encoding::Utf16LE)
                    lineBreak.append(c).append('\0');
                else if (e.encoding == Encoding::Utf16BE)
                    lineBreak.append('\0').append(c);
                else
                    lineBreak.append(c);
            }
            // The rows are the cross product, 5 encodings by 3 endings, 15 in all, with names such
            // as "utf-16be cr".
            QTest::addRow("%s %s", e.name, l.name)
                << e.encoding << l.lineEnding << e.start << lineBreak;
        }
    }
}

void TestPlainText::roundTrip()
{
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, lineEnding);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, lineBreak);

    // Four '\n' (one making an empty paragraph) and non-ASCII letters on the lines, so both the
    // line ending and the encoding show in the bytes.
    const QString text = QStringLiteral("Příliš žluťoučký kůň\núpěl ďábelské ódy\n\n„konec“\n");
    Format format;
    format.encoding = encoding;
    format.lineEnding = lineEnding;
    const QByteArray bytes = PlainText::encode(text, format);
    QVERIFY(bytes.startsWith(start));
    QVERIFY(bytes.contains(lineBreak));
    // Every '\n' must have become the chosen break, so exactly four breaks are stored.
    QCOMPARE(bytes.count(lineBreak), 4);

    Format read;
    // The Format to fill starts with a different encoding and ending from the expected ones, so
    // the checks below prove that decode overwrote both fields.
    read.encoding = encoding == Encoding::Utf8 ? Encoding::Windows1250 : Encoding::Utf8;
    read.lineEnding = lineEnding == LineEnding::Lf ? LineEnding::Cr : LineEnding::Lf;
    QCOMPARE(PlainText::decode(bytes, &read), text);
    QCOMPARE(read.encoding, encoding);
    QCOMPARE(read.lineEnding, lineEnding);
    // Saving with the detected format gives back the same bytes, so a file opened and saved
    // unchanged keeps every byte.
    QCOMPARE(PlainText::encode(text, read), bytes);
}

void TestPlainText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnding>("lineEnding");

    // A default Format holds the platform's line ending; rows whose input has no break expect
    // decode to report that value.
    const LineEnding platform = Format().lineEnding;
    QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8 << platform;
    QTest::newRow("ascii without a break")
        << QByteArray("abc") << QStringLiteral("abc") << Encoding::Utf8 << platform;
    QTest::newRow("bom only") << QByteArray("\xef\xbb\xbf") << QString() << Encoding::Utf8Bom
                              << platform;
    // These bytes are not valid UTF-8, so the whole input is read as Windows-1250, and its CR LF
    // is both detected and turned into '\n'.
    QTest::newRow("invalid utf-8 falls back to 1250")
        << QByteArray("\xe8\x61s\r\n") << QStringLiteral("čas\n") << Encoding::Windows1250
        << LineEnding::CrLf;
    // A valid UTF-8 start does not decide the encoding: one invalid byte makes all of the input,
    // the valid sequence included, be read as Windows-1250.
    QTest::newRow("valid utf-8 then one bad byte")
        << QByteArray("\xc4\x8d\x9a") << QStringLiteral("ÄŤš") << Encoding::Windows1250 << platform;
    // Validation is strict: overlong forms, like encoded surrogates in the next row, count as
    // invalid UTF-8.
    QTest::newRow("overlong utf-8 is not utf-8")
        << QByteArray("a\xc0\xaf") << QStringLiteral("aŔŻ") << Encoding::Windows1250 << platform;
    QTest::newRow("encoded surrogate is not utf-8")
        << QByteArray("\xed\xa0\x80") << QStringLiteral("í\u00a0€") << Encoding::Windows1250
        << platform;
    // A UTF-8 mark alone does not force UTF-8: invalid bytes after it still cause the fallback,
    // and the mark's bytes become ordinary characters.
    QTest::newRow("bom with invalid utf-8")
        << QByteArray("\xef\xbb\xbf\xff") << QStringLiteral("ď»ż˙") << Encoding::Windows1250
        << platform;
    // Only the first break sets the reported line ending; every CR LF, LF and lone CR is still
    // turned into '\n'.
    QTest::newRow("the first break decides: crlf")
        << QByteArray("a\r\nb\nc\rd") << QStringLiteral("a\nb\nc\nd") << Encoding::Utf8
        << LineEnding::CrLf;
    QTest::newRow("the first break decides: lf")
        << QByteArray("a\nb\r\nc") << QStringLiteral("a\nb\nc") << Encoding::Utf8 << LineEnding::Lf;
    // "\r\r" is two CR breaks, not a pair, and the later CR LF still becomes a single '\n'.
    QTest::newRow("the first break decides: cr")
        << QByteArray("a\r\rb\r\n") << QStringLiteral("a\n\nb\n") << Encoding::Utf8
        << LineEnding::Cr;
    // A CR as the last byte counts as a break, though no byte follows to check for LF.
    QTest::newRow("cr at the very end")
        << QByteArray("a\r") << QStringLiteral("a\n") << Encoding::Utf8 << LineEnding::Cr;
    QTest::newRow("utf-16le with a break")
        << QByteArray("\xff\xfe\x0d\x01\r\0\n\0", 8) << QStringLiteral("č\n") << Encoding::Utf16LE
        << LineEnding::CrLf;
    // Only the first mark is taken as the byte order mark; the second stays in the text as U+FEFF.
    QTest::newRow("utf-16be keeps a second bom")
        << QByteArray("\xfe\xff\xfe\xff\0a", 6) << QStringLiteral("\ufeffa") << Encoding::Utf16BE
        << platform;
    // Zero bytes neither end the text nor make decode reject it; each becomes a U+0000 character.
    QTest::newRow("nul bytes are text")
        << QByteArray("a\0b\n", 4) << QString::fromLatin1("a\0b\n", 4) << Encoding::Utf8
        << LineEnding::Lf;
}

void TestPlainText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnding, lineEnding);
    Format format;
    QCOMPARE(PlainText::decode(bytes, &format), text);
    QCOMPARE(format.encoding, encoding);
    QCOMPARE(format.lineEnding, lineEnding);
    QCOMPARE(PlainText::decode(bytes), text); // the format is optional
}

void TestPlainText::unmappableCharactersIn1250()
{
    Format format;
    format.encoding = Encoding::Windows1250;
    format.lineEnding = LineEnding::CrLf;
    // Each character with no Windows-1250 byte becomes one '?', and the '\n' is written as CR LF
    // as the format asks.
    QCOMPARE(PlainText::encode(QStringLiteral("Žár→\nДа"), format), QByteArray("\x8e\xe1r?\r\n??"));
}

void TestPlainText::binaryFilesLoad_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Builds 1024 bytes. 37 is odd, so i * 37 mod 256 visits all 256 values as i runs; for
    // example, i = 7 gives 259 & 0xff = 3. Each of the 4 rounds shifts the values by round, so
    // every byte value appears in four scrambled orders.
    QByteArray all;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 256; ++i)
            all.append(char((i * 37 + round) & 0xff));
    }
    QTest::newRow("every byte") << all;
    QTest::newRow("nuls") << QByteArray(1000, '\0');
    // A UTF-16LE mark followed by an odd count of bytes, leaving half a code unit at the end.
    QTest::newRow("odd utf-16le") << QByteArray("\xff\xfe\x41\0\x42", 5);
    QTest::newRow("bom and one byte") << QByteArray("\xfe\xff\x41", 3);
    // Input that ends inside a multi-byte UTF-8 sequence.
    QTest::newRow("truncated utf-8") << QByteArray("abc\xc5");
    // Starts like a PNG file, mixing CR LF, a lone LF and zero bytes, then 64 bytes of 0xff.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    png.append(QByteArray(64, '\xff'));
    QTest::newRow("png header") << png;
}

void TestPlainText::binaryFilesLoad()
{
    QFETCH(QByteArray, bytes);
    Format format;
    const QString text = PlainText::decode(bytes, &format);
    // Every row's input decodes to at least one character, whichever encoding is chosen.
    QVERIFY(!text.isEmpty());
    // Whatever the bytes, no CR survives: every break form ends up as '\n'.
    QVERIFY(!text.contains(u'\r'));
    if (format.encoding == Encoding::Windows1250)
        QVERIFY(text.size() <= bytes.size()); // one character per byte, CR LF as one
    // Saving it back gives bytes again, whatever they are.
    PlainText::encode(text, format);
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
