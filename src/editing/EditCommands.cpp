#include "editing/EditCommands.h"

#include "host/Host.h"
#include "platform/LocaleText.h"
#include "platform/richtext/RichTextBox.h"

// The Edit menu's commands and the document jumps, on the active document window; with
// none open they do nothing.

namespace {

RichTextBox *activeText()
{
    return Host::activeText();
}

} // namespace

namespace EditCommands {

void CopySelection()
{
    // The selection goes to the clipboard as RTF and as plain text together.
    if (RichTextBox *box = activeText())
        box->copy();
}

void CutSelection()
{
    if (RichTextBox *box = activeText()) {
        box->copy();
        box->SetSelText(QString());
    }
}

void PasteText()
{
    // Formatting on the clipboard is never pasted by this command.
    if (RichTextBox *box = activeText())
        box->PastePlainText();
}

void PasteSpecial()
{
    if (RichTextBox *box = activeText())
        box->PasteFromClipboard();
}

void DeleteSelection()
{
    if (RichTextBox *box = activeText())
        box->SetSelText(QString());
}

void SelectAll()
{
    if (RichTextBox *box = activeText()) {
        box->SetSelStart(0);
        box->SetSelLength(box->TextLength());
    }
}

void InsertDateTime()
{
    // The general date: the short date, a space, the time with seconds.
    if (RichTextBox *box = activeText())
        box->SetSelText(LocaleText::shortDate() + QLatin1Char(' ') + LocaleText::longTime());
}

void DocumentStart()
{
    if (RichTextBox *box = activeText())
        box->SetSelStart(0);
}

void DocumentEnd()
{
    if (RichTextBox *box = activeText())
        box->SetSelStart(box->TextLength());
}

} // namespace EditCommands
