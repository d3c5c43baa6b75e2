#pragma once

// The symbol chart, the insert-image and the insert-object dialogs, shown modally over
// the active document.
namespace InsertDialogs {
void ShowSymbols();
void ShowInsertImage();
// Inserts the object the user chooses at the active document's selection; a failure is
// told in the message box and leaves the document as it was.
void ShowInsertObject();
} // namespace InsertDialogs
