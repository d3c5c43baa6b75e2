#include "document/frmDoc.h"
#include "platform/richtext/RichTextBox.h"

// The caret report: not built yet beyond the line arithmetic.

void frmDoc::rtbText_SelChange() {}

int frmDoc::GetTotalLines(const RichTextBox *RTF) const { return RTF->GetLineCount(); }

int frmDoc::GetCurrentLine(const RichTextBox *RTF) const { return RTF->GetLineFromChar(-1) + 1; }

int frmDoc::GetColumnIndex(const RichTextBox *RTF) const
{
    const int first = RTF->GetLineIndex(GetCurrentLine(RTF) - 1);
    return RTF->SelStart() - first + 1;
}
