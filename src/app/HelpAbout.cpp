#include "app/HelpAbout.h"

#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace HelpAbout {

void ShowHelp()
{
    // The help file lives beside the executable; the shell opens it with its viewer.
    const QString path = QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vorna.chm")));
    if (QFileInfo(path).isFile()) {
        PlatformServices::shell().open(path);
        return;
    }
    PlatformServices::prompts().MsgBox(
        QStringLiteral("Bohužel nápověda je na jiném místě nebo není nainstalována!\r\n[ ") + path +
            QStringLiteral(" ]\r\nProsím doinstalujte si tento soubor."),
        Prompts::OkOnly);
}

void ShowAbout()
{
    frmAbout about(frmMDI::instance());
    about.exec();
}

void ShowOptions()
{
    frmOptions options(frmMDI::instance());
    options.exec();
}

} // namespace HelpAbout
