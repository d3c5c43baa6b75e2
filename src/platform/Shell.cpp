#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void QtShell::open(const QString &target)
{
    QUrl url;
    if (QFileInfo::exists(target))
        url = QUrl::fromLocalFile(target);
    else
        url = QUrl(target, QUrl::TolerantMode);
    QDesktopServices::openUrl(url);
}
