#pragma once

class frmMDI;

// The format toolbar's boxes and colour swatches: their clicks act on the active document.
namespace FormatToolbar {
void connectTo(frmMDI *frame);
} // namespace FormatToolbar
