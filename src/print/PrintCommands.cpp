#include "print/PrintCommands.h"

#include "app/MainState.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "platform/CommonDialog.h"
#include "platform/Hourglass.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"
#include "print/PageLayout.h"
#include "print/frmPageSetup.h"
#include "print/frmPrintView.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>

namespace PrintCommands {

void ZeroMarginsForIndents()
{
    frmDoc *doc = FileCommands::activeDocument();
    if (!doc || !doc->rtbText)
        return;
    if (doc->rtbText->SelIndent().value_or(0) > 0)
        Main().MarginLeft = 0;
    if (doc->rtbText->SelRightIndent().value_or(0) > 0)
        Main().MarginRight = 0;
}

void DocPrintProc()
{
    QCoreApplication::processEvents();
    frmMDI *frame = frmMDI::instance();
    if (!frame)
        return;

    CommonDialog &dialog = frame->cDialog();
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.CancelError = true;
    dialog.Flags = 258; // return a device context, page range chosen at opening
    if (!dialog.ShowPrinter())
        return;
    // "All pages" comes back as no range: from the first page to the end.
    const int fromPage = dialog.FromPage;
    const int toPage = dialog.ToPage;

    QPointer<frmDoc> doc = FileCommands::activeDocument();
    if (!doc)
        return;
    QMdiSubWindow *sub = doc->subWindow();
    if (sub && sub->isMinimized()) {
        PlatformServices::prompts().MsgBox(
            QStringLiteral("Nemůžete pokračovat při minimalizovaném okně"), Prompts::OkOnly);
        return;
    }
    if (sub && !sub->isMaximized())
        sub->move(0, 0);

    Hourglass wait;
    PageLayout layout(doc->rtbText);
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
    frmDoc *doc = FileCommands::activeDocument();
    if (!doc)
        return;
    {
        frmPrintView view(frmMDI::instance(), doc->rtbText);
        view.exec();
    }
    if (Main().PrintRequested)
        DocPrintProc();
}

void ShowPageSetup()
{
    {
        frmPageSetup dialog(frmMDI::instance());
        dialog.exec();
    }
    // Printing from the dialog keeps the margins as they are.
    if (Main().PrintRequested)
        DocPrintProc();
}

} // namespace PrintCommands
