#include "print/PrintCommands.h"

// Not built yet: these commands do nothing for now.
namespace PrintCommands {
void PrintDocument() {}
void ShowPrintPreview() {}
void ShowPageSetup() {}
} // namespace PrintCommands
