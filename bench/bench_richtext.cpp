// Rich text speed: our RTF load and save against Qt's own HTML import and export of the
// same content, and the cost of reading the control's plain Text the first and the
// second time. Prints name=value lines; run on demand:
//   bench_richtext [--sizes 1,10] [--reps N]
// Targets: load_vs_qt_html <= 1, save_vs_qt_html <= 1, text_cached_ms next to nothing.
// The table lines load, save and read the Text of a document of 2,000 table rows of five
// bordered cells (--tables 0 leaves them out).

#include "RtfBenchDocument.h"

#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

namespace {

void print(const QByteArray &name, double value, int decimals = 1)
{
    std::printf("%s=%.*f\n", name.constData(), decimals, value);
    std::fflush(stdout);
}

void printCount(const QByteArray &name, qint64 value)
{
    std::printf("%s=%lld\n", name.constData(), static_cast<long long>(value));
    std::fflush(stdout);
}

// The best of `reps` runs of `timed`; `prepare` runs untimed before each run, so that
// building fresh documents is not counted.
double bestMs(
    int reps, const std::function<void()> &timed, const std::function<void()> &prepare = [] {})
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < reps; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        timed();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

bool runSize(int megabytes, int reps)
{
    const QByteArray suffix = QByteArray::number(megabytes) + "mb";
    const QByteArray rtf = RtfBenchDocument::generate(qsizetype(megabytes) * 1024 * 1024);
    printCount("rtf_" + suffix + "_bytes", rtf.size());

    // Our RTF load into a fresh document.
    std::unique_ptr<QTextDocument> doc;
    bool readOk = true;
    const double load = bestMs(
        reps, [&] { readOk = RtfReader::read(rtf, doc.get()) && readOk; },
        [&] { doc = std::make_unique<QTextDocument>(); });
    if (!readOk || doc->isEmpty()) {
        std::fprintf(stderr, "bench_richtext: the RTF reader did not load the document\n");
        return false;
    }
    printCount("blocks_" + suffix, doc->blockCount());
    printCount("chars_" + suffix, doc->characterCount());

    // Qt's HTML export of the same content, and its import.
    QString html;
    const double toHtml = bestMs(reps, [&] { html = doc->toHtml(); });
    printCount("html_" + suffix + "_bytes", html.toUtf8().size());
    std::unique_ptr<QTextDocument> htmlDoc;
    const double htmlLoad = bestMs(
        reps, [&] { htmlDoc->setHtml(html); },
        [&] { htmlDoc = std::make_unique<QTextDocument>(); });
    printCount("qt_html_blocks_" + suffix, htmlDoc->blockCount());
    htmlDoc.reset();

    // Our RTF save.
    QByteArray saved;
    const double save = bestMs(reps, [&] { saved = RtfWriter::write(doc.get()); });
    printCount("saved_" + suffix + "_bytes", saved.size());
    doc.reset();

    // The control: loading through it, then its plain Text the first and second time.
    RichTextBox box;
    box.resize(800, 600);
    const double boxLoad = bestMs(reps, [&] { box.SetTextRTF(rtf); });
    double textFirst = std::numeric_limits<double>::max();
    double textCached = std::numeric_limits<double>::max();
    qsizetype textLength = 0;
    for (int i = 0; i < reps; ++i) {
        if (i > 0)
            box.SetTextRTF(rtf); // a new revision: the next Text() builds again
        QElapsedTimer timer;
        timer.start();
        textLength = box.Text().size();
        textFirst = std::min(textFirst, timer.nsecsElapsed() / 1e6);
        timer.restart();
        textLength = std::max(textLength, box.Text().size());
        textCached = std::min(textCached, timer.nsecsElapsed() / 1e6);
    }
    printCount("text_" + suffix + "_chars", textLength);

    const bool main = megabytes == 10;
    const QByteArray tag = main ? QByteArray() : "_" + suffix;
    print("load_" + suffix + "_ms", load);
    print("qt_html_load_" + suffix + "_ms", htmlLoad);
    print("load_vs_qt_html" + tag, load / htmlLoad, 3);
    print("save_" + suffix + "_ms", save);
    print("qt_to_html_" + suffix + "_ms", toHtml);
    print("save_vs_qt_html" + tag, save / toHtml, 3);
    print("box_load_" + suffix + "_ms", boxLoad);
    print("text_first" + tag + "_ms", textFirst, 3);
    print("text_cached" + tag + "_ms", textCached, 4);
    return true;
}

// RTF of `rows` rows of five cells with borders and a shaded first column.
QByteArray tableDocument(int rows)
{
    QByteArray row = "\\trowd\\trgaph108\\trleft-108";
    for (int c = 1; c <= 5; ++c) {
        row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10";
        if (c == 1)
            row += "\\clcbpat2";
        row += "\\cellx" + QByteArray::number(c * 1800);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}"
                     "{\\colortbl ;\\red0\\green0\\blue0;\\red220\\green220\\blue220;}\r\n";
    rtf.reserve(rows * 400);
    for (int r = 0; r < rows; ++r) {
        rtf += row + "\r\n";
        for (int c = 0; c < 5; ++c)
            rtf += "\\pard\\intbl\\f0\\fs20 \\'f8\\'e1dek " + QByteArray::number(r) + " sloupec " +
                   QByteArray::number(c) + "\\cell";
        rtf += "\\row\r\n";
    }
    rtf += "\\pard Konec\\par}";
    return rtf;
}

bool runTables(int rows, int reps)
{
    const QByteArray rtf = tableDocument(rows);
    std::unique_ptr<QTextDocument> doc;
    bool readOk = true;
    const double load = bestMs(
        reps, [&] { readOk = RtfReader::read(rtf, doc.get()) && readOk; },
        [&] { doc = std::make_unique<QTextDocument>(); });
    if (!readOk || doc->isEmpty()) {
        std::fprintf(stderr, "bench_richtext: the RTF reader did not load the table document\n");
        return false;
    }
    QByteArray saved;
    const double save = bestMs(reps, [&] { saved = RtfWriter::write(doc.get()); });
    RichTextBox box;
    box.resize(800, 600);
    box.SetTextRTF(rtf);
    double text = std::numeric_limits<double>::max();
    for (int i = 0; i < reps; ++i) {
        box.SetSelStart(0);
        box.textCursor().insertText(QStringLiteral("x")); // a new revision
        QElapsedTimer timer;
        timer.start();
        const int length = box.Text().size() + box.TextLength();
        text = std::min(text, timer.nsecsElapsed() / 1e6);
        Q_UNUSED(length);
    }
    printCount("table_rows", rows);
    printCount("table_rtf_bytes", rtf.size());
    print("table_load_ms", load);
    print("table_save_ms", save);
    print("table_text_ms", text, 3);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);

    QList<int> sizes{1, 10};
    int reps = 3;
    int tableRows = 2000;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--tables")) {
            tableRows = std::max(0, args.at(i + 1).toInt());
        } else if (args.at(i) == QLatin1String("--reps")) {
            reps = std::max(1, args.at(i + 1).toInt());
        }
    }
    for (int megabytes : std::as_const(sizes)) {
        if (megabytes > 0 && !runSize(megabytes, reps))
            return 1;
    }
    if (tableRows > 0 && !runTables(tableRows, reps))
        return 1;
    return 0;
}
