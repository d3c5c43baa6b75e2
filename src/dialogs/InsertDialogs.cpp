#include "dialogs/InsertDialogs.h"

#include "app/frmMDI.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmSymbols.h"

namespace InsertDialogs {

void ShowSymbols()
{
    frmSymbols symbols(frmMDI::instance());
    symbols.exec();
}

void ShowInsertImage()
{
    frmImage image(frmMDI::instance());
    image.exec();
}

} // namespace InsertDialogs
