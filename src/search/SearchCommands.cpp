#include "search/SearchCommands.h"

#include "host/Host.h"
#include "host/MainState.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/richtext/RichTextBox.h"
#include "search/TextSearch.h"
#include "search/frmFind.h"
#include "search/frmReplace.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QWidget *dialogOwner()
{
    Host *host = Host::instance();
    return host ? host->window() : nullptr;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One search step from the caret with the shared state; true when an occurrence was
// selected. Not found: the message, the selection stays.
bool searchStep(const QString &notFound)
{
    RichTextBox *rtb = SearchCommands::searchedControl();
    if (!rtb)
        return false;
    SearchState &m = searchState();
    const int selStart = rtb->SelStart();
    const bool continuing = selStart == m.SearchPos && !m.NewSearch;
    const int found = TextSearch::next(rtb->Text(), m.FindText, selStart, continuing, m.MatchCase,
                                       m.SearchDirection);
    if (found >= 0)
        rtb->Select(found, int(m.FindText.size()));
    else
        PlatformServices::prompts().MsgBox(notFound + quoted(m.FindText), Prompts::OkOnly);
    m.SearchPos = rtb->SelStart();
    m.NewSearch = false;
    return found >= 0;
}

} // namespace

namespace SearchCommands {

RichTextBox *searchedControl()
{
    return Host::activeText();
}

void ShowFindDialog()
{
    frmFind dialog(dialogOwner());
    RichTextBox *rtb = searchedControl();
    if (rtb && rtb->SelLength() > 0)
        dialog.txtFind->setText(rtb->SelText());
    else
        dialog.txtFind->setText(searchState().FindText);
    searchState().NewSearch = true;
    if (searchState().MatchCase)
        dialog.chbCase->setChecked(true);
    dialog.exec();
}

void SearchNext()
{
    if (searchStep(QStringLiteral("Nelze dále najít ")))
        if (frmFind *dialog = frmFind::loaded())
            dialog->Unload();
}

void SearchNextForReplace()
{
    if (searchStep(QStringLiteral("Nelze dále nahrazovat ")))
        if (frmReplace *dialog = frmReplace::loaded())
            dialog->Unload();
}

void ReplaceAndSearchNext()
{
    // With the occurrence replaced the caret stands after the inserted text, away from
    // SearchPos, so the search starts there; an empty replacement leaves the caret on
    // SearchPos and the search goes on one character further.
    if (RichTextBox *rtb = searchedControl(); rtb && rtb->SelLength() > 0)
        rtb->SetSelText(searchState().ReplaceText);
    SearchNextForReplace();
}

void ReplaceAll()
{
    const SearchState &m = searchState();
    if (RichTextBox *rtb = searchedControl()) {
        if (rtb->SelLength() > 0)
            rtb->SetSelText(m.ReplaceText);
        // Every occurrence is selected and replaced in turn, each a change of its own;
        // the places come from one pass over the text as it is now. The replacements
        // are one batch: the window records each of them and reports the caret once.
        const QList<int> places = TextSearch::replaceAllPositions(
            rtb->Text(), m.FindText, int(m.ReplaceText.size()), m.MatchCase);
        const RichTextBox::Batch batch(rtb);
        for (const int at : places) {
            rtb->Select(at, int(m.FindText.size()));
            rtb->SetSelText(m.ReplaceText);
        }
    }
    PlatformServices::prompts().MsgBox(
        QStringLiteral("Nelze již dále nahrazovat vše ") + quoted(m.FindText), Prompts::OkOnly);
}

void FindNextWord()
{
    if (searchState().FindText.isEmpty())
        SearchCommands::ShowFindDialog();
    else
        SearchCommands::SearchNext();
}

void ReplaceWord(RichTextBox *box)
{
    frmReplace dialog(dialogOwner());
    if (box->SelLength() > 0)
        dialog.txtFind->setText(box->SelText());
    else
        dialog.txtFind->setText(searchState().FindText);
    searchState().NewSearch = true;
    if (searchState().MatchCase)
        dialog.chbCase->setChecked(true);
    dialog.exec();
}

void ReplaceNextWord(RichTextBox *box)
{
    if (searchState().FindText.isEmpty())
        ReplaceWord(box);
    else
        SearchCommands::ReplaceAndSearchNext();
}

} // namespace SearchCommands
