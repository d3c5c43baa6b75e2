#pragma once

// The symbol chart and the insert-image dialog, shown modally over the active document.
namespace InsertDialogs {
void ShowSymbols();
void ShowInsertImage();
} // namespace InsertDialogs
