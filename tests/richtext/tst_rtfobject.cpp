/*
 * Checks how embedded objects in RTF, and the file packages they carry, are read into a
 * QTextDocument and written back out. Most cases build a small RTF snippet, read it with
 * RtfReader, collect the picture characters the reader made, and inspect them through RtfObject or
 * EmbeddedFile. Many then write the document with RtfWriter and read or compare it again, so that
 * one save and load must give the same result as the next. The OlePackage cases go straight
 * through toObjectData and fromObjectData with no document. The later cases cover EmbeddedFile's
 * file-name cleaning, runnable-file detection, error text and the kinds offered from a template
 * folder.
 */
#include "TestFiles.h"
#include "platform/richtext/EmbeddedFile.h"
#include "platform/richtext/OlePackage.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfObject.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

namespace {

// A word processor's chart: an embedded object of its own class with a metafile result.
const QByteArray chartObject =
    "{\\object\\objemb\\objsetsize{\\*\\objclass Excel.Chart.8}{\\*\\objname Graf 1}"
    "\\objw4320\\objh2880\\objscalex50\\objscaley75{\\*\\objdata 0105000002000000\r\n"
    "0d000000457863656c2e43686172742e3800000000000000000003000000aabbcc01050000"
    "00000000}{\\result{\\pict\\wmetafile8\\picw7620\\pich5080\\picwgoal4320\\pichgoal2880 "
    "0100090000}}}";

QByteArray doc(const QByteArray &body)
{
    // The code page declared here is the one the \' bytes in objectNames are decoded with.
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\pard A" + body + "B\\par}";
}

// The formats of the document's picture characters, in order.
QList<QTextImageFormat> pictures(const QTextDocument &d)
{
    QList<QTextImageFormat> out;
    // Walks every block and fragment, so pictures in any paragraph are found in document order.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                // Adjacent characters with identical formats merge into one fragment, so two equal
                // pictures form one fragment of length 2. Counting per character keeps both, which
                // the "second picture" row depends on.
                for (int i = 0; i < it.fragment().length(); ++i)
                    out << f.toImageFormat();
            }
        }
    }
    return out;
}

// One load and save. objectShapes applies it twice to check that the output stops changing after
// the first pass.
QByteArray resave(const QByteArray &rtf)
{
    QTextDocument d;
    RtfReader::read(rtf, &d);
    return RtfWriter::write(&d);
}

} // namespace

