#include "print/PrintCommands.h"

#include "host/Host.h"
#include "host/MainState.h"
#include "platform/CommonDialog.h"
#include "platform/Hourglass.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"
#include "print/PageLayout.h"
#include "print/frmPageSetup.h"
#include "print/frmPrintView.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace PrintCommands {

void ZeroMarginsForIndents()
{
    const RichTextBox *box = Host::activeText();
    if (!box)
        return;
    if (box->SelIndent().value_or(0) > 0)
        printSettings().MarginLeft = 0;
    if (box->SelRightIndent().value_or(0) > 0)
        printSettings().MarginRight = 0;
}

void DocPrintProc()
{
    QCoreApplication::processEvents();
    Host *frame = Host::instance();
    if (!frame)
        return;

    CommonDialog &dialog = frame->cDialog();
    dialog.DialogTitle = QStringLiteral("Tisk");
    dialog.CancelError = true;
    dialog.Flags = 258; // return a device context, page range chosen at opening
    if (!dialog.ShowPrinter())
        return;
    // "All pages" comes back as no range: from the first page to the end.
    const int fromPage = dialog.FromPage;
    const int toPage = dialog.ToPage;

    // The dialog ran its own event loop: the document may have gone meanwhile.
    HostDocument *doc = Host::active();
    if (!doc)
        return;
    const QPointer<RichTextBox> box = doc->rtbText();
    QWidget *sub = doc->documentWindow();
    if (sub && sub->isMinimized()) {
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Nemůžete pokračovat při minimalizovaném okně"), Prompts::OkOnly);
        return;
    }
    if (sub && !sub->isMaximized())
        sub->move(0, 0);

    Hourglass wait;
    PageLayout layout(box);
    layout.print(PlatformServices::printer(), fromPage, toPage);
}

void PrintDocument()
{
    ZeroMarginsForIndents();
    DocPrintProc();
}

void ShowPrintPreview()
{
    ZeroMarginsForIndents();
    RichTextBox *box = Host::activeText();
    if (!box)
        return;
    {
        frmPrintView view(Host::instance()->window(), box);
        view.exec();
    }
    if (printSettings().PrintRequested)
        DocPrintProc();
}

void ShowPageSetup()
{
    {
        Host *host = Host::instance();
        frmPageSetup dialog(host ? host->window() : nullptr);
        dialog.exec();
    }
    // Printing from the dialog keeps the margins as they are.
    if (printSettings().PrintRequested)
        DocPrintProc();
}

} // namespace PrintCommands
