#include "dialogs/InsertDialogs.h"

// Not built yet: these commands do nothing for now.
namespace InsertDialogs {
void ShowSymbols() {}
void ShowInsertImage() {}
} // namespace InsertDialogs
