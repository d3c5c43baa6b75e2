#include "document/frmDoc.h"

// Formatting commands: not built yet, they do nothing for now.
void frmDoc::TBold() {}
void frmDoc::TItalic() {}
void frmDoc::TUnderline() {}
void frmDoc::TextFontColor() {}
void frmDoc::TLeft() {}
void frmDoc::TCenter() {}
void frmDoc::TRight() {}
void frmDoc::TBullets() {}
void frmDoc::TBarFormatUn() {}
void frmDoc::FontDialog() {}
void frmDoc::UpperCase() {}
void frmDoc::LowerCase() {}
