#include "editing/FormatToolbar.h"

// Not built yet: the boxes do nothing for now.
void FormatToolbar::connectTo(frmMDI *) {}
