// Typing speed and memory of the editor: a document window of the real frame holding a
// 1 MB document (about 500 pages), typed into key by key, against Qt's own handling of
// the same keys in a bare QTextEdit with the same document, in the same run; then the
// memory growth over 10,000 typed characters. Prints name=value lines; run on demand:
//   bench_typing [--keys N] [--growth-keys N] [--only program|qt]
// Targets: typing_program_median_ms - typing_qt_median_ms <= 2; memory_growth_mb <= 20.

#include "RtfBenchDocument.h"

#include "ScriptedServices.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "host/MainState.h"
#include "platform/Settings.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

void print(const char *name, double value, int decimals = 3)
{
    std::printf("%s=%.*f\n", name, decimals, value);
    std::fflush(stdout);
}

void printCount(const char *name, qint64 value)
{
    std::printf("%s=%lld\n", name, static_cast<long long>(value));
    std::fflush(stdout);
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Words and a paragraph break now and then, as someone writes.
class Typist
{
public:
    Qt::Key next(QChar *text)
    {
        static const QString words = QStringLiteral("psani textu do dokumentu trva ");
        if (++m_count % 70 == 0) {
            *text = QChar();
            return Qt::Key_Return;
        }
        *text = words.at(m_pos++ % words.size());
        return Qt::Key_unknown;
    }

private:
    int m_count = 0;
    int m_pos = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct KeyTime
{
    double wallMs;
    double cpuMs;
};

// One key as a person types it: press and release, then what the event loop does
// with it (layout, painting, the caret report). The processor time of this thread is
// taken too: on a busy machine it shows the work without the waiting.
KeyTime typeOne(QWidget *target, Typist &typist)
{
    QChar ch;
    const Qt::Key key = typist.next(&ch);
    const double cpu = threadCpuMs();
    QElapsedTimer timer;
    timer.start();
    if (key == Qt::Key_Return)
        QTest::keyClick(target, Qt::Key_Return);
    else
        QTest::keyClick(target, ch.toLatin1());
    QCoreApplication::processEvents();
    return {timer.nsecsElapsed() / 1e6, threadCpuMs() - cpu};
}

int argValue(const QStringList &args, const QString &name, int fallback)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const int keys = argValue(args, QStringLiteral("--keys"), 300);
    const int growthKeys = argValue(args, QStringLiteral("--growth-keys"), 10000);

    QTemporaryDir settingsDir;
    Settings::setFolder(settingsDir.path());
    ScopedScriptedServices services;
    Main() = MainState();
    frmMDI frame;
    frame.Load();
    frame.resize(1000, 750);
    frame.show();
    QApplication::setActiveWindow(&frame);

    frmDoc *doc = FileCommands::NewDocument();
    if (!doc) {
        std::fprintf(stderr, "bench_typing: no document window\n");
        return 1;
    }
    doc->showMaximized();
    RichTextBox *box = doc->rtbText();
    // Qt alone: a bare editor of the same size with the same document, read on its own
    // into a copy of the empty document (its fonts and options). Cloning the loaded
    // document instead would lay all of it out, which opening a file never does.
    std::unique_ptr<QTextDocument> copy(box->document()->clone());
    const QByteArray rtf = RtfBenchDocument::generate(1600 * 1024);
    box->SetTextRTF(rtf);
    RtfReader::read(rtf, copy.get());
    const int length = box->TextLength();
    printCount("document_chars", length);
    printCount("document_paragraphs", box->document()->blockCount());

    QTextEdit bare;
    bare.setDocument(copy.get());
    bare.resize(box->size());
    bare.show();

    // Both carets in the middle of the text.
    box->SetSelStart(length / 2);
    QTextCursor middle(copy.get());
    middle.setPosition(box->toDocPos(length / 2));
    bare.setTextCursor(middle);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // Warm both up, then alternate key by key so both see the same machine.
    Typist programTypist;
    Typist qtTypist;
    for (int i = 0; i < 20; ++i) {
        typeOne(box, programTypist);
        typeOne(&bare, qtTypist);
    }
    std::vector<double> program;
    std::vector<double> qt;
    std::vector<double> programCpu;
    std::vector<double> qtCpu;
    // "--only program" or "--only qt" types into one of them, for profiling.
    const QString only = args.contains(QStringLiteral("--only"))
                             ? args.value(args.indexOf(QStringLiteral("--only")) + 1)
                             : QString();
    for (int i = 0; i < keys; ++i) {
        const KeyTime p = only == QLatin1String("qt") ? KeyTime{} : typeOne(box, programTypist);
        const KeyTime q = only == QLatin1String("program") ? KeyTime{} : typeOne(&bare, qtTypist);
        program.push_back(p.wallMs);
        programCpu.push_back(p.cpuMs);
        qt.push_back(q.wallMs);
        qtCpu.push_back(q.cpuMs);
    }
    const double programMedian = median(program);
    const double qtMedian = median(qt);
    print("typing_program_median_ms", programMedian);
    print("typing_qt_median_ms", qtMedian);
    print("typing_difference_ms", programMedian - qtMedian);
    print("typing_program_cpu_median_ms", median(programCpu));
    print("typing_qt_cpu_median_ms", median(qtCpu));
    print("typing_cpu_difference_ms", median(programCpu) - median(qtCpu));
    printCount("undo_snapshots", doc->history().undoStack().size());

    // Memory over 10,000 typed characters in the program's window.
    bare.hide();
    QCoreApplication::processEvents();
    const double before = residentMb();
    QElapsedTimer growthTimer;
    growthTimer.start();
    Typist growthTypist;
    for (int i = 0; i < growthKeys; ++i)
        typeOne(box, growthTypist);
    const double after = residentMb();
    printCount("growth_keys", growthKeys);
    printCount("undo_snapshots_after_growth", doc->history().undoStack().size());
    print("growth_typing_s", growthTimer.elapsed() / 1000.0, 1);
    print("memory_before_mb", before, 1);
    print("memory_growth_mb", after - before, 1);

    doc->setMarker(QString());
    FileCommands::CloseAll();
    Settings::setFolder(QString());
    return 0;
}
