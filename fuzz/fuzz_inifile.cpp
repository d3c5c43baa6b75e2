// A value written to the settings file reads back unchanged (cut to 255 characters),
// and writing it changes no other key.

#include "FuzzApp.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzApp::start(argc, argv);
    // In memory where the system has it: every write of the settings file is flushed to
    // disk, and a shared disk can stall a flush for longer than an input may take.
    const QString shm = QStringLiteral("/dev/shm");
    dir = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
              ? new QTemporaryDir(shm + QStringLiteral("/pelvano-fuzz-XXXXXX"))
              : new QTemporaryDir;
    FuzzApp::check(dir->isValid(), "a temporary folder");
    std::atexit([] { delete dir; }); // the folder goes when the run ends
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = dir->filePath(QStringLiteral("Vorna.ini"));
    {
        QFile f(path);
        FuzzApp::check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file opens");
        f.write("[Application]\nToolsMain=False\nFilePattern=*.rtf\n[Editor]\nRuler=1\n");
    }
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile(path).write(QStringLiteral("Application"), QStringLiteral("FileDirPath"), value);
    const IniFile ini(path);
    FuzzApp::check(ini.read(QStringLiteral("Application"), QStringLiteral("FileDirPath"), {}) ==
                       value.left(IniFile::MaxValueLength),
                   "the value reads back unchanged");
    FuzzApp::check(ini.read(QStringLiteral("Application"), QStringLiteral("ToolsMain"), {}) ==
                           u"False" &&
                       ini.read(QStringLiteral("Application"), QStringLiteral("FilePattern"), {}) ==
                           u"*.rtf" &&
                       ini.read(QStringLiteral("Editor"), QStringLiteral("Ruler"), {}) == u"1",
                   "the other keys keep their values");
    return 0;
}
