#include "app/Application.h"

#include "app/OpenQueue.h"
#include "app/SingleInstance.h"
#include "app/frmMDI.h"
#include "app/frmRecovery.h"
#include "app/frmSplash.h"
#include "document/Autosave.h"
#include "document/FileCommands.h"
#include "platform/Settings.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPointer>
#include <cstdio>
#include <memory>

namespace Application {

void prepare(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Pelvano Text"));
    app.setApplicationVersion(QStringLiteral("%1.%2.%3")
                                  .arg(PT_VERSION_MAJOR)
                                  .arg(PT_VERSION_MINOR)
                                  .arg(PT_VERSION_PATCH));
    // The launcher's icon and the window system's grouping of the program's windows.
    app.setDesktopFileName(QStringLiteral("example.pelvano.PelvanoText"));
    Translations::installCzech(app);
    // fontconfig would give DejaVu Sans for these; the metric-compatible face is wanted.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

namespace {

void bringToFront(QWidget *frame)
{
    frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    frame->show();
    frame->raise();
    frame->activateWindow();
}

} // namespace

int run(QApplication &app)
{
    prepare(app);
    // Files named on the command line; a program already running over the same settings
    // file opens them instead.
    const QStringList files =
        SingleInstance::filesFromArguments(app.arguments().mid(1), QDir::currentPath());
    SingleInstance instance;
    switch (instance.start(SingleInstance::serverName(Settings::filePath()), files)) {
    case SingleInstance::First: break;
    case SingleInstance::HandedOver: return 0;
    case SingleInstance::NoAnswer:
        std::fputs("Pelvano Text: spuštěný program neodpovídá.\n", stderr);
        return 1;
    }
    OpenQueue queue([](const QString &path) { FileCommands::OpenFile(path); },
                    [] { return QApplication::activeModalWidget() != nullptr; });
    queue.add(files);
    QPointer<frmMDI> shown;
    QObject::connect(&instance, &SingleInstance::filesReceived, &queue,
                     [&queue, &shown](const QStringList &received) {
                         if (shown)
                             bringToFront(shown);
                         queue.add(received);
                     });

    std::unique_ptr<frmMDI> frame(frmSplash::startUp());
    // Copies of modified documents are kept from now on; those of a run that did not end
    // normally are offered first.
    Autosave::start();
    frmRecovery::offer(Autosave::instance()->store(), frame.get());
    // The files open after the start-up's windows, in the frame now shown.
    shown = frame.get();
    queue.setReady();
    // The frame's close ends the run.
    app.setQuitOnLastWindowClosed(true);
    const int code = app.exec();
    Autosave::stop();
    return code;
}

} // namespace Application
