#pragma once

// Printing, print preview and page setup of the active document.
namespace PrintCommands {
void PrintDocument();
void ShowPrintPreview();
void ShowPageSetup();
} // namespace PrintCommands
