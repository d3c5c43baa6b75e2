// Opening large documents: the time from the open command to the first painted text of
// the new window, and to the complete line count, for RTF and TXT files of 1, 10 and
// 50 MB; next to two other converters on the same files in the same run
// (`abiword --to=txt`, `unrtf --text`), with the ratios. Prints name=value lines
// (milliseconds unless the name says otherwise); run on demand:
//   bench_open [--sizes 1,10,50] [--no-peers]
// With spell checking on (the default when a dictionary is installed), *_spell_marks_ms is
// the time to the checked paragraphs in view, the first open including the dictionary's
// loading.
// Targets: open_rtf_10mb_first_paint_ms < 0.2 x abiword_rtf_10mb_ms;
//          open_*_50mb_line_count_ms <= 5.5 x open_*_10mb_line_count_ms.

#include "RtfBenchDocument.h"

#include "ScriptedServices.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "platform/Settings.h"
#include "platform/richtext/RichTextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void print(const QByteArray &name, double value)
{
    std::printf("%s=%.3f\n", name.constData(), value);
    std::fflush(stdout);
}

// Notes the first paint of a rich text box's view that shows text.
class FirstPaint : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            if (auto *box = qobject_cast<RichTextBox *>(watched->parent());
                box && watched == box->viewport() && !box->IsEmpty())
                seen = true;
        }
        return false;
    }
};

// Czech plain text of about `bytes` bytes in UTF-8, in lines of a paragraph each.
QByteArray plainText(qsizetype bytes)
{
    const QByteArray line = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, mezi domy "
                                           "stál strom a pod ním lavička se jménem.\n")
                                .toUtf8();
    QByteArray text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

// Wall time of a converter run on `file`, or -1 when it is missing or fails.
double peer(const QString &program, const QStringList &args)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

struct OpenTimes
{
    double firstPaint = -1;
    double lineCount = -1;
    int lines = 0;
    double spellMarks = -1; // the paragraphs in view checked for spelling
};

// Opens `path` as the Open command does after its dialog, in a new window of the frame.
OpenTimes openOnce(const QString &path, FirstPaint &paint)
{
    OpenTimes times;
    paint.seen = false;
    QElapsedTimer t;
    t.start();
    if (!FileCommands::LoadIntoDocument(path))
        return times;
    while (!paint.seen && t.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    times.firstPaint = double(t.nsecsElapsed()) / 1e6;
    if (frmDoc *doc = FileCommands::activeDocument(); doc && doc->spelling().isEnabled()) {
        while (!doc->spelling().visibleChecked() && t.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.spellMarks = double(t.nsecsElapsed()) / 1e6;
    }
    // The rest is counted while the program waits for input, as the status bar sees it.
    if (frmDoc *doc = FileCommands::activeDocument()) {
        const RichTextBox *box = doc->rtbText();
        bool complete = false;
        bool counted = false;
        QObject::connect(box, &RichTextBox::LinesCounted, box, [&] { counted = true; });
        times.lines = box->LinesSoFar(&complete);
        while (!complete && !counted && t.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        times.lines = box->LinesSoFar();
        if (times.lines != box->GetLineCount())
            std::fprintf(stderr, "bench_open: %s counted %d lines, the whole count is %d\n",
                         qPrintable(path), times.lines, box->GetLineCount());
    }
    times.lineCount = double(t.nsecsElapsed()) / 1e6;
    return times;
}

void closeAll()
{
    for (frmDoc *doc : FileCommands::documents()) {
        doc->setMarker(QString());
        FileCommands::activate(doc);
        FileCommands::CloseDocument();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    QList<int> sizes = {1, 10, 50};
    if (const int i = int(args.indexOf(QStringLiteral("--sizes"))); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
            sizes << s.toInt();
    }
    const bool peers = !args.contains(QStringLiteral("--no-peers"));

    QTemporaryDir dir;
    Settings::setFolder(dir.path());
    ScopedScriptedServices services;
    frmMDI frame;
    frame.Load();
    frame.resize(1000, 750);
    frame.show();
    FirstPaint paint;
    app.installEventFilter(&paint);

    QHash<QByteArray, double> lineCounts;
    for (const int mb : sizes) {
        const QByteArray tag = QByteArray::number(mb) + "mb";
        const QString rtf = dir.filePath(QStringLiteral("doc-%1.rtf").arg(mb));
        const QString txt = dir.filePath(QStringLiteral("doc-%1.txt").arg(mb));
        {
            QFile f(rtf);
            if (!f.open(QIODevice::WriteOnly) ||
                f.write(RtfBenchDocument::generate(qsizetype(mb) * 1024 * 1024)) < 0)
                return 1;
            QFile g(txt);
            if (!g.open(QIODevice::WriteOnly) ||
                g.write(plainText(qsizetype(mb) * 1024 * 1024)) < 0)
                return 1;
        }
        for (const auto &[kind, path] : {std::pair{QByteArray("rtf"), rtf}, {"txt", txt}}) {
            const QByteArray name = "open_" + kind + "_" + tag;
            const OpenTimes times = openOnce(path, paint);
            print(name + "_first_paint_ms", times.firstPaint);
            print(name + "_line_count_ms", times.lineCount);
            print(name + "_lines", times.lines);
            if (times.spellMarks >= 0)
                print(name + "_spell_marks_ms", times.spellMarks);
            lineCounts.insert(kind + "_" + tag, times.lineCount);
            closeAll();
            if (!peers)
                continue;
            const QString out = dir.filePath(QStringLiteral("peer.txt"));
            const double abiword =
                peer(QStringLiteral("abiword"),
                     {QStringLiteral("--to=txt"), QStringLiteral("--to-name=") + out, path});
            print("abiword_" + kind + "_" + tag + "_ms", abiword);
            if (abiword > 0)
                print(name + "_first_paint_per_abiword", times.firstPaint / abiword);
            if (kind == "rtf") {
                const double unrtf =
                    peer(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
                print("unrtf_rtf_" + tag + "_ms", unrtf);
                if (unrtf > 0)
                    print(name + "_first_paint_per_unrtf", times.firstPaint / unrtf);
            }
        }
    }
    for (const char *kind : {"rtf", "txt"}) {
        const double ten = lineCounts.value(QByteArray(kind) + "_10mb", -1);
        const double fifty = lineCounts.value(QByteArray(kind) + "_50mb", -1);
        if (ten > 0 && fifty > 0)
            print(QByteArray("open_") + kind + "_50mb_per_10mb", fifty / ten);
    }
    return 0;
}
