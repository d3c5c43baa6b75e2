#pragma once

// Printing, print preview and page setup of the active document.
namespace PrintCommands {
// The print command: a selection with a left or right indent prints with that margin 0.
void PrintDocument();
void ShowPrintPreview();
void ShowPageSetup();

// Asks for a printer and a page range and prints the active document.
void DocPrintProc();
// A left or right indent of the active document's selection sets that margin to 0.
void ZeroMarginsForIndents();
} // namespace PrintCommands
