#include "document/frmDoc.h"

// The editor's own keys: not built yet.
void frmDoc::rtbText_KeyDown(int &, int) {}
void frmDoc::rtbText_KeyUp(int &, int) {}
