#include "app/Commands.h"
#include "app/frmMDI.h"
#include "document/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace Commands {

void Arrange(int code)
{
    frmMDI *f = frmMDI::instance();
    if (!f)
        return;
    QMdiArea *area = f->mdiArea();
    QList<QMdiSubWindow *> open;
    QList<QMdiSubWindow *> minimised;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!w->isVisible())
            continue;
        (w->isMinimized() ? minimised : open) << w;
    }
    const QRect r = area->viewport()->rect();
    switch (code) {
    case 0:
        // The open windows keep a usable size, the active one on top.
        WindowPlacement::cascade(area, open);
        break;
    case 1:   // one under another
    case 2: { // side by side
        if (open.isEmpty())
            break;
        // Room is left at the bottom for the icons of minimised windows.
        const int iconRow = minimised.isEmpty() ? 0 : minimised.first()->minimumSizeHint().height();
        const int h = r.height() - iconRow;
        const int n = int(open.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow *w = open.at(n - 1 - i); // the active window first
            w->showNormal();
            if (code == 1)
                w->setGeometry(0, i * h / n, r.width(), (i + 1) * h / n - i * h / n);
            else
                w->setGeometry(i * r.width() / n, 0, (i + 1) * r.width() / n - i * r.width() / n,
                               h);
        }
        break;
    }
    case 3: {
        // The icons of minimised windows in a row along the bottom edge.
        int x = 0;
        int y = r.height();
        for (QMdiSubWindow *w : minimised) {
            const QSize s = w->size();
            if (x > 0 && x + s.width() > r.width()) {
                x = 0;
                y -= s.height();
            }
            w->move(x, y - s.height());
            x += s.width();
        }
        break;
    }
    default: break;
    }
}

} // namespace Commands
