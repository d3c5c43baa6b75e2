#include "document/frmDoc.h"
#include "platform/KeyCodes.h"
#include "platform/richtext/RichTextBox.h"

#include <QAction>

// The editor's own keys: those the program takes over from the control on the way down,
// and the word and sentence keys acted on when the key comes up.

namespace {

// Sentence and word separators; tab and line breaks are in neither.
const QString SentenceSet = QStringLiteral(".?!");
const QString WordSet = QStringLiteral(" ,;:.?!");

// Selects the run around the caret between two characters of the set, without them.
void selectAround(RichTextBox *box, const QString &set)
{
    box->Span(set, false, true);
    const int start = box->SelStart();
    box->Span(set, true, true);
    const int end = box->SelStart() + box->SelLength();
    box->SetSelStart(start);
    box->SetSelLength(end - start);
}

} // namespace

void frmDoc::rtbText_KeyDown(int &keyCode, int shift)
{
    if (keyCode == KeyCodes::Tab && shift == 0) {
        keyCode = 0;
        m_rtbText->SetSelText(QStringLiteral("\t"));
        return;
    }
    if (shift != KeyCodes::CtrlMask)
        return;
    const auto enabled = [this](const char *item) {
        const QAction *a = menuItem(QLatin1String(item));
        return a && a->isEnabled();
    };
    switch (keyCode) {
    case 'A':
        keyCode = 0;
        if (enabled("mEselectall")) {
            m_rtbText->SetSelStart(0);
            m_rtbText->SetSelLength(m_rtbText->TextLength());
        }
        break;
    case 'D':
        keyCode = 0;
        FontDialog();
        break;
    case 'E':
        keyCode = 0;
        TCenter();
        break;
    case 'K':
        // Qt's editor deletes to the end of the line on Ctrl+K under X11; here the key
        // only selects the sentence, when it comes up.
        keyCode = 0;
        break;
    case 'L':
        keyCode = 0;
        TLeft();
        break;
    case 'R':
        keyCode = 0;
        TRight();
        break;
    case 'V':
        keyCode = 0;
        if (enabled("mEpaste"))
            m_rtbText->PastePlainText();
        break;
    case 'Y':
        keyCode = 0;
        if (enabled("mEredo"))
            Redo();
        break;
    case 'Z':
        keyCode = 0;
        if (enabled("mEundo"))
            Undo();
        break;
    default: break;
    }
}

void frmDoc::rtbText_KeyUp(int &keyCode, int shift)
{
    if (shift == KeyCodes::CtrlMask) {
        if (keyCode == 'K')
            selectAround(m_rtbText, SentenceSet);
        else if (keyCode == 'T')
            selectAround(m_rtbText, WordSet);
    } else if (shift == (KeyCodes::CtrlMask | KeyCodes::ShiftMask)) {
        if (keyCode == 'S')
            m_rtbText->UpTo(SentenceSet, true, false);
        else if (keyCode == 'W')
            m_rtbText->UpTo(WordSet, true, false);
    }
}
