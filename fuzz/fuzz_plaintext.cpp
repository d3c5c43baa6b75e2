// Plain-text file bytes -> text -> bytes in the format they were read with. Never
// crashes; with PT_FUZZ_STRICT=1 in the environment the bytes must come back unchanged
// as well.

#include "FuzzApp.h"

#include "platform/richtext/PlainText.h"
#include "platform/richtext/RtfReader.h"

#include <cstdint>

namespace {
bool strict = false;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzApp::start(argc, argv);
    strict = qEnvironmentVariableIntValue("PT_FUZZ_STRICT") == 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PlainText::Format format;
    const QString text = PlainText::decode(bytes, &format);
    const QByteArray again = PlainText::encode(text, format);
    RtfReader::isRtf(bytes);
    if (strict && again != bytes) {
        fprintf(stderr, "in:  %s\nout: %s\n", bytes.toHex(' ').constData(),
                again.toHex(' ').constData());
        FuzzApp::check(false, "the bytes are written back as they were read");
    }
    return 0;
}
