#include "dialogs/InsertDialogs.h"

#include "dialogs/frmImage.h"
#include "dialogs/frmSymbols.h"
#include "host/Host.h"

namespace InsertDialogs {

namespace {
QWidget *owner()
{
    Host *host = Host::instance();
    return host ? host->window() : nullptr;
}
} // namespace

void ShowSymbols()
{
    frmSymbols symbols(owner());
    symbols.exec();
}

void ShowInsertImage()
{
    frmImage image(owner());
    image.exec();
}

} // namespace InsertDialogs
