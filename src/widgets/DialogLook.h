#pragma once

#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

// What the program's dialogs share: controls at their designed places (twips), and the
// dialog look: fixed size, modal, MS Sans Serif 8.25 points, the highlight colour behind
// texts in the window colour.
namespace DialogLook {

template <typename W> W *place(W *w, const char *name, int left, int top, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                   Twips::toPixels(height));
    return w;
}

inline void setUp(QDialog *dialog, const char *name, const QString &caption, int widthTwips,
                  int heightTwips)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    dialog->setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
    QFont sansSerif(QStringLiteral("MS Sans Serif"));
    sansSerif.setPointSizeF(8.25);
    dialog->setFont(sansSerif);
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::Highlight));
    pal.setColor(QPalette::WindowText, OleColor::toColor(OleColor::WindowBackground));
    dialog->setPalette(pal);
}

// A label placed for the design's font grows until its text shows whole, towards the
// sides its alignment leaves free: a right-aligned one to the left, a centred one both
// ways; vertically centred text up and down.
inline void growToText(QLabel *label)
{
    const QSize need = label->sizeHint();
    QRect g = label->geometry();
    const Qt::Alignment a = label->alignment();
    if (const int more = need.width() - g.width(); more > 0) {
        if (a & Qt::AlignRight)
            g.setLeft(g.left() - more);
        else if (a & Qt::AlignHCenter)
            g.adjust(-more / 2, 0, more - more / 2, 0);
        else
            g.setRight(g.right() + more);
    }
    if (const int more = need.height() - g.height(); more > 0) {
        if (a & Qt::AlignBottom)
            g.setTop(g.top() - more);
        else if (a & Qt::AlignVCenter)
            g.adjust(0, -more / 2, 0, more - more / 2);
        else
            g.setBottom(g.bottom() + more);
    }
    label->setGeometry(g);
}

} // namespace DialogLook
