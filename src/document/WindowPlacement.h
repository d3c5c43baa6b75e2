#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

// Where document windows go in the frame's document area: a new window and a cascade
// both stay inside the visible part of the area, each window a usable size.
namespace WindowPlacement {

// The visible part of the area, in the coordinates of its windows.
QRect clientRect(const QMdiArea *area);

// The place of window `index` of a cascade of windows of `size` (at most the size of
// `client`) in `client`, each `step` pixels right of and below the one before; a
// window that would reach past the client area starts again at its top left.
QRect cascadeSlot(const QRect &client, QSize size, int index, int step);

// The offset between cascaded windows: the height of a window's title bar.
int cascadeStep(const QMdiSubWindow *sub);

// Places a new window (shown normal) inside the visible area, one step on from the
// windows already there. It keeps its size.
void placeNew(QMdiArea *area, QMdiSubWindow *sub);

// Cascades `windows` (the bottom one first) over the visible area.
void cascade(QMdiArea *area, const QList<QMdiSubWindow *> &windows);

} // namespace WindowPlacement
