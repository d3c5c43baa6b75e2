#pragma once

// Clipboard and edit commands on the active document window, and sending its text
// as an e-mail message.
namespace EditCommands {
void CutSelection();
void CopySelection();
void PasteText();
void PasteSpecial();
void DeleteSelection();
void SelectAll();
void InsertDateTime();
void DocumentStart();
void DocumentEnd();
void SendAsEmail();
} // namespace EditCommands
