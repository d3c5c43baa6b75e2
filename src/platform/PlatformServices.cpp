/*
 * Hands out the process-wide service objects. Each getter returns the object a setter installed,
 * else a Qt default built on its first call and kept for the run; the printer cannot be replaced.
 */
#include "platform/PlatformServices.h"

#include "platform/CommonDialog.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/Speller.h"

#include <QPrinter>

namespace {
Prompts *installedPrompts = nullptr;
Shell *installedShell = nullptr;
DialogBackend *installedDialogs = nullptr;
Speller *installedSpeller = nullptr;
} // namespace

namespace PlatformServices {

Prompts &prompts()
{
    static QtPrompts qt;
    return installedPrompts ? *installedPrompts : qt;
}

Shell &shell()
{
    static QtShell qt;
    return installedShell ? *installedShell : qt;
}

DialogBackend &dialogs()
{
    static QtDialogBackend qt;
    return installedDialogs ? *installedDialogs : qt;
}

QPrinter &printer()
{
    static QPrinter p(QPrinter::HighResolution);
    return p;
}

Speller &speller()
{
    // Built on the first call even when a speller is installed, so the personal word file is read
    // at that point either way.
    static HunspellSpeller hunspell(HunspellSpeller::systemFolders(),
                                    HunspellSpeller::defaultPersonalFile());
    return installedSpeller ? *installedSpeller : hunspell;
}

void setPrompts(Prompts *p)
{
    installedPrompts = p;
}
void setShell(Shell *s)
{
    installedShell = s;
}
void setDialogs(DialogBackend *d)
{
    installedDialogs = d;
}
void setSpeller(Speller *s)
{
    installedSpeller = s;
}

} // namespace PlatformServices
