#pragma once

#include "platform/PlatformServices.h"
#include "platform/Prompts.h"

#include <QGuiApplication>
#include <cstdlib>

// What every fuzz target needs before its first input: one application on the offscreen
// platform (documents lay out text with its fonts), no message box that waits for a
// click, and no Qt warnings.
namespace FuzzApp {

class SilentPrompts : public Prompts
{
public:
    int MsgBox(const QString &, int) override { return Ok; }
    QString InputBox(const QString &, const QString &, const QString &) override { return {}; }
};

inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void start(int *argc, char ***argv)
{
    // Broken pictures in the inputs make Qt's image readers talk for every run.
    qInstallMessageHandler(quiet);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    static SilentPrompts prompts;
    PlatformServices::setPrompts(&prompts);
}

// Stops the run with the fuzzer's crash report when a property does not hold.
inline void check(bool holds, const char *what)
{
    if (!holds) {
        fprintf(stderr, "fuzz check failed: %s\n", what);
        abort();
    }
}

} // namespace FuzzApp
