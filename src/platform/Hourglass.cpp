/*
 * Each object pushes a wait cursor onto Qt's override-cursor stack; its destructor pops it.
 */
#include "platform/Hourglass.h"

#include <QApplication>

Hourglass::Hourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
Hourglass::~Hourglass()
{
    QApplication::restoreOverrideCursor();
}
