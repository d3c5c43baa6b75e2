#include "app/HelpAbout.h"

#include "app/frmAbout.h"
#include "app/frmHelp.h"
#include "app/frmMDI.h"
#include "app/frmOptions.h"
#include "platform/Paths.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"

namespace HelpAbout {

void ShowHelp()
{
    // The help file lives beside the program, or in its data folder once installed; the
    // help window shows it.
    const QString path = Paths::helpFile();
    if (!path.isEmpty() && frmHelp::showHelp(path, frmMDI::instance()))
        return;
    PlatformServices::prompts().MsgBox(
        QStringLiteral("Bohužel nápověda je na jiném místě nebo není nainstalována!\r\n[ ") +
            Paths::helpFileBesideProgram() +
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