class tst_RtfObject : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a label, a source path and contents for one package round trip, so names,
    // paths and bytes are checked separately.
    void packageRoundTrip_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("text file")
            << u"notes.txt"_qs << u"/home/u/notes.txt"_qs << QByteArray("hello\r\nworld\n");
        QTest::newRow("Czech name")
            << u"Účet ěščřžýáíé.png"_qs << u"/tmp/Účet ěščřžýáíé.png"_qs << pngOf(3, 2, Qt::red);
        QTest::newRow("name beyond the code page")
            << u"日本.txt"_qs << u"C:\\d\\日本.txt"_qs << QByteArray("x");
        // The explicit length of 5 is needed because the literal starts with a zero byte and would
        // otherwise give an empty array. The null source checks that an absent path survives the
        // round trip.
        QTest::newRow("zeros and empty source")
            << u"a.bin"_qs << QString() << QByteArray("\0\0\x01\xff\0", 5);
        QTest::newRow("empty file") << u"empty.txt"_qs << u"empty.txt"_qs << QByteArray();
    }
    void packageRoundTrip()
    {
        QFETCH(QString, label);
        QFETCH(QString, source);
        QFETCH(QByteArray, contents);
        OlePackage p;
        p.label = label;
        p.sourcePath = source;
        p.tempPath = label;
        p.contents = contents;
        // The header checks below pin the byte layout itself, not only the round trip, so other
        // readers still see the same format.
        const QByteArray data = p.toObjectData();
        // The layout other programs read: version, embedded, "Package", empty topic and item.
        QVERIFY(data.startsWith(
            QByteArray("\x01\x05\0\0\x02\0\0\0\x08\0\0\0Package\0\0\0\0\0\0\0\0\0", 28)));
        QVERIFY(data.endsWith(QByteArray("\x01\x05\0\0\0\0\0\0", 8)));
        const std::optional<OlePackage> back = OlePackage::fromObjectData(data);
        QVERIFY(back);
        QCOMPARE(back->label, label);
        QCOMPARE(back->sourcePath, source);
        QCOMPARE(back->contents, contents);
        QCOMPARE(back->fileName(), label);
    }

    // Every cut of a package's data, and lengths that claim more than there is, read
    // as no package, never past the end.
    void malformedPackagesAreRefused()
    {
        OlePackage p;
        p.label = u"n.txt"_qs;
        p.contents = QByteArray(100, 'x');
        // One fixed package with 100 recognisable bytes, so the end of its contents can be found
        // by searching for them.
        const QByteArray data = p.toObjectData();
        // The native data ends before the UTF-16 names: shorter cuts lose the contents.
        const qsizetype contentsEnd = data.indexOf(QByteArray(100, 'x')) + 100;
        // n runs from 0, the empty input, up to one byte short of the contents' end. The failing
        // length is printed with the message.
        for (qsizetype n = 0; n < contentsEnd; ++n)
            QVERIFY2(!OlePackage::fromObjectData(QByteArrayView(data).first(n)),
                     qPrintable(QString::number(n)));
        // The four bytes right after the 28-byte header are overwritten with the largest positive
        // 32-bit value, so the size claims far more than the data holds.
        QByteArray huge = data;
        huge.replace(28, 4, QByteArray("\xff\xff\xff\x7f", 4)); // native data size
        QVERIFY(!OlePackage::fromObjectData(huge));
        QByteArray linked = data;
        // Changes the low byte of the second header word, which is 2 in the checked layout, to 1.
        linked[4] = 1;
        QVERIFY(!OlePackage::fromObjectData(linked));
        QByteArray otherClass = data;
        // Overwrites the seven class-name bytes at offset 12, so the class no longer matches and
        // the data is not taken as a package.
        otherClass.replace(12, 7, "Paintbr");
        QVERIFY(!OlePackage::fromObjectData(otherClass));
    }

    // An object another program wrote is one character showing its result, and goes
    // back with the same words and bytes.
    void foreignObjectIsKeptWhole()
    {
        QTextDocument d;
        // The object becomes a single replacement character between A and B, checked on the next
        // line.
        QVERIFY(RtfReader::read(doc(chartObject), &d));
        QCOMPARE(d.toPlainText(), QString(u"A\uFFFCB"_qs));
        const QList<QTextImageFormat> pics = pictures(d);
        QCOMPARE(pics.size(), 1);
        // fromFormat reads the object's words back from the image format's properties. isObject
        // tells these formats apart from plain pictures.
        const RtfObject o = RtfObject::fromFormat(pics.first());
        QVERIFY(RtfObject::isObject(pics.first()));
        QCOMPARE(o.kind, u"objemb"_qs);
        QCOMPARE(o.className, u"Excel.Chart.8"_qs);
        QCOMPARE(o.name, u"Graf 1"_qs);
        QCOMPARE(o.width, 4320);
        QCOMPARE(o.height, 2880);
        QCOMPARE(o.scaleX, 50);
        QCOMPARE(o.scaleY, 75);
        // The hex text is kept byte for byte: the CRLF inside \objdata is dropped and all digits
        // are joined.
        QCOMPARE(o.data.toHex(), QByteArray("01050000020000000d000000457863656c2e43686172742e38"
                                            "00000000000000000003000000aabbcc0105000000000000"));
        QCOMPARE(pics.first().stringProperty(RtfModel::PictKind), u"wmetafile8"_qs);

        const QByteArray saved = RtfWriter::write(&d);
        QVERIFY(saved.contains("{\\object\\objemb{\\*\\objclass Excel.Chart.8}{\\*\\objname Graf 1}"
                               "\\objw4320\\objh2880\\objscalex50\\objscaley75\\objsetsize"));
        QVERIFY(saved.contains("{\\result{\\pict\\wmetafile8"));
        // Read again, it is the same object, and the file is a fixpoint.
        QTextDocument again;
        QVERIFY(RtfReader::read(saved, &again));
        const QList<QTextImageFormat> pics2 = pictures(again);
        QCOMPARE(pics2.size(), 1);
        QCOMPARE(RtfObject::fromFormat(pics2.first()).data, o.data);
        QCOMPARE(RtfObject::fromFormat(pics2.first()).extraWords, QByteArray("\\objsetsize"));
        // Writing the reloaded document must give exactly the same bytes as the first save.
        QCOMPARE(RtfWriter::write(&again), saved);
    }

    // Names in the file's code page, as \u characters or split over several runs read
    // back whole, and go out so that they read back the same.
    void objectNames()
    {
        QTextDocument d;
        QVERIFY(RtfReader::read(doc("{\\object\\objemb{\\*\\objclass  Word.}{\\*\\objname "
                                    "Graf \\'e8\\'ed{\\u353?}lo }{\\*\\objdata 01}"
                                    "{\\result{\\pict\\pngblip 00}}}"),
                                &d));
        QCOMPARE(RtfObject::fromFormat(pictures(d).first()).className, u"Word."_qs);
        QCOMPARE(RtfObject::fromFormat(pictures(d).first()).name, u"Graf číšlo"_qs);
        QTextDocument again;
        // The written name must read back the same, however the writer encodes it.
        QVERIFY(RtfReader::read(RtfWriter::write(&d), &again));
        QCOMPARE(RtfObject::fromFormat(pictures(again).first()).name, u"Graf číšlo"_qs);
    }

    // Columns: the snippet, the expected plain text, how many picture characters are objects, and
    // how many picture characters there are in all.
    void objectShapes_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("pictures");
        // With no \result, the reader still makes one object character, here using the \objw and
        // \objh size.
        QTest::newRow("no result: a stand-in of its size")
            << QByteArray(
                   "{\\object\\objemb\\objw1440\\objh720{\\*\\objclass X}{\\*\\objdata 0102}}")
            << u"A\uFFFCB"_qs << 1 << 1;
        // A text result appears as its text, R, and no object is kept.
        QTest::newRow("text result stays text")
            << QByteArray("{\\object\\objemb{\\*\\objdata 0102}{\\result R}}") << u"ARB"_qs << 0
            << 0;
        QTest::newRow("empty object: nothing")
            << QByteArray("{\\object\\objemb}") << u"AB"_qs << 0 << 0;
        // Only the first picture of the result carries the object. The second stays a plain
        // picture, so there are 2 pictures and 1 object.
        QTest::newRow("second picture of the result stays a picture")
            << QByteArray("{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\pngblip 00}"
                          "{\\pict\\pngblip 00}}}")
            << u"A\uFFFC\uFFFCB"_qs << 1 << 2;
        // The inner object is not kept separately. Only the outer one is counted, showing the
        // inner result's picture.
        QTest::newRow("object in a result shows its result")
            << QByteArray("{\\object\\objemb{\\*\\objdata 01}{\\result{\\object\\objemb"
                          "{\\*\\objdata 02}{\\result{\\pict\\pngblip 00}}}}}")
            << u"A\uFFFCB"_qs << 1 << 1;
        // Spaces, line breaks and non-hex characters in the data do not make the object be
        // refused.
        QTest::newRow("odd digits and junk in the data")
            << QByteArray(
                   "{\\object\\objemb{\\*\\objdata 0 1zz2\r\n3}{\\result{\\pict\\pngblip 00}}}")
            << u"A\uFFFCB"_qs << 1 << 1;
        // \bin3 takes the next three raw bytes, 0x01, '}' and 0x02, so the brace among them is
        // data and does not close the group.
        QTest::newRow("binary data") << QByteArray("{\\object\\objemb{\\*\\objdata \\bin3 "
                                                   "\x01}\x02}{\\result{\\pict\\pngblip 00}}}")
                                     << u"A\uFFFCB"_qs << 1 << 1;
        // An unknown starred destination inside the object is skipped without affecting the
        // object.
        QTest::newRow("unknown destination inside")
            << QByteArray("{\\object\\objemb{\\*\\oleclsid \\'7bX\\'7d}{\\*\\objdata 01}"
                          "{\\result{\\pict\\pngblip 00}}}")
            << u"A\uFFFCB"_qs << 1 << 1;
    }
    void objectShapes()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, text);
        QFETCH(int, objects);
        QFETCH(int, pictures);
        QTextDocument d;
        QVERIFY(RtfReader::read(doc(object), &d));
        QCOMPARE(d.toPlainText(), text);
        // The scope prefix is needed because the fetched int named pictures hides the helper
        // function.
        const QList<QTextImageFormat> pics = ::pictures(d);
        QCOMPARE(int(pics.size()), pictures);
        QCOMPARE(
            int(std::count_if(pics.begin(), pics.end(),
                              [](const QTextImageFormat &f) { return RtfObject::isObject(f); })),
            objects);
        // Whatever was kept is a fixpoint of save and load.
        const QByteArray once = resave(doc(object));
        // The output of one pass must survive a second pass unchanged, whatever the first pass
        // kept.
        QCOMPARE(resave(once), once);
    }

    // An object cut off by the end of the file, or one whose data is beyond what is
    // kept, loads without the object and without harm.
    void truncatedAndOversizedObjects()
    {
        QTextDocument d;
        // The file ends inside the object's data with no closing braces. The read still succeeds,
        // and only the text before the object is checked.
        QVERIFY(RtfReader::read("{\\rtf1 A{\\object\\objemb{\\*\\objdata 0102", &d));
        QCOMPARE(d.toPlainText().left(1), u"A"_qs);
        QByteArray big = "{\\rtf1 {\\object\\objemb{\\*\\objdata \\bin";
        // Data one byte larger than RtfObject::MaxDataBytes, given through \bin so that every byte
        // counts.
        big += QByteArray::number(RtfObject::MaxDataBytes + 1) + ' ';
        big += QByteArray(RtfObject::MaxDataBytes + 1, 'x');
        big += "}{\\result{\\pict\\pngblip 00}}}}";
        QTextDocument d2;
        QVERIFY(RtfReader::read(big, &d2));
        const QList<QTextImageFormat> pics = pictures(d2);
        QCOMPARE(pics.size(), 1); // the result still shows
        // The too-large data is dropped, but the result picture remains as a plain picture and not
        // an object.
        QVERIFY(!RtfObject::isObject(pics.first()));
    }

    // A file inserted by the program is a Package object that reads back as the same
    // file, shown as its picture or as an icon.
    void insertedPackageReadsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("asIcon");
        QTest::addColumn<bool>("showsPicture");
        QTest::newRow("text") << u"pozn.txt"_qs << QByteArray("Ahoj\n") << false << false;
        QTest::newRow("text as icon") << u"pozn.txt"_qs << QByteArray("Ahoj\n") << true << false;
        QTest::newRow("picture") << u"obr.png"_qs << pngOf(40, 30, Qt::red) << false << true;
        QTest::newRow("picture as icon") << u"obr.png"_qs << pngOf(40, 30, Qt::red) << true << false;
    }
    void insertedPackageReadsBack()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, asIcon);
        QFETCH(bool, showsPicture);
        OlePackage p;
        p.label = name;
        p.sourcePath = u"/data/"_qs + name;
        p.tempPath = name;
        p.contents = contents;
        // objectDocument builds a whole RTF file holding one Package object, shown with its icon
        // when asIcon is true.
        const QByteArray rtf = EmbeddedFile::objectDocument(p, asIcon);
        QVERIFY(rtf.contains("{\\object\\objemb{\\*\\objclass Package}"));
        QVERIFY(rtf.contains("{\\result{\\pict\\pngblip"));
        QTextDocument d;
        QVERIFY(RtfReader::read(rtf, &d));
        const QList<QTextImageFormat> pics = pictures(d);
        QCOMPARE(pics.size(), 1);
        const std::optional<OlePackage> back = EmbeddedFile::packageOf(pics.first());
        QVERIFY(back);
        QCOMPARE(back->label, name);
        QCOMPARE(back->contents, contents);
        // Only a picture file shown without its icon displays its own image, as the data rows
        // spell out.
        QCOMPARE(EmbeddedFile::showsPicture(pics.first(), *back), showsPicture);
        if (showsPicture)
            QCOMPARE(QSize(pics.first().width(), pics.first().height()), QSize(40, 30));
        // Saved by the writer, the object data is the same bytes.
        QTextDocument again;
        QVERIFY(RtfReader::read(RtfWriter::write(&d), &again));
        // Data written from an object the program made must be the same bytes after a second read.
        QCOMPARE(RtfObject::fromFormat(pictures(again).first()).data,
                 RtfObject::fromFormat(pics.first()).data);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << u"zpráva.txt"_qs << u"zpráva.txt"_qs;
        QTest::newRow("Unix path") << u"/etc/passwd"_qs << u"passwd"_qs;
        QTest::newRow("Windows path") << u"C:\\Users\\x\\a.doc"_qs << u"a.doc"_qs;
        // Path parts are removed, then the leading dots, leaving bashrc.
        QTest::newRow("climbing") << u"../../.bashrc"_qs << u"bashrc"_qs;
        // A name with nothing left after cleaning falls back to objekt, as the empty row does too.
        QTest::newRow("dots only") << u".."_qs << u"objekt"_qs;
        QTest::newRow("hidden") << u".profile"_qs << u"profile"_qs;
        QTest::newRow("option-like") << u"-rf"_qs << u"rf"_qs;
        QTest::newRow("control characters") << u"a\nb\tc\x01.txt"_qs << u"abc.txt"_qs;
        QTest::newRow("empty") << QString() << u"objekt"_qs;
        // 300 x's plus ".odt" are cut to 96 x's plus ".odt", 100 characters, with the suffix kept.
        QTest::newRow("long keeps its suffix")
            << QString(300, u'x') + u".odt"_qs << QString(96, u'x') + u".odt"_qs;
    }
    void safeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(EmbeddedFile::safeFileName(name), safe);
    }

    void runnableKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("runs");
        QTest::newRow("text note") << u"a.txt"_qs << QByteArray("hello") << false;
        QTest::newRow("picture") << u"a.png"_qs << pngOf(2, 2, Qt::red) << false;
        QTest::newRow("desktop launcher")
            << u"a.desktop"_qs << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n")
            << true;
        // The launcher is recognised by its contents even under a .txt name.
        QTest::newRow("launcher under another name")
            << u"a.txt"_qs << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n") << true;
        QTest::newRow("shell script by name") << u"run.sh"_qs << QByteArray("echo hi\n") << true;
        // A #! first line marks a script even when the name says text.
        QTest::newRow("script by its first line")
            << u"notes.txt"_qs << QByteArray("#!/bin/sh\nid\n") << true;
        QTest::newRow("program") << u"tool"_qs
                                 << QByteArray("\x7f"
                                               "ELF\x02\x01\x01",
                                               7)
                                 << true;
        // The program header wins over a picture name.
        QTest::newRow("program named as a picture") << u"x.png"_qs
                                                    << QByteArray("\x7f"
                                                                  "ELF\x02\x01\x01",
                                                                  7)
                                                    << true;
        QTest::newRow("Windows program") << u"setup.exe"_qs << QByteArray("MZ\x90\0", 4) << true;
        QTest::newRow("Python") << u"a.py"_qs << QByteArray("print(1)\n") << true;
    }
    void runnableKinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(bool, runs);
        QCOMPARE(EmbeddedFile::wouldRun(name, contents), runs);
    }

    void errorMessage()
    {
        // The expected string pins the exact wording: the number is followed directly by the
        // description heading, and a CRLF comes before the description.
        QCOMPARE(EmbeddedFile::message({53, u"Soubor nebyl nalezen."_qs}),
                 u"Došlo k chybě číslo: 53Popis chyby:\r\nSoubor nebyl nalezen."_qs);
    }

    void newKindsFromTemplates()
    {
        QTemporaryDir dir;
        // Writes one template file into the temporary folder, which is removed with dir when the
        // test ends.
        auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(u"Tabulka.ods"_qs, "PK");
        put(u"Spustit.desktop"_qs, "[Desktop Entry]\nExec=sh\n");
        put(u".skryty.txt"_qs, "x");
        // The result lists the two built-in kinds first, then one entry per template. The hidden
        // file and the launcher are left out.
        const QList<EmbeddedFile::Kind> kinds = EmbeddedFile::newKinds(dir.path());
        QStringList texts;
        for (const EmbeddedFile::Kind &k : kinds)
            texts << k.text;
        QCOMPARE(texts, (QStringList{u"Obrázek"_qs, u"Textová poznámka"_qs, u"Tabulka"_qs}));
        QVERIFY(kinds.at(0).picture);
        QCOMPARE(kinds.at(2).fileName, u"Tabulka.ods"_qs);
        QByteArray contents;
        // readFile's result converts to false on a successful read, and the bytes are then in
        // contents, checked on the next line.
        QVERIFY(!EmbeddedFile::readFile(kinds.at(2).templatePath, contents));
        QCOMPARE(contents, QByteArray("PK"));
        // emptyPicture returns encoded image bytes that decode to exactly the requested size.
        QCOMPARE(QImage::fromData(EmbeddedFile::emptyPicture(QSize(33, 22))).size(), QSize(33, 22));
    }
};

// QTEST_MAIN runs each private slot as a test and feeds each *_data slot's rows to the test of the
// same name.
QTEST_MAIN(tst_RtfObject)
#include "tst_rtfobject.moc"
