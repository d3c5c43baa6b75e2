#pragma once

#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QDialog>
#include <QFont>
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

} // namespace DialogLook
