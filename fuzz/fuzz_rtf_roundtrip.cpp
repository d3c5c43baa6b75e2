// RTF bytes -> document -> our RTF -> document again: the reader never crashes or
// hangs, and what the writer makes of a document reads back to the same text.

#include "FuzzApp.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextDocument>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzApp::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument first;
    if (!RtfReader::read(rtf, &first))
        return 0;
    const QByteArray written = RtfWriter::write(&first);
    QTextDocument second;
    FuzzApp::check(RtfReader::read(written, &second), "the writer's RTF reads");
    if (first.toRawText() != second.toRawText()) {
        fprintf(stderr, "first:  %s\nsecond: %s\nwritten: %s\n",
                qPrintable(first.toRawText().toUtf8().toPercentEncoding(" ")),
                qPrintable(second.toRawText().toUtf8().toPercentEncoding(" ")),
                written.constData());
        FuzzApp::check(false, "the text reads back unchanged");
    }
    return 0;
}
