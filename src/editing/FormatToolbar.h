#pragma once

#include <QtGlobal>

class QFrame;
class QString;
class Host;

// The format toolbar's boxes and colour swatches: their clicks act on the active document.
namespace FormatToolbar {
void connectTo(Host *frame);

// A colour box's colour (an OleColor value) and setting it (value and background).
qint32 boxColor(const QFrame *box);
void setBoxColor(QFrame *box, qint32 color);

// The font boxes showing a font name and a size (in the user's number format).
// A name missing from the list of fonts leaves the box as it was.
void showFontName(const Host *frame, const QString &name);
void showFontSize(const Host *frame, double points);
} // namespace FormatToolbar
