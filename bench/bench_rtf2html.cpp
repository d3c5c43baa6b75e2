// RTF to HTML conversion of a 10 MB rich-edit document: the section reader alone (no-op
// listener), the whole conversion, and Debian's unrtf --html on the same file.
// Prints name=value lines. Run on demand: build/bench/bench_rtf2html

#include "RtfBenchDocument.h"
#include "ScriptedServices.h"
#include "platform/Cp1250.h"
#include "rtf2html/RtfToHtml.h"
#include "rtf2html/XSARTF.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

// The best of `runs` timings, in milliseconds.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void print(const char *name, double value)
{
    std::printf("%s=%.1f\n", name, value);
}

double tokenizeMs(const QByteArray &rtf, qint64 *tokens)
{
    return bestOf(3, [&] {
        XSARTF reader;
        qint64 count = 0;
        reader.OnNextToken = [&count](QStringView, TokenKind) { ++count; };
        reader.OnNextSection = [&count](const QString &) { ++count; };
        reader.OpenRTF(Cp1250::decode(rtf));
        if (!reader.Start())
            std::fprintf(stderr, "bench_rtf2html: the reader failed\n");
        *tokens = count;
    });
}

double convertMs(const QByteArray &rtf, qsizetype *htmlSize)
{
    return bestOf(3, [&] {
        bool ok = false;
        const QString html = rtfToHtml(rtf, &ok);
        if (!ok)
            std::fprintf(stderr, "bench_rtf2html: the conversion failed\n");
        *htmlSize = html.size();
    });
}

// unrtf's time on the file, or a negative value when it cannot be run.
double unrtfMs(const QByteArray &rtf)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        return -1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return -1;
    file.close();
    bool failed = false;
    const double ms = bestOf(2, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(unrtf, {QStringLiteral("--html"), path});
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            failed = true;
    });
    return failed ? -1 : ms;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A failure message must not wait for a click.
    ScopedScriptedServices services;

    const QByteArray small = RtfBenchDocument::generate(Megabyte);
    const QByteArray rtf = RtfBenchDocument::generate(10 * Megabyte);

    qint64 tokens = 0;
    qsizetype htmlSize = 0;
    const double tokenize = tokenizeMs(rtf, &tokens);
    const double convert = convertMs(rtf, &htmlSize);
    const double convertSmall = convertMs(small, &htmlSize);
    convertMs(rtf, &htmlSize); // the size reported is the 10 MB one
    const double unrtf = unrtfMs(rtf);

    std::printf("input_bytes=%lld\n", static_cast<long long>(rtf.size()));
    std::printf("events_10mb=%lld\n", static_cast<long long>(tokens));
    std::printf("html_chars_10mb=%lld\n", static_cast<long long>(htmlSize));
    print("tokenize_10mb_ms", tokenize);
    print("convert_10mb_ms", convert);
    print("convert_1mb_ms", convertSmall);
    std::printf("convert_vs_tokenize=%.2f\n", convert / tokenize);
    // 1.0 means strictly linear: ten times the text takes ten times as long.
    std::printf("convert_10mb_vs_10x1mb=%.2f\n",
                convert / (convertSmall * double(rtf.size()) / double(small.size())));
    if (unrtf >= 0) {
        print("unrtf_html_10mb_ms", unrtf);
        std::printf("convert_vs_unrtf=%.3f\n", convert / unrtf);
    } else {
        std::fprintf(stderr, "bench_rtf2html: unrtf not available, its lines are left out\n");
    }
    std::printf("failure_messages=%lld\n", static_cast<long long>(services.prompts.calls.size()));
    return 0;
}
