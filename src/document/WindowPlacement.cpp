#include "document/WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace WindowPlacement {

QRect clientRect(const QMdiArea *area)
{
    const QRect r = area->viewport()->rect();
    return r.isEmpty() ? QRect(QPoint(0, 0), area->size()) : r;
}

QRect cascadeSlot(const QRect &client, QSize size, int index, int step)
{
    size = size.boundedTo(client.size()).expandedTo(QSize(1, 1));
    step = std::max(step, 1);
    const int across = (client.width() - size.width()) / step;
    const int down = (client.height() - size.height()) / step;
    const int places = std::max(1, std::min(across, down) + 1);
    const int k = std::max(index, 0) % places;
    return QRect(client.topLeft() + QPoint(k * step, k * step), size);
}

int cascadeStep(const QMdiSubWindow *sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    return std::max(title, sub->fontMetrics().height() + 4);
}

void placeNew(QMdiArea *area, QMdiSubWindow *sub)
{
    if (sub->isMaximized() || sub->isMinimized())
        return;
    int others = 0;
    for (QMdiSubWindow *w : area->subWindowList())
        if (w != sub && w->isVisible() && !w->isMinimized())
            ++others;
    // The window keeps its size; one larger than the area starts at its top left.
    sub->move(cascadeSlot(clientRect(area), sub->size(), others, cascadeStep(sub)).topLeft());
}

void cascade(QMdiArea *area, const QList<QMdiSubWindow *> &windows)
{
    if (windows.isEmpty())
        return;
    const QRect client = clientRect(area);
    const int step = cascadeStep(windows.first());
    const int n = int(windows.size());
    // Each window as large as the cascade allows, and never under three quarters of
    // the area in either direction: the windows behind show their title bars.
    const QSize size(std::max(client.width() - (n - 1) * step, client.width() * 3 / 4),
                     std::max(client.height() - (n - 1) * step, client.height() * 3 / 4));
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows.at(i);
        w->showNormal();
        w->setGeometry(cascadeSlot(client, size, i, step));
        w->raise();
    }
}

} // namespace WindowPlacement
