#pragma once

class RichTextBox;

// Find and Replace over the active document, with the shared search state:
// FindText, ReplaceText, MatchCase, SearchDirection, NewSearch and SearchPos.
namespace SearchCommands {

// Fills the Find dialog (the selection, else the stored text) and shows it modally.
void ShowFindDialog();
// One search in the active document: selects the occurrence and closes the Find
// dialog, or reports "Nelze dále najít" with the quoted text.
void SearchNext();
// The same step for Replace: closes the Replace dialog on success and reports
// "Nelze dále nahrazovat" with the quoted text.
void SearchNextForReplace();
// Replaces a non-empty selection by ReplaceText, then searches on for Replace.
void ReplaceAndSearchNext();
// Replace all: the selection, then every occurrence of FindText from the top of the
// text, each a change of its own; always ends with the "Nelze již dále nahrazovat vše"
// message. Leaves SearchPos and NewSearch alone.
void ReplaceAll();

// A document window's find next (F3): the Find dialog while nothing was searched yet.
void FindNextWord();
// A document window's replace (Ctrl+H): fills the Replace dialog from the box's
// selection, else the stored text, and shows it modally.
void ReplaceWord(RichTextBox *box);
// Replace next (F8): the Replace dialog while nothing was searched yet.
void ReplaceNextWord(RichTextBox *box);

// The rich text box searched: the active document window's.
RichTextBox *searchedControl();

} // namespace SearchCommands
