/*
 * Shows the symbol, image and object dialogs modally, each owned by the host's window, or by no
 * window when there is no host.
 */
#include "dialogs/InsertDialogs.h"

#include "dialogs/frmImage.h"
#include "dialogs/frmInsertObject.h"
#include "dialogs/frmSymbols.h"
#include "host/Host.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"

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

void ShowInsertObject()
{
    // Without an active document or its text box there is nowhere to insert, so nothing is shown.
    HostDocument *doc = Host::active();
    if (!doc || !doc->rtbText())
        return;
    QWidget *window = doc->documentWindow();
    frmInsertObject dialog(window ? window : owner(), EmbeddedFile::templatesFolder());
    // Cancelling, or accepting without a request, inserts nothing; a failed insert returns an
    // error whose message is then shown.
    if (dialog.exec() != QDialog::Accepted || !dialog.request())
        return;
    if (const std::optional<EmbeddedFile::Error> e =
            frmInsertObject::insert(doc->rtbText(), *dialog.request()))
        PlatformServices::prompts().MsgBox(EmbeddedFile::message(*e));
}

} // namespace InsertDialogs
