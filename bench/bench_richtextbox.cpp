// What one keystroke costs in a 1 MB document: the rich text box raises Change and
// SelChange, and the program then reads the text, the caret, the selection formats and
// the line queries. Prints name=value lines (milliseconds unless the name says otherwise).
#include "platform/richtext/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QtTest>
#include <cstdio>

namespace {

// What the document window does after each keystroke.
qint64 programReads(RichTextBox &box, qint64 *textNs)
{
    // Only the Text() read is timed on its own and added to *textNs, so the caller can split the
    // text's cost from the other reads that follow.
    QElapsedTimer t;
    t.start();
    const QString text = box.Text();
    *textNs += t.nsecsElapsed();
    // Every result is summed into sink, which main prints as sink % 2 at the end, so none of the
    // reads goes unused.
    qint64 sink = text.size();
    sink += box.SelStart() + box.SelLength();
    sink += box.SelBold().value_or(false) + box.SelItalic().value_or(false);
    sink += box.SelUnderline().value_or(false);
    sink += box.SelFontName().value_or(QString()).size();
    sink += qint64(box.SelFontSize().value_or(0));
    sink += box.SelColor().value_or(0) + box.SelAlignment().value_or(0);
    sink += box.SelBullet().value_or(false);
    sink += box.SelIndent().value_or(0) + box.SelHangingIndent().value_or(0);
    sink += box.SelRightIndent().value_or(0);
    const int line = box.GetLineFromChar(-1);
    sink += box.GetLineIndex(box.GetLineFromChar(-1)) + line;
    sink += box.GetLineCount();
    return sink;
}

// Counts such as lines are printed through the double too, e.g. "lines=1234.000".
void print(const char *name, double value)
{
    std::printf("%s=%.3f\n", name, value);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    RichTextBox box;
    box.resize(800, 600);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return 1;

    QStringList paragraphs;
    int size = 0;
    // The size counts UTF-16 characters plus 2 for each \r\n of the join, stopping at about 1M;
    // every tenth paragraph is one phrase repeated 12 times, the rest are short numbered lines.
    for (int i = 0; size < 1024 * 1024; ++i) {
        const QString p = i % 10 == 0
                              ? QStringLiteral("dlouhý odstavec, který se zalomí ").repeated(12)
                              : QStringLiteral("Řádek číslo %1 s trochou textu.").arg(i);
        paragraphs << p;
        size += p.size() + 2;
    }
    QElapsedTimer t;
    t.start();
    box.SetText(paragraphs.join(QLatin1String("\r\n")));
    print("settext_ms", t.elapsed());
    t.restart();
    const int lines = box.GetLineCount();
    print("first_line_count_ms", t.elapsed());
    print("text_length_chars", box.TextLength());
    print("paragraphs", box.document()->blockCount());
    print("lines", lines);

    qint64 sink = 0;
    qint64 textNs = 0;
    qint64 readsNs = 0;
    // The reads run inside the SelChange handler, so each keystroke's total includes them; readsNs
    // also contains textNs, which is subtracted when printing.
    QObject::connect(&box, &RichTextBox::SelChange, &box, [&] {
        QElapsedTimer r;
        r.start();
        sink += programReads(box, &textNs);
        readsNs += r.nsecsElapsed();
    });

    const int keys = 200;
    box.SetSelStart(box.TextLength() / 2);
    textNs = readsNs = 0;
    t.restart();
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(&box, i % 20 == 19 ? Qt::Key_Return : Qt::Key_A);
    const double perKey = double(t.nsecsElapsed()) / keys / 1e6;
    print("keystroke_total_ms", perKey);
    print("keystroke_text_ms", double(textNs) / keys / 1e6);
    print("keystroke_other_reads_ms", double(readsNs - textNs) / keys / 1e6);

    // Reads with nothing changed in between: the caret report's cost alone.
    textNs = readsNs = 0;
    t.restart();
    // No edit happens between these reads, so this loop times the reads alone.
    for (int i = 0; i < keys; ++i)
        sink += programReads(box, &textNs);
    print("reads_unchanged_us", double(t.nsecsElapsed()) / keys / 1e3);
    print("text_cached_us", double(textNs) / keys / 1e3);

    t.restart();
    const int total = box.TextLength();
    for (int i = 0; i < 100000; ++i)
        sink += box.fromDocPos(box.toDocPos(int((qint64(i) * 7919) % total)));
    print("position_round_trip_us", double(t.nsecsElapsed()) / 100000 / 1e3);

    // Printing: cutting the whole document into A4 pages at 600 dpi.
    QImage device(4960, 7016, QImage::Format_Mono);
    // 23622 dots per metre is 600 dpi, and 4960 x 7016 dots is A4 at that resolution.
    device.setDotsPerMeterX(23622);
    device.setDotsPerMeterY(23622);
    // The page is in twips (11906 x 16838 is A4), and the text rectangle keeps a 1440-twip,
    // one-inch margin on each side.
    const QRect page(0, 0, 11906, 16838);
    const QRect text = page.adjusted(1440, 1440, -1440, -1440);
    t.restart();
    int pages = 0;
    // Each FormatRange call returns the position where the next page starts; the 100000-page limit
    // ends the loop even when that position stops advancing.
    for (int pos = 0; pos < total && pages < 100000; ++pages)
        pos = box.FormatRange(&device, nullptr, text, page, pos);
    box.FormatRangeDone();
    print("page_cutting_ms", t.elapsed());
    print("pages", pages);
    std::fprintf(stderr, "(%lld)\n", static_cast<long long>(sink % 2));
    return 0;
}
