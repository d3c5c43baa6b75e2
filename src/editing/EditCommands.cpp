#include "editing/EditCommands.h"

// Not built yet: these commands do nothing for now.
namespace EditCommands {
void CutSelection() {}
void CopySelection() {}
void PasteText() {}
void PasteSpecial() {}
void DeleteSelection() {}
void SelectAll() {}
void InsertDateTime() {}
void DocumentStart() {}
void DocumentEnd() {}
void InsertOleObject() {}
} // namespace EditCommands
