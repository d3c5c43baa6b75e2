// Hostile RTF: files with tables far larger than real documents have, which once took
// seconds to minutes to open. Generates them, times their load and prints name=value
// lines; run on demand:
//   bench_hostile [--reps N] [NAME...]   (NAME: run only the files whose name has it)
// Target: every load under 2000 ms.

#include "HostileRtf.h"

#include "platform/richtext/RtfReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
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

// Loads `rtf` `reps` times into fresh documents and prints the best time.
bool timeLoad(const QByteArray &name, const QByteArray &rtf, int reps)
{
    printCount(name + "_bytes", rtf.size());
    double best = std::numeric_limits<double>::max();
    int blocks = 0;
    for (int i = 0; i < reps; ++i) {
        auto doc = std::make_unique<QTextDocument>();
        QElapsedTimer timer;
        timer.start();
        if (!RtfReader::read(rtf, doc.get())) {
            std::fprintf(stderr, "bench_hostile: %s did not load\n", name.constData());
            return false;
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        blocks = doc->blockCount();
    }
    printCount(name + "_blocks", blocks);
    print(name + "_load_ms", best);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int reps = 1;
    QStringList only;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--reps" && i + 1 < args.size())
            reps = std::max(1, args[++i].toInt());
        else
            only << args[i];
    }
    const auto wanted = [&](const char *name) {
        return only.isEmpty() || std::any_of(only.begin(), only.end(), [&](const QString &o) {
                   return QString::fromLatin1(name).contains(o);
               });
    };
    bool ok = true;
    if (wanted("lists_100k_ls_20k"))
        ok = timeLoad("lists_100k_ls_20k", HostileRtf::manyLists(100000, 20000), reps) && ok;
    if (wanted("lists_100k_ls_200k"))
        ok = timeLoad("lists_100k_ls_200k", HostileRtf::manyLists(100000, 200000), reps) && ok;
    if (wanted("bullets_200k"))
        ok = timeLoad("bullets_200k", HostileRtf::longList(200000, 23), reps) && ok;
    if (wanted("numbers_200k"))
        ok = timeLoad("numbers_200k", HostileRtf::longList(200000, 0), reps) && ok;
    if (wanted("fonts_30k"))
        ok = timeLoad("fonts_30k", HostileRtf::manyFonts(30000), reps) && ok;
    return ok ? 0 : 1;
}
