#pragma once

// The Find and Replace dialogs over the active document.
namespace SearchCommands {
void ShowFindDialog();
} // namespace SearchCommands
