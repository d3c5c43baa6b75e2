// ptconvert IN OUT: converts a document the way the editor opens and saves it.
//
// IN is loaded exactly as the editor's open does (DocumentFile: RTF when the content
// starts with "{\rtf", any other file as plain text). OUT is written as the editor's save
// writes it: as RTF when its name ends in ".rtf" (any case), otherwise as plain text in
// UTF-8, as HTML when it ends in ".html": the HTML source that the editor's Convert RTF
// to HTML command makes of the document's RTF, written in UTF-8. With --direct the input
// file's own bytes are converted to HTML instead, unchanged.
// On failure one line goes to stderr and the exit code is non-zero.

#include "platform/richtext/DocumentFile.h"
#include "platform/richtext/RtfWriter.h"
#include "rtf2html/RtfToHtml.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>
#include <QTextDocument>
#include <cstdio>

namespace {

enum class OutputKind { Rtf, Text, Html };

struct Options
{
    QString input;
    QString output;
    bool direct = false; // HTML of the input file's own bytes
};

const char *const Usage = "usage: ptconvert [--direct] IN OUT (OUT ending in .rtf is written "
                          "as RTF, in .html as HTML, any other as UTF-8 plain text)";

QString withReason(const QString &what, const QString &reason)
{
    return reason.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, reason);
}

void printError(const QString &message)
{
    // One line, whatever the message holds.
    QString line = message;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "ptconvert: %s\n", line.toLocal8Bit().constData());
}

bool parseArguments(const QStringList &args, Options *options, QString *error)
{
    QStringList files;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--direct")) {
            options->direct = true;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option %1; %2").arg(arg, QLatin1String(Usage));
            return false;
        }
        files << arg;
    }
    if (files.size() != 2) {
        *error = QLatin1String(Usage);
        return false;
    }
    options->input = files.at(0);
    options->output = files.at(1);
    if (options->direct && !options->output.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)) {
        *error = QStringLiteral("--direct writes HTML: OUT must end in .html");
        return false;
    }
    return true;
}

OutputKind outputKindFor(const QString &path)
{
    if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        return OutputKind::Rtf;
    if (path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return OutputKind::Html;
    return OutputKind::Text;
}

// A document the converter cannot read is not written; *error then begins with what
// failed ("cannot convert" or "cannot write") and the file it concerns.
bool writeHtml(const QByteArray &rtf, const QString &from, const QString &path, QString *error)
{
    bool ok = false;
    QStringList failures;
    const QString html = rtfToHtml(rtf, &ok, &failures);
    if (!ok) {
        // The message the editor shows in its message box is the one line of the failure.
        *error = withReason(QStringLiteral("cannot convert ") + from,
                            failures.isEmpty() ? QStringLiteral("the RTF cannot be converted")
                                               : failures.constLast());
        return false;
    }
    QSaveFile file(path);
    // The flush comes before the commit, which does not see a failure of buffered bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.flush() ||
        !file.commit()) {
        *error = withReason(QStringLiteral("cannot write ") + path, file.errorString());
        return false;
    }
    return true;
}

bool save(DocumentFile &file, const QTextDocument &document, const QString &from,
          const QString &path, OutputKind kind, QString *error)
{
    if (kind == OutputKind::Html)
        return writeHtml(RtfWriter::write(&document), from, path, error);
    if (kind == OutputKind::Text) {
        // A plain-text file keeps the line ending it was read with, but the converter
        // always writes UTF-8 (with the byte-order mark of a file that had one).
        PlainText::Format format = file.plainTextFormat();
        if (format.encoding != PlainText::Encoding::Utf8Bom)
            format.encoding = PlainText::Encoding::Utf8;
        file.setPlainTextFormat(format);
    }
    const auto written = kind == OutputKind::Rtf ? DocumentFile::Rtf : DocumentFile::Text;
    if (!file.write(path, &document, written)) {
        // The file's own message names the file and says why.
        *error = QStringLiteral("cannot write: ") + file.errorString();
        return false;
    }
    return true;
}

// Fonts and pictures need a GUI application: without a display the converter still runs.
void chooseOffscreenWithoutDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

// Qt's own diagnostics (font look-ups, a damaged file's warnings) are held back while
// converting, so that a failure reports exactly one line; after a success they follow.
QStringList heldMessages;
QtMessageHandler previousHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg) {
        previousHandler(type, context, message);
        return;
    }
    heldMessages << message;
}

} // namespace

int main(int argc, char *argv[])
{
    chooseOffscreenWithoutDisplay();
    previousHandler = qInstallMessageHandler(holdMessage);
    QGuiApplication app(argc, argv);

    Options options;
    QString error;
    if (!parseArguments(QCoreApplication::arguments(), &options, &error)) {
        printError(error);
        return 2;
    }

    if (options.direct) {
        QFile in(options.input);
        if (!in.open(QIODevice::ReadOnly)) {
            printError(
                withReason(QStringLiteral("cannot read ") + options.input, in.errorString()));
            return 1;
        }
        if (!writeHtml(in.readAll(), options.input, options.output, &error)) {
            printError(error);
            return 1;
        }
        return 0;
    }

    QTextDocument document;
    DocumentFile file;
    if (!file.read(options.input, &document)) {
        printError(withReason(QStringLiteral("cannot read ") + options.input, file.errorString()));
        return 1;
    }
    if (!save(file, document, options.input, options.output, outputKindFor(options.output),
              &error)) {
        printError(error);
        return 1;
    }

    qInstallMessageHandler(previousHandler);
    for (const QString &message : std::as_const(heldMessages))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 0;
}
