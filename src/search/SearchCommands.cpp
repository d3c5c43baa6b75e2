#include "search/SearchCommands.h"

#include "document/frmDoc.h"

// Not built yet: these commands do nothing for now.
namespace SearchCommands {
void ShowFindDialog() {}
} // namespace SearchCommands

void frmDoc::FindNextWord() {}
void frmDoc::ReplaceWord() {}
void frmDoc::ReplaceNextWord() {}
