// RTF bytes -> HTML through the Convert RTF to HTML command's converter: no crash, no hang.

#include "FuzzApp.h"

#include "rtf2html/RtfToHtml.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzApp::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const QString html = rtfToHtml(rtf, &ok);
    Q_UNUSED(html);
    return 0;
}
